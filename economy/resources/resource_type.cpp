/*
 * Turns a resource type into text, using its number when no name is found.
 */
#include "economy/resources/resource_type.h"

#include <fmt/format.h>

std::string ResourceTypeName(ResourceType type) {
    std::string_view name = engine::EnumName(type);
    if (name.empty()) return fmt::format("{}", static_cast<int>(type));
    return std::string(name);
}
