#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

// Member names of an enum, for content files (settings name enum members), logs and analytics.
// Declare once next to the enum:
//
//     enum class BuildingId { PumpMachine = 0, ResourceSell = 1 };
//     ENGINE_ENUM_NAMES(BuildingId, {BuildingId::PumpMachine, "PumpMachine"},
//                                   {BuildingId::ResourceSell, "ResourceSell"});
template <class E>
struct EnumNames;  // specialised by ENGINE_ENUM_NAMES: static constexpr auto entries = std::array{...}

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::entries; };

// The member's name, or empty for a value that has none.
template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
    for (const auto& [v, name] : EnumNames<E>::entries)
        if (v == value) return name;
    return {};
}

template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& [v, n] : EnumNames<E>::entries)
        if (n == name) return v;
    return std::nullopt;
}

}  // namespace engine

// Must be used at global namespace scope.
#define ENGINE_ENUM_NAMES(E, ...)                                                                    \
    template <>                                                                                      \
    struct engine::EnumNames<E> {                                                                    \
        static constexpr auto entries = std::to_array<std::pair<E, std::string_view>>({__VA_ARGS__});      \
    }
