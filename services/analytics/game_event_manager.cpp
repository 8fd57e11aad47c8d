/*
 * Turns game happenings into analytics events. A call builds text keys from its ids and passes
 * them to Tessera through Design, with or without a number, and for some events also sends a set
 * of named parameters through Parameters. Nothing is queued: while there is no Tessera instance
 * these events are dropped, though log lines may still be written. Where a caller passes no level,
 * the current one is read from game_state at the moment of the call. Several happenings are sent
 * in more than one form, and those forms have to be changed together.
 */
#include "services/analytics/game_event_manager.h"

#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "services/game_state.h"
#include "services/tessera/tessera.h"
#include "services/vendor/vendor_registry.h"

ENGINE_REGISTER_COMPONENT(GameEventManager);

namespace {

// NaN marks an event without a value, because 0 is a value an event may really have. NaN is
// unequal even to itself, so it can't be found with a plain comparison.
constexpr float kNoValue = std::numeric_limits<float>::quiet_NaN();

// Built on first use, so it doesn't depend on the order in which source files set up their
// globals.
engine::Ref<GameEventManager>& Live() {
    static engine::Ref<GameEventManager> instance;
    return instance;
}

// For log lines only; the events themselves carry the float.
std::string Num(float v) { return analytics_text::Number(v); }
// Serves key parts, and also parameters that are sent as text, such as the level of PlayerRevived.
std::string Int(int v) { return fmt::format("{}", v); }

}  // namespace

GameEventManager* GameEventManager::Instance() {
    if (GameEventManager* live = Live().get()) return live;
    // Stands in while no manager is in the scene: every call still reaches Tessera.
    static GameEventManager standBy;
    return &standBy;
}

void GameEventManager::Awake() {
    // A duplicate removes its whole game object and returns before it can take the slot or be made
    // persistent.
    if (GameEventManager* live = Live().get(); live && live != this) {
        engine::Destroy(gameObject());
        return;
    }
    Live() = this;
    engine::DontDestroyOnLoad(gameObject());
}

void GameEventManager::OnDestroy() {
    // The destruction of a duplicate must not clear the slot of the live manager.
    if (Live().get() == this) Live().reset();
}

// Goes through the overload with a value, so that both forms leave by the same call.
void GameEventManager::Design(const std::string& key) { Design(key, kNoValue); }

void GameEventManager::Design(const std::string& key, float value) {
    if (Tessera* t = Tessera::Instance()) t->ANALYTICS_CustomEvent(key, value);
}

// The type of each entry is set where the list is written: int32_t{level} sends a number,
// Int(level) sends text. Changing one for the other changes what the receiver gets.
void GameEventManager::Parameters(const std::string& key, const AnalyticsParameters& parameters) {
    if (Tessera* t = Tessera::Instance()) t->ANALYTICS_CustomEvent(key, parameters);
}

// The arguments are evaluated even when showLogs is off, so Num still runs and an argument must
// not have side effects.
template <class... Args>
void GameEventManager::LogIfShown(fmt::format_string<Args...> f, Args&&... args) {
    if (showLogs) engine::Log::Info(f, std::forward<Args>(args)...);
}

// ---- level progression ---------------------------------------------------------------------------------

void GameEventManager::LevelStarted(int level) {
    // The start goes out twice, by Tessera's own level call and as a design key; level 3 also
    // sends LevelProgression:LevelStarted:3.
    if (Tessera* t = Tessera::Instance()) t->ANALYTICS_LevelStart(level);
    Design("LevelProgression:LevelStarted:" + Int(level));
    LogIfShown("Level Started Event => {}", level);
}

// No record is kept of levels already sent, so reporting a level only once is up to the caller.
void GameEventManager::LevelStartedUnique(int level, float duration) {
    Design("LevelProgression:LevelStartedUnique:" + Int(level), duration);
    LogIfShown("Level Started Unique Event => {} {}", level, Num(duration));
}

// One completion makes five sends. For level 4 with 310.5 in total and 95 on the planet they are
// the level call, LevelProgression:LevelCompleted:4 without a value, Level4_TotalDuration with
// 310.5, Level4_Duration with 95, and the parameter set holding all three numbers.
void GameEventManager::LevelCompleted(int level, float totalDuration, float planetDuration) {
    if (Tessera* t = Tessera::Instance()) t->ANALYTICS_LevelComplete(level);
    Design("LevelProgression:LevelCompleted:" + Int(level));
    Design(fmt::format("Level{}_TotalDuration", level), totalDuration);
    Design(fmt::format("Level{}_Duration", level), planetDuration);
    Parameters("LevelCompleted", {{"level", int32_t{level}},
                                  {"totalDuration", totalDuration},
                                  {"duration", planetDuration}});
    LogIfShown("Level Durations For {} Are Total => {} And Planet => {}", level, Num(totalDuration),
               Num(planetDuration));
    LogIfShown("Level Completed Event => {}", level);
}

void GameEventManager::PlanetChanged(int level) {
    // The key says LevelChanged where the method says planet; the receiver knows only the key, so
    // a rename would begin a new event.
    Design("LevelProgression:LevelChanged:" + Int(level));
    LogIfShown("Level Changed Event => {}", level);
}

// Level 2 and dome 1 give LevelProgression:DomeEntrance:2:1 and Funnel:Planet2_EnteredDome1, both
// with the duration as value. The funnel form joins the ids into a single segment.
void GameEventManager::PlayerEnteredDome(int level, int domeId, float duration) {
    Design(fmt::format("LevelProgression:DomeEntrance:{}:{}", level, domeId), duration);
    Design(fmt::format("Funnel:Planet{}_EnteredDome{}", level, domeId), duration);
    LogIfShown("Player Entered Dome Event => {} {} {}", level, domeId, Num(duration));
}

void GameEventManager::SendPlayerDieEvent(int level) {
    Design("LevelProgression:PlayerDie:" + Int(level));
    LogIfShown("Player Die Event => {}", level);
}

// A rewarded revive sends both keys, so PlayerRevived counts every revive and the rewarded key a
// part of them. Adding the two would count rewarded revives twice.
void GameEventManager::SendPlayerReviveEvent(int level, bool withRewarded) {
    if (withRewarded) Design(fmt::format("PlayerRevivedWithRewarded:Level_{}", level));
    Design(fmt::format("PlayerRevived:Level_{}", level));
    // The level is text here, while LevelCompleted sends it as a number.
    Parameters("PlayerRevived", {{"level", Int(level)}, {"withRewarded", withRewarded}});
}

void GameEventManager::EnemyKilled(int level, Brindle::PoolManager::Pools::Types enemyType) {
    const std::string typeName = AnalyticsEnumName(enemyType);
    // The type stands before the level, the reverse of keys such as DomeEntrance.
    Design("EnemyKilled:" + typeName + ":" + Int(level));
    LogIfShown("Enemy Killed Event => {} {}", level, typeName);
}

void GameEventManager::SendPtEvent(PTEvent ptEvent, float duration, int level) {
    const std::string name = AnalyticsEnumName(ptEvent);
    // The value is the level, not the duration: the dashboards read it that way.
    Design("PT:" + name, static_cast<float>(level));
    // Set on the analytics vendor directly and only after the event has been passed on; swapping
    // the two would change which dimension is current when the event is sent. The duration reaches
    // nothing but the log line.
    vendor::VendorRegistry::Analytics().SetCustomDimension03(name);
    LogIfShown("PT Event {} => {} {}", name, Num(duration), level);
}

// ---- tutorials, quests, upgrades, civilization ---------------------------------------------------------

void GameEventManager::SendTutorialStarted(const std::string& tutorialName, float duration) {
    Design("Tutorial:TutorialStarted:" + tutorialName, duration);
    Design("Funnel:" + tutorialName + "_TutorialStarted", duration);
    Parameters("TutorialStarted", {{"level", int32_t{game_state::CurrentLevelId()}},
                                   {"tutorialId", tutorialName},
                                   {"duration", duration}});
    LogIfShown("Tutorial Started Event => {} {}", tutorialName, Num(duration));
}

// Only the name ties this to the matching start event, so both calls must pass the same one.
void GameEventManager::SendTutorialCompleted(const std::string& tutorialName, float duration) {
    Design("Tutorial:TutorialCompleted:" + tutorialName, duration);
    Design("Funnel:" + tutorialName + "_TutorialCompleted", duration);
    Parameters("TutorialCompleted", {{"level", int32_t{game_state::CurrentLevelId()}},
                                     {"tutorialId", tutorialName},
                                     {"duration", duration}});
    LogIfShown("Tutorial Completed Event => {}", tutorialName);
}

void GameEventManager::QuestCompleted(int level, const std::string& questName, float duration) {
    Design(fmt::format("Quest:Completed:{}:{}", level, questName), duration);
    LogIfShown("Quest {} Completed With Duration {}", questName, Num(duration));
}

// Takes the same arguments as QuestCompleted but has its own key, so finishing a quest and
// collecting its reward are counted apart.
void GameEventManager::QuestRewardCollected(int level, const std::string& questName, float duration) {
    Design(fmt::format("Quest:RewardCollected:{}:{}", level, questName), duration);
    LogIfShown("Quest {} Reward Collected With Duration {}", questName, Num(duration));
}

void GameEventManager::QuestPanClicked(int level, const std::string& questName) {
    // Sent without a value, unlike the other two quest events.
    Design(fmt::format("Quest:PanClicked:{}:{}", level, questName));
    LogIfShown("Quest {} Panned!", questName);
}

// Type Speed, target Hero and upgrade level 3 on game level 2 give UpgradeApplied:Speed:Hero:3:2
// and Funnel:Speed_3_Applied. The funnel key leaves out target and game level, so the same step on
// different targets falls together. A rewarded upgrade sends its own key in addition to the
// general one.
void GameEventManager::SendUpgradeApplied(const std::string& upgradeTypeName, const std::string& targetId,
                                          int upgradeLevel, bool withRewarded, float duration) {
    // Read once, so the keys and the parameter set name the same level.
    const int current = game_state::CurrentLevelId();
    if (withRewarded)
        Design(fmt::format("UpgradeAppliedWithRewarded:{}:{}:{}:{}", upgradeTypeName, targetId, upgradeLevel, current),
               duration);
    Design(fmt::format("UpgradeApplied:{}:{}:{}:{}", upgradeTypeName, targetId, upgradeLevel, current), duration);
    Design(fmt::format("Funnel:{}_{}_Applied", upgradeTypeName, upgradeLevel), duration);
    Parameters("UpgradeApplied", {{"upgradeType", upgradeTypeName},
                                  {"upgradeTarget", targetId},
                                  {"upgradeLevel", int32_t{upgradeLevel}},
                                  {"withRewarded", withRewarded},
                                  {"level", int32_t{current}}});
}

// The general key goes out for every level-up and the rewarded key comes on top. Planet 2 at level
// 5 gives CivilizationLevelUp:Planet_2:Level_5, and the parameters carry both numbers as text.
void GameEventManager::CivilizationLevelUp(int planetId, int civLevel, bool withRewarded) {
    if (withRewarded) Design(fmt::format("CivilizationLevelUpWithRewarded:Planet_{}:Level_{}", planetId, civLevel));
    Design(fmt::format("CivilizationLevelUp:Planet_{}:Level_{}", planetId, civLevel));
    Parameters("CivilizationLevelUp",
               {{"planetId", Int(planetId)}, {"civilizationLevel", Int(civLevel)}, {"withRewarded", withRewarded}});
}

// ---- offers and prompts --------------------------------------------------------------------------------

void GameEventManager::OfferAccepted(OfferType offerType, const std::string& id, bool withRw) {
    const std::string type = AnalyticsEnumName(offerType);
    const int current = game_state::CurrentLevelId();
    // Exactly one of the two keys is sent, unlike revives and upgrades, so the number of accepted
    // offers is the sum of both. The value is the total playtime at that moment.
    Design(withRw ? fmt::format("Offer:AcceptedWithRw:{}:{}:{}", type, id, current)
                  : fmt::format("Offer:Accepted:{}:{}:{}", type, id, current),
           game_state::TotalPlaytime());
    // Written to the log directly, so showLogs doesn't silence it.
    engine::Log::Info("Rw Offer Accepted => {} {}", type, id);
}

void GameEventManager::SendBackPackOfferAccepted(const std::string& backPackTypeName, int capacity,
                                                 const std::string& offerId) {
    // The level sits between capacity and offer id: type Large, capacity 40, level 2 and offer A
    // give BackPackOffer:Large:40:2:A.
    Design(fmt::format("BackPackOffer:{}:{}:{}:{}", backPackTypeName, capacity, game_state::CurrentLevelId(),
                       offerId),
           game_state::TotalPlaytime());
}

void GameEventManager::OfferDeclined(OfferType offerType, const std::string& id) {
    // Has the same layout and playtime value as Offer:Accepted, so the two can be compared offer
    // by offer.
    Design(fmt::format("Offer:Declined:{}:{}:{}", AnalyticsEnumName(offerType), id, game_state::CurrentLevelId()),
           game_state::TotalPlaytime());
}

void GameEventManager::OfferPopUpShown(OfferType offerType, const std::string& offerId) {
    const std::string type = AnalyticsEnumName(offerType);
    const int current = game_state::CurrentLevelId();
    // Pop-up events carry no playtime value; the parameter set repeats the parts of the key as
    // named fields.
    Design(fmt::format("OfferPopUpShown:{}:{}:{}", type, offerId, current));
    Parameters("OfferPopUpShown", {{"level", int32_t{current}}, {"offerType", type}, {"offerId", offerId}});
}

void GameEventManager::OfferPopUpAccepted(OfferType offerType, const std::string& offerId, bool withRewarded) {
    const std::string type = AnalyticsEnumName(offerType);
    const int current = game_state::CurrentLevelId();
    Design(fmt::format("OfferPopUpAccepted:{}:{}:{}", type, offerId, current));
    // Sent in addition to the plain key, so here the plain key alone counts all acceptances,
    // unlike the either-or pair of OfferAccepted.
    if (withRewarded) Design(fmt::format("OfferPopUpAcceptedRewarded:{}:{}:{}", type, offerId, current));
    Parameters("OfferPopUpAccepted", {{"level", int32_t{current}},
                                      {"offerType", type},
                                      {"offerId", offerId},
                                      {"withRewarded", withRewarded}});
}

void GameEventManager::OfferPopUpDeclined(OfferType offerType, const std::string& offerId) {
    const std::string type = AnalyticsEnumName(offerType);
    const int current = game_state::CurrentLevelId();
    Design(fmt::format("OfferPopUpDeclined:{}:{}:{}", type, offerId, current));
    Parameters("OfferPopUpDeclined", {{"level", int32_t{current}}, {"offerType", type}, {"offerId", offerId}});
}

// The advertising manager calls this after a failed or abandoned show as well, so the key counts
// ended shows and not rewards earned.
void GameEventManager::RewardedAdShown() {
    Design("RewardedAdShown");
    LogIfShown("Rewarded Ad Shown");
}

void GameEventManager::RateUsShown() {
    Design("RateUsShown");
    LogIfShown("Rate Us Shown");
}

// ---- world, buildings and economy ----------------------------------------------------------------------

void GameEventManager::SendUnlockableUnlocked(const std::string& areaName, float duration) {
    const int current = game_state::CurrentLevelId();
    // The unlock goes out once as a bare count and once under a second key with its duration, so
    // the first key stays free of values.
    Design(fmt::format("UnlockableUnlocked:{}:{}", areaName, current));
    Design(fmt::format("UnlockableUnlockedWithDuration:{}:{}", areaName, current), duration);
    Parameters("UnlockableUnlocked",
               {{"level", int32_t{current}}, {"unlockableId", areaName}, {"duration", duration}});
}

void GameEventManager::SendHouseUnlockedEvent(int level, int houseId, float duration) {
    LogIfShown("House {} Unlocked With Duration {} sec.", houseId, Num(duration));
    // House 7 on level 2 gives CitizenHouseUnlocked:2:7. Villages, roads and DNA buildings follow
    // the same order of level, then id.
    Design(fmt::format("CitizenHouseUnlocked:{}:{}", level, houseId), duration);
}

void GameEventManager::SendVillageUnlockedEvent(int level, int villageId, float duration) {
    LogIfShown("Village {} Unlocked With Duration {} sec.", villageId, Num(duration));
    Design(fmt::format("PlanetVillageUnlocked:{}:{}", level, villageId), duration);
}

// Holds no village id, so two villages built on level 3 send the same key twice.
void GameEventManager::PlanetVillageBuild(int level) { Design("VillageBuilt:" + Int(level)); }

void GameEventManager::SendRoadUnlockedEvent(int level, int roadId, float duration) {
    LogIfShown("Road {} Unlocked With Duration {} sec.", roadId, Num(duration));
    Design(fmt::format("RoadUnlocked:{}:{}", level, roadId), duration);
}

void GameEventManager::SendDnaBuildingUnlockedEvent(int level, int dnaBuildingId, float duration) {
    LogIfShown("Dna Building {} Unlocked With Duration {} sec.", dnaBuildingId, Num(duration));
    Design(fmt::format("DnaBuildingUnlocked:{}:{}", level, dnaBuildingId), duration);
}

void GameEventManager::SendCitizenSpawnedEvent(int level, int dnaBuildingId, float duration) {
    LogIfShown("Citizen Spawned On Dna Building {} With Duration {} sec.", dnaBuildingId, Num(duration));
    // The id is that of the DNA building and not of the citizen, so repeated spawns at one
    // building share a key.
    Design(fmt::format("CitizenSpawned:{}:{}", level, dnaBuildingId), duration);
}

void GameEventManager::ConverterStartsProduction(int level, const std::string& id, int amount) {
    // The amount travels as the event's value. A float holds whole numbers exactly only up to
    // 16,777,216; larger amounts may be rounded.
    Design("Converter:" + Int(level) + ":" + id, static_cast<float>(amount));
    LogIfShown("Converter {} starts production {}", id, amount);
}

// Whether it is the first time is decided by the caller, as nothing is remembered here. The
// ordinary Converter event is not sent along, so it needs its own call.
void GameEventManager::ConverterStartsProductionFirstTime(int level, const std::string& id) {
    Design("ConverterFirstProduce:" + Int(level) + ":" + id);
    Design("Funnel:Converter_Planet" + Int(level) + "_" + id + "_FirstProduce", game_state::TotalPlaytime());
    LogIfShown("Converter {} starts production fist time", id);
}

void GameEventManager::ConverterResourceCollected(int level, const std::string& id, int amount) {
    // Extends the production key of the same converter: Converter:2:A becomes
    // Converter:2:A:ResourceCollected.
    Design("Converter:" + Int(level) + ":" + id + ":ResourceCollected", static_cast<float>(amount));
    LogIfShown("Player Collected {} Resource From Converter {}", amount, id);
}

void GameEventManager::ConverterResourceCollectedFirstTime(int level, const std::string& id) {
    // The first collection has a funnel key only, with no counterpart to ConverterFirstProduce.
    Design("Funnel:Converter_Planet" + Int(level) + "_" + id + "_FirstCollection", game_state::TotalPlaytime());
    LogIfShown("Player Collected Resources From Converter {} Fist Time", id);
}

// Level 2, dome 1 and quest 0 give PumpMachine:QuestCompleted:2:1:0 without a value and
// Funnel:Planet2_PumpMachine1QuestCompleted_0 with the playtime. The index is used as passed, so
// whether counting starts at 0 or 1 is set by the caller.
void GameEventManager::PumpMachineQuestCompleted(int level, int domeId, int questIndex) {
    Design(fmt::format("PumpMachine:QuestCompleted:{}:{}:{}", level, domeId, questIndex));
    Design(fmt::format("Funnel:Planet{}_PumpMachine{}QuestCompleted_{}", level, domeId, questIndex),
           game_state::TotalPlaytime());
    LogIfShown("Pump Machine {} Quest {} Completed", domeId, questIndex);
}

void GameEventManager::PumpMachineRocketQuestCompleted(int level, int rocketId, int questIndex) {
    // Rockets have their own prefix, so a rocket and a dome with the same number stay apart.
    Design(fmt::format("PumpMachineRocket:QuestCompleted:{}:{}:{}", level, rocketId, questIndex));
    Design(fmt::format("Funnel:Planet{}_PumpMachineRocket{}QuestCompleted_{}", level, rocketId, questIndex),
           game_state::TotalPlaytime());
    LogIfShown("Pump Machine Rocket {} Quest {} Completed", rocketId, questIndex);
}

void GameEventManager::PumpMachineRocketLaunched(int level, int rocketId) {
    Design(fmt::format("PumpMachineRocket:Launched:{}:{}", level, rocketId));
    Design(fmt::format("Funnel:Planet{}_PumpMachineRocket{}Launched", level, rocketId), game_state::TotalPlaytime());
    LogIfShown("Pump Machine Rocket {} Launched!", rocketId);
}

void GameEventManager::SpaceshipQuestCompleted(int level, int questIndex) {
    // Level and quest index are the whole identity here; there is no ship id.
    Design(fmt::format("Spaceship:QuestCompleted:{}:{}", level, questIndex));
    Design(fmt::format("Funnel:Planet{}_SpaceshipQuestCompleted_{}", level, questIndex), game_state::TotalPlaytime());
    LogIfShown("Spaceship Quest {} Completed", questIndex);
}

void GameEventManager::MonolithOpened(int level) {
    Design("Monolith:Opened:" + Int(level));
    LogIfShown("Monolith Opened {}", level);
}
