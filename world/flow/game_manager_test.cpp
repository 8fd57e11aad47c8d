/*
 * Checks the play clock, the milestones it sends, the saved total and the one-time setup at start.
 * Tests first write saved data, then create the controllers that load it, then the GameManager,
 * and let frames run. What was sent is read from the fake attribution vendor and the analytics
 * recorder, and what was remembered from the game record. Managers register a single instance, so
 * a test that needs a second run destroys the old ones and steps a frame before making new ones.
 */
#include "world/flow/game_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/time.h"
#include "engine/storage/preferences.h"
#include "framework/save/save_manager.h"
#include "services/attribution/adjust_event_manager.h"
#include "services/testing/fake_vendors.h"
#include "services/testing/tessera_recorder.h"
#include "world/records/game_save_data_controller.h"
#include "world/testing/world_fixture.h"

namespace {

class GameManagerTest : public world::testing::WorldTest {
protected:
    // A store holding a game record with this saved total and these milestones already sent.
    GameSaveDataController* RecordsWith(float totalPlayTime, std::vector<PTEvent> sent = {}) {
        // The order counts: the store must exist before the record is saved, and the record must
        // be saved before the controller that loads it is made.
        MakeSaveStore();
        GameSaveData stored;
        stored.totalPlayTime = totalPlayTime;
        stored.sentPtEvents = std::move(sent);
        Brindle::SaveManager::SaveManager::Instance()->SaveData("GameSaveData", stored);
        return MakeGameRecords();
    }
    // The attribution manager with a token per milestone, and these already sent.
    AdjustEventManager* Attribution(std::vector<AdjustEventId> sent = {}) {
        // Uses the save store that RecordsWith creates, so that has to be called first.
        AdjustEventsSaveData stored;
        stored.sentAdjustEvents = std::move(sent);
        Brindle::SaveManager::SaveManager::Instance()->SaveData(AdjustEventManager::kSaveId, stored);
        auto* go = engine::GameObject::Create("Attribution", nullptr, false);
        auto* m = go->AddComponent<AdjustEventManager>();
        // Set while the object is inactive, so the manager wakes with its tokens.
        m->adjustEventTokens = {{AdjustEventId::Ret180Sec, "t180"},
                                {AdjustEventId::Ret600Sec, "t600"},
                                {AdjustEventId::Ret1800Sec, "t1800"},
                                {AdjustEventId::Ret3600Sec, "t3600"}};
        go->SetActive(true);
        return m;
    }
    std::vector<std::string> PtKeys() const {
        std::vector<std::string> keys;
        // Searching backwards from position 0 can match only at the very start, so this keeps the
        // keys that begin with the prefix and drops other analytics events.
        for (const auto& k : analytics.DesignKeys())
            if (k.rfind("PT:", 0) == 0) keys.push_back(k);
        return keys;
    }

    vendor::testing::FakeVendors vendors;
    services::testing::TesseraRecorder analytics;
};

// One row of the milestone table. The seconds played come on top of the saved total, and sentAfter
// includes what was already sent. The last three lists default to empty, so a row that expects
// nothing from them can leave them out.
struct MilestoneCase {
    const char* name;
    float savedTotal;
    std::vector<PTEvent> alreadySent;
    float secondsPlayed;
    std::vector<PTEvent> sentAfter;
    std::vector<AdjustEventId> attributionSent = {};
    std::vector<std::string> tokensTracked = {};
    std::vector<std::string> ptKeys = {};
};

TEST_F(GameManagerTest, MilestonesAreCheckedOnceAMinuteAndSentOnceEach) {
    using enum PTEvent;
    // The first check comes at 60 s. A saved 120 is then exactly 180 and counts. A saved 119 is
    // 179 and must wait for the check at 120 s, which 61 s never reaches. A saved 150 passes 180
    // after half a minute, but 59.5 s ends before any check. The row with 121 s covers two checks,
    // to show that the second sends nothing again. Its record lists 600 first because new entries
    // are added behind the saved one.
    const std::vector<MilestoneCase> cases = {
        {"first minute of a new game", 0.0f, {}, 61.0f, {}},
        {"reached exactly at a check", 120.0f, {}, 60.5f, {PT180Sec}, {}, {"t180"}, {"PT:PT180Sec"}},
        {"reached before the first check waits for it", 150.0f, {}, 59.5f, {}},
        {"one below at a check waits a minute more", 119.0f, {}, 61.0f, {}},
        {"a returning player gets every milestone in order", 4000.0f, {}, 60.5f,
         {PT180Sec, PT600Sec, PT1800Sec, PT3600Sec}, {}, {"t180", "t600", "t1800", "t3600"},
         {"PT:PT180Sec", "PT:PT600Sec", "PT:PT1800Sec", "PT:PT3600Sec"}},
        {"milestones already sent stay single", 4000.0f, {PT600Sec}, 121.0f, {PT600Sec, PT180Sec, PT1800Sec, PT3600Sec},
         {AdjustEventId::Ret600Sec}, {"t180", "t1800", "t3600"}, {"PT:PT180Sec", "PT:PT1800Sec", "PT:PT3600Sec"}},
        // The two guards are separate: a lost game record re-sends only the analytics milestone.
        {"attribution sent but the game record lost", 700.0f, {}, 60.5f, {PT180Sec, PT600Sec},
         {AdjustEventId::Ret180Sec, AdjustEventId::Ret600Sec}, {}, {"PT:PT180Sec", "PT:PT600Sec"}},
        {"game record kept but attribution lost", 700.0f, {PT180Sec, PT600Sec}, 60.5f, {PT180Sec, PT600Sec}, {},
         {"t180", "t600"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameSaveDataController* records = RecordsWith(c.savedTotal, c.alreadySent);
        AdjustEventManager* attribution = Attribution(c.attributionSent);
        // The fakes live as long as the fixture, so sends from the previous case are dropped
        // before this one plays.
        vendors.attribution.trackedTokens.clear();
        analytics.Clear();
        GameManager* game = MakeGameManager();
        RunSeconds(c.secondsPlayed);
        EXPECT_EQ(records->gameSaveData().sentPtEvents, c.sentAfter);
        EXPECT_EQ(vendors.attribution.trackedTokens, c.tokensTracked);
        EXPECT_EQ(PtKeys(), c.ptKeys);
        engine::Destroy(attribution->gameObject());
        engine::Destroy(game->gameObject());
        engine::Destroy(records->gameObject());
        engine::Destroy(Brindle::SaveManager::SaveManager::Instance()->gameObject());
        // The cases share one test, so saved data has to be wiped by hand or a case would start
        // with the milestones of the one before.
        engine::Preferences::DeleteAll();
        // A frame lets the destroyed managers go. Otherwise the next case's GameManager could find
        // the old instance still registered and destroy itself.
        Step();
    }
}

TEST_F(GameManagerTest, LosingFocusFoldsThePlaySecondsIntoTheSavedTotalOnce) {
    GameSaveDataController* records = RecordsWith(100.0f);
    GameManager* game = MakeGameManager();
    RunSeconds(30.0f);
    EXPECT_NEAR(game->GetTotalPlaytime(), 130.0f, 0.05f);
    EXPECT_NEAR(game->TimeToSave(), 30.0f, 0.05f);

    // Folds the 30 s into the saved 100. The seconds only move from one part of the sum to the
    // other, so the total stays at 130.
    engine().SetApplicationFocus(false);
    EXPECT_NEAR(records->GetPlaytimeInSeconds(), 130.0f, 0.05f);
    EXPECT_FLOAT_EQ(game->TimeToSave(), 0.0f);
    engine().SetApplicationFocus(true);
    // No frame has run since the first loss, so there is nothing left to fold and the saved total
    // must not grow.
    engine().SetApplicationFocus(false);
    EXPECT_NEAR(records->GetPlaytimeInSeconds(), 130.0f, 0.05f);
    EXPECT_NEAR(game->GetTotalPlaytime(), 130.0f, 0.05f);
}

TEST_F(GameManagerTest, ThePlayClockSurvivesARestartThroughTheRecord) {
    GameSaveDataController* records = RecordsWith(150.0f);
    GameManager* game = MakeGameManager();
    // 150 + 20 stays below 180 and ends before the first check, so this run sends no milestone.
    RunSeconds(20.0f);
    engine().SetApplicationFocus(false);
    // Only the manager and the controller go. The save store stays and carries the total into the
    // next run.
    engine::Destroy(game->gameObject());
    engine::Destroy(records->gameObject());
    Step();

    // The next run starts from the folded total: 170 s, so the first check (at 230 s) sends 180.
    GameSaveDataController* again = MakeGameRecords();
    EXPECT_NEAR(again->GetPlaytimeInSeconds(), 170.0f, 0.05f);
    GameManager* next = MakeGameManager();
    RunSeconds(60.5f);
    EXPECT_EQ(again->gameSaveData().sentPtEvents, std::vector<PTEvent>{PTEvent::PT180Sec});
    EXPECT_NEAR(next->GetTotalPlaytime(), 230.5f, 0.1f);
}

TEST_F(GameManagerTest, TheFirstFrameSetsTheFrameRateAndStampsTheFirstStartOnce) {
    GameSaveDataController* records = RecordsWith(0.0f);
    // Set to a different value first, so the 0 read below must come from the GameManager.
    engine::QualitySettings::SetVSyncCount(1);
    MakeGameManager();
    // The frame rate and the stamp are set in Start, which needs a frame to run.
    Step();
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(engine::QualitySettings::vSyncCount(), 0);
    const engine::DateTime first = clock.Now();
    EXPECT_EQ(records->GetApplicationFirstEnterTime(), first);

    // An hour passes before the second run, so a second stamp would differ from the first.
    clock.Advance(3600.0);
    engine::Destroy(GameManager::Instance()->gameObject());
    Step();
    MakeGameManager();
    Step();
    EXPECT_EQ(records->GetApplicationFirstEnterTime(), first);
}

TEST_F(GameManagerTest, TheClockRunsOnScaledTime) {
    RecordsWith(0.0f);
    GameManager* game = MakeGameManager();
    engine::Time::SetTimeScale(0.5f);
    // At half speed these frames add 5 s to the clock. The milestone timer uses the same frame
    // time, so slow motion delays the checks as well.
    Step(600);  // ten real seconds
    engine::Time::SetTimeScale(1.0f);
    EXPECT_NEAR(game->TimeToSave(), 5.0f, 0.05f);
}

}  // namespace
