#pragma once

#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "progression/upgrades/level_upgrade_colors_data.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine
class Collector;
class UpgradeBuilding;

// A small gear, coloured for the level just bought, that flies into the buyer.
class GearUpgradeVisualItem : public engine::Component {
public:
    static constexpr float kArrivalDistance = 0.3f;

    engine::AssetRef<LevelUpgradeColorsData> levelUpgradeColorsData;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    float moveSpeed = 10.0f;

    static void Describe(engine::Settings<GearUpgradeVisualItem>& s);

    void Initialize(engine::GameObject* objectToMove, int upgradeLevel);
    void SetCanMove(bool value) { _canMove = value; }
    bool CanMove() const { return _canMove; }

    void Awake() override;
    void Update() override;

private:
    void ChangeVisualsByUpgradeLevel(int level);

    std::vector<engine::Material*> _materials;
    engine::Ref<engine::GameObject> _objectToMove;
    bool _canMove = false;
};

// After each purchase at its gear upgrade building: a gear jumps out and flies to the buyer.
class GearUpgradeVisualItemCreator : public engine::Component {
public:
    static constexpr float kJumpDuration = 1.0f;

    engine::Ref<engine::GameObject> upgradeVisualItemPrefab;
    engine::Ref<engine::Transform> creationPoint;
    engine::Ref<engine::Transform> jumpPoint;
    float jumpHeight = 1.0f;

    static void Describe(engine::Settings<GearUpgradeVisualItemCreator>& s);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnUpgradeApplied(int level, engine::Ref<Collector> collector);

    engine::Ref<UpgradeBuilding> _upgradeBuilding;
};
