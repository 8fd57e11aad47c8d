#pragma once

namespace engine {
class GameObject;
}

// Only the player's pickups reach the resource store; everyone else fills a bag. The player area
// tells the economy which object is the player through IInteractionAreaUser (user type Player).
namespace CollectorIdentity {
bool IsPlayer(const engine::GameObject* object);
}
