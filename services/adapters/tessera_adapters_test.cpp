/*
 * Drives the consent, attribution, analytics and social adapters against fake vendor services and
 * compares the recorded calls, mostly as ordered lists of text. The fixture empties the static
 * Tessera slots around each test and points them at its own config; user id, consent and opt-out
 * reach the adapters as small functions. Adapters that wait for an answer run as routines, so a
 * test must start the routine, let the fake answer and then step frames before it checks the
 * result. The fakes keep recording until cleared, which is why looping tests reset them for each
 * case. The last test needs no engine and checks the config's copying and clearing.
 */
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/storage/preferences.h"
#include "engine/testing/engine_fixture.h"
#include "services/adapters/tessera_adjust.h"
#include "services/adapters/tessera_analytics.h"
#include "services/adapters/tessera_usercentrics.h"
#include "services/tessera/tessera_config.h"
#include "services/testing/fake_vendors.h"

namespace {

using engine::LogLevel;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class TesseraAdaptersTest : public engine::testing::EngineTest {
protected:
    // The slots are static and outlive a test, so what an earlier one left is cleared first. The
    // config pointer refers to a member of this fixture and is good only for the fixture's
    // lifetime.
    TesseraAdaptersTest() {
        Tessera::ClearSlots();
        Tessera::tesseraConfigObject = &config;
    }
    // A destructor's body runs before the members are destroyed, so the slots are emptied while
    // the fakes and the config still exist.
    ~TesseraAdaptersTest() override { Tessera::ClearSlots(); }

    // The component belongs to its game object, so tests do not delete it. In these tests the name
    // matches the prefix of the log lines they expect, such as "Consent.InitGdpr end".
    template <class T>
    T* Make(const char* name) {
        return engine::GameObject::Create(name)->AddComponent<T>();
    }
    // Gives the same answer for any template id, so these tests do not depend on which id an
    // adapter asks about.
    static Tessera::FuncConsentByTemplateId Consent(bool granted) {
        return [granted](const std::string&) { return granted; };
    }
    static Tessera::FuncBool Flag(bool value) {
        return [value] { return value; };
    }
    // A recognisable id: it appears in the recorded calls exactly where an adapter passed it on,
    // and its absence shows it was held back.
    static Tessera::FuncString User() {
        return [] { return std::string("user-7"); };
    }

    vendor::testing::FakeVendors fakes;
    TesseraConfigObject config;
};

TEST_F(TesseraAdaptersTest, ConsentByTemplateIdTakesTheFirstExactMatchAndNeverLogsTheUserId) {
    auto* consent = Make<TesseraUsercentrics>("Consent");
    engine::Routine step = consent->InitGdpr(nullptr);
    // Checked before the routine is started, so the call to InitGdpr itself must already have
    // filled the slot.
    ASSERT_TRUE(Tessera::FuncPrivacyGdprPopup);
    consent->StartRoutine(std::move(step));
    Step();
    // The first id is listed twice with opposite answers; the lookup below must return the earlier
    // one, true.
    fakes.consent.Ready({false, {{"Jy6PlrM3", true}, {"fHczTMzX8", false}, {"Jy6PlrM3", false}}});
    // Even a ready answer ends the step only at the next poll.
    EXPECT_FALSE(log.Contains(LogLevel::Info, "Consent.InitGdpr end"));
    // The routine looks for the answer at intervals and not in each frame; seven frames are enough
    // to reach the next look.
    Step(7);
    ASSERT_TRUE(consent->initializedGdpr());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Consent.InitGdpr end"));
    struct Case {
        const char* id;
        bool granted;
    };
    // Matching is case sensitive, so the lower-case id is not found, and an id that is not found
    // counts as refused.
    for (const Case c : {Case{"Jy6PlrM3", true}, Case{"fHczTMzX8", false}, Case{"jy6plrm3", false}, Case{"other", false}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Tessera::FuncPrivacyGetConsentByTemplateId(c.id), c.granted);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "Consent.GetConsentByTemplateId templateId: Jy6PlrM3 , result: True"));
    fakes.consent.controllerId = "personal-id-42";
    // The caller gets the real id while the log says only <set>. The check over all messages below
    // also covers lines written earlier in the test.
    EXPECT_EQ(Tessera::FuncPrivacyGetUserId(), "personal-id-42");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Consent.GetUserId result: <set>"));
    EXPECT_THAT(log.Messages(), Not(Contains(HasSubstr("personal-id-42"))));
    EXPECT_FALSE(Tessera::FuncPrivacyGetCoppaFlag());
    EXPECT_FALSE(Tessera::FuncPrivacyGetAttFlag());
}

TEST_F(TesseraAdaptersTest, AttributionSharingFollowsConsentAndOptOut) {
    struct Case {
        bool consent;
        bool ccpa;
        std::vector<std::string> calls;
    };
    // Refused consent still starts the service but leaves out the device token. An opt-out leaves
    // sharing on and adds the two data processing options to it. In each case the sharing choice
    // is made before Start.
    const Case cases[] = {
        {true, false, {"SetThirdPartySharing true", "SetDeviceToken user-7", "TrackMeasurementConsent true", "Start"}},
        {false, false, {"SetThirdPartySharing false", "TrackMeasurementConsent false", "Start"}},
        {true, true,
         {"SetThirdPartySharing true facebook:data_processing_options_country=1 "
          "facebook:data_processing_options_state=1000",
          "SetDeviceToken user-7", "TrackMeasurementConsent true", "Start"}},
    };
    // With a token set, the first start also sends the first-launch event, which the loop below
    // accounts for.
    config.adjust_firstLaunchEventToken = "first-token";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.consent << c.ccpa);
        fakes.attribution.calls.clear();
        auto* a = Make<TesseraAdjust>("Attribution");
        a->Initialize(User(), Consent(c.consent), Flag(c.ccpa), nullptr, nullptr, nullptr);
        // The first call is the configuration, checked on its own below, so the list must not be
        // empty here.
        std::vector<std::string> calls(fakes.attribution.calls.begin() + 1, fakes.attribution.calls.end());
        // The first-launch event goes out with or without consent, once.
        std::vector<std::string> expected = c.calls;
        // Sending leaves a mark in the preferences, which are not wiped between cases, so the
        // later starts send nothing. The addresses can be compared because c is a reference into
        // the array.
        if (&c == &cases[0]) expected.push_back("TrackEvent first-token");
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(fakes.attribution.calls.front(), "Configure  1 1");
    }
}

TEST_F(TesseraAdaptersTest, TheFirstLaunchEventGoesOutOncePerInstallation) {
    struct Case {
        int pref;  // -1: absent
        const char* token;
        bool sent;
        int prefAfter;
        const char* line;
    };
    // The presence of the mark decides, not its value: a stored 0 blocks the event just as 1 does.
    // A missing token sends nothing and leaves no mark, so a later start with a token can still
    // send the event.
    const Case cases[] = {
        {-1, "tok", true, 1, "Attribution.SendFirstLaunchEvent end event sent"},
        {-1, "", false, -1, "Attribution.SendFirstLaunchEvent missing adjust_firstLaunchEventToken!"},
        {0, "tok", false, 0, "Attribution.SendFirstLaunchEvent end cache"},
        {1, "tok", false, 1, "Attribution.SendFirstLaunchEvent end cache"},
    };
    // One component serves all cases, so the outcome has to come from the preferences and the
    // config and not from something it remembers.
    auto* a = Make<TesseraAdjust>("Attribution");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pref << "/" << c.token);
        engine::Preferences::DeleteAll();
        // Written only after the wipe, so that the case starts with exactly this mark or with
        // none.
        if (c.pref != -1) engine::Preferences::SetInt(TesseraAdjust::kFirstLaunchPref, c.pref);
        config.adjust_firstLaunchEventToken = c.token;
        fakes.attribution.trackedTokens.clear();
        log.Clear();
        a->SendFirstLaunchEvent();
        EXPECT_EQ(fakes.attribution.trackedTokens.size(), c.sent ? 1u : 0u);
        // The default of -1 makes an absent mark read as the table's -1.
        EXPECT_EQ(engine::Preferences::GetInt(TesseraAdjust::kFirstLaunchPref, -1), c.prefAfter);
        // A missing token is logged as a warning, the other outcomes as information.
        EXPECT_TRUE(log.Contains(c.token[0] ? LogLevel::Info : LogLevel::Warning, c.line));
    }
    // A later start finds the mark; a wiped save sends it again.
    engine::Preferences::DeleteAll();
    config.adjust_firstLaunchEventToken = "tok";
    fakes.attribution.trackedTokens.clear();
    a->SendFirstLaunchEvent();
    a->SendFirstLaunchEvent();
    EXPECT_EQ(fakes.attribution.trackedTokens.size(), 1u);
    // The tokens are not cleared here, so the count goes from 1 to 2.
    engine::Preferences::DeleteAll();
    a->SendFirstLaunchEvent();
    EXPECT_EQ(fakes.attribution.trackedTokens.size(), 2u);
}

TEST_F(TesseraAdaptersTest, AnalyticsFollowsConsentWithOptOutAsRefusalAndSendsNaNWithoutValue) {
    auto* ga = Make<TesseraGameAnalytics>("Analytics");
    // Consent is given, yet the opt-out wins: submission is switched off and the user id is not
    // passed on, but the service is still initialized.
    ga->Initialize(User(), Consent(true), Flag(true), nullptr, nullptr, nullptr);
    EXPECT_THAT(fakes.analytics.calls, ElementsAre("SetEventSubmission false", "Initialize"));
    fakes.analytics.calls.clear();
    ga->Initialize(User(), Consent(true), Flag(false), nullptr, nullptr, nullptr);
    EXPECT_THAT(fakes.analytics.calls, ElementsAre("SetEventSubmission true", "SetCustomUserId user-7", "Initialize"));
    fakes.analytics.calls.clear();
    ga->LevelComplete(12);
    // NaN stands for "no value", so the event goes out with its key alone. Infinity is a value and
    // is sent as text.
    ga->CustomEvent("NoValue", std::numeric_limits<float>::quiet_NaN());
    ga->CustomEvent("Big", std::numeric_limits<float>::infinity());
    ga->CustomEvent("Half", 0.5f);
    EXPECT_THAT(fakes.analytics.calls,
                ElementsAre("ProgressionEvent 1 12", "DesignEvent NoValue", "DesignEvent Big Infinity", "DesignEvent Half 0.5"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Analytics.CustomEvent key: Half , value: 0.5"));
    // Ad revenue reported by mediation reaches analytics, once however often it started.
    fakes.analytics.calls.clear();
    // Initialize ran twice above; a listener added at each start would record the revenue twice.
    fakes.mediation.Notify([](vendor::IMediationListener& l) { l.OnRewardedRevenuePaid("u"); });
    EXPECT_THAT(fakes.analytics.calls, ElementsAre("AdRevenuePaid"));
    // The listener must go together with the component, or mediation would go on notifying a
    // destroyed object. Removal is checked after a frame has passed.
    engine::Destroy(ga->gameObject());
    Step();
    EXPECT_THAT(fakes.mediation.listeners, IsEmpty());
}

TEST_F(TesseraAdaptersTest, TheDependencyCheckAnsweredOnAWorkerThreadIsTakenUpByTheFrameLoop) {
    auto* fb = Make<TesseraFirebase>("Second Analytics");
    fb->StartRoutine(fb->InitializeAsync(User(), Consent(false), Flag(false), nullptr, nullptr, nullptr));
    // Until the check is answered nothing else is sent, not even the consent settings.
    EXPECT_THAT(fakes.secondAnalytics.calls, ElementsAre("CheckAndFixDependenciesAsync"));
    fb->LevelStart(1);  // before the answer: dropped
    std::thread worker([&] { fakes.secondAnalytics.CompleteDependencies(vendor::DependencyStatus::Available); });
    // Joining first makes sure the answer has arrived, so the next check proves that the answer
    // alone does not finish the start; a frame has to pick it up.
    worker.join();
    EXPECT_FALSE(fb->initialized());  // the frame loop has not looked yet
    ASSERT_TRUE(StepUntil([&] { return fb->initialized(); }, 1.0f));
    // Refused consent: the service still starts, without personalisation, collection or user id.
    EXPECT_THAT(fakes.secondAnalytics.calls,
                ElementsAre("CheckAndFixDependenciesAsync", "SetUserProperty allow_personalized_ads NO",
                            "SetAnalyticsCollectionEnabled false"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Second Analytics.Initialize end"));
    fb->LevelStart(3);
    fb->CustomEvent("Score", std::numeric_limits<float>::quiet_NaN());
    // Two and not three: the event sent before the answer was dropped, not kept for later.
    ASSERT_EQ(fakes.secondAnalytics.events.size(), 2u);
    EXPECT_EQ(fakes.secondAnalytics.events[0].name, "tessera_level_start");
    // The level travels as text, not as a number.
    EXPECT_EQ(std::get<std::string>(fakes.secondAnalytics.events[0].parameters.at(0).value), "3");
    // Unlike the first analytics adapter, this one passes NaN on as the parameter's value.
    EXPECT_TRUE(std::isnan(std::get<double>(fakes.secondAnalytics.events[1].parameters.at(0).value)));
}

TEST_F(TesseraAdaptersTest, ABadDependencyCheckLeavesTheSecondAnalyticsSilentForTheRun) {
    auto* fb = Make<TesseraFirebase>("Second Analytics");
    fb->StartRoutine(fb->InitializeAsync(User(), Consent(true), Flag(false), nullptr, nullptr, nullptr));
    fakes.secondAnalytics.CompleteDependencies(vendor::DependencyStatus::UnavailableMissing);
    // There is no success to wait for, so a fixed number of frames is stepped.
    Step(10);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Second Analytics.Initialize end with error!"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UnavailableMissing"));
    // Consent settings and user id are applied even after a bad check; it is the events that are
    // held back.
    EXPECT_THAT(fakes.secondAnalytics.calls, Contains("SetUserId user-7"));
    fb->LevelFail(2);
    EXPECT_THAT(fakes.secondAnalytics.events, IsEmpty());
}

TEST_F(TesseraAdaptersTest, DictionaryValuesBecomeParametersByTheirType) {
    auto* fb = Make<TesseraFirebase>("Second Analytics");
    fb->StartRoutine(fb->InitializeAsync(User(), Consent(true), Flag(false), nullptr, nullptr, nullptr));
    fakes.secondAnalytics.CompleteDependencies(vendor::DependencyStatus::Available);
    ASSERT_TRUE(StepUntil([&] { return fb->initialized(); }, 1.0f));
    // An empty dictionary sends no event at all.
    fb->CustomEvent("Empty", AnalyticsParameters{});
    EXPECT_THAT(fakes.secondAnalytics.events, IsEmpty());
    // Eight entries become six parameters in the same order: the empty and the unsupported value
    // are left out. Integers widen to 64 bits, floats to double, and a bool becomes text. The
    // value 1 << 40 does not fit in 32 bits, so a narrowing on the way would show.
    fb->CustomEvent("Mixed", AnalyticsParameters{{"text", std::string("a")},
                                                 {"i", int32_t{3}},
                                                 {"f", 1.5f},
                                                 {"l", int64_t{1} << 40},
                                                 {"d", 0.25},
                                                 {"b", true},
                                                 {"none", std::monostate{}},
                                                 {"odd", UnsupportedAnalyticsValue{}}});
    // The dictionary is not empty, so the event is sent although its one value is dropped and no
    // parameters remain.
    fb->CustomEvent("OnlyOdd", AnalyticsParameters{{"odd", UnsupportedAnalyticsValue{}}});
    ASSERT_EQ(fakes.secondAnalytics.events.size(), 2u);
    const auto& p = fakes.secondAnalytics.events[0].parameters;
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(std::get<std::string>(p[0].value), "a");
    EXPECT_EQ(std::get<int64_t>(p[1].value), 3);
    EXPECT_EQ(std::get<double>(p[2].value), 1.5);
    EXPECT_EQ(std::get<int64_t>(p[3].value), int64_t{1} << 40);
    EXPECT_EQ(std::get<double>(p[4].value), 0.25);
    EXPECT_EQ(std::get<std::string>(p[5].value), "True");
    EXPECT_EQ(fakes.secondAnalytics.events[1].name, "OnlyOdd");
    EXPECT_THAT(fakes.secondAnalytics.events[1].parameters, IsEmpty());
}

TEST_F(TesseraAdaptersTest, SocialStartsWithThePrivacySettingsOnceItIsUp) {
    struct Case {
        bool consent;
        bool ccpa;
        bool alreadyUp;
        std::vector<std::string> calls;
    };
    // The settings come before ActivateApp, and the opt-out's options before automatic logging is
    // switched. An opt-out does not turn that logging off; refused consent does. When the service
    // is already up, Init is skipped and the settings follow at once.
    const Case cases[] = {
        {true, false, false, {"Init", "SetAutoLogAppEventsEnabled true", "ActivateApp"}},
        {true, true, false, {"Init", "SetDataProcessingOptions [LDU] 1 1000", "SetAutoLogAppEventsEnabled true", "ActivateApp"}},
        {false, false, true, {"SetAutoLogAppEventsEnabled false", "ActivateApp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.consent << c.ccpa << c.alreadyUp);
        fakes.social.calls.clear();
        fakes.social.initialized = c.alreadyUp;
        auto* fb = Make<TesseraFacebookSDK>("Social");
        fb->Initialize(User(), Consent(c.consent), Flag(c.ccpa), nullptr, nullptr, nullptr);
        // Init is answered from outside, after Initialize has returned; the remaining calls in the
        // list wait for that answer.
        if (!c.alreadyUp) fakes.social.CompleteInit(true);
        EXPECT_EQ(fakes.social.calls, c.calls);
    }
    fakes.social.calls.clear();
    fakes.social.initialized = false;
    auto* fb = Make<TesseraFacebookSDK>("Social");
    fb->Initialize(User(), Consent(true), Flag(false), nullptr, nullptr, nullptr);
    fakes.social.CompleteInit(false);
    // After a failed start neither the settings nor ActivateApp may follow.
    EXPECT_THAT(fakes.social.calls, ElementsAre("Init"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Failed to initialize the social service"));
    // The service's own screen stops the game and gives it back.
    fakes.social.HideGame(false);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    fakes.social.HideGame(true);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST(TesseraConfigObject, CopiesBothWaysAndClearsAllButTheDebugSwitches) {
    TesseraConfigObject object;
    object.maxsdk_applovinSdkKey = "key";
    object.facebook_appId = "app";
    object.maxsdk_enableAdmob = true;
    object.adjust_debugMode.Value = true;
    const TesseraConfig copy = object.ToTesseraConfig();
    EXPECT_EQ(copy.maxsdk_applovinSdkKey, "key");
    // The object holds a plain bool, the copy an optional one, so a copied setting is present in
    // the copy.
    EXPECT_EQ(copy.maxsdk_enableAdmob, std::optional<bool>(true));
    TesseraConfigObject back;
    TesseraConfig unset = copy;
    // An optional without a value has no counterpart in the object and is read back as false.
    unset.maxsdk_enableAdmob.reset();
    back.FromTesseraConfig(unset);
    EXPECT_EQ(back.facebook_appId, "app");
    EXPECT_FALSE(back.maxsdk_enableAdmob);
    object.Clear();
    EXPECT_TRUE(object.maxsdk_applovinSdkKey.empty());
    EXPECT_TRUE(object.facebook_appId.empty());
    EXPECT_FALSE(object.maxsdk_enableAdmob);
    // The switch was set to true above and keeps both its value and its key through Clear.
    EXPECT_TRUE(object.adjust_debugMode.Value);
    EXPECT_EQ(object.adjust_debugMode.Key, "adjust_debugMode");
}

}  // namespace
