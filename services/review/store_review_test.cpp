/*
 * Drives the review flow, the gaming-services start and the rate-us rule against fake vendors
 * whose answers the test gives by hand. This lets a test hold the flow at either of its two waits
 * and look at the calls made so far. The rate-us test uses a real level manager and save record,
 * and counts both the review requests and the analytics events.
 */
#include "services/review/store_review.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/testing/engine_fixture.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "services/tessera/tessera.h"
#include "services/testing/fake_vendors.h"
#include "services/testing/tessera_recorder.h"
#include "world/flow/level_manager.h"
#include "world/records/game_save_data_controller.h"
#include "world/testing/world_fixture.h"

namespace {

using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class GameAndroidReviewManagerTest : public engine::testing::EngineTest {
protected:
    vendor::testing::FakeVendors fakes;
};

TEST_F(GameAndroidReviewManagerTest, TheFlowLaunchesOnlyWithReviewInformationAndEndsEitherWay) {
    auto* review = engine::GameObject::Create("Review")->AddComponent<GameAndroidReviewManager>();
    EXPECT_EQ(GameAndroidReviewManager::Instance(), review);
    Step();
    struct Case {
        const char* name;
        std::string error;
        std::optional<vendor::ReviewInfo> info;
        bool launched;
    };
    // The failed request carries review information on purpose, to show that the error alone is
    // enough to prevent the launch.
    const Case cases[] = {
        {"granted", "", vendor::ReviewInfo{"r1"}, true},
        {"request failed", "NoNetwork", vendor::ReviewInfo{"r2"}, false},
        {"no information", "", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.review.calls.clear();
        review->RequestAndShowReview();
        EXPECT_TRUE(review->flowRunning());
        // Several frames without an answer: the flow has to keep waiting rather than give up.
        Step(3);
        ASSERT_TRUE(fakes.review.AnswerRequest(c.error, c.info));
        // The answer only fills the shared box; the routine notices it when it is next resumed, so
        // frames must pass before the result is checked.
        Step(2);
        if (c.launched) {
            EXPECT_THAT(fakes.review.calls, ElementsAre("RequestReviewFlow", "LaunchReviewFlow r1"));
            // Still running, because the launch has its own answer to wait for.
            EXPECT_TRUE(review->flowRunning());
            ASSERT_TRUE(fakes.review.AnswerLaunch(""));
            Step(2);
        } else {
            EXPECT_THAT(fakes.review.calls, ElementsAre("RequestReviewFlow"));
        }
        EXPECT_FALSE(review->flowRunning());
    }
    // A second manager removes itself.
    engine::GameObject* second = engine::GameObject::Create("Review 2");
    second->AddComponent<GameAndroidReviewManager>();
    Step();
    EXPECT_EQ(GameAndroidReviewManager::Instance(), review);
}

TEST_F(GameAndroidReviewManagerTest, GamingServicesLogOnlyAFailure) {
    for (const std::string error : {"", "no account"}) {
        SCOPED_TRACE(error);
        log.Clear();
        // Controllers from earlier rounds stay in the scene and the count is cumulative, so each
        // round checks for exactly one more call.
        const int before = fakes.gamingServices.initializeCalls;
        engine::GameObject::Create("Gaming")->AddComponent<GamingServicesController>();
        Step();
        EXPECT_EQ(fakes.gamingServices.initializeCalls, before + 1);
        ASSERT_TRUE(fakes.gamingServices.Answer(error));
        // The empty text stands for success and must leave no error line.
        EXPECT_EQ(log.Count(LogLevel::Error), error.empty() ? 0u : 1u);
        if (!error.empty()) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, std::string(GamingServicesController::kErrorPrefix) + error));
        }
    }
}

class RateUsManagerTest : public world::testing::WorldTest {
protected:
    ~RateUsManagerTest() override { Tessera::ClearSlots(); }
    // Counts requests, not launches: a request is what shows that the rule let a dome opening
    // through, whatever the store then does.
    int Prompts() const {
        return static_cast<int>(std::count(fakes.review.calls.begin(), fakes.review.calls.end(), "RequestReviewFlow"));
    }
    int Events() const {
        const std::vector<std::string> keys = recorder.DesignKeys();
        return static_cast<int>(std::count(keys.begin(), keys.end(), "RateUsShown"));
    }
    vendor::testing::FakeVendors fakes;
    services::testing::TesseraRecorder recorder;
};

TEST_F(RateUsManagerTest, OnlyTheFirstDomeOfTheRateUsPlanetAsksAndOnlyOnce) {
    MakeSaveStore();
    GameSaveDataController* save = MakeGameRecords();
    MakeWorldServices();
    LevelManager* levels = MakePlanetLevelManager({1, 2});
    engine::GameObject::Create("Review")->AddComponent<GameAndroidReviewManager>();
    auto* rateUs = engine::GameObject::Create("Rate Us")->AddComponent<RateUsManager>();
    // The rate-us planet is set to 2 while planet 1 is played, so the first event has the right
    // dome on the wrong planet.
    rateUs->rateUsLevelId = 2;
    ASSERT_TRUE(StepUntil([&] { return levels->IsStartRevealDone(); }, 10.0f));
    ASSERT_EQ(levels->CurrentLevelID(), 1);

    Brindle::EventManager::Get<DomeAreaOpened>().Execute(1);  // another planet
    Step(2);
    EXPECT_EQ(Prompts(), 0);
    // A refused opening must not use up the one prompt.
    EXPECT_FALSE(save->GetRateUsShown());

    // Now the planet matches, and dome 2 is the only reason left to refuse.
    rateUs->rateUsLevelId = 1;
    Brindle::EventManager::Get<DomeAreaOpened>().Execute(2);  // another dome
    Step(2);
    EXPECT_EQ(Prompts(), 0);

    Brindle::EventManager::Get<DomeAreaOpened>().Execute(1);
    Step(2);
    EXPECT_EQ(Prompts(), 1);
    EXPECT_EQ(Events(), 1);
    // The store has not answered yet, so the flag cannot depend on its result.
    EXPECT_TRUE(save->GetRateUsShown());
    // The store fails; the flag stays and nothing asks again.
    fakes.review.AnswerRequest("failed", std::nullopt);
    // The same dome on the same planet again; only the saved flag stands in the way, and it holds
    // back the analytics event as well as the prompt.
    Brindle::EventManager::Get<DomeAreaOpened>().Execute(1);
    Step(2);
    EXPECT_EQ(Prompts(), 1);
    EXPECT_EQ(Events(), 1);
}

}  // namespace
