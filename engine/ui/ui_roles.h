#pragma once

#include <cstdint>

#include "engine/core/component.h"

namespace engine {

// What an interface walk needs to know of a component, found once per component type so walks over
// large trees do not try every cast on every component.
enum UiRole : uint32_t {
    kRoleCanvas = 1u << 0,
    kRoleCanvasGroup = 1u << 1,
    kRoleRectMask = 1u << 2,
    kRoleGraphic = 1u << 3,
    kRoleLayoutElement = 1u << 4,  // implements ILayoutElement
    kRoleLayoutGroup = 1u << 5,
    kRoleSizeFitter = 1u << 6,
    kRoleLayoutIgnorer = 1u << 7,  // a LayoutElement
    kRoleRectTransform = 1u << 8,
};

uint32_t UiRolesOf(const Component& c);

class ILayoutElement;
// The component as a layout element, or null.
const ILayoutElement* AsLayoutElement(const Component& c);

inline bool HasUiRole(const Component& c, uint32_t role) { return (UiRolesOf(c) & role) != 0; }

}  // namespace engine
