/*
 * Checks what the analytics manager sends and logs by calling it for real and comparing text. One
 * table of rows pairs a call with the outputs it must produce, and three tests walk that table:
 * for outputs, for log lines with logs off, and for log lines with logs on. The fixture supplies a
 * fake game state, fake vendors and a recorder that gathers outputs until it is cleared, so a test
 * that looks at one row clears first. The remaining tests cover fresh reads of state, enum values
 * without names, log order, duplicate managers and calls made with no fixture at all.
 */
#include "services/analytics/game_event_manager.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/testing/engine_fixture.h"
#include "services/testing/fake_game_state.h"
#include "services/testing/fake_vendors.h"
#include "services/testing/tessera_recorder.h"

// Stand-ins for the enums of other areas, with names of the shape theirs have.
enum class SampleUpgradeType { PlayerMovementRangeOutsideDome = 4, WeaponDamage = 6 };
// Registering the names is what makes the events carry text. Without it AnalyticsEnumName would
// fall through to the number, and the upgrade key would read UpgradeApplied:6:LaserGun:2:3 instead
// of UpgradeApplied:WeaponDamage:LaserGun:2:3.
ENGINE_ENUM_NAMES(SampleUpgradeType, {SampleUpgradeType::PlayerMovementRangeOutsideDome, "PlayerMovementRangeOutsideDome"},
                  {SampleUpgradeType::WeaponDamage, "WeaponDamage"});
// The member has value 0, so the tutorial rows also show that zero is looked up by name like other
// values and is not taken for a missing one.
enum class SampleTutorialId { MoveTutorial = 0 };
ENGINE_ENUM_NAMES(SampleTutorialId, {SampleTutorialId::MoveTutorial, "MoveTutorial"});
enum class SampleUnlockAreaId { ResourceSellBuilding = 3 };
ENGINE_ENUM_NAMES(SampleUnlockAreaId, {SampleUnlockAreaId::ResourceSellBuilding, "ResourceSellBuilding"});
// The values have a gap on purpose of the lookup: Neon is 4 but the second member, and its row
// expects the text Neon, so neither the number nor the position may reach the key.
enum class SampleBackPackType { Normal = 0, Neon = 4 };
ENGINE_ENUM_NAMES(SampleBackPackType, {SampleBackPackType::Normal, "Normal"}, {SampleBackPackType::Neon, "Neon"});

namespace {

using engine::LogLevel;
using services::testing::AnalyticsOutput;
using Pools = Brindle::PoolManager::Pools;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Parameter events with each value's type, so an integer sent as text (or the reverse) shows.
std::string Typed(const AnalyticsOutput& o) {
    // Design events and hooks carry no typed parameter list, so the recorder's own text is enough
    // for them.
    if (o.kind != AnalyticsOutput::Kind::Parameters) return o.ToString();
    std::string out = "params " + o.key + " {";
    for (size_t i = 0; i < o.parameters.size(); ++i) {
        const auto& [name, value] = o.parameters[i];
        // The variant's index picks the label, so this order must follow the order of the
        // alternatives in the parameter value type. If an alternative is added or moved there,
        // change this array too: labels would shift, and an index above 7 would read past the end.
        static const char* const kinds[] = {"none", "text", "int", "float", "long", "double", "bool", "other"};
        // The separator goes before each parameter except the first. The type label matters
        // because the same name can travel in two forms: the revive event sends level:text=2 while
        // the tutorial event sends level:int=3, and the value text alone would not tell them
        // apart.
        out += (i ? ", " : "") + name + ":" + kinds[value.index()] + "=" + analytics_text::ValueText(value);
    }
    return out + "}";
}

// Members are built after the engine base and in the order they are declared, and destroyed in
// reverse, so the recorder goes first and the engine last. Keep that in mind before reordering the
// fields.
class GameEventManagerTest : public engine::testing::EngineTest {
protected:
    // These two values show up in rows whose call never passes them. UpgradeApplied with upgrade
    // level 2 ends its key in :2:3, where 3 is the current level from here. 612.5 is exact in
    // binary floating point, so its text has no rounding tail.
    GameEventManagerTest() {
        state.currentLevelId = 3;
        state.totalPlaytime = 612.5f;
    }
    // Builds a new list at each call from what the recorder holds at that moment, in the order of
    // sending. It covers everything since the last Clear, not just the latest operation.
    std::vector<std::string> Outputs() const {
        std::vector<std::string> out;
        for (const auto& o : recorder.outputs) out.push_back(Typed(o));
        return out;
    }

    // Tests may change these fields between two calls, and the next operation must pick up the new
    // values.
    services::testing::FakeGameState state;
    // Holds what reaches the vendor side directly, such as the third custom dimension, which does
    // not appear among the recorder's outputs.
    vendor::testing::FakeVendors vendors;
    // Outputs pile up here across calls. A loop over several operations has to clear it before
    // each one, or the later comparisons would also see the earlier events.
    services::testing::TesseraRecorder recorder;
};

struct Row {
    // Serves as the label in failure messages and as the key into the table of expected log lines,
    // so it must be unique and spelled the same in both places. Operations tested with and without
    // a reward add "plain" or "rewarded" to stay distinct.
    const char* name;
    // Takes the manager as an argument, so the same row runs against the stand-by manager or one
    // placed in the scene. Some arguments are edge cases that must pass through unchanged: level
    // -1 gives PlayerDie:-1, and an empty quest name leaves the key ending in a colon,
    // Quest:PanClicked:1: with nothing after it.
    std::function<void(GameEventManager&)> call;
    // The complete list in sending order. A design line is the key followed by its value, or "-"
    // when the event is sent without one; whole floats print without a fraction, so 900.0f reads
    // 900.
    std::vector<std::string> outputs;
};

// Current level id 3, play time 612.5.
const std::vector<Row>& Rows() {
    // The reward flag works in three ways, so don't copy one row's pattern to another. Revive,
    // upgrade and civilization events send an extra WithRewarded key first and then the plain key.
    // An accepted pop-up sends the plain key first and the Rewarded key second. An accepted offer
    // sends a single event whose key changes from Accepted to AcceptedWithRw. Where a parameter
    // event follows, it carries the flag as a bool in both cases.
    static const std::vector<Row> rows = {
        {"LevelStarted", [](GameEventManager& g) { g.LevelStarted(2); },
         {"hook LevelStart 2", "design LevelProgression:LevelStarted:2 -"}},
        {"LevelStartedUnique", [](GameEventManager& g) { g.LevelStartedUnique(2, 12.5f); },
         {"design LevelProgression:LevelStartedUnique:2 12.5"}},
        {"LevelCompleted", [](GameEventManager& g) { g.LevelCompleted(2, 900.0f, 450.5f); },
         {"hook LevelComplete 2", "design LevelProgression:LevelCompleted:2 -", "design Level2_TotalDuration 900",
          "design Level2_Duration 450.5",
          "params LevelCompleted {level:int=2, totalDuration:float=900, duration:float=450.5}"}},
        {"PlanetChanged", [](GameEventManager& g) { g.PlanetChanged(5); }, {"design LevelProgression:LevelChanged:5 -"}},
        {"PlayerEnteredDome", [](GameEventManager& g) { g.PlayerEnteredDome(1, 2, 30.0f); },
         {"design LevelProgression:DomeEntrance:1:2 30", "design Funnel:Planet1_EnteredDome2 30"}},
        {"SendPlayerDieEvent", [](GameEventManager& g) { g.SendPlayerDieEvent(-1); },
         {"design LevelProgression:PlayerDie:-1 -"}},
        {"SendPlayerReviveEvent plain", [](GameEventManager& g) { g.SendPlayerReviveEvent(2, false); },
         {"design PlayerRevived:Level_2 -", "params PlayerRevived {level:text=2, withRewarded:bool=False}"}},
        {"SendPlayerReviveEvent rewarded", [](GameEventManager& g) { g.SendPlayerReviveEvent(2, true); },
         {"design PlayerRevivedWithRewarded:Level_2 -", "design PlayerRevived:Level_2 -",
          "params PlayerRevived {level:text=2, withRewarded:bool=True}"}},
        {"EnemyKilled", [](GameEventManager& g) { g.EnemyKilled(4, Pools::Types::Enemy_Alien); },
         {"design EnemyKilled:Enemy_Alien:4 -"}},
        {"SendPtEvent", [](GameEventManager& g) { g.SendPtEvent(PTEvent::PT600Sec, 612.5f, 2); },
         {"design PT:PT600Sec 2"}},
        {"TutorialStarted", [](GameEventManager& g) { g.TutorialStarted(SampleTutorialId::MoveTutorial, 4.5f); },
         {"design Tutorial:TutorialStarted:MoveTutorial 4.5", "design Funnel:MoveTutorial_TutorialStarted 4.5",
          "params TutorialStarted {level:int=3, tutorialId:text=MoveTutorial, duration:float=4.5}"}},
        {"TutorialCompleted", [](GameEventManager& g) { g.TutorialCompleted(SampleTutorialId::MoveTutorial, 9.0f); },
         {"design Tutorial:TutorialCompleted:MoveTutorial 9", "design Funnel:MoveTutorial_TutorialCompleted 9",
          "params TutorialCompleted {level:int=3, tutorialId:text=MoveTutorial, duration:float=9}"}},
        {"QuestCompleted", [](GameEventManager& g) { g.QuestCompleted(1, "CollectIron", 20.0f); },
         {"design Quest:Completed:1:CollectIron 20"}},
        {"QuestRewardCollected", [](GameEventManager& g) { g.QuestRewardCollected(1, "CollectIron", 21.0f); },
         {"design Quest:RewardCollected:1:CollectIron 21"}},
        {"QuestPanClicked", [](GameEventManager& g) { g.QuestPanClicked(1, ""); }, {"design Quest:PanClicked:1: -"}},
        {"UpgradeApplied plain",
         [](GameEventManager& g) { g.UpgradeApplied(SampleUpgradeType::WeaponDamage, "LaserGun", 2, false, 70.0f); },
         {"design UpgradeApplied:WeaponDamage:LaserGun:2:3 70", "design Funnel:WeaponDamage_2_Applied 70",
          "params UpgradeApplied {upgradeType:text=WeaponDamage, upgradeTarget:text=LaserGun, upgradeLevel:int=2, "
          "withRewarded:bool=False, level:int=3}"}},
        {"UpgradeApplied rewarded",
         [](GameEventManager& g) { g.UpgradeApplied(SampleUpgradeType::WeaponDamage, "LaserGun", 2, true, 70.0f); },
         {"design UpgradeAppliedWithRewarded:WeaponDamage:LaserGun:2:3 70",
          "design UpgradeApplied:WeaponDamage:LaserGun:2:3 70", "design Funnel:WeaponDamage_2_Applied 70",
          "params UpgradeApplied {upgradeType:text=WeaponDamage, upgradeTarget:text=LaserGun, upgradeLevel:int=2, "
          "withRewarded:bool=True, level:int=3}"}},
        {"CivilizationLevelUp plain", [](GameEventManager& g) { g.CivilizationLevelUp(1, 2, false); },
         {"design CivilizationLevelUp:Planet_1:Level_2 -",
          "params CivilizationLevelUp {planetId:text=1, civilizationLevel:text=2, withRewarded:bool=False}"}},
        {"CivilizationLevelUp rewarded", [](GameEventManager& g) { g.CivilizationLevelUp(1, 2, true); },
         {"design CivilizationLevelUpWithRewarded:Planet_1:Level_2 -", "design CivilizationLevelUp:Planet_1:Level_2 -",
          "params CivilizationLevelUp {planetId:text=1, civilizationLevel:text=2, withRewarded:bool=True}"}},
        {"OfferAccepted plain", [](GameEventManager& g) { g.OfferAccepted(OfferType::ResourcePile, "Iron_1", false); },
         {"design Offer:Accepted:ResourcePile:Iron_1:3 612.5"}},
        {"OfferAccepted rewarded", [](GameEventManager& g) { g.OfferAccepted(OfferType::Revive, "Revive", true); },
         {"design Offer:AcceptedWithRw:Revive:Revive:3 612.5"}},
        {"BackPackOfferAccepted",
         [](GameEventManager& g) { g.BackPackOfferAccepted(SampleBackPackType::Neon, 40, "bp_2"); },
         {"design BackPackOffer:Neon:40:3:bp_2 612.5"}},
        {"OfferDeclined", [](GameEventManager& g) { g.OfferDeclined(OfferType::Revive, "Revive"); },
         {"design Offer:Declined:Revive:Revive:3 612.5"}},
        {"OfferPopUpShown", [](GameEventManager& g) { g.OfferPopUpShown(OfferType::SpecialOffer, "Starter"); },
         {"design OfferPopUpShown:SpecialOffer:Starter:3 -",
          "params OfferPopUpShown {level:int=3, offerType:text=SpecialOffer, offerId:text=Starter}"}},
        {"OfferPopUpAccepted plain", [](GameEventManager& g) { g.OfferPopUpAccepted(OfferType::PowerUp, "HoverBoard", false); },
         {"design OfferPopUpAccepted:PowerUp:HoverBoard:3 -",
          "params OfferPopUpAccepted {level:int=3, offerType:text=PowerUp, offerId:text=HoverBoard, "
          "withRewarded:bool=False}"}},
        {"OfferPopUpAccepted rewarded", [](GameEventManager& g) { g.OfferPopUpAccepted(OfferType::PowerUp, "HoverBoard", true); },
         {"design OfferPopUpAccepted:PowerUp:HoverBoard:3 -", "design OfferPopUpAcceptedRewarded:PowerUp:HoverBoard:3 -",
          "params OfferPopUpAccepted {level:int=3, offerType:text=PowerUp, offerId:text=HoverBoard, "
          "withRewarded:bool=True}"}},
        {"OfferPopUpDeclined", [](GameEventManager& g) { g.OfferPopUpDeclined(OfferType::UpgradeResourceOffer, "u1"); },
         {"design OfferPopUpDeclined:UpgradeResourceOffer:u1:3 -",
          "params OfferPopUpDeclined {level:int=3, offerType:text=UpgradeResourceOffer, offerId:text=u1}"}},
        {"RewardedAdShown", [](GameEventManager& g) { g.RewardedAdShown(); }, {"design RewardedAdShown -"}},
        {"RateUsShown", [](GameEventManager& g) { g.RateUsShown(); }, {"design RateUsShown -"}},
        {"UnlockableUnlocked",
         [](GameEventManager& g) { g.UnlockableUnlocked(SampleUnlockAreaId::ResourceSellBuilding, 33.0f); },
         {"design UnlockableUnlocked:ResourceSellBuilding:3 -",
          "design UnlockableUnlockedWithDuration:ResourceSellBuilding:3 33",
          "params UnlockableUnlocked {level:int=3, unlockableId:text=ResourceSellBuilding, duration:float=33}"}},
        {"SendHouseUnlockedEvent", [](GameEventManager& g) { g.SendHouseUnlockedEvent(1, 4, 5.5f); },
         {"design CitizenHouseUnlocked:1:4 5.5"}},
        {"SendVillageUnlockedEvent", [](GameEventManager& g) { g.SendVillageUnlockedEvent(1, 2, 6.0f); },
         {"design PlanetVillageUnlocked:1:2 6"}},
        {"PlanetVillageBuild", [](GameEventManager& g) { g.PlanetVillageBuild(1); }, {"design VillageBuilt:1 -"}},
        {"SendRoadUnlockedEvent", [](GameEventManager& g) { g.SendRoadUnlockedEvent(1, 7, 8.0f); },
         {"design RoadUnlocked:1:7 8"}},
        {"SendDnaBuildingUnlockedEvent", [](GameEventManager& g) { g.SendDnaBuildingUnlockedEvent(1, 0, 9.0f); },
         {"design DnaBuildingUnlocked:1:0 9"}},
        {"SendCitizenSpawnedEvent", [](GameEventManager& g) { g.SendCitizenSpawnedEvent(1, 0, 10.0f); },
         {"design CitizenSpawned:1:0 10"}},
        {"ConverterStartsProduction", [](GameEventManager& g) { g.ConverterStartsProduction(2, "IronIngot_0", 15); },
         {"design Converter:2:IronIngot_0 15"}},
        {"ConverterStartsProductionFirstTime",
         [](GameEventManager& g) { g.ConverterStartsProductionFirstTime(2, "IronIngot_0"); },
         {"design ConverterFirstProduce:2:IronIngot_0 -", "design Funnel:Converter_Planet2_IronIngot_0_FirstProduce 612.5"}},
        {"ConverterResourceCollected", [](GameEventManager& g) { g.ConverterResourceCollected(2, "IronIngot_0", 6); },
         {"design Converter:2:IronIngot_0:ResourceCollected 6"}},
        {"ConverterResourceCollectedFirstTime",
         [](GameEventManager& g) { g.ConverterResourceCollectedFirstTime(2, "IronIngot_0"); },
         {"design Funnel:Converter_Planet2_IronIngot_0_FirstCollection 612.5"}},
        {"PumpMachineQuestCompleted", [](GameEventManager& g) { g.PumpMachineQuestCompleted(1, 2, 3); },
         {"design PumpMachine:QuestCompleted:1:2:3 -", "design Funnel:Planet1_PumpMachine2QuestCompleted_3 612.5"}},
        {"PumpMachineRocketQuestCompleted", [](GameEventManager& g) { g.PumpMachineRocketQuestCompleted(1, 0, 4); },
         {"design PumpMachineRocket:QuestCompleted:1:0:4 -",
          "design Funnel:Planet1_PumpMachineRocket0QuestCompleted_4 612.5"}},
        {"PumpMachineRocketLaunched", [](GameEventManager& g) { g.PumpMachineRocketLaunched(1, 0); },
         {"design PumpMachineRocket:Launched:1:0 -", "design Funnel:Planet1_PumpMachineRocket0Launched 612.5"}},
        {"SpaceshipQuestCompleted", [](GameEventManager& g) { g.SpaceshipQuestCompleted(1, 5); },
         {"design Spaceship:QuestCompleted:1:5 -", "design Funnel:Planet1_SpaceshipQuestCompleted_5 612.5"}},
        {"MonolithOpened", [](GameEventManager& g) { g.MonolithOpened(2); }, {"design Monolith:Opened:2 -"}},
    };
    // The table is built on the first call and lives until the program ends, so callers may hold
    // the reference. It is const and shared between tests, which keeps one test from altering the
    // rows another one reads.
    return rows;
}

TEST_F(GameEventManagerTest, EveryOperationSendsItsExactKeysValuesAndParametersInOrder) {
    for (const Row& row : Rows()) {
        // Drops the previous row's outputs, so the comparison below sees this row's events alone
        // and an extra event fails the row that sent it.
        recorder.Clear();
        row.call(*GameEventManager::Instance());
        // Compares the whole list, including its length and order. A mismatch doesn't stop the
        // loop, and the row's name in the message tells which operation failed.
        EXPECT_THAT(Outputs(), ElementsAreArray(row.outputs)) << row.name;
    }
}

TEST_F(GameEventManagerTest, TheMilestoneSetsTheThirdCustomDimensionAfterItsEvent) {
    // The duration 3605 is absent from the expected event: the value sent with a milestone is the
    // level, here 1. The milestone's name goes both into the key and into the custom dimension.
    GameEventManager::Instance()->SendPtEvent(PTEvent::PT3600Sec, 3605.0f, 1);
    EXPECT_EQ(vendors.analytics.customDimension03, "PT3600Sec");
    EXPECT_THAT(Outputs(), ElementsAre("design PT:PT3600Sec 1"));
}

TEST_F(GameEventManagerTest, TheCurrentLevelAndPlayTimeAreReadAtEachCall) {
    GameEventManager& g = *GameEventManager::Instance();
    // The same call is made twice with the state changed in between. The key must go from level 3
    // to level 8 and the value from 612.5 to 700; a manager that remembered either one from the
    // first call would repeat the old event.
    g.OfferDeclined(OfferType::Revive, "r");
    state.currentLevelId = 8;
    state.totalPlaytime = 700.0f;
    g.OfferDeclined(OfferType::Revive, "r");
    EXPECT_THAT(Outputs(), ElementsAre("design Offer:Declined:Revive:r:3 612.5", "design Offer:Declined:Revive:r:8 700"));
}

TEST_F(GameEventManagerTest, AValueWithoutAMemberNameIsWrittenAsItsNumber) {
    // No member has these values, so the name lookup comes back empty and the number is written in
    // the name's place: 999 in the enemy key and 9 in the offer key. Only keys are compared here,
    // so the play time sent with the offer plays no part.
    GameEventManager::Instance()->EnemyKilled(1, static_cast<Pools::Types>(999));
    GameEventManager::Instance()->OfferAccepted(static_cast<OfferType>(9), "x", false);
    EXPECT_THAT(recorder.DesignKeys(), ElementsAre("EnemyKilled:999:1", "Offer:Accepted:9:x:3"));
}

std::vector<std::string> ServiceLines(const engine::testing::LogCapture& log) {
    std::vector<std::string> out;
    // Tessera writes its own Info lines to the same log. Searching backwards from position 0 can
    // match only at the very start, so this is a prefix test: lines that begin with Tessera's tag
    // are dropped and the others keep their order.
    for (const std::string& m : log.Messages(LogLevel::Info))
        if (m.rfind("Tessera (singleton)", 0) != 0) out.push_back(m);
    return out;
}

TEST_F(GameEventManagerTest, WithLogsOffOnlyAnAcceptedOfferIsLogged) {
    // No manager is added to the scene, so the calls run on the stand-by manager with its logs
    // off. The log isn't cleared between rows; the two expected lines come from the plain and the
    // rewarded OfferAccepted rows, which write the line whatever the log setting.
    for (const Row& row : Rows()) row.call(*GameEventManager::Instance());
    EXPECT_THAT(ServiceLines(log), ElementsAre("Rw Offer Accepted => ResourcePile Iron_1", "Rw Offer Accepted => Revive Revive"));
}

TEST_F(GameEventManagerTest, WithLogsOnEachOperationWritesItsExactLines) {
    // Expected lines by row name. A row without an entry must write nothing even with logs on, as
    // with the upgrade, civilization and pop-up rows. Texts must match to the character: the two
    // spaces in "Quest  Panned!" surround the empty quest name that row passes.
    const std::map<std::string, std::vector<std::string>> logs = {
        {"LevelStarted", {"Level Started Event => 2"}},
        {"LevelStartedUnique", {"Level Started Unique Event => 2 12.5"}},
        {"LevelCompleted", {"Level Durations For 2 Are Total => 900 And Planet => 450.5", "Level Completed Event => 2"}},
        {"PlanetChanged", {"Level Changed Event => 5"}},
        {"PlayerEnteredDome", {"Player Entered Dome Event => 1 2 30"}},
        {"SendPlayerDieEvent", {"Player Die Event => -1"}},
        {"EnemyKilled", {"Enemy Killed Event => 4 Enemy_Alien"}},
        {"SendPtEvent", {"PT Event PT600Sec => 612.5 2"}},
        {"TutorialStarted", {"Tutorial Started Event => MoveTutorial 4.5"}},
        {"TutorialCompleted", {"Tutorial Completed Event => MoveTutorial"}},
        {"QuestCompleted", {"Quest CollectIron Completed With Duration 20"}},
        {"QuestRewardCollected", {"Quest CollectIron Reward Collected With Duration 21"}},
        {"QuestPanClicked", {"Quest  Panned!"}},
        {"OfferAccepted plain", {"Rw Offer Accepted => ResourcePile Iron_1"}},
        {"OfferAccepted rewarded", {"Rw Offer Accepted => Revive Revive"}},
        {"RewardedAdShown", {"Rewarded Ad Shown"}},
        {"RateUsShown", {"Rate Us Shown"}},
        {"SendHouseUnlockedEvent", {"House 4 Unlocked With Duration 5.5 sec."}},
        {"SendVillageUnlockedEvent", {"Village 2 Unlocked With Duration 6 sec."}},
        {"SendRoadUnlockedEvent", {"Road 7 Unlocked With Duration 8 sec."}},
        {"SendDnaBuildingUnlockedEvent", {"Dna Building 0 Unlocked With Duration 9 sec."}},
        {"SendCitizenSpawnedEvent", {"Citizen Spawned On Dna Building 0 With Duration 10 sec."}},
        {"ConverterStartsProduction", {"Converter IronIngot_0 starts production 15"}},
        {"ConverterStartsProductionFirstTime", {"Converter IronIngot_0 starts production fist time"}},
        {"ConverterResourceCollected", {"Player Collected 6 Resource From Converter IronIngot_0"}},
        {"ConverterResourceCollectedFirstTime", {"Player Collected Resources From Converter IronIngot_0 Fist Time"}},
        {"PumpMachineQuestCompleted", {"Pump Machine 2 Quest 3 Completed"}},
        {"PumpMachineRocketQuestCompleted", {"Pump Machine Rocket 0 Quest 4 Completed"}},
        {"PumpMachineRocketLaunched", {"Pump Machine Rocket 0 Launched!"}},
        {"SpaceshipQuestCompleted", {"Spaceship Quest 5 Completed"}},
        {"MonolithOpened", {"Monolith Opened 2"}},
    };
    // A manager in the scene takes the place of the stand-by one, whose logs are off. Instance()
    // in the loop below has to return this one for the switch to have effect.
    auto* manager = engine::GameObject::Create("Events")->AddComponent<GameEventManager>();
    manager->showLogs = true;
    for (const Row& row : Rows()) {
        // Removes lines from creating the manager and from the previous row.
        log.Clear();
        row.call(*GameEventManager::Instance());
        auto it = logs.find(row.name);
        // A name missing from the table turns into an empty list, which makes silence a checked
        // result and not a skipped one.
        EXPECT_THAT(ServiceLines(log), ElementsAreArray(it == logs.end() ? std::vector<std::string>{} : it->second))
            << row.name;
    }
}

TEST_F(GameEventManagerTest, WithLogsOnTheUnlockLinesComeBeforeTheirEventsAndTheOthersAfter) {
    engine::GameObject* go = engine::GameObject::Create("Events");
    auto* manager = go->AddComponent<GameEventManager>();
    manager->showLogs = true;
    ASSERT_EQ(GameEventManager::Instance(), manager);
    log.Clear();
    manager->SendHouseUnlockedEvent(1, 4, 5.5f);
    manager->MonolithOpened(2);
    manager->LevelCompleted(2, 900.0f, 450.5f);
    // Takes the unfiltered lines, because the order is judged by comparing the manager's own lines
    // with the lines Tessera writes for the events.
    const auto lines = log.Messages(LogLevel::Info);
    auto at = [&](const std::string& text) {
        // Gives the index of the first equal line, or the number of lines when there is none.
        return std::find(lines.begin(), lines.end(), text) - lines.begin();
    };
    const auto houseLine = at("House 4 Unlocked With Duration 5.5 sec.");
    const auto houseEvent = at("Tessera (singleton).ANALYTICS_CustomEvent start key: CitizenHouseUnlocked:1:4 , value: 5.5");
    // An event sent without a value appears as NaN in Tessera's log line, while the recorder shows
    // the same event as "-".
    const auto monolithEvent = at("Tessera (singleton).ANALYTICS_CustomEvent start key: Monolith:Opened:2 , value: NaN");
    const auto monolithLine = at("Monolith Opened 2");
    // A missing line would get the index one past the end, which is larger than the event's index
    // and would let the order check on it pass. This makes sure the line was really written.
    ASSERT_LT(monolithLine, static_cast<long>(lines.size()));
    EXPECT_LT(houseLine, houseEvent);
    EXPECT_LT(monolithEvent, monolithLine);
    // Also fixes the order inside LevelCompleted: the line with the durations comes before the
    // line for the completed level.
    EXPECT_THAT(ServiceLines(log), ElementsAre("House 4 Unlocked With Duration 5.5 sec.", "Monolith Opened 2",
                                               "Level Durations For 2 Are Total => 900 And Planet => 450.5",
                                               "Level Completed Event => 2"));
}

TEST_F(GameEventManagerTest, ASecondManagerDestroysItselfAndTheFirstIsKeptAcrossLoads) {
    auto* first = engine::GameObject::Create("First")->AddComponent<GameEventManager>();
    // A Ref turns false once its object is destroyed, whereas a plain pointer would still look
    // set. It is tested before Step(), so the duplicate must already be gone when AddComponent
    // returns, without waiting for a frame.
    engine::Ref<engine::GameObject> second = engine::GameObject::Create("Second");
    second->AddComponent<GameEventManager>();
    EXPECT_FALSE(second);
    Step();
    // Checked after a frame has run, so the duplicate's removal must not have cleared or replaced
    // the registered manager.
    EXPECT_EQ(GameEventManager::Instance(), first);
    EXPECT_EQ(first->gameObject()->scene(), engine().persistentScene());
}

// Other areas call the manager from tests that set nothing up.
TEST(GameEventManagerStandBy, CallsWithoutManagerEngineOrAdapterDoNothingHarmful) {
    // Uses no fixture, so there is no fake state, vendor or recorder behind these calls. The
    // assertion ends the test before a null pointer could be used. Between them the two operations
    // reach the level hook, design events, a parameter event and the custom dimension.
    ASSERT_NE(GameEventManager::Instance(), nullptr);
    EXPECT_NO_THROW(GameEventManager::Instance()->LevelCompleted(1, 2.0f, 3.0f));
    EXPECT_NO_THROW(GameEventManager::Instance()->SendPtEvent(PTEvent::PT180Sec, 1.0f, 1));
}

}  // namespace
