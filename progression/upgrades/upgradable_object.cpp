/*
 * Answers level and value questions for one upgrade target by asking GameUpgradesManager on each
 * call, so no level is cached here. While enabled, it also filters the global UpgradeApplied event
 * and passes matching kinds on through its own event.
 */
#include "progression/upgrades/upgradable_object.h"

#include <algorithm>

#include "engine/core/type_info.h"
#include "progression/upgrades/game_upgrades_manager.h"

ENGINE_REGISTER_COMPONENT(UpgradableObject);

int UpgradableObject::GetUpgradeLevel(UpgradeType upgradeType) const {
    const GameUpgradesManager* manager = GameUpgradesManager::Instance();
    return manager ? manager->GetUpgradeLevel(upgradeId, upgradeType) : 1;
}

float UpgradableObject::GetUpgradeValue(UpgradeType upgradeType) const {
    const GameUpgradesManager* manager = GameUpgradesManager::Instance();
    if (!manager) return 0.0f;
    std::shared_ptr<Upgrade> upgrade = manager->GetUpgradeByUpgradeType(upgradeType, upgradeId);
    return upgrade ? upgrade->GetUpgradeValue() : 0.0f;
}

void UpgradableObject::OnEnable() {
    // The leading :: picks the global event type; inside the class the plain name means the member
    // event.
    Brindle::EventManager::Get<::UpgradeApplied>().AddListener(this, &UpgradableObject::OnUpgradeApplied);
}

void UpgradableObject::OnDisable() {
    Brindle::EventManager::Get<::UpgradeApplied>().RemoveListener(this, &UpgradableObject::OnUpgradeApplied);
}

void UpgradableObject::OnUpgradeApplied(UpgradeTargetId id, std::shared_ptr<Upgrade> upgrade) {
    // The null test must come before the next line, which reads the upgrade's kind.
    if (id != upgradeId || !upgrade) return;
    if (std::find(upgradeTypes.begin(), upgradeTypes.end(), upgrade->upgradeType) == upgradeTypes.end()) return;
    UpgradeApplied.Raise(upgrade->upgradeType);
}
