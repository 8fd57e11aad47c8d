#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/content/content_error.h"
#include "engine/core/field_json.h"

namespace engine {

// How deep lists and objects may nest in one content file: far beyond any real file (200 levels of
// children take about 400), and shallow enough that nothing reading the document runs out of stack.
constexpr size_t kContentNestingLimit = 512;

// Parses the text of a content file: strict JSON (no comments, no trailing commas) in which every
// key of an object appears once and nothing nests deeper than kContentNestingLimit. A UTF-8
// byte-order mark at the start is skipped. A fault names the JSON pointer where reading stopped.
std::optional<ContentError> ParseContentJson(const std::string& text, const std::string& file, Json& out);

// Reads and parses `file` under `root`. A missing or unreadable file is a fault of the file itself.
std::optional<ContentError> ReadContentJson(const std::string& root, const std::string& file, Json& out);

// A path inside the content folder in its one spelling ("data/./a.json" is "data/a.json"), or
// nothing for an empty or absolute path or one that climbs out of the folder.
std::optional<std::string> NormalizeContentPath(const std::string& path);

}  // namespace engine
