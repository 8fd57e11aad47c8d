#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "engine/serialization/result.h"

namespace engine {

// Parses XML text as UTF-8 whatever its declaration says (stored records declare UTF-16 and hold
// UTF-8 bytes). Errors give the line and column.
// `extraFlags` are pugixml parse flags added to the defaults.
Result<std::unique_ptr<pugi::xml_document>> ParseXml(std::string_view text, unsigned extraFlags = 0);

// The document as UTF-8 text, after a declaration naming `declaredEncoding` ("utf-8", "utf-16").
// Elements are indented by `indent`; an empty indent writes it on one line.
std::string WriteXml(const pugi::xml_document& doc, std::string_view declaredEncoding = "utf-8",
                     const char* indent = "  ");

}  // namespace engine
