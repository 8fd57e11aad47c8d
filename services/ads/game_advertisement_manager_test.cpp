/*
 * Checks the advertising manager against scripted ad services: readiness answers, shows with their
 * preload and report, the waiting list, the banner and the manager's lifetime. The fixture puts
 * scripted ads into Tessera's slots and wraps the show slot, so that a journal records the order
 * of bus event and show. LatestOnlyAds replaces the readiness slot where a test needs a forgetful
 * service. Tests that add no manager run on the stand-by one, which lives on from test to test in
 * the same process.
 */
#include "services/ads/game_advertisement_manager.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/testing/engine_fixture.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "services/remote_config/game_data_manager.h"
#include "services/testing/fake_vendors.h"
#include "services/testing/tessera_recorder.h"

namespace {

using engine::LogLevel;
using services::testing::ScriptedRewardedAds;
using Answer = ScriptedRewardedAds::Answer;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// A plain function as listener can carry no state, so the journal is a static that the listener,
// the wrapped show slot and the tests all reach.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}
// A named function, so the destructor can remove the same listener the constructor added.
void OnAdvertisementShown() { Journal().push_back("AdvertisementShown"); }

class GameAdvertisementManagerTest : public engine::testing::EngineTest {
protected:
    GameAdvertisementManagerTest() {
        Journal().clear();
        Brindle::EventManager::Get<AdvertisementShown>().AddListener(&OnAdvertisementShown);
        // The mediation slots journal their calls next to the bus event.
        ads.emplace();
        // Copied first, because the wrapper assigned next replaces the slot and has to forward to
        // what was there. The scripted ads must therefore exist before this line.
        auto show = Tessera::ActionMediationShowRewarded;
        Tessera::ActionMediationShowRewarded = [show](Tessera::OnSuccess s, Tessera::OnFail f) {
            Journal().push_back("show");
            show(std::move(s), std::move(f));
        };
    }
    ~GameAdvertisementManagerTest() override {
        Brindle::EventManager::Get<AdvertisementShown>().RemoveListener(&OnAdvertisementShown);
        ads.reset();
        // The show wrapper forwards into the scripted ads, so the slots are emptied once those are
        // gone.
        Tessera::ClearSlots();
    }
    // Leaves out the info lines that begin with the singleton prefix, so a test can compare the
    // remaining lines exactly. Searching backwards from position 0 can match only at the start of
    // the text.
    std::vector<std::string> PolicyLines() const {
        std::vector<std::string> out;
        for (const std::string& m : log.Messages(LogLevel::Info))
            if (m.rfind("Tessera (singleton)", 0) != 0) out.push_back(m);
        return out;
    }

    vendor::testing::FakeVendors vendors;
    services::testing::TesseraRecorder recorder;
    // Optional, so the constructor can choose the moment of installation and a test can remove the
    // ads halfway.
    std::optional<ScriptedRewardedAds> ads;
};

TEST_F(GameAdvertisementManagerTest, ReadinessAnswersWithItsLogLineAndDropsTheReason) {
    struct Case {
        Answer answer;
        const char* line;
        int successes, failures;
    };
    for (const Case& c : {Case{Answer::Succeed, "HasRewarded => true", 1, 0},
                          Case{Answer::Fail, "HasRewarded => false", 0, 1}}) {
        log.Clear();
        ads->hasRewarded = c.answer;
        int successes = 0, failures = 0;
        GameAdvertisementManager::Instance()->HasRewarded([&] { ++successes; }, [&] { ++failures; });
        EXPECT_EQ(successes, c.successes) << c.line;  // answered before the call returned
        EXPECT_EQ(failures, c.failures) << c.line;
        // The whole list is matched, so an additional line carrying the service's reason would
        // fail the test as well.
        EXPECT_THAT(PolicyLines(), ElementsAre(c.line));
    }
    EXPECT_THAT(recorder.outputs, IsEmpty());  // asking is not reported
}

TEST_F(GameAdvertisementManagerTest, AnAnswerThatComesLaterReachesTheCaller) {
    ads->hasRewarded = Answer::Hold;
    int successes = 0;
    GameAdvertisementManager::Instance()->HasRewarded([&] { ++successes; }, nullptr);
    // Letting the engine run on must not settle a question the service is still holding.
    Step(3);
    EXPECT_EQ(successes, 0);
    ASSERT_TRUE(ads->SucceedHeldHasRewarded());
    EXPECT_EQ(successes, 1);
}

TEST_F(GameAdvertisementManagerTest, EveryShowRaisesTheBusEventFirstThenPreloadsAndReportsWhateverItsOutcome) {
    struct Case {
        const char* name;
        Answer answer;
        std::string reason;
        std::string line;
        int successes, failures;
    };
    // An ad closed early comes back through the same failure callback as a broken one; only the
    // reason in the log line tells them apart.
    const Case cases[] = {
        {"reward earned", Answer::Succeed, "", "Rewarded Ad Shown!", 1, 0},
        {"show failed", Answer::Fail, "Rewarded ad is not ready", "Rewarded Ad Failed, Because => Rewarded ad is not ready", 0, 1},
        {"closed without reward", Answer::Fail, "closed early", "Rewarded Ad Failed, Because => closed early", 0, 1},
    };
    for (const Case& c : cases) {
        Journal().clear();
        recorder.Clear();
        log.Clear();
        ads->showRewarded = c.answer;
        ads->failReason = c.reason;
        // The call counter keeps growing over the cases, so each case compares with its own
        // starting count.
        const int preloadsBefore = ads->hasRewardedCalls;
        int successes = 0, failures = 0;
        GameAdvertisementManager::Instance()->ShowRewarded([&] { ++successes; }, [&] { ++failures; });
        EXPECT_THAT(Journal(), ElementsAre("AdvertisementShown", "show")) << c.name;
        EXPECT_EQ(successes, c.successes) << c.name;
        EXPECT_EQ(failures, c.failures) << c.name;
        EXPECT_EQ(ads->hasRewardedCalls, preloadsBefore + 1) << c.name;
        EXPECT_THAT(recorder.Lines(), ElementsAre("design RewardedAdShown -")) << c.name;
        EXPECT_THAT(PolicyLines(), ElementsAre(c.line)) << c.name;
    }
}

TEST_F(GameAdvertisementManagerTest, ThePreloadAndTheReportComeBeforeTheCallersCallback) {
    std::vector<std::string> seen;
    ads->showRewarded = Answer::Succeed;
    GameAdvertisementManager::Instance()->ShowRewarded([&] {
        // The counts are read inside the callback: 1 and 1 show that AfterShow had already run
        // when the caller was told.
        seen.push_back(std::to_string(ads->hasRewardedCalls) + " preloads, " +
                       std::to_string(recorder.outputs.size()) + " reports");
    });
    EXPECT_THAT(seen, ElementsAre("1 preloads, 1 reports"));
}

TEST_F(GameAdvertisementManagerTest, ShowsWithoutCallbacksAndTwoInARowAllGoThrough) {
    GameAdvertisementManager::Instance()->ShowRewarded();
    // Empty callbacks are skipped, yet each show still brings its own event, preload and report.
    GameAdvertisementManager::Instance()->ShowRewarded();
    EXPECT_THAT(Journal(), ElementsAre("AdvertisementShown", "show", "AdvertisementShown", "show"));
    EXPECT_THAT(recorder.DesignKeys(), ElementsAre("RewardedAdShown", "RewardedAdShown"));
    EXPECT_EQ(ads->hasRewardedCalls, 2);
}

TEST_F(GameAdvertisementManagerTest, WithoutAnAdAdapterRequestsNeverAnswerButTheBusEventIsStillRaised) {
    ads.reset();
    Tessera::ClearSlots();
    int answers = 0;
    GameAdvertisementManager::Instance()->HasRewarded([&] { ++answers; }, [&] { ++answers; });
    GameAdvertisementManager::Instance()->ShowRewarded([&] { ++answers; }, [&] { ++answers; });
    Step(10);
    // All four callbacks share this counter, so zero means that neither a success nor a failure
    // was made up.
    EXPECT_EQ(answers, 0);
    EXPECT_THAT(Journal(), ElementsAre("AdvertisementShown"));
}

// An ad service that, like the real one, keeps only the latest readiness question it was asked.
struct LatestOnlyAds {
    // Takes over the readiness slot alone, so shows still go to the fixture's scripted ads. The
    // slot holds a pointer to this object, which must live as long as questions are asked.
    LatestOnlyAds() {
        Tessera::ActionMediationHasRewarded = [this](Tessera::OnSuccess s, Tessera::OnFail f) {
            ++asked;
            // Overwrites a pair that is still unanswered, which is how a newer question makes the
            // service forget the older one.
            pending = {std::move(s), std::move(f)};
        };
    }
    void Answer(bool ready) {
        // Emptied before the callback runs, so a question asked from inside it is kept, and a
        // second Answer with nothing pending calls nobody.
        auto [s, f] = std::exchange(pending, {});
        if (ready && s) s();
        if (!ready && f) f("no fill");
    }
    int asked = 0;
    std::pair<Tessera::OnSuccess, Tessera::OnFail> pending;
};

TEST_F(GameAdvertisementManagerTest, EveryWaitingReadinessRequestIsAnsweredExactlyOnce) {
    for (bool ready : {true, false}) {
        SCOPED_TRACE(ready ? "ready" : "load failed");
        LatestOnlyAds service;
        ads->showRewarded = Answer::Succeed;
        std::vector<std::string> answers;
        GameAdvertisementManager& m = *GameAdvertisementManager::Instance();
        m.HasRewarded([&] { answers.push_back("revive yes"); }, [&] { answers.push_back("revive no"); });
        m.HasRewarded([&] { answers.push_back("offer yes"); }, [&] { answers.push_back("offer no"); });
        m.HasRewarded();           // a panel preloading
        m.ShowRewarded();          // its after-ad preload must not silence the waiting callers
        // Three direct questions and the preload after the finished show make four.
        EXPECT_EQ(service.asked, 4);  // every question reaches the service, which keeps only the last
        // The service calls only the preload's pair here, and that one answer has to reach the
        // earlier requests through the shared list.
        service.Answer(ready);
        const std::vector<std::string> expected =
            ready ? std::vector<std::string>{"revive yes", "offer yes"} : std::vector<std::string>{"revive no", "offer no"};
        // Callers are answered in the order they asked; the request without callbacks leaves no
        // trace.
        EXPECT_EQ(answers, expected);
        service.Answer(ready);  // a late duplicate from the service reaches nobody twice
        EXPECT_EQ(answers.size(), 2u);
    }
}

TEST_F(GameAdvertisementManagerTest, AQuestionTheServiceNeverAnswersHoldsUpNoLaterQuestion) {
    LatestOnlyAds service;
    std::vector<std::string> answers;
    GameAdvertisementManager& m = *GameAdvertisementManager::Instance();
    m.HasRewarded([&] { answers.push_back("first"); });
    service.pending = {};  // lost by the service
    m.HasRewarded([&] { answers.push_back("retry"); });
    EXPECT_EQ(service.asked, 2);
    // The caller of the lost question is still in the manager's list, so the answer to the retry
    // serves both, oldest first.
    service.Answer(true);
    EXPECT_THAT(answers, ElementsAre("first", "retry"));
}

TEST_F(GameAdvertisementManagerTest, ACallerAskingAgainFromItsAnswerOpensANewQuestion) {
    LatestOnlyAds service;
    int answers = 0;
    GameAdvertisementManager& m = *GameAdvertisementManager::Instance();
    m.HasRewarded([&] {
        ++answers;
        m.HasRewarded([&] { ++answers; });
    });
    // The list was taken before the callback ran, so the nested request becomes a new waiter and
    // raises the count to 2. It is not answered by the answer in progress.
    service.Answer(true);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(service.asked, 2);
    service.Answer(true);
    EXPECT_EQ(answers, 2);
}

TEST_F(GameAdvertisementManagerTest, TheBannerGoesOnceTheDataManagerExistsAndOnlyOncePerRun) {
    engine::GameObject* banner = engine::GameObject::Create("Banner");
    // Created inactive, so that bannerArea is set before Awake and Start run.
    engine::GameObject* go = engine::GameObject::Create("Ads", nullptr, false);
    auto* manager = go->AddComponent<GameAdvertisementManager>();
    manager->bannerArea = banner;
    go->SetActive(true);
    Step(3);
    // Without a GameDataManager the routine keeps waiting and the banner stays.
    EXPECT_EQ(ads->destroyBannerCalls, 0);
    EXPECT_TRUE(banner->activeSelf());

    engine::GameObject::Create("Data")->AddComponent<GameDataManager>();
    Step(2);
    EXPECT_EQ(ads->destroyBannerCalls, 1);
    EXPECT_FALSE(banner->activeSelf());
    // Awake has moved the manager's object to the scene that outlives scene loads.
    EXPECT_EQ(go->scene(), engine().persistentScene());

    // Held by a Ref because it reads as empty once the object is destroyed, which the check below
    // relies on.
    engine::Ref<engine::GameObject> second = engine::GameObject::Create("Ads 2");
    second->AddComponent<GameAdvertisementManager>();
    Step(3);
    EXPECT_FALSE(second);
    EXPECT_EQ(GameAdvertisementManager::Instance(), manager);
    // Still 1: the duplicate did not run the banner routine.
    EXPECT_EQ(ads->destroyBannerCalls, 1);
}

TEST_F(GameAdvertisementManagerTest, AnAnswerAfterTheManagerIsGoneStillReachesTheCaller) {
    engine::GameObject* go = engine::GameObject::Create("Ads");
    auto* manager = go->AddComponent<GameAdvertisementManager>();
    // Holding the show leaves its callbacks with the service while the manager is destroyed.
    ads->showRewarded = Answer::Hold;
    int successes = 0;
    manager->ShowRewarded([&] { ++successes; });
    engine::Destroy(go);
    Step();
    ASSERT_TRUE(ads->SucceedHeldShow());
    EXPECT_EQ(successes, 1);
    // The report goes out too, since it needs the event manager and not the destroyed advertising
    // manager.
    EXPECT_THAT(recorder.DesignKeys(), ElementsAre("RewardedAdShown"));
}

}  // namespace
