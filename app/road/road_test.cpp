// The main road from boot across planet 1 to planet 2, played headless through the joystick and taps
// on the screen, with the game closed and started again over the same data folder on the way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/road/road_player.h"
#include "app/road/road_session.h"
#include "economy/buildings/pump_machine/pump_machine_building.h"
#include "economy/buildings/pump_machine/pump_machine_building_tank_controller.h"
#include "economy/resources/resource_controller.h"
#include "economy/transfer/resource_gather_controller.h"
#include "engine/core/game_object.h"
#include "world/dome/dome.h"
#include "world/rocket/pump_machine_rocket.h"
#include "world/flow/level_manager.h"
#include "world/planet/planet.h"
#include "world/spaceship/spaceship.h"
#include "world/spaceship/spaceship_launch_controller.h"
#include "world/unlock/unlock_area.h"
#include "engine/core/enum_names.h"

namespace app::road {
namespace {

namespace fs = std::filesystem;

constexpr int kSeed = 20240101;
constexpr int kGameScene = 2;

// A fresh data folder per use, removed afterwards.
class DataFolder {
public:
    explicit DataFolder(const std::string& label)
        : _path(fs::temp_directory_path() / ("oxydome-road-" + std::to_string(::getpid()) + "-" + label)) {
        fs::remove_all(_path);
        fs::create_directories(_path);
    }
    ~DataFolder() { fs::remove_all(_path); }
    std::string path() const { return _path.string(); }

private:
    fs::path _path;
};

// How many journal lines carry this text.
int Lines(const std::vector<std::string>& journal, const std::string& text) {
    return static_cast<int>(std::count_if(journal.begin(), journal.end(),
                                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// One play of the road over a data folder, with the game restarted wherever the caller says.
class Road {
public:
    Road(const std::string& dataDir) : _dir(dataDir) {}

    RoadSession& Boot() {
        _session.reset();
        _session = std::make_unique<RoadSession>(_dir, kSeed, &_clock);
        _player = std::make_unique<RoadPlayer>(*_session);
        return *_session;
    }
    // Closes the game and starts it again over the same folder, back in the game scene.
    bool Restart() {
        _player.reset();
        _session.reset();
        Boot();
        return ReachGame();
    }
    bool ReachGame() {
        if (!_session->Until([&] { return _session->activeSceneBuildIndex() == kGameScene; }, 30.0f)) return false;
        // The dome area opens and the records load.
        _session->Frames(5 * 60);
        return _session->stopReason().empty();
    }
    void Close() {
        _player.reset();
        _session.reset();
    }

    RoadSession& s() { return *_session; }
    RoadPlayer& p() { return *_player; }
    PumpMachineBuilding* PumpA() { return _player->Pump("Dome Area A"); }

private:
    std::string _dir;
    GameTimeClock _clock;
    std::unique_ptr<RoadSession> _session;
    std::unique_ptr<RoadPlayer> _player;
};

// What the pump of the first dome area shows after its stages: the stage index, the dome's size.
struct PumpView {
    int stage = -1;
    bool allGathered = false;
    float domeScale = 0.0f;
    std::vector<std::pair<ResourceType, int>> owed;
};

Spaceship* ShipOfThePlanet() {
    LevelManager* levels = LevelManager::Instance();
    Planet* planet = levels ? levels->CurrentPlanet() : nullptr;
    return planet ? planet->GetSpaceship() : nullptr;
}

int PlanetNow() {
    LevelManager* levels = LevelManager::Instance();
    Planet* planet = levels ? levels->CurrentPlanet() : nullptr;
    return planet && !levels->IsChangingPlanet() ? planet->LevelID() : 0;
}

PumpView View(PumpMachineBuilding& pump) {
    PumpView v;
    v.stage = pump.Record().CurrentIndexOfNeededResources;
    v.allGathered = pump.Record().AreAllNeededResourcesGathered;
    if (pump.dome) v.domeScale = pump.dome->transform()->localScale().x;
    if (auto* sink = pump.ResourceGatherController()) v.owed = sink->CurrentNeededResourcesAndAmounts();
    return v;
}

// What a play left in its data folder.
struct Stored {
    std::map<std::string, std::string> records;
    std::vector<std::string> analytics;
};

// Plays from boot through every pump stage of the first dome; with `restartAfterEachStage` the game
// is closed and started again over its folder after each paid stage, and the road goes on through the
// rocket and the spaceship to planet 2.
void PlayPlanetOne(bool restartAfterEachStage, const std::string& label, Stored* stored = nullptr) {
    DataFolder folder(label);
    Road road(folder.path());
    road.Boot();
    ASSERT_TRUE(road.ReachGame()) << road.s().stopReason();

    PumpMachineBuilding* pump = road.PumpA();
    ASSERT_NE(pump, nullptr) << "no pump in Dome Area A";
    const std::vector<float> sizes = pump->domeSizes;
    const int stages = pump->StageCount();
    ASSERT_GE(stages, 2);
    ASSERT_EQ(static_cast<int>(sizes.size()), stages);
    const float startScale = View(*pump).domeScale;
    ASSERT_TRUE(road.p().PlayOrientation(*pump, 120.0f)) << road.p().why() << "; " << road.p().Describe();
    if (restartAfterEachStage) {
        // The first steps stay done over a restart: both pads they paid stay open.
        ASSERT_TRUE(road.Restart()) << road.s().stopReason();
        for (UnlockAreaId id : {UnlockAreaId::ResourceSellBuildingUnlockArea, UnlockAreaId::UpgradeBuildingUnlockArea}) {
            UnlockArea* pad = road.p().Pad(id);
            ASSERT_NE(pad, nullptr) << engine::EnumName(id);
            EXPECT_TRUE(pad->IsUnlocked()) << engine::EnumName(id) << " was paid before the restart";
        }
        pump = road.PumpA();
        ASSERT_NE(pump, nullptr);
    }

    for (int stage = 0; stage < stages; ++stage) {
        ASSERT_EQ(View(*pump).stage, stage);
        ASSERT_TRUE(road.p().PayPumpStage(*pump, 240.0f)) << road.p().why() << "; " << road.p().Describe();
        const PumpView paid = View(*road.PumpA());
        EXPECT_EQ(paid.stage, stage + 1);
        // The dome grew to this stage's size.
        EXPECT_NEAR(paid.domeScale, sizes[stage], 1e-3f);
        EXPECT_GT(paid.domeScale, startScale);

        if (restartAfterEachStage) {
            // Closed and started again: the stage stays paid, the dome keeps its size, what the player
            // held is all there.
            const auto held = ResourceController::Instance()->HeldTypes();
            std::vector<int> amounts;
            for (ResourceType t : held) amounts.push_back(road.p().Holding(t));
            ASSERT_TRUE(road.Restart()) << road.s().stopReason();
            pump = road.PumpA();
            ASSERT_NE(pump, nullptr);
            const PumpView again = View(*pump);
            EXPECT_EQ(again.stage, paid.stage) << "after the restart following stage " << stage + 1;
            EXPECT_EQ(again.allGathered, paid.allGathered);
            EXPECT_NEAR(again.domeScale, paid.domeScale, 1e-3f);
            if (!paid.allGathered) {
                EXPECT_EQ(again.owed, paid.owed);
            }
            for (size_t i = 0; i < held.size(); ++i)
                EXPECT_GE(road.p().Holding(held[i]), amounts[i]) << engine::EnumName(held[i]) << " was lost";
        }
    }
    EXPECT_TRUE(View(*pump).allGathered);
    EXPECT_NEAR(View(*pump).domeScale, sizes.back(), 1e-3f);

    // On to the rocket beside the grown dome, with the game started anew after each paid stage.
    const bool onward = restartAfterEachStage;
    if (onward) {
        auto rockets = road.s().engine().FindObjectsOfType<PumpMachineRocket>();
        ASSERT_EQ(rockets.size(), 1u) << "one rocket on planet 1";
        const int rocketStages = rockets.front()->ResourceGatherController()->ResourceNeedCount();
        ASSERT_GE(rocketStages, 2);
        for (int stage = 0; stage < rocketStages; ++stage) {
            PumpMachineRocket* rocket = road.s().engine().FindObjectsOfType<PumpMachineRocket>().front();
            ResourceGatherController* sink = rocket->ResourceGatherController();
            ASSERT_EQ(sink->CurrentIndex(), stage);
            ASSERT_TRUE(road.p().PayStage(*sink, *road.PumpA(), 240.0f)) << road.p().why() << "; " << road.p().Describe();
            // The last stage sends the rocket off while the camera watches.
            road.s().Frames(20 * 60);
            ASSERT_TRUE(road.Restart()) << road.s().stopReason();
            // A launched rocket is put away: look among the inactive too.
            const auto again = road.s().engine().FindObjectsOfType<PumpMachineRocket>(true);
            ASSERT_EQ(again.size(), 1u) << "after the restart following rocket stage " << stage + 1;
            ASSERT_NE(again.front()->ResourceGatherController(), nullptr);
            if (stage + 1 < rocketStages) {
                EXPECT_EQ(again.front()->ResourceGatherController()->CurrentIndex(), stage + 1)
                    << "rocket stage " << stage + 1 << " after the restart";
                EXPECT_FALSE(again.front()->IsLaunched());
            } else {
                // Gone for good: a launched rocket comes back launched, nothing more to pay.
                EXPECT_TRUE(again.front()->IsLaunched()) << "the launch was lost";
            }
        }
        // Then the spaceship by the far edge of the first dome: each stage paid with a restart after it,
        // then its pad stood on until it takes off for the next planet.
        Spaceship* ship = ShipOfThePlanet();
        ASSERT_NE(ship, nullptr) << "no spaceship on planet 1";
        const int shipStages = ship->ResourceGatherController()->ResourceNeedCount();
        ASSERT_GE(shipStages, 2);
        for (int stage = 0; stage < shipStages; ++stage) {
            ship = ShipOfThePlanet();
            ResourceGatherController* sink = ship->ResourceGatherController();
            ASSERT_EQ(sink->CurrentIndex(), stage);
            ASSERT_TRUE(road.p().PayStage(*sink, *road.PumpA(), 300.0f)) << road.p().why() << "; " << road.p().Describe();
            // The repair plays out before the game closes.
            road.s().Frames(10 * 60);
            ASSERT_TRUE(road.Restart()) << road.s().stopReason();
            ship = ShipOfThePlanet();
            ASSERT_NE(ship, nullptr);
            if (stage + 1 < shipStages) {
                EXPECT_EQ(ship->ResourceGatherController()->CurrentIndex(), stage + 1)
                    << "spaceship stage " << stage + 1 << " after the restart";
                EXPECT_FALSE(ship->AreAllNeededResourcesGathered());
            } else {
                EXPECT_TRUE(ship->AreAllNeededResourcesGathered()) << "the repair was lost";
            }
        }
        ship = ShipOfThePlanet();
        ASSERT_NE(ship->LaunchController(), nullptr);
        ASSERT_TRUE(road.s().Until([&] { return ship->LaunchController()->launchArea &&
                                                ship->LaunchController()->launchArea->gameObject()->activeInHierarchy(); },
                                   10.0f))
            << "the repaired ship shows no pad to board it";
        ASSERT_TRUE(road.s().WalkTo(ship->LaunchController()->launchArea->transform()->position(), 0.4f, 40.0f))
            << road.p().Describe();
        road.s().LetGo();
        ASSERT_TRUE(road.s().Until([] { return PlanetNow() == 2; }, 60.0f))
            << "still on planet " << PlanetNow() << "; " << road.p().Describe();
        ASSERT_TRUE(road.Restart()) << road.s().stopReason();
        EXPECT_EQ(PlanetNow(), 2) << "the game started again on another planet";

        const auto records = ReadStoredRecords(folder.path());
        // The rocket keeps a group of its own (stored sealed, so only its presence is read here).
        auto rocketRecord = records.find("1_planet1_rocket");
        ASSERT_NE(rocketRecord, records.end());
        EXPECT_FALSE(rocketRecord->second.empty());
    }
    road.Close();

    // The stand-in's journal saw the level start and each stage paid once, restarts or not.
    const auto analytics = ReadJournal(folder.path(), "analytics");
    EXPECT_GE(Lines(analytics, "\"key\":\"LevelProgression:LevelStarted:1\""), 1);
    EXPECT_EQ(Lines(analytics, "\"progression\":\"1\",\"status\":\"Start\""), Lines(analytics, "LevelStarted:1\""));
    for (int stage = 0; stage < stages; ++stage)
        EXPECT_EQ(Lines(analytics, "\"key\":\"PumpMachine:QuestCompleted:1:1:" + std::to_string(stage) + "\""), 1)
            << "stage " << stage + 1;
    if (onward) {
        for (int stage = 0; stage < 2; ++stage)
            EXPECT_EQ(Lines(analytics, "\"key\":\"PumpMachineRocket:QuestCompleted:1:1:" + std::to_string(stage) + "\""), 1)
                << "rocket stage " << stage + 1;
        EXPECT_EQ(Lines(analytics, "\"key\":\"PumpMachineRocket:Launched:1:1\""), 1);
        for (int stage = 0; stage < 2; ++stage)
            EXPECT_EQ(Lines(analytics, "\"key\":\"Funnel:Planet1_SpaceshipQuestCompleted_" + std::to_string(stage) + "\""), 1)
                << "spaceship stage " << stage + 1;
        // Planet 1 completed once, planet 2 started.
        EXPECT_EQ(Lines(analytics, "\"key\":\"LevelProgression:LevelCompleted:1\""), 1);
        EXPECT_EQ(Lines(analytics, "\"progression\":\"1\",\"status\":\"Complete\""), 1);
        EXPECT_GE(Lines(analytics, "\"key\":\"LevelProgression:LevelStarted:2\""), 1);
        EXPECT_EQ(Lines(analytics, "\"progression\":\"2\",\"status\":\"Start\""), Lines(analytics, "LevelStarted:2\""));
    }
    if (stored) *stored = {ReadStoredRecords(folder.path()), analytics};
}

// One play without a restart: the vent the oxygen step stopped must run again once the first steps end.
TEST(MainRoad, FromBootThroughEveryPumpStageOfTheFirstDome) { PlayPlanetOne(false, "stages"); }

TEST(MainRoad, EveryPaidStageSurvivesARestartOnTheWayToPlanetTwo) { PlayPlanetOne(true, "restarts"); }

// The game closed halfway through paying a stage keeps every piece paid.
TEST(MainRoad, APartlyPaidStageKeepsWhatWasPaidOverARestart) {
    DataFolder folder("partly");
    Road road(folder.path());
    road.Boot();
    ASSERT_TRUE(road.ReachGame()) << road.s().stopReason();
    PumpMachineBuilding* pump = road.PumpA();
    ASSERT_NE(pump, nullptr);
    ASSERT_TRUE(road.p().PlayOrientation(*pump, 120.0f)) << road.p().why() << "; " << road.p().Describe();
    // Started anew, the vent lets oxygen out again.
    ASSERT_TRUE(road.Restart()) << road.s().stopReason();
    pump = road.PumpA();
    ASSERT_NE(pump, nullptr);
    ASSERT_TRUE(road.p().PayPumpStage(*pump, 240.0f)) << road.p().why() << "; " << road.p().Describe();
    // The next stage wants more than one kind: bring one of them only, then close.
    ResourceGatherController* sink = pump->ResourceGatherController();
    ASSERT_NE(sink, nullptr);
    const auto owed = sink->CurrentNeededResourcesAndAmounts();
    ASSERT_FALSE(owed.empty());
    ASSERT_GE(owed.size(), 2u);
    const auto [type, amount] = owed.front();
    const int bring = std::max(1, amount / 2);
    ASSERT_TRUE(road.p().Gather(type, road.p().Holding(type) + bring, 60.0f)) << road.p().why() << "; " << road.p().Describe();
    ASSERT_TRUE(road.s().WalkTo(sink->gatheringArea->transform()->position(), 0.35f, 20.0f)) << road.p().Describe();
    // The building takes a piece per tick; wait until it has taken what was brought.
    road.s().Until([&] { return road.p().Holding(type) == 0; }, 10.0f);
    road.s().Frames(30);
    const auto before = sink->CurrentNeededResourcesAndAmounts();
    int paidBefore = 0;
    for (size_t i = 0; i < owed.size(); ++i) paidBefore += owed[i].second - before[i].second;
    ASSERT_GT(paidBefore, 0) << "nothing was paid; " << road.p().Describe();
    ASSERT_EQ(sink->CurrentIndex(), 1) << "the stage was paid in full";
    ASSERT_TRUE(road.Restart()) << road.s().stopReason();
    pump = road.PumpA();
    ASSERT_NE(pump, nullptr);
    EXPECT_EQ(pump->ResourceGatherController()->CurrentIndex(), 1);
    EXPECT_EQ(pump->ResourceGatherController()->CurrentNeededResourcesAndAmounts(), before)
        << paidBefore << " pieces were paid before the restart";
}

// The first steps from boot: oxygen picked up at the vent and handed to the pump's tank, the level
// started and the orientation begun in the stand-in's journal.
TEST(MainRoad, FromBootTheFirstStepsHandOxygenToThePumpsTank) {
    DataFolder folder("first");
    Road road(folder.path());
    road.Boot();
    ASSERT_TRUE(road.ReachGame()) << road.s().stopReason();
    PumpMachineBuilding* pump = road.PumpA();
    ASSERT_NE(pump, nullptr) << "no pump in Dome Area A";
    auto* tank = pump->GetComponent<PumpMachineBuildingTankController>();
    ASSERT_NE(tank, nullptr);
    const int inTank = tank->CurrentOxygenAmount();
    const int given = road.p().HandOxygenToTheTank(*pump, 40.0f);
    EXPECT_GT(given, 0) << road.p().why() << "; " << road.p().Describe();
    EXPECT_EQ(tank->CurrentOxygenAmount(), inTank + given);
    EXPECT_EQ(road.p().Holding(ResourceType::Oxygen), 0) << "the tank left oxygen in the bag";
    road.Close();

    const auto analytics = ReadJournal(folder.path(), "analytics");
    EXPECT_EQ(Lines(analytics, "\"progression\":\"1\",\"status\":\"Start\""), 1);
    EXPECT_EQ(Lines(analytics, "\"key\":\"LevelProgression:LevelStarted:1\""), 1);
    EXPECT_EQ(Lines(analytics, "\"key\":\"Tutorial:TutorialStarted:Orientation\""), 1);
}

// Two plays from an empty folder with the same input, seed and clock store the same records and
// write the same analytics lines, byte for byte.
TEST(MainRoad, TheSameRoadPlayedTwiceStoresByteIdenticalRecords) {
    // The longest road that plays through: the first steps, every stage of the first dome, the rocket
    // and the spaceship to planet 2, with the game started anew after each.
    Stored plays[2];
    for (int run = 0; run < 2; ++run) {
        PlayPlanetOne(true, "replay" + std::to_string(run), &plays[run]);
        if (HasFatalFailure()) return;
    }
    const auto& first = plays[0].records;
    const auto& second = plays[1].records;
    ASSERT_FALSE(first.empty());
    for (const auto& [key, value] : first) {
        auto other = second.find(key);
        ASSERT_NE(other, second.end()) << key << " is stored by the first play only";
        EXPECT_EQ(value, other->second) << key << " differs between the plays";
    }
    EXPECT_EQ(first.size(), second.size());
    ASSERT_FALSE(plays[0].analytics.empty());
    EXPECT_EQ(plays[0].analytics, plays[1].analytics);
}

}  // namespace
}  // namespace app::road
