#pragma once

#include <string>
#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "progression/upgrades/level_upgrade_colors_data.h"
#include "progression/upgrades/upgradable_object.h"

// Restyles its object by the level of one kind of its UpgradableObject (found on the same object):
// once at start and after every upgrade the object hears of.
class UpgradableObjectVisualChanger : public engine::Component {
public:
    UpgradeType upgradeType = UpgradeType::WeaponDamage;

    static void Describe(engine::Settings<UpgradableObjectVisualChanger>& s) {
        s.Field("upgradeType", &UpgradableObjectVisualChanger::upgradeType);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

protected:
    virtual void OnUpgradeApplied(UpgradeType upgradeType) = 0;
    virtual void ChangeVisualsByUpgradeLevel() = 0;

    engine::Ref<UpgradableObject> upgradableObject;
};

// Colours the renderer's materials from the colour table entry of the level.
class UpgradableObjectVisualChangerColor : public UpgradableObjectVisualChanger {
public:
    engine::AssetRef<LevelUpgradeColorsData> levelUpgradeColorsData;
    engine::Ref<engine::MeshRenderer> meshRenderer;

    static void Describe(engine::Settings<UpgradableObjectVisualChangerColor>& s) {
        s.Inherit<UpgradableObjectVisualChanger>();
        s.Field("levelUpgradeColorsData", &UpgradableObjectVisualChangerColor::levelUpgradeColorsData);
        s.Field("meshRenderer", &UpgradableObjectVisualChangerColor::meshRenderer);
    }

protected:
    void OnUpgradeApplied(UpgradeType upgradeType) override;
    void ChangeVisualsByUpgradeLevel() override;
};
