#pragma once

#include <string>

#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/routines/routine.h"

#include "progression/upgrades/upgrade.h"

// The few values remote configuration may change, read once when the manager wakes and only if the
// analytics service has its remote configuration ready then; otherwise the scene values hold for the
// run. Also the two timings of the mount offer, which are never remote.
//
// Instance() is null until a manager wakes; the level manager and the ad manager wait for it.
class GameDataManager : public engine::Component {
public:
    float idleInterGap = 0.0f;
    // The follow camera's offset: "A" default, "B" second, "C" third.
    std::string camSettings = "A";
    bool canResourceRewardedOffersRegen = true;
    std::string levelGroup = "A";
    // "B" switches the bag-capacity upgrade table for the run.
    std::string bagCapacityGroup = "A";
    // The bag-capacity upgrade whose values group "B" plays with.
    engine::AssetRef<Upgrade> bagCapacityUpgrade;
    float mountRewardedFirstShowTime = 180.0f;
    float mountRewardedRegenTime = 300.0f;

    static void Describe(engine::Settings<GameDataManager>& s) {
        s.Field("idleInterGap", &GameDataManager::idleInterGap);
        s.Field("camSettings", &GameDataManager::camSettings);
        s.Field("canResourceRewardedOffersRegen", &GameDataManager::canResourceRewardedOffersRegen);
        s.Field("levelGroup", &GameDataManager::levelGroup);
        s.Field("bagCapacityGroup", &GameDataManager::bagCapacityGroup);
        s.Field("bagCapacityUpgrade", &GameDataManager::bagCapacityUpgrade);
        s.Field("mountRewardedFirstShowTime", &GameDataManager::mountRewardedFirstShowTime);
        s.Field("mountRewardedRegenTime", &GameDataManager::mountRewardedRegenTime);
    }

    static GameDataManager* Instance();

    float IdleInterGap() const { return idleInterGap; }
    const std::string& CamSettings() const { return camSettings; }
    bool CanResourceRwOffersRegen() const { return canResourceRewardedOffersRegen; }
    const std::string& LevelGroup() const { return levelGroup; }
    float MountRewardedFirstShowTime() const { return mountRewardedFirstShowTime; }
    float MountRewardedRegenTime() const { return mountRewardedRegenTime; }

    void Awake() override;
    void OnDestroy() override;

private:
    void ApplyRemoteValues();
    engine::Routine ChangeBagCapacityUpgradeValues();
};
