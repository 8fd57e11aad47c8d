/*
 * Decides whether an object is the player by scanning its IInteractionAreaUser components: one of
 * type Player is enough, and a null object is not the player.
 */
#include "economy/collectables/collector_identity.h"

#include "economy/areas/interaction_area.h"
#include "engine/core/component.h"

namespace CollectorIdentity {
bool IsPlayer(const engine::GameObject* object) {
    if (!object) return false;
    for (auto* user : object->GetComponents<IInteractionAreaUser>())
        if (user->GetInteractionAreaUserType() == InteractionAreaUserType::Player) return true;
    return false;
}
}  // namespace CollectorIdentity
