/*
 * Turns raw trigger contacts into entered and exited events for accepted users. Both trigger
 * handlers go through AcceptedUser, so an entry and its exit face the same test. The mask is read
 * anew at each contact, so a change while a user is inside also decides whether its exit is
 * reported.
 */
#include "economy/areas/interaction_area.h"

#include "engine/physics/collider.h"
#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(InteractionArea);

bool InteractionArea::Accepts(InteractionAreaUserType userType, InteractionAreaUserType mask) {
    // Bits left over outside the mask refuse the user: user 3 with mask 1 leaves 2 and is refused,
    // while user 0 leaves 0 and passes whatever the mask.
    return (static_cast<int>(userType) & ~static_cast<int>(mask)) == 0;
}

bool InteractionArea::Accepts(InteractionAreaUserType userType) const { return Accepts(userType, userTypesToInteract); }

void InteractionArea::Awake() { _areaCollider = GetComponent<engine::Collider>(); }

void InteractionArea::SetActive(bool value) {
    if (auto* c = _areaCollider.get()) c->SetEnabled(value);
}

engine::GameObject* InteractionArea::AcceptedUser(engine::Collider* other) const {
    if (!other) return nullptr;
    engine::GameObject* obj = other->gameObject();
    // Only the collider's own object counts: a user's child colliders (weapons, magnets) do not.
    auto* user = obj ? obj->GetComponent<IInteractionAreaUser>() : nullptr;
    if (!user || !Accepts(user->GetInteractionAreaUserType())) return nullptr;
    return obj;
}

void InteractionArea::OnTriggerEnter(engine::Collider* other) {
    if (engine::GameObject* user = AcceptedUser(other)) InteractionAreaUserEnteredArea.Raise(user);
}

void InteractionArea::OnTriggerExit(engine::Collider* other) {
    if (engine::GameObject* user = AcceptedUser(other)) InteractionAreaUserExitedArea.Raise(user);
}
