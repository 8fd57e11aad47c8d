#pragma once

#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween.h"
#include "progression/upgrades/level_upgrade_colors_data.h"
#include "progression/upgrades/upgrade_type.h"

class Player;
class TweenController;
namespace engine {
class Collider;
}

// A world pickup that raises one upgrade to a fixed level: coloured like that level, it rises and
// swells when the player touches it, then chases the player and applies the upgrade on arrival.
// Its collider stays off until SetActive(true) (the monolith switches it on) or activateOnAwake.
class UpgradeIncreaser : public engine::Component {
public:
    static constexpr float kRiseHeight = 4.0f;
    static constexpr float kRiseScale = 1.2f;
    static constexpr float kRiseDuration = 2.0f;
    static constexpr float kChaseSpeed = 10.0f;
    static constexpr float kChaseTargetHeight = 0.5f;
    static constexpr float kArrivalDistance = 0.25f;

    UpgradeType upgradeType = UpgradeType::WeaponDamage;
    UpgradeTargetId targetId = UpgradeTargetId::Pickaxe;
    // The level the pair is raised to; a pair already there keeps its level. It may pass the
    // upgrade's maximum.
    int levelToIncrease = 2;
    bool activateOnAwake = false;
    engine::AssetRef<LevelUpgradeColorsData> levelUpgradeColorsData;
    engine::Ref<engine::MeshRenderer> meshRenderer;

    static void Describe(engine::Settings<UpgradeIncreaser>& s) {
        s.Field("upgradeType", &UpgradeIncreaser::upgradeType);
        s.Field("targetId", &UpgradeIncreaser::targetId);
        s.Field("levelToIncrease", &UpgradeIncreaser::levelToIncrease);
        s.Field("activateOnAwake", &UpgradeIncreaser::activateOnAwake);
        s.Field("levelUpgradeColorsData", &UpgradeIncreaser::levelUpgradeColorsData);
        s.Field("meshRenderer", &UpgradeIncreaser::meshRenderer);
    }

    // Raised once, when the pickup reaches the player, before the upgrade is applied.
    engine::Event<> UpgradeIncreaserCollected;

    // Switches the pickup's collider (and its idle animation) on or off.
    void SetActive(bool value);

    bool IsCollected() const { return _isCollected; }
    bool IsMoving() const { return _canMove; }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnDestroy() override;

private:
    void OnRiseCompleted();
    void Arrive();
    void RaiseUpgrade();
    // The analytics of one level raised by the pickup.
    void SendUpgradeApplied(int level) const;

    engine::Ref<engine::Collider> _collider;
    engine::Ref<TweenController> _tweenController;
    bool _isCollected = false;
    engine::Ref<Player> _player;
    bool _canMove = false;
    engine::Sequence _moveUpSequence;
};
