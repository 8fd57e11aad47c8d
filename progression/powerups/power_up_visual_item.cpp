/*
 * Moves an item towards a target transform frame by frame, then asks the pool for a particle at
 * the target and destroys the item. Initialize has to run first: until it sets _canMove, Update
 * does nothing.
 */
#include "progression/powerups/power_up_visual_item.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "framework/pool/pool_manager.h"

ENGINE_REGISTER_COMPONENT(PowerUpVisualItem);

void PowerUpVisualItem::Initialize(engine::Transform* objectToMove) {
    if (!objectToMove) {
        engine::Destroy(gameObject());
        return;
    }
    _objectToMove = objectToMove;
    _canMove = true;
}

void PowerUpVisualItem::Update() {
    if (!_canMove) return;
    if (!_objectToMove) {
        // The target went away mid-flight.
        _canMove = false;
        engine::Destroy(gameObject());
        return;
    }
    engine::Transform* t = transform();
    // Worked out anew each frame, so a moving target is followed.
    const engine::Vector3 goal = _objectToMove->position() + engine::Vector3(0.0f, kTargetHeight, 0.0f);
    // At 20 units a second a 0.05 s frame covers at most 1 unit; MoveTowards stops at the goal
    // rather than passing it.
    t->SetPosition(engine::Vector3::MoveTowards(t->position(), goal, kSpeed * engine::Time::deltaTime()));
    if (engine::Vector3::Distance(t->position(), goal) >= kArrivalDistance) return;
    _canMove = false;
    // Without a pool manager the item still goes, just with no particle.
    if (Brindle::PoolManager::PoolManager* pools = Brindle::PoolManager::PoolManager::Instance())
        pools->Spawn(Brindle::PoolManager::Pools::Types::PowerUpItemCollectParticle, _objectToMove->position());
    engine::Destroy(gameObject());
}
