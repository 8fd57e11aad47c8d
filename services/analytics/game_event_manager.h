#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/settings.h"
#include "framework/pool/pools.h"
#include "services/tessera/analytics_values.h"
#include "world/records/game_save_data.h"  // PTEvent, the play-time milestones

// The kind of offer in offer events.
enum class OfferType { PowerUp = 1, SpecialOffer = 2, ResourcePile = 3, Revive = 4, UpgradeResourceOffer = 5 };
ENGINE_ENUM_NAMES(OfferType, {OfferType::PowerUp, "PowerUp"}, {OfferType::SpecialOffer, "SpecialOffer"},
                  {OfferType::ResourcePile, "ResourcePile"}, {OfferType::Revive, "Revive"},
                  {OfferType::UpgradeResourceOffer, "UpgradeResourceOffer"});

// The member name of an enum value for event texts; the number for a value without a name.
template <class E>
    requires std::is_enum_v<E>
std::string AnalyticsEnumName(E value) {
    if constexpr (engine::NamedEnum<E>) {
        std::string_view name = engine::EnumName(value);
        if (!name.empty()) return std::string(name);
    }
    return fmt::format("{}", static_cast<std::underlying_type_t<E>>(value));
}

// The only place the game's analytics event names and values are made: one operation per game event;
// callers pass ids, flags and times, and the events go out at once through Tessera. Nothing is kept,
// queued or retried.
//
// Call as GameEventManager::Instance()->LevelStarted(3). Instance() is never null: with no manager in
// the scene the calls go through a stand-by manager whose logs are off, and with no analytics adapter
// registered they reach Tessera and go no further.
//
// Operations that take an enum of another area (UpgradeType, TutorialID, UnlockAreaId, BackPackType)
// accept any enum and write its member name.
class GameEventManager : public engine::Component {
public:
    bool showLogs = false;

    static void Describe(engine::Settings<GameEventManager>& s) { s.Field("showLogs", &GameEventManager::showLogs); }

    static GameEventManager* Instance();

    // Level progression.
    void LevelStarted(int level);
    void LevelStartedUnique(int level, float duration);
    void LevelCompleted(int level, float totalDuration, float planetDuration);
    void PlanetChanged(int level);
    void PlayerEnteredDome(int level, int domeId, float duration);
    void SendPlayerDieEvent(int level);
    void SendPlayerReviveEvent(int level, bool withRewarded);
    void EnemyKilled(int level, Brindle::PoolManager::Pools::Types enemyType);
    void SendPtEvent(PTEvent ptEvent, float duration, int level);

    // Tutorials, quests, upgrades, civilization.
    template <class TutorialId>
        requires std::is_enum_v<TutorialId>
    void TutorialStarted(TutorialId id, float duration) {
        SendTutorialStarted(AnalyticsEnumName(id), duration);
    }
    template <class TutorialId>
        requires std::is_enum_v<TutorialId>
    void TutorialCompleted(TutorialId id, float duration) {
        SendTutorialCompleted(AnalyticsEnumName(id), duration);
    }
    void QuestCompleted(int level, const std::string& questName, float duration);
    void QuestRewardCollected(int level, const std::string& questName, float duration);
    void QuestPanClicked(int level, const std::string& questName);
    template <class UpgradeTypeEnum>
        requires std::is_enum_v<UpgradeTypeEnum>
    void UpgradeApplied(UpgradeTypeEnum upgradeType, const std::string& targetId, int upgradeLevel, bool withRewarded,
                        float duration) {
        SendUpgradeApplied(AnalyticsEnumName(upgradeType), targetId, upgradeLevel, withRewarded, duration);
    }
    void CivilizationLevelUp(int planetId, int civLevel, bool withRewarded);

    // Offers and prompts.
    void OfferAccepted(OfferType offerType, const std::string& id, bool withRw);
    template <class BackPackTypeEnum>
        requires std::is_enum_v<BackPackTypeEnum>
    void BackPackOfferAccepted(BackPackTypeEnum backPackType, int capacity, const std::string& offerId) {
        SendBackPackOfferAccepted(AnalyticsEnumName(backPackType), capacity, offerId);
    }
    void OfferDeclined(OfferType offerType, const std::string& id);
    void OfferPopUpShown(OfferType offerType, const std::string& offerId);
    void OfferPopUpAccepted(OfferType offerType, const std::string& offerId, bool withRewarded);
    void OfferPopUpDeclined(OfferType offerType, const std::string& offerId);
    void RewardedAdShown();
    void RateUsShown();

    // World, buildings and economy.
    template <class UnlockAreaIdEnum>
        requires std::is_enum_v<UnlockAreaIdEnum>
    void UnlockableUnlocked(UnlockAreaIdEnum areaId, float duration) {
        SendUnlockableUnlocked(AnalyticsEnumName(areaId), duration);
    }
    void SendHouseUnlockedEvent(int level, int houseId, float duration);
    void SendVillageUnlockedEvent(int level, int villageId, float duration);
    void PlanetVillageBuild(int level);
    void SendRoadUnlockedEvent(int level, int roadId, float duration);
    void SendDnaBuildingUnlockedEvent(int level, int dnaBuildingId, float duration);
    void SendCitizenSpawnedEvent(int level, int dnaBuildingId, float duration);
    // id: the product's resource name and the converter id joined by "_" ("IronIngot_0").
    void ConverterStartsProduction(int level, const std::string& id, int amount);
    void ConverterStartsProductionFirstTime(int level, const std::string& id);
    void ConverterResourceCollected(int level, const std::string& id, int amount);
    void ConverterResourceCollectedFirstTime(int level, const std::string& id);
    void PumpMachineQuestCompleted(int level, int domeId, int questIndex);
    void PumpMachineRocketQuestCompleted(int level, int rocketId, int questIndex);
    void PumpMachineRocketLaunched(int level, int rocketId);
    void SpaceshipQuestCompleted(int level, int questIndex);
    void MonolithOpened(int level);

    // The enum-free forms the templates above call.
    void SendTutorialStarted(const std::string& tutorialName, float duration);
    void SendTutorialCompleted(const std::string& tutorialName, float duration);
    void SendUpgradeApplied(const std::string& upgradeTypeName, const std::string& targetId, int upgradeLevel,
                            bool withRewarded, float duration);
    void SendBackPackOfferAccepted(const std::string& backPackTypeName, int capacity, const std::string& offerId);
    void SendUnlockableUnlocked(const std::string& areaName, float duration);

    void Awake() override;
    void OnDestroy() override;

private:
    void Design(const std::string& key);
    void Design(const std::string& key, float value);
    void Parameters(const std::string& key, const AnalyticsParameters& parameters);
    template <class... Args>
    void LogIfShown(fmt::format_string<Args...> f, Args&&... args);
};
