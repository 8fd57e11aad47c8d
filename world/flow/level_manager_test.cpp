/*
 * Plays the level manager on a stepped game clock and checks at chosen moments which planets live,
 * which one the manager names, what was sent and what was stored. A test makes the services first,
 * then the manager with its planet order, and then lets time run. The manager is driven through
 * its public calls, and the recorders in the fixture hear the results. Times are taken a little
 * before and after an expected step, so a step that moves shows up as a failed check.
 */
#include "world/flow/level_manager.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/render/curved_world.h"
#include "interface/hud/fade_panel.h"
#include "interface/panels/ui_manager.h"
#include "world/camera/camera_controller.h"
#include "world/planet/planet.h"
#include "world/planet/planet_data_entry.h"
#include "world/planet/skybox_plane.h"
#include "services/testing/fake_vendors.h"
#include "services/testing/tessera_recorder.h"
#include "world/testing/world_fixture.h"

namespace {

using Brindle::UIManager::PanelType;
using Brindle::UIManager::UIManager;

// LiveIds and CurrentPlanetId answer different questions: which planets exist, and which one the
// manager names. They disagree in the middle of a change, and the timeline tests rely on that.
class LevelManagerTest : public world::testing::WorldTest {
protected:
    // Runs until the game clock reads `seconds`.
    void RunUntil(float seconds) {
        while (engine::Time::time() < seconds) Step();
    }
    // The id of the planet the manager names, -1 for none.
    static int CurrentPlanetId() {
        // Instance() is used directly, so a manager has to exist before this is called.
        Planet* p = LevelManager::Instance()->CurrentPlanet();
        return p ? p->LevelID() : -1;
    }
    std::vector<int> LiveIds() const {
        std::vector<int> ids;
        for (Planet* p : LivePlanets()) ids.push_back(p->LevelID());
        return ids;
    }
    bool PanelOpen(PanelType type) const {
        auto* panel = UIManager::Instance()->GetPanelByType<Brindle::UIManager::Panel>(type);
        return panel && panel->gameObject()->activeSelf();
    }
    // Starts a fresh game on planet 1 of the order and runs through the whole reveal.
    LevelManager* StartRevealed(const std::vector<int>& order) {
        // The first reveal completes near 4.0 s and the camera follows by 6.2 s, so at 6.5 s a
        // change request is accepted.
        MakeWorldServices();
        LevelManager* levels = MakePlanetLevelManager(order);
        RunUntil(6.5f);
        return levels;
    }

    // Analytics keys heard since the last call.
    std::vector<std::string> TakeKeys() {
        // Reading also empties the recorder. A value has to be fetched with ValueOf before this
        // call, and an empty result means silence since the previous call.
        auto keys = analytics.DesignKeys();
        analytics.Clear();
        return keys;
    }
    // The first output with this key that carries a value wins. -1 means none was found, which no
    // real play time can equal.
    float ValueOf(const std::string& key) const {
        for (const auto& o : analytics.outputs)
            if (o.key == key && o.value) return *o.value;
        return -1.0f;
    }

    world::testing::TransitionJournal journal;
    vendor::testing::FakeVendors vendors;
    services::testing::TesseraRecorder analytics;
};

TEST_F(LevelManagerTest, TheFirstStartRevealsThePlanetOutOfBlackThenFliesDownToFollow) {
    MakeWorldServices();
    // The view bend of 55 and the play bend of 20 differ, so the curvature checks below can tell
    // the overview from the follow view.
    PlanetData(1)->cameraYOffsetForView = 120.0f;
    PlanetData(1)->curveAmountForView = 55.0f;
    PlanetData(1)->curveAmount = 20.0f;
    MakePlanetLevelManager({1, 2});
    Step(2);

    // Under the fade: the overview pose over planet 1.
    ASSERT_EQ(LiveIds(), std::vector<int>{1});
    // At the start the planet is named while the screen is still black. During a change the name
    // waits for the reveal instead.
    EXPECT_EQ(CurrentPlanetId(), 1);
    auto* camera = CameraController::Instance();
    EXPECT_NEAR(camera->transform()->position().y, 120.0f, 1e-3f);
    EXPECT_NEAR(camera->transform()->eulerAngles().x, 90.0f, 1e-2f);
    EXPECT_FALSE(camera->CanFollow());
    EXPECT_FLOAT_EQ(engine::CurvedWorld::curvature(), 55.0f);
    EXPECT_TRUE(PanelOpen(PanelType::Fade));
    EXPECT_FALSE(LevelManager::Instance()->CurrentPlanet()->PlanetSkybox()->gameObject()->activeSelf());

    // The planet is recorded as started when the fade begins to lift, not before.
    RunUntil(2.9f);
    // 2.9 s and 3.2 s enclose the start of the fade-out at about 3.0 s. This check accepts both a
    // missing record and one that does not list planet 1 yet.
    EXPECT_FALSE(StoredLevelRecord() && StoredLevelRecord()->completedLevels == std::vector<int>{1});
    EXPECT_TRUE(TakeKeys().empty());
    RunUntil(3.2f);
    ASSERT_TRUE(StoredLevelRecord());
    EXPECT_EQ(StoredLevelRecord()->completedLevels, std::vector<int>{1});
    // The unique start carries the total play time so far.
    EXPECT_NEAR(ValueOf("LevelProgression:LevelStartedUnique:1"), 3.0f, 0.1f);
    EXPECT_EQ(TakeKeys(), (std::vector<std::string>{"LevelProgression:LevelStarted:1",
                                                    "LevelProgression:LevelStartedUnique:1"}));

    RunUntil(4.5f);
    // The fade-out takes about a second, from 3.0 s to 4.0 s. The completion event comes before
    // the flight down, so the camera still cannot follow at 4.5 s.
    EXPECT_NEAR(journal.TimeOf("LevelTransitionCompleted"), 4.0f, 0.1f);
    EXPECT_EQ(journal.CompletedPlanets(), std::vector<int>{1});
    EXPECT_TRUE(PanelOpen(PanelType::Game));
    EXPECT_FALSE(PanelOpen(PanelType::Fade));
    EXPECT_FALSE(camera->CanFollow());

    RunUntil(6.2f);
    EXPECT_TRUE(camera->CanFollow());
    EXPECT_NEAR(engine::CurvedWorld::curvature(), 20.0f, 1e-3f);
    EXPECT_TRUE(LevelManager::Instance()->CurrentPlanet()->PlanetSkybox()->gameObject()->activeSelf());
    EXPECT_FALSE(LevelManager::Instance()->CurrentPlanet()->planetBigSkybox->activeSelf());
    const engine::Vector3 follow = marker->position() + camera->offset;
    EXPECT_LT(engine::Vector3::Distance(camera->transform()->position(), follow), 0.05f);
    // No planet is left at the first start, so the started and mid events of a change must not
    // appear.
    EXPECT_EQ(journal.Names(), std::vector<std::string>{"LevelTransitionCompleted"});
}

TEST_F(LevelManagerTest, AResumedGameOnAVisitedPlanetSendsOnlyTheStart) {
    // The last level, 2, decides which planet opens. It is already among the completed ones, so no
    // unique start is due and the list must not gain a second 2.
    StoreLevelRecord(Brindle::testing::Rec().Last(2).Prev(1).Order(Brindle::testing::Order({1, 2})).Completed({1, 2}));
    MakeWorldServices();
    MakePlanetLevelManager({1, 2});
    RunUntil(4.5f);
    EXPECT_EQ(LiveIds(), std::vector<int>{2});
    EXPECT_EQ(journal.CompletedPlanets(), std::vector<int>{2});
    EXPECT_EQ(TakeKeys(), std::vector<std::string>{"LevelProgression:LevelStarted:2"});
    ASSERT_TRUE(StoredLevelRecord());
    EXPECT_EQ(StoredLevelRecord()->completedLevels, (std::vector<int>{1, 2}));
}

TEST_F(LevelManagerTest, AResumedGameOnAPlanetReachedByTheSpaceshipRecordsItNow) {
    // Same resume as above, but 2 is not among the completed levels. That alone brings the unique
    // start and adds 2 to the record at the reveal.
    StoreLevelRecord(Brindle::testing::Rec().Last(2).Prev(1).Order(Brindle::testing::Order({1, 2})).Completed({1}));
    MakeWorldServices();
    MakePlanetLevelManager({1, 2});
    RunUntil(4.5f);
    EXPECT_EQ(LiveIds(), std::vector<int>{2});
    EXPECT_EQ(TakeKeys(), (std::vector<std::string>{"LevelProgression:LevelStarted:2",
                                                    "LevelProgression:LevelStartedUnique:2"}));
    ASSERT_TRUE(StoredLevelRecord());
    EXPECT_EQ(StoredLevelRecord()->completedLevels, (std::vector<int>{1, 2}));
}

TEST_F(LevelManagerTest, AnOrderTextReplacesTheEditorOrderBeforeThePlanetIsChosen) {
    MakeWorldServices();
    PlanetTemplate(2);
    // The text is set while the manager is being made, before its start decision runs two frames
    // later. With "2,1" planet 2 comes first and is not the last; under the order {1, 2} it would
    // be.
    LevelManager* levels = MakePlanetLevelManager({1, 2}, [](LevelManager& m) { m.levelOrderStringToUse = "2,1"; });
    EXPECT_FALSE(levels->IsLevelOrderFinal());
    Step(2);
    EXPECT_TRUE(levels->IsLevelOrderFinal());
    EXPECT_EQ(LiveIds(), std::vector<int>{2});
    EXPECT_FALSE(levels->IsCurrentPlanetLastPlanet());
}

TEST_F(LevelManagerTest, NoPlanetIsChosenBeforeTheRemoteConfigurationExists) {
    MakeSaveStore();
    MakeGameRecords();
    LevelManager* levels = MakePlanetLevelManager({1});
    // Two seconds without game data show that the manager keeps waiting rather than falling back
    // to the order it was given. Two frames after the data exists, the planet is open.
    RunSeconds(2.0f);
    EXPECT_TRUE(LiveIds().empty());
    EXPECT_FALSE(levels->IsLevelOrderFinal());
    MakeGameData();
    Step(2);
    EXPECT_EQ(LiveIds(), std::vector<int>{1});
}

TEST_F(LevelManagerTest, WithoutTheInterfaceThePlanetOpensButIsNeverRevealed) {
    MakeSaveStore();
    MakeGameData();
    MakeGameRecords();
    MakeCameraRig();
    MakeCurvedWorld();
    MakePlanetLevelManager({1});
    // 8 s is twice the time a normal first reveal needs, so a late reveal would be caught too.
    RunUntil(8.0f);
    EXPECT_EQ(LiveIds(), std::vector<int>{1});
    // The pose waits for the interface too.
    EXPECT_EQ(LevelManager::Instance()->CurrentPlanet(), nullptr);
    EXPECT_EQ(journal.Count("LevelTransitionCompleted"), 0);
}

// Samples of a change, by seconds after the call: which planets live and which the manager names.
struct ChangeSample {
    float at;
    std::vector<int> live;
    // -1 stands for no named planet, matching CurrentPlanetId.
    int current;
};

TEST_F(LevelManagerTest, GoingToTheNextPlanetRunsTheChangeTimeline) {
    LevelManager* levels = StartRevealed({1, 2});
    TakeKeys();
    // This clock measures the time on the planet and is separate from the engine time that Step
    // moves. The duration therefore reads exactly 125, while the total play time stays near the
    // 6.5 s of stepped time.
    clock.Advance(125.0);  // on planet 1 since its first frame
    const float t0 = engine::Time::time();
    levels->GoToNextPlanet();
    // The flag and the three completion keys are checked before any frame runs, so they have to
    // come from the call itself.
    EXPECT_TRUE(levels->IsChangingPlanet());
    EXPECT_NEAR(ValueOf("Level1_Duration"), 125.0f, 1e-3f);
    EXPECT_NEAR(ValueOf("Level1_TotalDuration"), t0, 0.1f);
    EXPECT_EQ(TakeKeys(), (std::vector<std::string>{"LevelProgression:LevelCompleted:1", "Level1_TotalDuration",
                                                    "Level1_Duration"}));

    // The steps fall near 1, 2, 3 and 4 s, and the samples sit between them. They must stay in
    // rising order, because RunUntil cannot go back.
    const std::vector<ChangeSample> samples = {
        {0.5f, {1}, 1},  // fading in over the old planet
        {1.5f, {}, -1},  // black: the old planet is gone, the new one not made yet
        {2.5f, {2}, -1}, // made, not revealed
        {3.5f, {2}, 2},  // revealed, fading out
        {6.5f, {2}, 2},
    };
    for (const auto& s : samples) {
        RunUntil(t0 + s.at);
        EXPECT_EQ(LiveIds(), s.live) << "at " << s.at << " s";
        EXPECT_EQ(CurrentPlanetId(), s.current) << "at " << s.at << " s";
        // Comparing floats for equality works here because s.at holds the very literal written in
        // the table.
        if (s.at == 1.5f) {
            // The unique start of planet 2 goes out under black, before that planet exists. Its
            // ordinary start waits for the reveal and is found in the 3.5 s sample.
            EXPECT_EQ(TakeKeys(), std::vector<std::string>{"LevelProgression:LevelStartedUnique:2"});
        }
        if (s.at == 3.5f) {
            EXPECT_EQ(TakeKeys(), std::vector<std::string>{"LevelProgression:LevelStarted:2"});
        }
    }
    EXPECT_EQ(journal.Names(), (std::vector<std::string>{"LevelTransitionCompleted", "LevelTransitionStarted",
                                                         "LevelTransitionMid", "LevelTransitionCompleted"}));
    EXPECT_NEAR(journal.TimeOf("LevelTransitionStarted") - t0, 0.0f, 0.02f);
    EXPECT_NEAR(journal.TimeOf("LevelTransitionMid") - t0, 3.0f, 0.1f);
    // Index 1 picks the second completion, since the first start has already logged one.
    EXPECT_NEAR(journal.TimeOf("LevelTransitionCompleted", 1) - t0, 4.0f, 0.1f);
    EXPECT_EQ(journal.CompletedPlanets(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(CameraController::Instance()->CanFollow());
    EXPECT_FALSE(levels->IsChangingPlanet());
    EXPECT_TRUE(levels->IsCurrentPlanetLastPlanet());
    // The planet left is recorded as completed; the one reached is not recorded on arrival.
    ASSERT_TRUE(StoredLevelRecord());
    EXPECT_EQ(StoredLevelRecord()->completedLevels, std::vector<int>{1});
    EXPECT_EQ(StoredLevelRecord()->lastLevelID, 2);
}

// A jump differs from going to the next planet: it sends a change key instead of completion keys,
// and it records the planet reached, not the one left.
TEST_F(LevelManagerTest, GoingToAPlanetRecordsItAndOpensItOnce) {
    LevelManager* levels = StartRevealed({1, 2, 3});
    TakeKeys();
    const float t0 = engine::Time::time();
    levels->GoToPlanet(3);
    EXPECT_EQ(TakeKeys(), std::vector<std::string>{"LevelProgression:LevelChanged:3"});
    // 0.9 s and 1.1 s enclose the moment the screen is fully black, when the unique start is sent.
    RunUntil(t0 + 0.9f);
    EXPECT_TRUE(TakeKeys().empty());
    RunUntil(t0 + 1.1f);
    EXPECT_EQ(TakeKeys(), std::vector<std::string>{"LevelProgression:LevelStartedUnique:3"});
    RunUntil(t0 + 2.5f);
    EXPECT_EQ(LiveIds(), std::vector<int>{3});
    RunUntil(t0 + 6.5f);
    // The live list is checked again after the reveal, so a second copy of planet 3 made late
    // would show as {3, 3}.
    EXPECT_EQ(LiveIds(), std::vector<int>{3});
    EXPECT_EQ(CurrentPlanetId(), 3);
    EXPECT_EQ(journal.CompletedPlanets(), (std::vector<int>{1, 3}));
    ASSERT_TRUE(StoredLevelRecord());
    EXPECT_EQ(StoredLevelRecord()->completedLevels, (std::vector<int>{1, 3}));
    // No completion for the planet left; a visited planet gets no second unique start.
    EXPECT_EQ(TakeKeys(), std::vector<std::string>{"LevelProgression:LevelStarted:3"});
    // Planet 1 was recorded at the first reveal, so going back sends the change and the start but
    // no unique start.
    levels->GoToPlanet(1);
    RunUntil(t0 + 14.0f);
    EXPECT_EQ(TakeKeys(), (std::vector<std::string>{"LevelProgression:LevelChanged:1", "LevelProgression:LevelStarted:1"}));
}

TEST_F(LevelManagerTest, AChangeAskedForWhileOneRunsIsIgnoredWithALogLine) {
    LevelManager* levels = StartRevealed({1, 2, 3});
    const float t0 = engine::Time::time();
    levels->GoToPlanet(3);
    // At 1.5 s the screen is black and no planet lives, so both requests arrive in the middle of
    // the change. Each must leave one warning and neither may be kept for later.
    RunUntil(t0 + 1.5f);
    levels->GoToNextPlanet();
    levels->GoToPlanet(2);
    RunUntil(t0 + 7.0f);
    EXPECT_EQ(LiveIds(), std::vector<int>{3});
    EXPECT_EQ(journal.Count("LevelTransitionStarted"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "GoToNextPlanet ignored"));

    // Once it has completed, the next request runs.
    levels->GoToPlanet(2);
    RunUntil(t0 + 14.0f);
    EXPECT_EQ(LiveIds(), std::vector<int>{2});
}

TEST_F(LevelManagerTest, AChangeBeforeTheFirstRevealIsIgnored) {
    MakeWorldServices();
    LevelManager* levels = MakePlanetLevelManager({1, 2});
    Step(2);
    levels->GoToNextPlanet();
    // A request held back until the reveal ended at 4 s would have replaced planet 1 by about 6 s,
    // so 8 s proves it was dropped.
    RunUntil(8.0f);
    EXPECT_EQ(LiveIds(), std::vector<int>{1});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "still being revealed"));
}

TEST_F(LevelManagerTest, ASecondManagerRemovesItselfAndTheFirstStays) {
    MakeWorldServices();
    LevelManager* first = MakePlanetLevelManager({1});
    LevelManager* second = MakePlanetLevelManager({1});
    // The reference turns empty once its object is destroyed, which a plain pointer could not
    // show.
    engine::Ref<LevelManager> secondRef = second;
    RunUntil(1.0f);
    EXPECT_EQ(LevelManager::Instance(), first);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(LiveIds(), std::vector<int>{1});
}

}  // namespace
