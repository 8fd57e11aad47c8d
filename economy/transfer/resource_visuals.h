#pragma once

#include <functional>

#include "economy/resources/resource_type.h"
#include "engine/core/vector.h"

namespace engine {
class GameObject;
class Transform;
}
class ResourceGatherMovement;

// Flying visuals: pooled pickups that only show a transfer already booked in the store and bags.
namespace ResourceVisuals {
// A visual of the type from its pool at `position`, no rotation, no parent; null when the type has no
// info row, the store or the pool manager is missing, or its pool kind has no pool.
engine::GameObject* Spawn(ResourceType type, engine::Vector3 position);
// Back to its pool through its own IDespawnable (through the pool when it has none).
void Despawn(engine::GameObject* visual);
// Spawns a visual at `from` and flies it to `to` with `movement`; back to the pool on arrival.
// `onArrived` runs first when given. Without a movement the visual goes straight back.
void Fly(ResourceType type, engine::Vector3 from, engine::Transform* to, ResourceGatherMovement* movement,
         std::function<void()> onArrived = {});
}  // namespace ResourceVisuals

// The standing-time ramp every transfer shares: units per tick after `seconds` of standing.
int GetNByTime(float seconds);
