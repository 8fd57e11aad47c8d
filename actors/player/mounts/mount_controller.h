#pragma once

#include "actors/player/mounts/mount_type.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"
#include "framework/events/game_events.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine
class Player;
class Mount;
class AimController;

// The mount the player rides. Every change goes through the bus event MountSelected (None
// dismounts): this swaps the model under the player, lifts the rider onto it and keeps the choice in
// the player record.
class MountController : public engine::Component {
public:
    using MountType = ::MountType;

    engine::Ref<engine::ParticleSystem> changePuffVfx;

    static void Describe(engine::Settings<MountController>& s);

    // While riding, hands the movement's animation value (0..1) to the mount.
    void SetSpeed(float speed);
    // Stops the mount's walk animation while the player stands.
    void StopMountMovement();

    bool IsMounting() const { return _isMounting; }
    MountType CurrentMountType() const { return _isMounting ? _currentType : MountType::None; }
    Mount* CurrentMount() const { return _mount.get(); }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    void OnMountSelected(MountType type);
    void OnPowerUpActivated(engine::Ref<PowerUp> powerUp);
    void OnPowerUpExpired(engine::Ref<PowerUp> powerUp);
    engine::Transform* BodyModel() const;

    engine::Ref<Player> _player;
    engine::Ref<AimController> _aimController;
    engine::Ref<engine::Animator> _animator;
    int _mountLayerIndex = -1;
    engine::Ref<Mount> _mount;
    engine::Ref<engine::GameObject> _mountObject;
    bool _isMounting = false;
    MountType _currentType = MountType::None;
    bool _doMovePlayer = false;
    engine::Vector3 _offsetPlayer;
};
