/*
 * Sums up a component's class as a bit mask, so interface walks can test flags instead of
 * repeating casts. The mask is worked out by one round of dynamic casts and kept in a table shared
 * by all callers. AsLayoutElement asks for the mask first, then picks the cheapest cast it allows.
 */
#include "engine/ui/ui_roles.h"

#include <array>

#include "engine/core/type_info.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_mask.h"

namespace engine {

namespace {

// The tests are independent, not a chain, because one class can hold several roles, and a derived
// class gets its base's bits too.
uint32_t ComputeRoles(const Component& c) {
    uint32_t roles = 0;
    if (dynamic_cast<const Canvas*>(&c)) roles |= kRoleCanvas;
    if (dynamic_cast<const CanvasGroup*>(&c)) roles |= kRoleCanvasGroup;
    if (dynamic_cast<const RectMask*>(&c)) roles |= kRoleRectMask;
    if (dynamic_cast<const Graphic*>(&c)) roles |= kRoleGraphic;
    if (dynamic_cast<const ILayoutElement*>(&c)) roles |= kRoleLayoutElement;
    if (dynamic_cast<const LayoutGroup*>(&c)) roles |= kRoleLayoutGroup;
    if (dynamic_cast<const ContentSizeFitter*>(&c)) roles |= kRoleSizeFitter;
    if (dynamic_cast<const LayoutElement*>(&c)) roles |= kRoleLayoutIgnorer;
    if (dynamic_cast<const RectTransform*>(&c)) roles |= kRoleRectTransform;
    return roles;
}

}  // namespace

uint32_t UiRolesOf(const Component& c) {
    // A direct-mapped table keyed by the type's info (types live for the whole run, so their
    // addresses are stable); a clash only costs a recomputation.
    struct Slot {
        const TypeInfo* type = nullptr;
        uint32_t roles = 0;
    };
    static std::array<Slot, 256> table;
    const TypeInfo* type = &c.typeInfo();
    // Addresses 0x1230 and 0x2230 both give slot 0x23, so the full pointer is compared before the
    // roles are used.
    Slot& slot = table[(reinterpret_cast<uintptr_t>(type) >> 4) & 255u];
    if (slot.type != type) {
        slot.roles = ComputeRoles(c);
        slot.type = type;
    }
    return slot.roles;
}

const ILayoutElement* AsLayoutElement(const Component& c) {
    const uint32_t roles = UiRolesOf(c);
    if (!(roles & kRoleLayoutElement)) return nullptr;
    // The engine's own elements without a cross cast.
    if (roles & kRoleGraphic) return static_cast<const Graphic*>(&c);
    if (roles & kRoleLayoutGroup) return static_cast<const LayoutGroup*>(&c);
    if (roles & kRoleLayoutIgnorer) return static_cast<const LayoutElement*>(&c);
    // Other implementers share no known base, so only a run-time cross cast finds the interface.
    return dynamic_cast<const ILayoutElement*>(&c);
}

}  // namespace engine
