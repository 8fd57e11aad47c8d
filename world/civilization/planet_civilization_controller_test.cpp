/*
 * Checks the civilization timers, level-ups and started-planet list by playing whole game runs
 * over a save store that the test has filled beforehand. A typical test sets the tables through
 * PlanetData, stores records and an exit time, calls StartRun, and waits for the catch-up before
 * it measures anything. Live values come from the running managers, while the Stored helpers read
 * back what was written to storage. Storage outlives the objects of a run, so a restart is EndRun,
 * a new save store and a second StartRun.
 */
#include "world/civilization/planet_civilization_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "economy/resources/resource_controller.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/storage/preferences.h"
#include "framework/events/game_events.h"
#include "framework/save/save_manager.h"
#include "services/testing/fake_vendors.h"
#include "services/testing/tessera_recorder.h"
#include "world/civilization/testing/civilization_fixture.h"
#include "world/planet/planet_data_entry.h"
#include "world/records/game_save_data.h"
#include "world/records/game_save_data_controller.h"
#include "world/records/planet_save_manager.h"

namespace {

using Brindle::EventManager::Get;

class PlanetCivilizationControllerTest : public world::testing::CivilizationTest {
protected:
    // The Store helpers write through a save store and the tests call them before StartRun, so the
    // store has to exist before the test body begins.
    void SetUp() override { MakeSaveStore(); }

    // The game record of the last run, closed at `exit`.
    void StoreLastExit(engine::DateTime exit) {
        // Only the exit time is set; the other fields of the record keep their defaults.
        auto record = std::make_shared<GameSaveData>();
        record->applicationLastExitTime = exit;
        Brindle::SaveManager::SaveManager::Instance()->SaveData(GameSaveDataController::kSaveId, record);
    }
    static PlanetSaveData WithTimer(float timer, int level = 1) {
        PlanetSaveData r;
        r.CivilizationTimer = timer;
        r.CivilizationLevel = level;
        return r;
    }
    // The frames stepped here also move the timers, which is why many checks after it allow a
    // tolerance of 0.05.
    bool CatchUpDone(PlanetCivilizationController* c) {
        return StepUntil([c] { return c->IsCatchUpDone(); }, 2.0f);
    }
    // Every object of the last run gone and nothing stored: a new installation.
    void FreshStorage() {
        // EndRun comes first because losing focus makes the closing run save; wiping the
        // preferences before that would let the old run write its data back into the emptied
        // storage.
        EndRun();
        engine::Preferences::DeleteAll();
        MakeSaveStore();
    }
    // Reads the live record of the running game. StoredRecord shows the saved one, which can lag
    // behind until the next write.
    static float Timer(int planetId) { return PlanetSaveManager::Instance()->GetCivilizationTimer(planetId); }

    vendor::testing::FakeVendors vendors;
    // Keeps its keys across the runs inside one test, so a loop that checks keys has to clear it
    // first.
    services::testing::TesseraRecorder analytics;
};

TEST_F(PlanetCivilizationControllerTest, TheTablesAreReadOneLevelAheadAndHoldAtTheLastEntry) {
    struct Case {
        int count;
        int level;
        int index;
    };
    // The expected index is level + 1, held between 0 and count - 1. With four entries level 1
    // gives 2, and level 3 gives 4, held at 3. With three entries level -7 gives -6, held at 0. An
    // empty table gives -1.
    const Case cases[] = {
        {1, 1, 0}, {1, 2, 0}, {1, 4, 0},              // one entry: always it
        {2, 1, 1}, {2, 3, 1},                         // two entries: always the last
        {3, 1, 2}, {3, 2, 2}, {3, 4, 2},              // index 0 and 1 are never read
        {4, 1, 2}, {4, 2, 3}, {4, 3, 3}, {4, 4, 3},   //
        {0, 1, -1}, {3, -7, 0},                       // nothing to read; a damaged level stays inside
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlanetCivilizationController::TableIndex(c.level, c.count), c.index)
            << c.count << " entries at level " << c.level;

    // The same rule for all three tables of a planet.
    PlanetData(1)->civilizationLevelDurations = {10, 20, 60};
    PlanetData(1)->civilizationIncomeList = {{ResourceType::Money, 1}, {ResourceType::Money, 2}, {ResourceType::Iron, 9}};
    // One entry longer than the other two tables, so the step to level 2 moves this lookup from
    // index 2 to 3 while the duration stays at its last entry.
    PlanetData(1)->requiredRewardedListForCivilizationLevelUp = {1, 2, 3, 4};
    StorePlanetRecords({{1, WithTimer(0, 1)}});
    StoreStartedPlanets({1});
    // An exit at the current time makes the time away zero, so the catch-up adds nothing. Without
    // a stored exit the timers would be filled instead.
    StoreLastExit(clock.Now());
    auto* civ = StartRun({1}, {1});
    ASSERT_TRUE(CatchUpDone(civ));
    EXPECT_FLOAT_EQ(civ->GetNextLevelDuration(1), 60.0f);
    EXPECT_EQ(civ->GetNextLevelReward(1), (ResourceTypeResourceAmountEntry{ResourceType::Iron, 9}));
    EXPECT_EQ(civ->GetRequiredRewardedCount(1), 3);
    PlanetSaveManager::Instance()->IncreaseCivilizationLevel(1);
    EXPECT_FLOAT_EQ(civ->GetNextLevelDuration(1), 60.0f);
    EXPECT_EQ(civ->GetRequiredRewardedCount(1), 4);
}

TEST_F(PlanetCivilizationControllerTest, TheLevelUpSignalComesEveryFrameOfTheLastSecondThenTheTimerStops) {
    PlanetData(1)->civilizationLevelDurations = {60};
    StorePlanetRecords({{1, WithTimer(58.0f)}});
    StoreStartedPlanets({1});
    StoreLastExit(clock.Now());
    auto* civ = StartRun({1}, {1});
    ASSERT_TRUE(CatchUpDone(civ));
    int raised = 0;
    civ->CivilizationCanLevelUp.Connect([&raised] { ++raised; });

    struct Frame {
        float before, after;
        bool raised;
    };
    std::vector<Frame> frames;
    // 240 frames are four seconds at 60 frames a second. From 58 the signal starts after about one
    // second and the timer is full after about two, which leaves plenty of frames to see it stand
    // still.
    for (int i = 0; i < 60 * 4; ++i) {
        const float before = Timer(1);
        // Cleared before the step, so the count covers a single frame and the check below can
        // demand at most one signal in it.
        raised = 0;
        Step();
        frames.push_back({before, Timer(1), raised > 0});
        EXPECT_LE(raised, 1);
    }
    // Prove that the loop reached both the signal phase and the full phase; otherwise the checks
    // in those branches could pass by never running.
    bool sawRaise = false, sawFull = false;
    for (const Frame& f : frames) {
        // The signal is due once the timer after the step is within one second of 60, so a step
        // ending at 58.9 is silent and one ending at 59.1 is not.
        if (f.after + 1.0f < 60.0f) {
            EXPECT_FALSE(f.raised) << "raised at " << f.after;
        } else if (f.before < 60.0f) {
            // The frame that crosses the limit still signals, because it began below 60: a step
            // from 59.99 to 60.007 lands in this branch.
            EXPECT_TRUE(f.raised) << "silent at " << f.after;
            sawRaise = true;
        } else {
            // Full: the timer stands and the signal is over.
            EXPECT_FALSE(f.raised);
            EXPECT_FLOAT_EQ(f.after, f.before);
            sawFull = true;
        }
    }
    EXPECT_TRUE(sawRaise);
    EXPECT_TRUE(sawFull);
    EXPECT_GE(Timer(1), 60.0f);
    // The timer is not cut back to exactly 60 when it crosses; it may stand up to about one frame
    // above.
    EXPECT_LT(Timer(1), 60.0f + 1.5f / 60.0f);
    // Readiness can still be asked for after the signal has gone quiet.
    EXPECT_TRUE(civ->CanAnyCivilizationLevelUp());
}

TEST_F(PlanetCivilizationControllerTest, TheClosedTimeIsCaughtUpAfterARestartWithTheClockMovedEitherWay) {
    struct Case {
        const char* name;
        float timerAtStart;
        double awaySeconds;
        float expected;
    };
    // Each expected value is the start timer, plus five seconds of play, plus the time away, held
    // between 0 and 60. So 5 + 5 + 20 gives 30, 5 + 5 + 3600 stops at 60, 25 + 5 - 10 gives 20,
    // and 25 + 5 - 600 stops at 0.
    const Case cases[] = {
        {"an hour away fills the level", 5.0f, 3600.0, 60.0f},
        {"twenty seconds away add twenty", 5.0f, 20.0, 30.0f},
        {"the clock set back ten minutes", 25.0f, -600.0, 0.0f},
        {"the clock set back a little", 25.0f, -10.0, 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshStorage();
        PlanetData(1)->civilizationLevelDurations = {60};
        StorePlanetRecords({{1, WithTimer(c.timerAtStart)}});
        StoreStartedPlanets({1});
        StoreLastExit(clock.Now());

        // The first run plays five seconds, then the game closes.
        ASSERT_TRUE(CatchUpDone(StartRun({1}, {1})));
        RunSeconds(5.0f);
        EndRun();
        // EndRun destroyed the old save store with the rest of the run, and StoredRecord needs one
        // to read through.
        MakeSaveStore();
        EXPECT_NEAR(StoredRecord(1).CivilizationTimer, c.timerAtStart + 5.0f, 0.05f);

        // Moved only after EndRun has stamped the exit, so the advance is the whole time away.
        clock.Advance(c.awaySeconds);
        auto* civ = StartRun({1}, {1});
        ASSERT_TRUE(CatchUpDone(civ));
        EXPECT_NEAR(Timer(1), c.expected, 0.05f);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Total Seconds After Last Exit: "));
        // The caught-up timer reaches storage with the next write.
        engine().SetApplicationFocus(false);
        EXPECT_NEAR(StoredRecord(1).CivilizationTimer, c.expected, 0.05f);
        engine().SetApplicationFocus(true);
    }
}

TEST_F(PlanetCivilizationControllerTest, AGameNeverClosedBeforeMakesEveryStartedPlanetReady) {
    PlanetData(1)->civilizationLevelDurations = {60};
    PlanetData(2)->civilizationLevelDurations = {10, 20, 600};
    // Neither an exit time nor planet records are stored. Planet 2 is then filled to 600, the
    // entry its level 1 looks up at index 2, and not to the first entry, 10.
    StoreStartedPlanets({1, 2});
    auto* civ = StartRun({1, 2}, {1, 2});
    ASSERT_TRUE(CatchUpDone(civ));
    EXPECT_FLOAT_EQ(Timer(1), 60.0f);
    EXPECT_FLOAT_EQ(Timer(2), 600.0f);
    EXPECT_TRUE(civ->CanAnyCivilizationLevelUp());
}

TEST_F(PlanetCivilizationControllerTest, TheCatchUpWaitsForThePlanetRecordsToLoad) {
    PlanetData(1)->civilizationLevelDurations = {60};
    StorePlanetRecords({{1, WithTimer(10.0f)}});
    StoreStartedPlanets({1});
    StoreLastExit(clock.Now().AddSeconds(-20.0));
    // The civilization wakes first, with the catalogue there before the records have loaded.
    auto* civ = StartRun({1}, {1}, /*civilizationFirst=*/true);
    // Guards the premise: if the records were already loaded here, the test would say nothing
    // about waiting.
    ASSERT_FALSE(PlanetSaveManager::Instance()->IsLoaded());
    EXPECT_FALSE(civ->IsCatchUpDone());
    ASSERT_TRUE(CatchUpDone(civ));
    EXPECT_TRUE(PlanetSaveManager::Instance()->IsLoaded());
    // The stored 10 s and the 20 s away, not the 20 s alone.
    EXPECT_NEAR(Timer(1), 30.0f, 0.05f);
}

TEST_F(PlanetCivilizationControllerTest, AStartedPlanetWithoutDataOrWithAnEmptyTableIsSkipped) {
    PlanetData(1)->civilizationLevelDurations = {60};
    PlanetData(1)->civilizationIncomeList = {{ResourceType::Money, 40}};
    PlanetData(1)->requiredRewardedListForCivilizationLevelUp = {2};
    // Planet 3 has data but empty tables; planet 7 is in no catalogue at all.
    StorePlanetRecords({{1, WithTimer(0)}, {3, WithTimer(0)}});
    // The unknown planet stands first, so a loop that stopped at it instead of skipping it would
    // leave planet 1 without time.
    StoreStartedPlanets({7, 1, 3});
    StoreLastExit(clock.Now());
    auto* civ = StartRun({1, 3}, {1, 3});
    ASSERT_TRUE(CatchUpDone(civ));
    RunSeconds(2.0f);

    struct Case {
        int planet;
        float duration;
        int reward;
        int ads;
        float timer;
    };
    // No timer can reach an infinite duration, so a planet without a usable table never becomes
    // ready.
    const float never = std::numeric_limits<float>::infinity();
    const Case cases[] = {{1, 60.0f, 40, 2, 2.0f}, {3, never, 0, 0, 0.0f}, {7, never, 0, 0, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.planet);
        EXPECT_EQ(civ->GetNextLevelDuration(c.planet), c.duration);
        EXPECT_EQ(civ->GetNextLevelReward(c.planet).amount, c.reward);
        EXPECT_EQ(civ->GetRequiredRewardedCount(c.planet), c.ads);
        EXPECT_NEAR(Timer(c.planet), c.timer, 0.05f);
    }
    EXPECT_FALSE(civ->CanAnyCivilizationLevelUp());
    // Kept in the list: a later catalogue may know them again.
    EXPECT_EQ(civ->StartedCivilizationPlanetIds(), (std::vector<int>{7, 1, 3}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "planet 7"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "planet 3"));
}

TEST_F(PlanetCivilizationControllerTest, ALevelUpPaysTheSameWithOrWithoutTheRewardedAd) {
    for (bool withRewarded : {false, true}) {
        SCOPED_TRACE(withRewarded);
        FreshStorage();
        analytics.Clear();
        // The timer of 90 exactly fills level 1, which reads index 2. The same index pays 25 iron,
        // and level 2 then reads index 3, a duration of 120.
        PlanetData(1)->civilizationLevelDurations = {30, 60, 90, 120};
        PlanetData(1)->civilizationIncomeList = {
            {ResourceType::Money, 5}, {ResourceType::Money, 10}, {ResourceType::Iron, 25}, {ResourceType::Iron, 40}};
        StorePlanetRecords({{1, WithTimer(90.0f)}});
        StoreStartedPlanets({1});
        StoreLastExit(clock.Now());
        auto* civ = StartRun({1}, {1});
        ASSERT_TRUE(CatchUpDone(civ));

        Get<CivilizationLevelUpButtonClicked>().Execute(1, withRewarded);
        EXPECT_EQ(ResourceController::Instance()->GetResourceAmount(ResourceType::Iron), 25);
        // No money shows that the two lower income entries are not paid along with the third.
        EXPECT_EQ(ResourceController::Instance()->GetResourceAmount(ResourceType::Money), 0);
        EXPECT_EQ(PlanetSaveManager::Instance()->GetCivilizationLevel(1), 2);
        EXPECT_NEAR(Timer(1), 0.0f, 0.02f);
        EXPECT_FLOAT_EQ(civ->GetNextLevelDuration(1), 120.0f);
        const auto keys = analytics.DesignKeys();
        // The keys name the level being left, 1, although the planet is already at level 2 when
        // they are read.
        const bool plain = std::find(keys.begin(), keys.end(), "CivilizationLevelUp:Planet_1:Level_1") != keys.end();
        const bool rewarded =
            std::find(keys.begin(), keys.end(), "CivilizationLevelUpWithRewarded:Planet_1:Level_1") != keys.end();
        // The plain key is recorded in both cases; the rewarded key comes in addition to it, not
        // in its place.
        EXPECT_TRUE(plain);
        EXPECT_EQ(rewarded, withRewarded);
        EXPECT_EQ(StoredStartedPlanets(), std::vector<int>{1});
    }
}

TEST_F(PlanetCivilizationControllerTest, AFullDomeStartsItsPlanetOnceAndTheListIsWritten) {
    PlanetData(1)->civilizationLevelDurations = {60};
    StoreStartedPlanets({1});
    StoreLastExit(clock.Now());
    auto* civ = StartRun({1, 4}, {1, 4});
    ASSERT_TRUE(CatchUpDone(civ));
    Get<PlanetDomeSizeReachedMax>().Execute(4);
    // A repeated event for planet 4 must not add it twice, and planet 1 was already started from
    // storage.
    Get<PlanetDomeSizeReachedMax>().Execute(4);
    Get<PlanetDomeSizeReachedMax>().Execute(1);
    EXPECT_EQ(civ->StartedCivilizationPlanetIds(), (std::vector<int>{1, 4}));
    // No focus loss or EndRun comes before this read, so the list was written while the events
    // were handled.
    EXPECT_EQ(StoredStartedPlanets(), (std::vector<int>{1, 4}));
}

}  // namespace
