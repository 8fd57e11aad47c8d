#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "framework/events/game_events.h"
#include "progression/upgrades/upgrade_type.h"

// Ties a scene object (the player, a weapon, a warehouse) to one upgrade target: answers the level and
// value of any kind for it, and tells the object's own components when one of its kinds was applied.
class UpgradableObject : public engine::Component {
public:
    UpgradeTargetId upgradeId = UpgradeTargetId::Player;
    // The kinds this object passes on.
    std::vector<UpgradeType> upgradeTypes;

    static void Describe(engine::Settings<UpgradableObject>& s) {
        s.Field("upgradeId", &UpgradableObject::upgradeId);
        s.Field("upgradeTypes", &UpgradableObject::upgradeTypes);
    }

    // Raised with the kind when an upgrade of this target and of one of `upgradeTypes` was applied.
    engine::Event<UpgradeType> UpgradeApplied;

    UpgradeTargetId GetUpgradeTargetId() const { return upgradeId; }
    // 1 without a GameUpgradesManager.
    int GetUpgradeLevel(UpgradeType upgradeType) const;
    // 0 without a manager or an asset for the pair: readers then keep their own default (they take
    // the value only when it is above 0).
    float GetUpgradeValue(UpgradeType upgradeType) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnUpgradeApplied(UpgradeTargetId id, std::shared_ptr<Upgrade> upgrade);
};
