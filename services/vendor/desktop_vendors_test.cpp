#include "services/vendor/desktop_vendors.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/testing/engine_fixture.h"
#include "services/vendor/consent_dialog.h"
#include "services/vendor/vendor_callbacks.h"

namespace {

using engine::LogLevel;
using Json = nlohmann::json;
using vendor::StandInSettings;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Its helpers go to the disk at each call, so a test sees the journals as they stand at that
// moment.
class DesktopVendorsTest : public engine::testing::EngineTest {
protected:
    // A journal that was never created gives an empty list, since the stream fails to open and the
    // loop does not run. A line that is not JSON throws and fails the test, so each journal line
    // has to be complete on its own.
    std::vector<Json> Journal(const std::string& kind) const {
        std::vector<Json> out;
        std::ifstream in(std::filesystem::path(dataDir()) / "services" / (kind + ".jsonl"));
        for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
        return out;
    }
    // Keeps the file's order. Each line must have an "op", because the lookup on a const object
    // has no fallback for a missing key.
    std::vector<std::string> Ops(const std::string& kind) const {
        std::vector<std::string> out;
        for (const Json& j : Journal(kind)) out.push_back(j["op"].get<std::string>());
        return out;
    }
    // The raw text of the files directly in the folder, joined in whatever order the file system
    // lists them, so it suits only searches for a piece of text. The folder must exist or the
    // iterator throws.
    std::string JournalText() const {
        std::string all;
        for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(dataDir()) / "services")) {
            std::ifstream in(f.path());
            std::stringstream s;
            s << in.rdbuf();
            all += s.str();
        }
        return all;
    }
    // The folder comes first because a stream does not create directories. The stream is a
    // temporary, so it is flushed and closed before this returns and a Load right after sees the
    // whole text. An earlier file is overwritten.
    void WriteSettings(const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(dataDir()) / "services");
        std::ofstream(StandInSettings::PathIn(dataDir())) << text;
    }
};

// ---- callbacks through the frame loop ----

TEST_F(DesktopVendorsTest, AnswersRunInALaterFrameInPostingOrderNeverInsideTheCall) {
    std::vector<std::string> ran;
    vendor::VendorCallbacks::Post([&] { ran.push_back("a"); });
    // The second argument counts frames: this one skips the first step although it was posted
    // before "b".
    vendor::VendorCallbacks::Post([&] { ran.push_back("two frames"); }, 2);
    vendor::VendorCallbacks::Post([&] {
        ran.push_back("b");
        // Posted while the first frame's answers run, so it is due one frame later, in the second
        // step. It lands there behind "two frames", which was posted earlier and is due in the
        // same frame.
        vendor::VendorCallbacks::Post([&] { ran.push_back("posted by b"); });
    });
    EXPECT_THAT(ran, IsEmpty());
    Step();
    EXPECT_THAT(ran, ElementsAre("a", "b"));
    Step();
    EXPECT_THAT(ran, ElementsAre("a", "b", "two frames", "posted by b"));
}

TEST_F(DesktopVendorsTest, RealtimeAnswersWaitForUnscaledTimeEvenWithTheGameStopped) {
    int ran = 0;
    // With a scale of 0 the scaled clock stands still, so only the unscaled one can bring the
    // answer.
    engine::Time::SetTimeScale(0.0f);
    vendor::VendorCallbacks::PostAfterRealtime([&] { ++ran; }, 0.5);
    // The wait of 0.5 lies between the two checks: 0.4 seconds is too early, and 0.6 in total is
    // past it.
    RunSeconds(0.4f);
    EXPECT_EQ(ran, 0);
    RunSeconds(0.2f);
    EXPECT_EQ(ran, 1);
}

TEST_F(DesktopVendorsTest, AnswersFromAnotherThreadAreDeliveredOnTheFrameLoop) {
    std::atomic<bool> posted = false;
    int ran = 0;
    // Runs on the test's own thread before the worker exists, so the worker's Post is not the
    // first use of the callbacks in this test.
    vendor::VendorCallbacks::Prepare();
    std::thread worker([&] {
        vendor::VendorCallbacks::Post([&] { ++ran; });
        posted = true;
    });
    // Once joined, the worker has certainly posted. A count still at 0 then shows that Post did
    // not run the answer on the worker, and the plain int is touched by this thread alone.
    worker.join();
    ASSERT_TRUE(posted);
    EXPECT_EQ(ran, 0);
    Step();
    EXPECT_EQ(ran, 1);
}

// ---- settings ----

TEST_F(DesktopVendorsTest, AMissingSettingsFileGivesTheDefaultsSilently) {
    const StandInSettings s = StandInSettings::Load(dataDir());
    EXPECT_EQ(s.consent, "grant");
    EXPECT_TRUE(s.rewardedFill);
    EXPECT_EQ(s.rewardedOutcome, "reward");
    EXPECT_DOUBLE_EQ(s.rewardedCountdownSeconds, 3.0);
    // A missing file is a normal state, so it must not log an error as a broken one does.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(DesktopVendorsTest, AGoodSettingsFileIsRead) {
    // The consent, fill and outcome values differ from the defaults checked above, so a load that
    // fell back to the defaults could not pass.
    WriteSettings(R"({"consent": "deny", "ccpa": true, "remoteConfig": {"camsetting": "B"}, "rewardedFill": false,
                      "rewardedLoadSeconds": 0.25, "rewardedOutcome": "closed", "review": "noinfo"})");
    const StandInSettings s = StandInSettings::Load(dataDir());
    EXPECT_EQ(s.consent, "deny");
    EXPECT_TRUE(s.ccpa);
    EXPECT_EQ(s.remoteConfig.at("camsetting"), "B");
    EXPECT_FALSE(s.rewardedFill);
    EXPECT_DOUBLE_EQ(s.rewardedLoadSeconds, 0.25);
    EXPECT_EQ(s.rewardedOutcome, "closed");
    EXPECT_EQ(s.review, "noinfo");
}

TEST_F(DesktopVendorsTest, ABrokenSettingsFileIsReportedOnceByNameAndWhatIsWrongThenTheDefaultsHold) {
    struct Case {
        const char* text;
        // A piece of the expected error message, enough to tell which rule the text broke.
        const char* why;
    };
    // The last case matters most for the consent check below: it pairs a valid "deny" with an
    // unknown name, so a loader that kept the good half would give "deny" instead of "grant".
    for (const Case& c : {Case{"{\"consent\": ", "not valid JSON"}, Case{"[1, 2]", "one object"},
                          Case{R"({"rewardedOutcome": "maybe"})", "\"rewardedOutcome\" must be one of"},
                          Case{R"({"ccpa": "yes"})", "\"ccpa\" must be true or false"},
                          Case{R"({"rewardedLoadSeconds": -1})", "0 or more"},
                          Case{R"({"remoteConfig": {"camsetting": 2}})", "\"remoteConfig\".\"camsetting\" must be a text"},
                          Case{R"({"consent": "deny", "adz": true})", "\"adz\" is not a setting"}}) {
        // Without this the errors of the earlier cases would add to the count of one.
        log.Clear();
        WriteSettings(c.text);
        const StandInSettings s = StandInSettings::Load(dataDir());
        EXPECT_EQ(s.consent, "grant") << c.text;  // nothing of a broken file is taken
        // An assert rather than an expect, because the next lines index the first message.
        ASSERT_EQ(log.Count(LogLevel::Error), 1u) << c.text;
        EXPECT_THAT(log.Messages(LogLevel::Error)[0], HasSubstr(StandInSettings::PathIn(dataDir()))) << c.text;
        EXPECT_THAT(log.Messages(LogLevel::Error)[0], HasSubstr(c.why)) << c.text;
    }
}

// ---- mediation ----

class Listener : public vendor::IMediationListener {
public:
    // One entry per callback in the order of arrival, with the code added for failures, so a whole
    // exchange compares as a single list.
    std::vector<std::string> heard;
    void OnSdkInitialized() override { heard.push_back("initialized"); }
    void OnRewardedLoaded(const std::string&) override { heard.push_back("loaded"); }
    void OnRewardedLoadFailed(const std::string&, const vendor::MediationError& e) override {
        heard.push_back("loadFailed " + e.code);
    }
    void OnRewardedDisplayed(const std::string&) override { heard.push_back("displayed"); }
    void OnRewardedDisplayFailed(const std::string&, const vendor::MediationError& e) override {
        heard.push_back("displayFailed " + e.code);
    }
    void OnRewardedHidden(const std::string&) override { heard.push_back("hidden"); }
    void OnRewardedReceivedReward(const std::string&, const vendor::MediationReward&) override {
        heard.push_back("reward");
    }
};

TEST_F(DesktopVendorsTest, HeadlessRewardedAdsFollowTheSettingsOneFrameAfterEachCall) {
    struct Case {
        const char* name;
        bool fill;
        std::string outcome;
        std::vector<std::string> afterLoad;
        // The order counts too: the reward is reported before the ad is hidden, so a listener
        // knows the result by the time the game is back.
        std::vector<std::string> afterShow;
    };
    const Case cases[] = {
        {"watched", true, "reward", {"loaded"}, {"displayed", "reward", "hidden"}},
        {"closed early", true, "closed", {"loaded"}, {"displayed", "hidden"}},
        {"fails to show", true, "showFailed", {"loaded"}, {"displayFailed DisplayFailed"}},
        {"no fill", false, "reward", {"loadFailed NoFill"}, {"displayFailed AdNotReady"}},
    };
    for (const Case& c : cases) {
        StandInSettings s;
        s.rewardedFill = c.fill;
        s.rewardedOutcome = c.outcome;
        // Falls between the two checks below, at 0.4 and 0.6 seconds, so the load is seen both
        // pending and answered.
        s.rewardedLoadSeconds = 0.5;
        vendor::DesktopMediation ads(dataDir(), s, false);
        Listener l;
        ads.AddListener(&l);
        ads.LoadRewardedAd("rewarded");
        // If this call started a load of its own, the listener would hear a second answer and the
        // list would not match afterLoad.
        ads.LoadRewardedAd("rewarded");  // one load at a time
        RunSeconds(0.4f);
        EXPECT_THAT(l.heard, IsEmpty()) << c.name;
        RunSeconds(0.2f);
        EXPECT_EQ(l.heard, c.afterLoad) << c.name;
        EXPECT_EQ(ads.IsRewardedAdReady("rewarded"), c.fill) << c.name;
        // From here the list holds only what the show brings, so the emptiness check after
        // ShowRewardedAd proves that it does not answer inside the call.
        l.heard.clear();
        ads.ShowRewardedAd("rewarded");
        EXPECT_THAT(l.heard, IsEmpty()) << c.name;
        EXPECT_FALSE(ads.IsRewardedAdReady("rewarded")) << c.name;  // a shown ad is used up
        Step();
        EXPECT_EQ(l.heard, c.afterShow) << c.name;
        // The mediation keeps raw pointers, and the listener, declared later, is destroyed first.
        // Removing it leaves no dangling pointer behind.
        ads.RemoveListener(&l);
    }
}

TEST_F(DesktopVendorsTest, InTheWindowTheAdIsACountdownWithTheGameStoppedThenTheReward) {
    StandInSettings s;
    // With no load time the single step below is enough for "loaded".
    s.rewardedLoadSeconds = 0;
    s.rewardedCountdownSeconds = 3;
    vendor::DesktopMediation ads(dataDir(), s, true);
    Listener l;
    ads.AddListener(&l);
    ads.LoadRewardedAd("u");
    Step();
    ads.ShowRewardedAd("u");
    // Two frames cover the answer to the show and the countdown's first update, which is what
    // stops the game.
    Step(2);
    EXPECT_THAT(l.heard, ElementsAre("loaded", "displayed"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_NE(engine::GameObject::Find("Rewarded Ad (desktop)"), nullptr);
    // Still short of the 3 seconds even with the frames already stepped, so there is no reward
    // yet. The next second carries it past the end. Both runs count although the time scale is 0,
    // as the countdown uses unscaled time.
    RunSeconds(2.5f);
    EXPECT_THAT(l.heard, ElementsAre("loaded", "displayed"));
    RunSeconds(1.0f);
    EXPECT_THAT(l.heard, ElementsAre("loaded", "displayed", "reward", "hidden"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // The countdown asks for its object to be destroyed when it ends; the object is looked for
    // only after one more frame.
    Step();
    EXPECT_EQ(engine::GameObject::Find("Rewarded Ad (desktop)"), nullptr);
    ads.RemoveListener(&l);
}

TEST_F(DesktopVendorsTest, ClosingTheCountdownEarlyGivesNoReward) {
    StandInSettings s;
    // Only the load time is changed, so the countdown keeps its default of 3 seconds.
    s.rewardedLoadSeconds = 0;
    vendor::DesktopMediation ads(dataDir(), s, true);
    Listener l;
    ads.AddListener(&l);
    ads.LoadRewardedAd("u");
    Step();
    ads.ShowRewardedAd("u");
    // Long enough for the ad to be on screen, but these frames must add up to less than the
    // countdown, or the reward would arrive before the close.
    Step(30);
    ads.CloseShownAd();
    Step(2);
    // "hidden" arrives without "reward", so a listener can take a hide with no reward before it as
    // an ad closed early.
    EXPECT_THAT(l.heard, ElementsAre("loaded", "displayed", "hidden"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    ads.RemoveListener(&l);
}

TEST_F(DesktopVendorsTest, AnAnswerDueAfterTheStandInIsGoneIsDropped) {
    // Declared outside the block so that it outlives the mediation and can still be read after it
    // is gone.
    Listener l;
    {
        StandInSettings s;
        vendor::DesktopMediation ads(dataDir(), s, false);
        ads.AddListener(&l);
        ads.InitializeSdk();
    }
    Step(2);
    EXPECT_THAT(l.heard, IsEmpty());
}

// ---- the other kinds ----

TEST_F(DesktopVendorsTest, ConsentAnswersByItsSettingAndAnAskedAnswerIsKeptForLaterRuns) {
    struct Result {
        bool ready = false, error = false, mustCollect = false;
        std::vector<vendor::ServiceConsent> consents;
    };
    auto run = [&](const StandInSettings& s) {
        vendor::DesktopConsent consent(dataDir(), s);
        Result r;
        consent.Initialize(
            [&](const vendor::ConsentStatus& st) {
                r.ready = true;
                r.mustCollect = st.shouldCollectConsent;
                r.consents = st.consents;
            },
            [&](const std::string&) { r.error = true; });
        // Neither callback may run inside Initialize; the step after it delivers one of them.
        EXPECT_FALSE(r.ready || r.error);
        Step();
        // Follows what a caller does: it shows the first layer only when told to collect, and the
        // answer then replaces the consents from Initialize. That answer needs a frame of its own.
        if (r.mustCollect) {
            consent.ShowFirstLayer([&](const std::vector<vendor::ServiceConsent>& c) { r.consents = c; });
            Step();
        }
        return r;
    };
    StandInSettings s;
    s.consent = "deny";
    Result denied = run(s);
    EXPECT_TRUE(denied.ready);
    // One entry per template id, and an assert because the first entry is read next.
    ASSERT_EQ(denied.consents.size(), vendor::DesktopConsent::TemplateIds().size());
    EXPECT_FALSE(denied.consents[0].granted);
    s.consent = "error";
    EXPECT_TRUE(run(s).error);
    s.consent = "ask";
    s.consentAnswer = "grant";
    Result first = run(s);
    EXPECT_TRUE(first.mustCollect);
    ASSERT_FALSE(first.consents.empty());
    EXPECT_TRUE(first.consents[0].granted);
    s.consentAnswer = "deny";  // not asked again: the stored answer holds
    Result later = run(s);
    EXPECT_FALSE(later.mustCollect);
    ASSERT_FALSE(later.consents.empty());
    EXPECT_TRUE(later.consents[0].granted);
}

TEST_F(DesktopVendorsTest, NoKeyTokenOrUserIdIsEverWrittenInTheClear) {
    // The second one serves as both the device token and the user id, so several journals receive
    // it.
    const std::string secrets[] = {"APP-TOKEN-123", "USER-ID-456", "SDK-KEY-789", "EVENT-TOKEN-abc"};
    StandInSettings s;
    vendor::DesktopConsent consent(dataDir(), s);
    vendor::DesktopAttribution attribution(dataDir());
    vendor::DesktopAnalytics analytics(dataDir(), s);
    vendor::DesktopSecondAnalytics second(dataDir(), s);
    vendor::DesktopMediation mediation(dataDir(), s, false);
    attribution.Configure(secrets[0], vendor::AttributionEnvironment::Sandbox, vendor::AttributionLogLevel::Debug);
    attribution.SetDeviceToken(secrets[1]);
    // Comes before TrackEvent so that the event is written at once instead of being held back.
    attribution.Start();
    attribution.TrackEvent(secrets[3]);
    analytics.SetCustomUserId(secrets[1]);
    second.SetUserId(secrets[1]);
    mediation.SetUserId(secrets[1]);
    mediation.SetSdkKey(secrets[2]);
    const std::string controllerId = consent.ControllerId();
    // The id must be stable between calls. It also counts as private, so it is searched for below
    // like the others.
    EXPECT_EQ(consent.ControllerId(), controllerId);
    Step();
    const std::string written = JournalText();
    // Proves as well that the event reached a journal; with nothing written, the searches for
    // missing text below would pass on their own.
    EXPECT_THAT(written, HasSubstr(vendor::Fingerprint(secrets[3])));  // events stay tellable apart
    for (const std::string& secret : secrets) EXPECT_THAT(written, Not(HasSubstr(secret)));
    EXPECT_THAT(written, Not(HasSubstr(controllerId)));
    // The log is a second way out for a secret, so its messages are searched too.
    for (const auto& entry : log.entries()) {
        for (const std::string& secret : secrets) EXPECT_THAT(entry.message, Not(HasSubstr(secret)));
        EXPECT_THAT(entry.message, Not(HasSubstr(controllerId)));
    }
}

TEST_F(DesktopVendorsTest, AttributionEventsTrackedBeforeStartGoOutWithIt) {
    vendor::DesktopAttribution attribution(dataDir());
    attribution.TrackEvent("early");
    // The early event is held in memory, with no line in the journal until Start.
    EXPECT_THAT(Ops("attribution"), IsEmpty());
    attribution.Start();
    attribution.TrackEvent("late");
    const auto lines = Journal("attribution");
    // Start writes its own line first and then the waiting event, so the journal keeps the order
    // start, early, late.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["op"], "start");
    EXPECT_EQ(lines[1]["token"], vendor::Fingerprint("early"));
    EXPECT_EQ(lines[2]["token"], vendor::Fingerprint("late"));
}

TEST_F(DesktopVendorsTest, AnalyticsWritesEventsWhileSubmissionIsOnAndAnswersRemoteValuesFromTheSettings) {
    StandInSettings s;
    s.remoteConfig = {{"camsetting", "C"}};
    vendor::DesktopAnalytics analytics(dataDir(), s);
    analytics.DesignEvent("A", 2.5);
    // Writes no line itself. The value is attached to the events that follow, so "B" carries it.
    analytics.SetCustomDimension03("PT180Sec");
    analytics.DesignEvent("B");
    analytics.SetEventSubmission(false);
    // Falls in the time when submission is off, so it is counted as dropped and not written. The
    // three lines are A, B and the switch itself.
    analytics.DesignEvent("C", std::nan(""));
    const auto lines = Journal("analytics");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["key"], "A");
    EXPECT_EQ(lines[0]["value"], 2.5);
    EXPECT_EQ(lines[1]["dimension03"], "PT180Sec");
    EXPECT_FALSE(lines[1].contains("value"));
    EXPECT_EQ(lines[2]["op"], "eventSubmission");
    EXPECT_EQ(analytics.dropped(), 1);
    EXPECT_TRUE(analytics.IsRemoteConfigsReady());
    EXPECT_EQ(analytics.GetRemoteConfigsValueAsString("camsetting", "A"), "C");
    // A key that the settings do not name gives back the caller's default.
    EXPECT_EQ(analytics.GetRemoteConfigsValueAsString("lvlGroup", "none"), "none");
}

TEST_F(DesktopVendorsTest, TheSecondAnalyticsChecksOnAWorkerThreadAndWritesNaNAsText) {
    for (const char* deps : {"available", "missing"}) {
        StandInSettings s;
        s.dependencies = deps;
        vendor::DesktopSecondAnalytics second(dataDir(), s);
        // A value of -1 means no answer yet. Both variables are atomic because the worker writes
        // them while this thread reads.
        std::atomic<int> status = -1;
        std::atomic<bool> otherThread = false;
        const auto mainThread = std::this_thread::get_id();
        second.CheckAndFixDependenciesAsync([&](vendor::DependencyStatus st) {
            // Set before the status, so once the loop below sees a status this flag is already
            // final.
            otherThread = std::this_thread::get_id() != mainThread;
            status = static_cast<int>(st);
        });
        // Waits for up to 400 times 5 milliseconds, or 2 seconds, and stops at the first answer.
        // No frame is stepped, so the continuation must come straight from the worker and not
        // through the frame loop.
        for (int i = 0; i < 400 && status < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_TRUE(otherThread) << deps;
        EXPECT_EQ(status, std::string(deps) == "available" ? 0 : 1) << deps;
    }
    StandInSettings s;
    vendor::DesktopSecondAnalytics second(dataDir(), s);
    // One parameter of each kind: text, floating point and integer. JSON has no number for NaN,
    // which is why it is expected as the text "NaN".
    second.LogEvent("tessera_level_start", {{"level", std::string("3")}, {"value", std::nan("")}, {"n", int64_t{4}}});
    second.SetAnalyticsCollectionEnabled(false);
    second.LogEvent("dropped", {});
    const auto lines = Journal("analytics2");
    // Three calls but two lines, as the event logged with collection off leaves none.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["parameters"]["level"], "3");
    EXPECT_EQ(lines[0]["parameters"]["value"], "NaN");
    EXPECT_EQ(lines[0]["parameters"]["n"], 4);
}

TEST_F(DesktopVendorsTest, ReviewSocialAndGamingServicesAnswerByTheirSettingsOnTheNextFrame) {
    struct Case {
        std::string review;
        bool error, info;
    };
    for (const Case& c : {Case{"ok", false, true}, Case{"error", true, false}, Case{"noinfo", false, false}}) {
        StandInSettings s;
        s.review = c.review;
        vendor::DesktopReview review(dataDir(), s);
        // Optional, so that "not called yet" differs from the "noinfo" answer, which is a call
        // with neither an error nor an info.
        std::optional<std::pair<bool, bool>> answer;
        review.RequestReviewFlow([&](const std::string& e, std::optional<vendor::ReviewInfo> i) {
            answer = std::make_pair(!e.empty(), i.has_value());
        });
        EXPECT_FALSE(answer);
        Step();
        ASSERT_TRUE(answer) << c.review;
        EXPECT_EQ(answer->first, c.error) << c.review;
        EXPECT_EQ(answer->second, c.info) << c.review;
    }
    for (bool fail : {false, true}) {
        StandInSettings s;
        s.gamingServicesFail = fail;
        s.socialInitializes = !fail;
        vendor::DesktopGamingServices gaming(dataDir(), s);
        vendor::DesktopSocial social(dataDir(), s);
        // An empty text means success, so only the optional tells success from no answer.
        std::optional<std::string> error;
        bool socialDone = false;
        gaming.InitializeAsync([&](const std::string& e) { error = e; });
        social.Init([&] { socialDone = true; }, [](bool) { ADD_FAILURE() << "the desktop never covers the game"; });
        Step();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->empty(), !fail);
        // The callback comes whether or not the start worked, so a caller has to ask IsInitialized
        // for the result.
        EXPECT_TRUE(socialDone);
        EXPECT_EQ(social.IsInitialized(), !fail);
    }
}

TEST_F(DesktopVendorsTest, HapticsAreCountedAndJournaled) {
    vendor::DesktopHaptics haptics(dataDir());
    haptics.PlayPreset(vendor::HapticPreset::Success);
    haptics.PlayPreset(vendor::HapticPreset::LightImpact);
    EXPECT_EQ(haptics.played(), 2);
    const auto lines = Journal("haptics");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["preset"], "Success");
}

TEST_F(DesktopVendorsTest, TheDesktopSetFillsEveryKind) {
    vendor::ScopedVendorSet installed(vendor::MakeDesktopVendors(dataDir(), false));
    const vendor::VendorSet& set = vendor::VendorRegistry::Installed();
    EXPECT_TRUE(set.consent && set.attribution && set.analytics && set.secondAnalytics && set.mediation && set.social &&
                set.haptics && set.review && set.gamingServices);
    // Goes through the registry, so the journal line checked next shows that the call reached the
    // desktop vendor and not a null one.
    vendor::VendorRegistry::Haptics().PlayPreset(vendor::HapticPreset::MediumImpact);
    EXPECT_THAT(Ops("haptics"), ElementsAre("preset"));
}

TEST_F(DesktopVendorsTest, InTheWindowTheFirstRunAsksInADialogAndLaterRunsKeepTheAnswer) {
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        // Clears the stored answer and the settings, or the second pass would find the acceptance
        // of the first and show no dialog.
        std::filesystem::remove_all(std::filesystem::path(dataDir()) / "services");
        std::vector<bool> answers;
        // One run of the game. The set is returned so that the caller keeps the vendors alive
        // while the dialog is open.
        auto ask = [&] {
            vendor::VendorSet set = vendor::MakeDesktopVendors(dataDir(), true);
            set.consent->Initialize(
                [&, consent = set.consent](const vendor::ConsentStatus& status) {
                    if (!status.shouldCollectConsent) {
                        answers.push_back(!status.consents.empty() && status.consents[0].granted);
                        return;
                    }
                    consent->ShowFirstLayer([&](const std::vector<vendor::ServiceConsent>& given) {
                        answers.push_back(!given.empty() && given[0].granted);
                    });
                },
                [](const std::string&) {});
            // One frame for the answer of Initialize, and one more for the dialog it leads to.
            Step(2);
            return set;
        };
        vendor::VendorSet first = ask();
        auto* dialog = engine::GameObject::Find("Consent (desktop)");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_TRUE(answers.empty());
        auto* d = dialog->GetComponent<vendor::ConsentDialog>();
        ASSERT_NE(d, nullptr);
        accept ? d->Accept() : d->Decline();
        // Checked with no step in between: the dialog answers inside Accept or Decline and gives
        // back the time scale there too.
        EXPECT_THAT(answers, ElementsAre(accept));
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        Step();
        EXPECT_EQ(engine::GameObject::Find("Consent (desktop)"), nullptr);
        // The next run answers as stored, with no dialog.
        vendor::VendorSet later = ask();
        EXPECT_EQ(engine::GameObject::Find("Consent (desktop)"), nullptr);
        // The second entry comes from storage. In the pass that declines both are false, so a
        // refusal is kept just like an acceptance.
        EXPECT_THAT(answers, ElementsAre(accept, accept));
    }
    // A mode named in the settings file holds in the window too.
    std::filesystem::remove_all(std::filesystem::path(dataDir()) / "services");
    // With no file the windowed game asks on its first run, as above. Naming a mode takes the
    // place of the question.
    WriteSettings(R"({"consent": "deny"})");
    vendor::VendorSet set = vendor::MakeDesktopVendors(dataDir(), true);
    bool asked = false;
    set.consent->Initialize([&](const vendor::ConsentStatus& status) { asked = status.shouldCollectConsent; },
                            [](const std::string&) {});
    Step(2);
    EXPECT_FALSE(asked);
}

TEST(VendorRegistry, WithNothingInstalledEveryKindIsANullVendorThatNeverAnswers) {
    // Clears whatever is installed, so the calls below get the null vendors.
    vendor::VendorRegistry::Reset();
    bool answered = false;
    vendor::VendorRegistry::Consent().Initialize([&](const vendor::ConsentStatus&) { answered = true; },
                                                 [&](const std::string&) { answered = true; });
    vendor::VendorRegistry::Mediation().LoadRewardedAd("u");
    vendor::VendorRegistry::Haptics().PlayPreset(vendor::HapticPreset::Success);
    EXPECT_FALSE(vendor::VendorRegistry::Mediation().IsRewardedAdReady("u"));
    EXPECT_FALSE(vendor::VendorRegistry::Analytics().IsRemoteConfigsReady());
    // The default comes back unchanged, so callers need no special case for a missing vendor.
    EXPECT_EQ(vendor::VendorRegistry::Analytics().GetRemoteConfigsValueAsString("k", "default"), "default");
    EXPECT_FALSE(answered);
}

}  // namespace
