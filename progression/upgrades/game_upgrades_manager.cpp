/*
 * Keeps the level of each upgrade target and kind in one record that is loaded when the manager
 * wakes and saved after each raise and on loss of focus. Level 1 is never stored: a missing target
 * or kind is read as 1, and the first raise writes 2. The first manager to wake serves as the
 * instance until it is destroyed. The asset list is separate from the levels, and changes to its
 * values stay out of the record.
 */
#include "progression/upgrades/game_upgrades_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "framework/save/save_manager.h"

ENGINE_REGISTER_COMPONENT(GameUpgradesManager);
ENGINE_REGISTER_RECORD(UpgradeTypeUpgradeLevelEntry, "UpgradeTypeUpgradeLevelEntry");
ENGINE_REGISTER_RECORD(GameUpgradesSaveData, "GameUpgradesSaveData");

namespace {

engine::Ref<GameUpgradesManager>& InstanceRef() {
    static engine::Ref<GameUpgradesManager> instance;
    return instance;
}

}  // namespace

GameUpgradesManager* GameUpgradesManager::Instance() { return InstanceRef().get(); }

void GameUpgradesManager::Awake() {
    // A second manager removes its whole object and returns before loading, so the first one's
    // reference and levels stay as they are.
    if (GameUpgradesManager* active = Instance(); active && active != this) {
        engine::Destroy(gameObject());
        return;
    }
    InstanceRef() = this;
    Load();
}

void GameUpgradesManager::OnDestroy() {
    // A duplicate is destroyed too, so only the registered manager may clear the reference.
    if (InstanceRef().get() == this) InstanceRef().reset();
}

void GameUpgradesManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) Save();
}

int GameUpgradesManager::GetUpgradeLevel(UpgradeTargetId id, UpgradeType upgradeType) const {
    // Uses find rather than the index operator, so asking for a level never adds an empty list to
    // the record.
    auto it = _upgradeIdUpgradeData->UpgradeTargetId.find(id);
    if (it == _upgradeIdUpgradeData->UpgradeTargetId.end()) return 1;
    for (const UpgradeTypeUpgradeLevelEntry& e : it->second)
        if (e.UpgradeType == upgradeType) return e.Level;
    return 1;
}

void GameUpgradesManager::IncreaseUpgradeLevel(UpgradeTargetId id, UpgradeType upgradeType) {
    // Here the index operator is wanted: it creates the target's list on its first raise.
    std::vector<UpgradeTypeUpgradeLevelEntry>& entries = _upgradeIdUpgradeData->UpgradeTargetId[id];
    auto it = std::find_if(entries.begin(), entries.end(),
                           [upgradeType](const UpgradeTypeUpgradeLevelEntry& e) { return e.UpgradeType == upgradeType; });
    if (it != entries.end()) {
        ++it->Level;
    } else {
        // The pair stood at the implied level 1, so its first raise stores 2. Appending keeps the
        // kinds in order of first raise.
        entries.push_back({upgradeType, 2});
    }
    Save();
}

std::shared_ptr<Upgrade> GameUpgradesManager::GetUpgradeByUpgradeType(UpgradeType upgradeType,
                                                                       UpgradeTargetId id) const {
    // Empty references in the list are skipped. The result shares the listed asset, which is what
    // lets ChangeUpgradeValues edit it in place.
    for (const engine::AssetRef<Upgrade>& upgrade : allUpgrades)
        if (upgrade && upgrade->upgradeType == upgradeType && upgrade->targetId == id) return upgrade.shared();
    return nullptr;
}

void GameUpgradesManager::ChangeUpgradeValues(const Upgrade& upgrade) {
    if (std::shared_ptr<Upgrade> registered = GetUpgradeByUpgradeType(upgrade.upgradeType, upgrade.targetId))
        registered->upgradeValues = upgrade.upgradeValues;
}

void GameUpgradesManager::Save() {
    // Without a store the levels live on in memory only.
    if (Brindle::SaveManager::SaveManager* store = Brindle::SaveManager::SaveManager::Instance())
        store->SaveData(kSaveId, _upgradeIdUpgradeData);
}

void GameUpgradesManager::Load() {
    Brindle::SaveManager::SaveManager* store = Brindle::SaveManager::SaveManager::Instance();
    if (!store) {
        engine::Log::Error("GameUpgradesManager => no save store to load \"{}\" from; every upgrade starts at level 1",
                           kSaveId);
        // The record pointer must never be null, as the other methods dereference it unchecked.
        _upgradeIdUpgradeData = std::make_shared<GameUpgradesSaveData>();
        return;
    }
    // A missing or unreadable record gives an empty one, which means level 1 everywhere.
    _upgradeIdUpgradeData = store->LoadSaveData<GameUpgradesSaveData>(kSaveId).ValueOrNew();
}
