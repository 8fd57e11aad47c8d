/*
 * Boots the manager and its adapters against fake services and checks the order of the steps, what
 * each service is told about consent, and that the boot ends even when services stay silent. Boot
 * builds the scene, Step and StepUntil move time on, and the fakes are answered by hand or through
 * RunAnswering. The steps run one after another, so a test can answer mediation only once consent
 * is settled, and the dependency check only after mediation. Slots, the manager and the wait limit
 * are static state, which the fixture and the repeating tests put back themselves.
 */
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "engine/storage/preferences.h"
#include "engine/testing/engine_fixture.h"
#include "services/adapters/tessera_adjust.h"
#include "services/adapters/tessera_analytics.h"
#include "services/adapters/tessera_max_sdk.h"
#include "services/adapters/tessera_usercentrics.h"
#include "services/tessera/tessera_initializer.h"
#include "services/testing/fake_vendors.h"

namespace {

using engine::LogLevel;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Not;
using vendor::ServiceConsent;

// Gives the same answer for five service ids. A service missing from such a list counts as
// refused, which the dialog test relies on.
std::vector<ServiceConsent> AllConsents(bool granted) {
    std::vector<ServiceConsent> all;
    for (const char* id : {TesseraAdjust::kTemplateId, "ocv9HNX_g", TesseraMaxSdk::kTemplateId,
                           TesseraGameAnalytics::kTemplateId, TesseraFirebase::kTemplateId})
        all.push_back({id, granted});
    return all;
}

// Reads the initializer's loading operation as its object goes, which happens in the very frame the
// loading scene takes over from the boot scene.
class LoadingProbe : public engine::Component {
public:
    // Points at a local variable of the caller, so it must be set to null again if the probe
    // outlives that call.
    std::shared_ptr<engine::AsyncOperation>* seen = nullptr;
    void OnDestroy() override {
        if (!seen) return;
        // Copies the shared pointer, so the operation stays alive after the initializer that
        // started it is gone.
        if (auto* boot = GetComponent<TesseraInitializer>(); boot && boot->loading()) *seen = boot->loading();
    }
};

// The boot scene as the game has it: the boot object with the six adapters under it.
class TesseraStartupTest : public engine::testing::EngineTest {
protected:
    TesseraStartupTest() { Tessera::ClearSlots(); }
    ~TesseraStartupTest() override {
        Tessera::ClearSlots();
        // Some tests shorten this static limit, and the next test must start from the usual one.
        Tessera::startupWaitLimitSeconds = 10.0f;
    }

    TesseraInitializer* Boot(bool withAdapters = true) {
        engine::GameObject* boot = engine::GameObject::Create("Boot");
        if (withAdapters) {
            // Child sets the parent first, so each adapter is added to an object already under the
            // boot object.
            Child(boot, "Consent")->AddComponent<TesseraUsercentrics>();
            Child(boot, "Attribution")->AddComponent<TesseraAdjust>();
            Child(boot, "Social")->AddComponent<TesseraFacebookSDK>();
            Child(boot, "Mediation")->AddComponent<TesseraMaxSdk>();
            Child(boot, "Analytics")->AddComponent<TesseraGameAnalytics>();
            Child(boot, "Second Analytics")->AddComponent<TesseraFirebase>();
        }
        // Added last, so the adapters are already in place whichever of its callbacks looks for
        // them.
        return boot->AddComponent<TesseraInitializer>();
    }
    static engine::GameObject* Child(engine::GameObject* parent, const char* name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent->transform());
        return go;
    }
    // Steps up to `frames` frames and gives the loading scene's operation as soon as the initializer has
    // started it; the initializer itself goes with its scene once the loading scene takes over.
    std::shared_ptr<engine::AsyncOperation> LoadingStartedWithin(engine::Ref<TesseraInitializer> boot, int frames) {
        std::shared_ptr<engine::AsyncOperation> loading;
        if (!boot) return loading;
        auto* probe = boot->gameObject()->AddComponent<LoadingProbe>();
        probe->seen = &loading;
        for (int i = 0; i < frames && !loading; ++i) {
            Step();
            // The initializer may have gone with its scene during the step; then only the probe
            // can have filled loading.
            if (boot) loading = boot->loading();
        }
        // If the boot object survives, so does the probe, and it would later write to a local that
        // no longer exists. If the boot object is gone, the probe went with it and must not be
        // touched.
        if (boot) probe->seen = nullptr;
        return loading;
    }
    bool Finished() {
        // Existing may give null, which counts as not finished.
        Tessera* t = Tessera::Existing();
        return t && t->startupFinished();
    }
    // Answers every outside service as soon as it is asked.
    bool RunAnswering(const std::vector<ServiceConsent>& consents, float seconds = 5.0f) {
        return StepUntil(
            [&] {
                // Called on every pass, but only the first answer counts: the consent adapter
                // ignores a status once its run is settled.
                fakes.consent.Ready({false, consents});
                // The start is reported once, and only after InitializeSdk was called, as a report
                // before that would answer nothing. The flag belongs to the fixture, so a second
                // boot in the same test gets no second report.
                if (!fakes.mediation.listeners.empty() && !mediationAnswered &&
                    std::find(fakes.mediation.calls.begin(), fakes.mediation.calls.end(), "InitializeSdk") !=
                        fakes.mediation.calls.end()) {
                    mediationAnswered = true;
                    fakes.mediation.Notify([](vendor::IMediationListener& l) { l.OnSdkInitialized(); });
                }
                // Repeated on every pass because the second analytics asks for its dependencies
                // late, after the mediation step.
                fakes.secondAnalytics.CompleteDependencies(vendor::DependencyStatus::Available);
                return Finished();
            },
            seconds);
    }

    vendor::testing::FakeVendors fakes;
    bool mediationAnswered = false;
};

TEST_F(TesseraStartupTest, EveryStepRunsInItsOrderAndTheLoadingSceneOpensAfterTheEndSignal) {
    TesseraInitializer* boot = Boot();
    // One frame is enough for the adapters to move, and the consent step has not been answered
    // yet.
    Step();
    // The adapters went under the manager, in their order, by the end of the first frame.
    engine::Transform* manager = Tessera::Instance()->transform();
    ASSERT_EQ(manager->childCount(), 6);
    EXPECT_EQ(manager->GetChild(0)->gameObject()->name(), "Consent");
    EXPECT_EQ(manager->GetChild(5)->gameObject()->name(), "Second Analytics");
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(engine::QualitySettings::vSyncCount(), 0);

    ASSERT_TRUE(RunAnswering(AllConsents(true)));
    std::vector<std::string> steps;
    // Keeps the manager's own lines, the end signal and the adapters' start and end lines. Others
    // at the same level, such as the consent lookups, are dropped because they would break the
    // exact list.
    for (const std::string& line : log.Messages(LogLevel::Info))
        if (line.rfind("Tessera (singleton).", 0) == 0 || line.find("OnSdkInitializationEnd") != std::string::npos ||
            line.find(".Initialize") != std::string::npos || line.find(".InitGdpr") != std::string::npos)
            steps.push_back(line);
    EXPECT_THAT(steps, ElementsAre("Tessera (singleton).Start start", "Tessera (singleton).HandlePrivacy start",
                                   "Tessera (singleton).HandlePrivacyGdprPopup start", "Consent.InitGdpr start",
                                   "Consent.InitGdpr end", "Tessera (singleton).HandlePrivacyGdprPopup end",
                                   "Tessera (singleton).HandlePrivacy end", "Tessera (singleton).HandleAttribution start",
                                   "Attribution.Initialize start", "Attribution.Initialize end",
                                   "Tessera (singleton).HandleAttribution end", "Tessera (singleton).HandleSocials start",
                                   "Tessera (singleton).HandleSocials end", "Tessera (singleton).HandleMediation start",
                                   "Mediation.Initialize start", "Mediation.Initialize end",
                                   "Tessera (singleton).HandleMediation end", "Tessera (singleton).HandleAnalytics start",
                                   "Analytics.Initialize start", "Analytics.Initialize end",
                                   "Second Analytics.Initialize start", "Second Analytics.Initialize end",
                                   "Tessera (singleton).HandleAnalytics end", "BootOnSdkInitializationEnd",
                                   "Tessera (singleton).Start end"));
    // Read before any further step, since the boot object goes with its scene once the loading
    // scene takes over.
    ASSERT_NE(boot->loading(), nullptr);
    EXPECT_EQ(boot->loading()->buildIndex(), TesseraInitializer::kLoadingSceneIndex);
    // No Initialize line appears between the start and end of HandleSocials, so the fake's call
    // list is what proves that the social service was started.
    EXPECT_THAT(fakes.social.calls, ElementsAre("Init"));
}

TEST_F(TesseraStartupTest, TheConsentAnswerDecidesWhatEveryServiceIsToldAndTheBootAlwaysEnds) {
    struct Case {
        const char* name;
        int answer;  // 0 granted, 1 refused, 2 service error, 3 silence
    };
    // Four boots run in one test, so each round first clears the slots and destroys the previous
    // manager. Otherwise the new boot would find startup already done.
    for (const Case c : {Case{"granted", 0}, Case{"refused", 1}, Case{"error", 2}, Case{"silent", 3}}) {
        SCOPED_TRACE(c.name);
        Tessera::ClearSlots();
        // Takes the calls of this round in place of the fixture's fakes, so the lists and counts
        // below start empty every time.
        vendor::testing::FakeVendors local;
        if (Tessera* t = Tessera::Existing()) engine::Destroy(t->gameObject());
        Step();
        // Drops the lines of earlier rounds, so the warning looked for below has to come from this
        // one.
        log.Clear();
        Boot();
        Step(3);
        ASSERT_EQ(local.consent.calls, std::vector<std::string>{"Initialize"});
        if (c.answer == 0) local.consent.Ready({false, AllConsents(true)});
        if (c.answer == 1) local.consent.Ready({false, AllConsents(false)});
        if (c.answer == 2) local.consent.Error("no network");
        const float before = engine::Time::unscaledTime();
        // Attribution is the first step after consent, so its first call marks the end of the
        // consent wait. The 12 seconds leave room for the 10 second limit in the silent case.
        ASSERT_TRUE(StepUntil([&] { return !local.attribution.calls.empty(); }, 12.0f));
        const float waited = engine::Time::unscaledTime() - before;
        if (c.answer == 3) {
            // Slightly under 10 because three frames had already passed when the clock was read.
            EXPECT_GE(waited, 9.9f);
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "no answer from the consent service"));
            local.consent.Ready({false, AllConsents(true)});  // too late: changes nothing
        } else {
            // An answer is noticed at the consent loop's next check, 0.1 seconds later at the most
            // plus a frame, so half a second is ample.
            EXPECT_LT(waited, 0.5f);
        }
        const bool granted = c.answer == 0;
        const std::string yes = granted ? "true" : "false";
        EXPECT_THAT(local.attribution.calls, Contains("TrackMeasurementConsent " + yes));
        // Counted and not just looked for: exactly one call with consent, none without.
        EXPECT_EQ(std::count(local.attribution.calls.begin(), local.attribution.calls.end(),
                             "SetDeviceToken fake-controller-id"),
                  granted ? 1 : 0);
        EXPECT_THAT(local.attribution.calls, Contains("Start"));  // started even without consent
        EXPECT_THAT(local.mediation.calls, Contains("SetHasUserConsent " + yes));
        local.mediation.Notify([](vendor::IMediationListener& l) { l.OnSdkInitialized(); });
        // Retried until it returns true, because the second analytics asks for the check only
        // after mediation and the first analytics are done.
        ASSERT_TRUE(StepUntil(
            [&] { return local.secondAnalytics.CompleteDependencies(vendor::DependencyStatus::Available); }, 1.0f));
        EXPECT_TRUE(StepUntil([&] { return Finished(); }, 1.0f));
        EXPECT_THAT(local.analytics.calls, Contains("SetEventSubmission " + yes));
        EXPECT_THAT(local.secondAnalytics.calls, Contains("SetAnalyticsCollectionEnabled " + yes));
        if (!granted) {
            // Without consent the services are still started, but none of them may receive the
            // user id.
            EXPECT_THAT(local.mediation.calls, Not(Contains("SetUserId fake-controller-id")));
            EXPECT_THAT(local.analytics.calls, Not(Contains("SetCustomUserId fake-controller-id")));
            EXPECT_THAT(local.secondAnalytics.calls, Not(Contains("SetUserId fake-controller-id")));
        }
        // Holds for the granted case as well: the consent adapter logs "<set>" in place of the id.
        EXPECT_THAT(log.Messages(), Not(Contains(::testing::HasSubstr("fake-controller-id"))));
    }
}

TEST_F(TesseraStartupTest, ADialogWaitsForThePlayerAndItsAnswerIsTheConsent) {
    Boot();
    Step(2);
    // True asks for a dialog, and the adapter opens it inside this call, so ShowFirstLayer can be
    // checked without a step.
    fakes.consent.Ready({true, {}});
    EXPECT_THAT(fakes.consent.calls, ElementsAre("Initialize", "ShowFirstLayer"));
    // Lowered so that the frames below outlast it: at 60 frames a second, 120 frames are 2 seconds
    // against a limit of 1.
    Tessera::startupWaitLimitSeconds = 1.0f;
    Step(120);  // the player reads; no limit while the dialog is up
    EXPECT_TRUE(fakes.attribution.calls.empty());
    // Names only the attribution service; every other id is missing and therefore refused.
    fakes.consent.Dismiss({{TesseraAdjust::kTemplateId, true}});
    ASSERT_TRUE(StepUntil([&] { return !fakes.attribution.calls.empty(); }, 1.0f));
    EXPECT_THAT(fakes.attribution.calls, Contains("TrackMeasurementConsent true"));
    EXPECT_THAT(fakes.mediation.calls, Contains("SetHasUserConsent false"));  // not in the answer
}

TEST_F(TesseraStartupTest, ServicesThatNeverAnswerHoldTheBootOnlyForTheLimit) {
    Tessera::startupWaitLimitSeconds = 2.0f;
    Boot();
    Step(2);
    fakes.consent.Ready({false, AllConsents(true)});
    // Neither the mediation service nor the dependency check ever answers.
    ASSERT_TRUE(StepUntil([&] { return Finished(); }, 6.0f));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no answer from the mediation service"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no answer from the dependency check"));
    // A step that gives up still logs its end, and the boot moves on from there.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Second Analytics.Initialize end with error!"));
    // Rewarded requests are answered at once, with the reason.
    std::vector<std::string> answers;
    // No frame is stepped between these requests and the check, so both must be answered inside
    // the call, or a caller would wait for a service that never started.
    Tessera::Instance()->MEDIATION_HasRewarded([&] { answers.push_back("ready"); },
                                               [&](const std::string& r) { answers.push_back(r); });
    Tessera::Instance()->MEDIATION_ShowRewarded([&] { answers.push_back("shown"); },
                                                [&](const std::string& r) { answers.push_back(r); });
    EXPECT_THAT(answers, ElementsAre(TesseraMaxSdk::kNotInitializedText, TesseraMaxSdk::kNotInitializedText));
    // The second analytics drops its events; the first still sends.
    Tessera::Instance()->ANALYTICS_LevelStart(2);
    EXPECT_TRUE(fakes.secondAnalytics.events.empty());
    EXPECT_THAT(fakes.analytics.calls, Contains("ProgressionEvent 0 2"));
}

TEST_F(TesseraStartupTest, ABuildWithoutOutsideServicesBootsAtOnce) {
    // An empty set replaces the fixture's fakes until the test ends, which sends the consent
    // adapter into its branch without a service.
    vendor::ScopedVendorSet none(vendor::VendorSet{});
    TesseraInitializer* boot = Boot();
    // Not quite instant: the consent loop waits 0.1 seconds once even when it has nothing to wait
    // for.
    ASSERT_TRUE(StepUntil([&] { return Finished(); }, 0.5f));
    EXPECT_NE(boot->loading(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no consent service"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no mediation service"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no second analytics service"));
}

TEST_F(TesseraStartupTest, InEditorModeNoServiceIsCalledAndTheLoadingSceneStillOpens) {
    // The flag is static and would carry over into other tests, so it is set back on the last
    // line.
    engine::Platform::SetEditor(true);
    // Without adapters the slots stay empty, so the manager must also get through its steps with
    // nothing to call.
    for (bool withAdapters : {false, true}) {
        SCOPED_TRACE(withAdapters);
        Tessera::ClearSlots();
        if (Tessera* t = Tessera::Existing()) engine::Destroy(t->gameObject());
        Step();
        // Nothing waits: the end comes within a few frames and is still heard.
        EXPECT_NE(LoadingStartedWithin(Boot(withAdapters), 3), nullptr);
        EXPECT_TRUE(Finished());
        EXPECT_TRUE(log.Contains(LogLevel::Info, "Tessera (singleton).HandleAnalytics end"));
    }
    EXPECT_TRUE(fakes.consent.calls.empty());
    EXPECT_TRUE(fakes.mediation.calls.empty());
    EXPECT_TRUE(fakes.attribution.calls.empty());
    // The checks above are all EXPECT, which do not leave the test on failure, so this line is
    // reached even then.
    engine::Platform::SetEditor(false);
}

TEST_F(TesseraStartupTest, TheBootSceneOpenedAgainLoadsOnAtOnceWithoutSecondAdapters) {
    Boot();
    ASSERT_TRUE(RunAnswering(AllConsents(true)));
    // Taken after the first boot, so that any entry added by the second set of adapters shows as a
    // difference.
    const size_t levelEntries = Tessera::ActionsAnalyticsLevelStart.size();
    log.Clear();
    // The manager has already finished, so the second boot goes straight to the loading scene
    // without running the steps.
    ASSERT_NE(LoadingStartedWithin(Boot(), 2), nullptr);
    EXPECT_EQ(Tessera::ActionsAnalyticsLevelStart.size(), levelEntries);
    // Still the first six: the second set of adapters was not moved under the manager.
    EXPECT_EQ(Tessera::Instance()->transform()->childCount(), 6);
    EXPECT_FALSE(log.Contains(LogLevel::Info, "Tessera (singleton).Start start"));
    // The fake has kept its calls since the first boot, so 1 means the second boot did not ask for
    // consent again.
    EXPECT_EQ(std::count(fakes.consent.calls.begin(), fakes.consent.calls.end(), "Initialize"), 1);
    Tessera::Instance()->ANALYTICS_LevelStart(4);
    // A second registered entry would send the same event twice, and the count would be 2.
    EXPECT_EQ(std::count(fakes.analytics.calls.begin(), fakes.analytics.calls.end(), "ProgressionEvent 0 4"), 1);
}

}  // namespace
