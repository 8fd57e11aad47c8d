#pragma once

#include <string>
#include <vector>

#include "actors/weapons/weapon.h"
#include "engine/core/asset_ref.h"
#include "engine/physics/collider.h"
#include "engine/render/trail_renderer.h"
#include "progression/upgrades/level_upgrade_colors_data.h"

class AnimatorEventTransmitter;
class WeaponHitBehaviour;
namespace engine {
class Animator;
}

// The melee weapon. While the holder faces the target it keeps the swing animation running; the
// swing's events open and close a hit scan during which rays sweep the arc the head has travelled,
// hitting each collider once per swing. The golden pickaxe is the same weapon with its own id.
class PickaxeWeapon : public Weapon {
public:
    // The sweep casts once the swing has turned this many degrees.
    static constexpr float kSweepStepDegrees = 5.0f;
    static constexpr int kRaysPerSweep = 10;
    // How far around the swing's origin a collider counts as one the holder stands inside.
    static constexpr float kPressedInRadius = 0.05f;

    engine::Ref<engine::Collider> attackCollider;
    engine::Ref<engine::TrailRenderer> slashTrail;
    engine::AssetRef<LevelUpgradeColorsData> upgradeColors;

    static void Describe(engine::Settings<PickaxeWeapon>& s);

    // The golden pickaxe's damage by the level counter (the planets played); `damage` elsewhere.
    static float GoldenPickaxeDamage(int levelCounter, float damage);

    void InitializeWeapon(engine::GameObject* holder) override;
    void Attack(engine::GameObject* target, engine::Vector3 attackPoint, bool isFirstAttack) override;
    void StopAttack() override;
    void ApplyDamage(engine::GameObject* target);

    bool HitScanActive() const { return _hitScanActive; }
    // Horizontal direction from the holder to the hand holding the pickaxe; zero when they coincide.
    engine::Vector3 SweepDirection() const;

    void Awake() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    void Unsubscribe();
    void OnAnimationEvent(std::string id);
    void OnUpgradeApplied(UpgradeType type);
    void ApplyUpgrade();
    void CastSweep(float angleDeg);
    // Damages a collider not yet hit in this swing; false once the hit has ended the swing.
    bool HitOncePerSwing(engine::Collider* c);
    void EndHitScan();

    engine::Ref<engine::Animator> _animator;
    engine::Ref<AnimatorEventTransmitter> _animatorEventTransmitter;
    std::vector<engine::Ref<WeaponHitBehaviour>> _hitBehaviours;
    bool _hitScanActive = false;
    std::vector<engine::Ref<engine::Collider>> _hitObjects;
    engine::Vector3 _lastDir;
    engine::Ref<UpgradableObject> _upgradableObject;
};
