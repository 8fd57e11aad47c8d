#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "progression/upgrades/upgrade.h"
#include "progression/upgrades/upgrade_type.h"

// One raised level of one kind; a stored entry holds 2 or more.
struct UpgradeTypeUpgradeLevelEntry {
    ::UpgradeType UpgradeType = ::UpgradeType::PlayerMovementSpeed;
    int Level = 1;

    static void Describe(engine::Settings<UpgradeTypeUpgradeLevelEntry>& s) {
        s.Field("UpgradeType", &UpgradeTypeUpgradeLevelEntry::UpgradeType);
        s.Field("Level", &UpgradeTypeUpgradeLevelEntry::Level);
    }
    friend bool operator==(const UpgradeTypeUpgradeLevelEntry&, const UpgradeTypeUpgradeLevelEntry&) = default;
};

// The record saved under "GameUpgrades": per target, its raised kinds in the order they were first
// raised. A target without a list has every kind at level 1.
struct GameUpgradesSaveData {
    std::map<::UpgradeTargetId, std::vector<UpgradeTypeUpgradeLevelEntry>> UpgradeTargetId;

    static void Describe(engine::Settings<GameUpgradesSaveData>& s) {
        s.Field("UpgradeTargetId", &GameUpgradesSaveData::UpgradeTargetId);
    }
};

// The game's one store of upgrade levels, game-wide (a planet change resets nothing), and the list of
// every upgrade asset so that readers can find the asset of a pair.
class GameUpgradesManager : public engine::Component {
public:
    static constexpr const char* kSaveId = "GameUpgrades";

    std::vector<engine::AssetRef<Upgrade>> allUpgrades;

    static void Describe(engine::Settings<GameUpgradesManager>& s) {
        s.Field("allUpgrades", &GameUpgradesManager::allUpgrades);
    }

    // The live manager; null before one wakes.
    static GameUpgradesManager* Instance();

    // 1 until the pair is first raised.
    int GetUpgradeLevel(UpgradeTargetId id, UpgradeType upgradeType) const;
    // One level up, saved at once. No cap and no event: the caller raises UpgradeApplied.
    void IncreaseUpgradeLevel(UpgradeTargetId id, UpgradeType upgradeType);
    // The first listed asset of the pair, or null. Kind first, target second.
    std::shared_ptr<Upgrade> GetUpgradeByUpgradeType(UpgradeType upgradeType, UpgradeTargetId id) const;
    // The listed asset of the same pair takes the given asset's values for this run (not saved).
    void ChangeUpgradeValues(const Upgrade& upgrade);

    void Save();
    void Load();

    // The levels as they stand (what Save writes).
    const GameUpgradesSaveData& Levels() const { return *_upgradeIdUpgradeData; }

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    std::shared_ptr<GameUpgradesSaveData> _upgradeIdUpgradeData = std::make_shared<GameUpgradesSaveData>();
};
