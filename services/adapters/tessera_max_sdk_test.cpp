/*
 * Drives the mediation adapter against fake vendors and records every callback in answers, so a
 * missing, doubled or misplaced answer shows up in an exact list comparison. The fixture
 * initializes the adapter and reports the service as started, leaving each test to begin with a
 * usable adapter and no ad ready. Tests then call the adapter or the manager's slots and send
 * service reports through Notify, in orders that include late and reversed ones.
 */
#include "services/adapters/tessera_max_sdk.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/testing/engine_fixture.h"
#include "services/tessera/tessera_config.h"
#include "services/testing/fake_vendors.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TesseraMaxSdkTest : public engine::testing::EngineTest {
protected:
    TesseraMaxSdkTest() {
        // The slots are static, so entries from an earlier test must go before the new adapter
        // fills them.
        Tessera::ClearSlots();
        config.maxsdk_adUnitAndroidRewarded = "rewarded-unit";
        config.maxsdk_adUnitAndroidBanner = "banner-unit";
        config.maxsdk_applovinSdkKey = "sdk-key";
        // The global points at a member of this fixture, and the units and key are filled in
        // before the adapter exists, so it finds them whenever it reads them.
        Tessera::tesseraConfigObject = &config;
        sdk = engine::GameObject::Create("Mediation")->AddComponent<TesseraMaxSdk>();
        // The third getter's true is what becomes SetDoNotSell true; the COPPA getter, the ATT
        // getter and the transform are null, so initialization must manage without them. No frame
        // is stepped before the checks, so the service has to be asked within this call.
        routine = sdk->InitializeAsync([] { return std::string("user-1"); },
                                       [](const std::string& id) { return id == TesseraMaxSdk::kTemplateId; },
                                       [] { return true; }, nullptr, nullptr, nullptr);
        Notify([](vendor::IMediationListener& l) { l.OnSdkInitialized(); });
    }
    ~TesseraMaxSdkTest() override { Tessera::ClearSlots(); }

    void Notify(const std::function<void(vendor::IMediationListener&)>& report) { fakes.mediation.Notify(report); }
    // The callback keeps the pointer and not a copy of the text, so who must outlive it, as a
    // string literal does.
    Tessera::OnSuccess Ok(const char* who) {
        return [this, who] { answers.push_back(std::string(who) + " ok"); };
    }
    Tessera::OnFail Fail(const char* who) {
        return [this, who](const std::string& r) { answers.push_back(std::string(who) + " fail " + r); };
    }

    vendor::testing::FakeVendors fakes;
    TesseraConfigObject config;
    TesseraMaxSdk* sdk = nullptr;
    engine::Routine routine;
    std::vector<std::string> answers;
};

TEST_F(TesseraMaxSdkTest, InitializationTellsTheServiceConsentAndOptOutAndUsesTheConfiguredUnits) {
    EXPECT_THAT(fakes.mediation.calls, ElementsAre("SetUserId user-1", "SetHasUserConsent true", "SetDoNotSell true",
                                                   "SetSdkKey sdk-key", "InitializeSdk"));
    EXPECT_TRUE(sdk->initialized());
    // With neither callback this only starts a load, which shows the configured unit in the
    // service's call list.
    sdk->HasRewarded(nullptr, nullptr);
    sdk->DestroyBanner();
    EXPECT_THAT(fakes.mediation.calls, Contains("LoadRewardedAd rewarded-unit"));
    EXPECT_THAT(fakes.mediation.calls, Contains("DestroyBanner banner-unit"));
}

TEST_F(TesseraMaxSdkTest, EveryReadinessRequestIsAnsweredOnceWhateverTheOrderOfReports) {
    // Two callers wait and a preload comes between them: all hear the load, each once.
    sdk->HasRewarded(Ok("a"), Fail("a"));
    sdk->HasRewarded(nullptr, nullptr);
    sdk->HasRewarded(Ok("b"), Fail("b"));
    // The preload between a and b is not counted, as it has nobody to answer.
    EXPECT_EQ(sdk->waitingLoads(), 2);
    Notify([](vendor::IMediationListener& l) { l.OnRewardedLoaded("rewarded-unit"); });
    Notify([](vendor::IMediationListener& l) { l.OnRewardedLoaded("rewarded-unit"); });  // a late second report
    EXPECT_THAT(answers, ElementsAre("a ok", "b ok"));

    answers.clear();
    sdk->HasRewarded(Ok("c"), Fail("c"));
    // The reason is the error code and message joined by " : ", so this pair reads "NoFill :
    // nothing to show".
    Notify([](vendor::IMediationListener& l) { l.OnRewardedLoadFailed("rewarded-unit", {"NoFill", "nothing to show"}); });
    EXPECT_THAT(answers, ElementsAre("c fail NoFill : nothing to show"));

    // Ready at once: the caller hears at once, and so does one still waiting; the load that still
    // reports later finds nobody.
    answers.clear();
    sdk->HasRewarded(Ok("d"), Fail("d"));
    fakes.mediation.rewardedReady = true;
    sdk->HasRewarded(Ok("e"), Fail("e"));
    Notify([](vendor::IMediationListener& l) { l.OnRewardedLoaded("rewarded-unit"); });
    // The order matters here: e, answered directly, comes before d, which was waiting in the
    // queue.
    EXPECT_THAT(answers, ElementsAre("e ok", "d ok"));
    EXPECT_EQ(sdk->waitingLoads(), 0);
}

TEST_F(TesseraMaxSdkTest, AShownAdAnswersOnceForEveryOrderOfItsReports) {
    using Report = std::function<void(vendor::IMediationListener&)>;
    const Report reward = [](vendor::IMediationListener& l) { l.OnRewardedReceivedReward("rewarded-unit", {1, "coin"}); };
    const Report hidden = [](vendor::IMediationListener& l) { l.OnRewardedHidden("rewarded-unit"); };
    const Report failed = [](vendor::IMediationListener& l) {
        l.OnRewardedDisplayFailed("rewarded-unit", {"DisplayFailed", "no view"});
    };
    const std::string failsafe = std::string("s fail ") + TesseraMaxSdk::kFailsafeText;
    struct Case {
        const char* name;
        std::vector<Report> reports;
        std::string answer;
    };
    // In each case the first report decides. A reward followed by a hide stays "s ok", and a
    // failed display followed by a hide keeps its own reason and does not add the failsafe text.
    const Case cases[] = {
        {"reward then hidden", {reward, hidden}, "s ok"},
        {"hidden then reward", {hidden, reward}, failsafe},
        {"closed early", {hidden}, failsafe},
        {"display failed", {failed, hidden}, "s fail DisplayFailed : no view"},
    };
    fakes.mediation.rewardedReady = true;
    // All cases share one adapter, so a show left unsettled by one case would make the next fail
    // with kAlreadyShowingText.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        sdk->ShowRewarded(Ok("s"), Fail("s"));
        for (const Report& r : c.reports) Notify(r);
        EXPECT_THAT(answers, ElementsAre(c.answer));
    }
}

TEST_F(TesseraMaxSdkTest, AShowThatCannotStartFailsAtOnceAndLeavesTheOneOnScreenAlone) {
    // No ad is ready yet, so the request fails with a reason and the service is never asked to
    // show.
    sdk->ShowRewarded(Ok("early"), Fail("early"));
    EXPECT_THAT(answers, ElementsAre(std::string("early fail ") + TesseraMaxSdk::kNotReadyText));
    EXPECT_THAT(fakes.mediation.calls, ::testing::Not(Contains("ShowRewardedAd rewarded-unit")));

    answers.clear();
    fakes.mediation.rewardedReady = true;
    sdk->ShowRewarded(Ok("first"), Fail("first"));
    // Fails at once, while the callbacks of first stay in place for the reward below. If second
    // replaced them, the reward would answer the wrong caller.
    sdk->ShowRewarded(Ok("second"), Fail("second"));
    // A readiness request meanwhile has its own answer.
    sdk->HasRewarded(Ok("ready"), Fail("ready"));
    Notify([](vendor::IMediationListener& l) { l.OnRewardedReceivedReward("rewarded-unit", {1, "coin"}); });
    EXPECT_THAT(answers, ElementsAre(std::string("second fail ") + TesseraMaxSdk::kAlreadyShowingText, "ready ok",
                                     "first ok"));
}

TEST_F(TesseraMaxSdkTest, TheManagersSlotsReachTheAdapterAndAGoneAdapterAnswersNothing) {
    fakes.mediation.rewardedReady = true;
    ASSERT_TRUE(Tessera::ActionMediationHasRewarded);
    // Calls the static slot as the manager would, without touching the adapter directly.
    Tessera::ActionMediationHasRewarded(Ok("slot"), Fail("slot"));
    EXPECT_THAT(answers, ElementsAre("slot ok"));
    engine::Destroy(sdk->gameObject());
    // Lets the destruction go through before the listener list is checked.
    Step();
    EXPECT_THAT(fakes.mediation.listeners, IsEmpty());
    // The slot can still be called after its adapter is gone, and then neither callback runs, so
    // the recorded answers stay as they were.
    Tessera::ActionMediationHasRewarded(Ok("gone"), Fail("gone"));
    EXPECT_THAT(answers, ElementsAre("slot ok"));
}

}  // namespace
