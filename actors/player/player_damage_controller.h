#pragma once

#include <vector>

#include "actors/player/mounts/mount_type.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "framework/events/game_events.h"
#include "framework/events/shared_interfaces.h"
#include "framework/pool/pools.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine
class Player;
class ResourceBag;
class AnimatorEventTransmitter;
class PlayerHealthBarController;

// The player's health. Hits lower it, it refills after a while without hits, and at zero the player
// dies: the switchable player parts go off, the mount is dropped and remembered, and the death
// animation opens the revive panel. The revive brings the player back at the start pose.
class PlayerDamageController : public engine::Component, public IDamagable, public IInitializable, public IResetable {
public:
    float maxHealth = 100.0f;
    float regenerationValue = 10.0f;
    float undamagedDuration = 2.0f;
    Brindle::PoolManager::Pools::Types hitParticlePoolType = Brindle::PoolManager::Pools::Types::None;
    Brindle::PoolManager::Pools::Types respawnParticlePoolType = Brindle::PoolManager::Pools::Types::None;
    engine::Ref<PlayerHealthBarController> playerHealthBarController;

    static void Describe(engine::Settings<PlayerDamageController>& s);

    float Health() const override { return _currentHealth; }
    bool IsDead() const { return _isDead; }
    void GetDamage(float amount, engine::GameObject* source, engine::Vector3 hitDirection,
                   engine::Vector3 hitPosition) override;
    void Initialize() override;
    void ResetObject() override {}

    // The mount ridden at the last death, brought back by a revive with an ad.
    MountType RememberedMount() const { return _currentMountType; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void Die();
    void OnAnimationEventTriggered(std::string id);
    void OnReviveButtonClicked(bool withRewarded);
    void SetActivatables(bool value);
    void LoseShareOfResources();

    float _currentHealth = 0.0f;
    bool _isDead = false;
    float _lastHitTimer = 0.0f;
    MountType _currentMountType = MountType::None;
    engine::Ref<Player> _player;
    engine::Ref<ResourceBag> _resourceBag;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Collider> _collider;
    engine::Ref<AnimatorEventTransmitter> _animatorEventTransmitter;
    // The switchable parts of the player object (movement, aim, magnet, weapons).
    std::vector<engine::Ref<engine::Component>> _activatables;
};
