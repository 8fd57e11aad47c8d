/*
 * Drives the Tessera singleton through its public calls and checks three things: which registered
 * callbacks ran, what they were given, and which lines were logged. Callbacks reach Tessera
 * through static slots, which are either lists that take several entries or single functions where
 * the last assignment counts. Some tests fill the slots by hand, while others construct a
 * TesseraRecorder or ScriptedRewardedAds and read back what arrived. Tests that match the whole
 * log first make the singleton and then clear the log, because making it writes a line of its own.
 * The last test needs no engine and checks the text formatting that the log lines rely on.
 */
#include "services/tessera/tessera.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/platform.h"
#include "engine/testing/comma_locale.h"
#include "engine/testing/engine_fixture.h"
#include "services/testing/tessera_recorder.h"

namespace {

using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TesseraTest : public engine::testing::EngineTest {
protected:
    // The slots are static and would carry entries into the next test. Many of those entries
    // capture locals of the test body by reference, so they must be gone before another test makes
    // a call.
    ~TesseraTest() override { Tessera::ClearSlots(); }
    // Dereferences without a null check, which relies on the fixture having an engine running. The
    // first call in a test also makes the singleton.
    Tessera& T() { return *Tessera::Instance(); }
};

TEST_F(TesseraTest, InstanceIsMadeOnceAsAKeptSingletonObject) {
    Tessera* first = Tessera::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Tessera::Instance(), first);
    EXPECT_EQ(first->gameObject()->name(), "Tessera (singleton)");
    EXPECT_EQ(first->gameObject()->scene(), engine().persistentScene());
    // Nothing but Instance() has run so far, so this line comes from making the object. Tests that
    // compare the whole log have to clear it after that point.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Tessera (singleton)"));
}

TEST_F(TesseraTest, WithoutAdaptersOnlyTheStartAndEndLinesAreWrittenAndNoCallbackRuns) {
    int answers = 0;
    // With no adapter registered a rewarded request gets no answer at all, neither success nor
    // failure, so a caller must not wait for one.
    T().MEDIATION_HasRewarded([&] { ++answers; }, [&](const std::string&) { ++answers; });
    T().MEDIATION_ShowRewarded([&] { ++answers; }, [&](const std::string&) { ++answers; });
    T().MEDIATION_DestroyBanner();
    T().ANALYTICS_LevelStart(3);
    // Lets the engine move on before the count is read, so that an answer given late would be
    // caught as well.
    Step(5);
    EXPECT_EQ(answers, 0);
    // Drops the creation line and the lines of the calls above. ElementsAre matches the complete
    // list, so any leftover line would fail the check.
    log.Clear();
    T().MEDIATION_HasRewarded(nullptr, nullptr);
    T().ANALYTICS_CustomEvent("Key", 2.5f);
    EXPECT_THAT(log.Messages(LogLevel::Info),
                ElementsAre("Tessera (singleton).MEDIATION_HasRewarded start", "Tessera (singleton).MEDIATION_HasRewarded end",
                            "Tessera (singleton).ANALYTICS_CustomEvent start key: Key , value: 2.5",
                            "Tessera (singleton).ANALYTICS_CustomEvent end"));
}

TEST_F(TesseraTest, EveryOperationReachesItsSlotWithItsArgumentsAndLogsAroundIt) {
    services::testing::TesseraRecorder recorder;
    services::testing::ScriptedRewardedAds ads;
    // Made before the log is cleared, since otherwise the creation line would come first in the
    // exact list below.
    Tessera::Instance();
    log.Clear();
    T().ANALYTICS_LevelStart(4);
    T().ANALYTICS_LevelComplete(5);
    T().ANALYTICS_LevelFail(-6);
    // 0.08f has no exact binary form, yet both the recorder and the log are expected to show the
    // short text 0.08 and not the digits of the nearest float.
    T().ANALYTICS_CustomEvent("Quest:Completed:1:Q", 0.08f);
    // The second argument picks the overload: a float goes to the "design" entry and a parameter
    // map to the "params" entry, as the recorded prefixes below show.
    T().ANALYTICS_CustomEvent("LevelCompleted", AnalyticsParameters{{"level", int32_t{2}}, {"withRewarded", true}});
    EXPECT_THAT(recorder.Lines(), ElementsAre("hook LevelStart 4", "hook LevelComplete 5", "hook LevelFail -6",
                                              "design Quest:Completed:1:Q 0.08",
                                              "params LevelCompleted {level=2, withRewarded=True}"));
    const std::string m = "Tessera (singleton)";
    EXPECT_THAT(log.Messages(LogLevel::Info),
                ElementsAre(m + ".ANALYTICS_LevelStart start level: 4", m + ".ANALYTICS_LevelStart end",
                            m + ".ANALYTICS_LevelComplete start level: 5", m + ".ANALYTICS_LevelComplete end",
                            m + ".ANALYTICS_LevelFail start level: -6", m + ".ANALYTICS_LevelFail end",
                            m + ".ANALYTICS_CustomEvent start key: Quest:Completed:1:Q , value: 0.08",
                            m + ".ANALYTICS_CustomEvent end",
                            m + ".ANALYTICS_CustomEvent start key: LevelCompleted , parameters: {level=2, withRewarded=True}",
                            m + ".ANALYTICS_CustomEvent end"));

    int succeeded = 0;
    std::string failed;
    // The script is untouched here and answers with success, so succeeded becomes 1. The next call
    // is scripted to fail, which sets failed and leaves succeeded at 1.
    T().MEDIATION_HasRewarded([&] { ++succeeded; }, [&](const std::string& r) { failed = r; });
    ads.showRewarded = services::testing::ScriptedRewardedAds::Answer::Fail;
    ads.failReason = "closed early";
    T().MEDIATION_ShowRewarded([&] { ++succeeded; }, [&](const std::string& r) { failed = r; });
    T().MEDIATION_DestroyBanner();
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(failed, "closed early");
    EXPECT_EQ(ads.destroyBannerCalls, 1);
}

TEST_F(TesseraTest, NaNReachesEveryEntryUnchangedAndLogsAsNaN) {
    std::vector<float> seen;
    Tessera::ActionsAnalyticsCustomEvent.push_back([&](const std::string&, float v) { seen.push_back(v); });
    // Two entries, so that a value changed on its way to the later one would show up.
    Tessera::ActionsAnalyticsCustomEvent.push_back([&](const std::string&, float v) { seen.push_back(v); });
    T().ANALYTICS_CustomEvent("RewardedAdShown", std::numeric_limits<float>::quiet_NaN());
    // ASSERT stops the test here on a wrong size, because the next line indexes both elements. It
    // uses isnan since NaN compares unequal even to itself.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(std::isnan(seen[0]) && std::isnan(seen[1]));
    EXPECT_TRUE(log.Contains(LogLevel::Info, ".ANALYTICS_CustomEvent start key: RewardedAdShown , value: NaN"));
}

TEST_F(TesseraTest, ListsRunInRegistrationOrderAndASingleSlotKeepsTheLastRegistration) {
    std::vector<std::string> order;
    Tessera::ActionsAnalyticsLevelStart.push_back([&](int l) { order.push_back("first " + std::to_string(l)); });
    Tessera::ActionsAnalyticsLevelStart.push_back(nullptr);  // an empty entry is skipped
    Tessera::ActionsAnalyticsLevelStart.push_back([&](int l) { order.push_back("second " + std::to_string(l)); });
    // A single slot is one std::function, so the second assignment replaces the first and "old
    // banner" is not written. The lists above grow with push_back instead.
    Tessera::ActionMediationDestroyBanner = [&] { order.push_back("old banner"); };
    Tessera::ActionMediationDestroyBanner = [&] { order.push_back("new banner"); };
    T().ANALYTICS_LevelStart(7);
    T().MEDIATION_DestroyBanner();
    EXPECT_THAT(order, ElementsAre("first 7", "second 7", "new banner"));
}

// A failing adapter must not break the game's call: the others still hear it and the call ends.
TEST_F(TesseraTest, AFailingEntryIsLoggedAndTheOtherEntriesAndTheEndLineStillRun) {
    std::vector<std::string> heard;
    // The throwing entry is registered first, so "Key" reaches heard only if the loop goes on
    // after the failure.
    Tessera::ActionsAnalyticsCustomEvent.push_back([](const std::string&, float) { throw std::runtime_error("boom"); });
    Tessera::ActionsAnalyticsCustomEvent.push_back([&](const std::string& k, float) { heard.push_back(k); });
    // An int is not a std::exception and has no what(), so a handler for that type alone would let
    // it through. The expected error line therefore carries no reason.
    Tessera::ActionsAnalyticsLevelComplete.push_back([](int) { throw 42; });
    Tessera::ActionMediationShowRewarded = [](Tessera::OnSuccess, Tessera::OnFail) { throw std::logic_error("no sdk"); };
    EXPECT_NO_THROW(T().ANALYTICS_CustomEvent("Key", 1.0f));
    EXPECT_NO_THROW(T().ANALYTICS_LevelComplete(2));
    EXPECT_NO_THROW(T().MEDIATION_ShowRewarded(nullptr, nullptr));
    EXPECT_THAT(heard, ElementsAre("Key"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ANALYTICS_CustomEvent adapter failed: boom"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ANALYTICS_LevelComplete adapter failed"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "MEDIATION_ShowRewarded adapter failed: no sdk"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, ".ANALYTICS_CustomEvent end"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, ".ANALYTICS_LevelComplete end"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, ".MEDIATION_ShowRewarded end"));
}

TEST_F(TesseraTest, EditorModeReachesNoAdapterLogsNothingAndRewardedRequestsSucceedAtOnce) {
    services::testing::TesseraRecorder recorder;
    services::testing::ScriptedRewardedAds ads;
    // Both adapters are scripted to fail, so a counted success can only come from editor mode
    // itself and not from an adapter.
    ads.hasRewarded = ads.showRewarded = services::testing::ScriptedRewardedAds::Answer::Fail;
    engine::Platform::SetEditor(true);
    Tessera& t = T();
    log.Clear();
    int successes = 0, failures = 0;
    t.MEDIATION_ShowRewarded([&] { ++successes; }, [&](const std::string&) { ++failures; });
    EXPECT_EQ(successes, 1);  // before returning
    t.MEDIATION_HasRewarded([&] { ++successes; }, [&](const std::string&) { ++failures; });
    // A null success callback must be tolerated. This call adds nothing to the count, so successes
    // stays at 2: one from the first ShowRewarded and one from HasRewarded.
    t.MEDIATION_ShowRewarded(nullptr, [&](const std::string&) { ++failures; });
    t.ANALYTICS_LevelStart(1);
    t.ANALYTICS_CustomEvent("Key", 1.0f);
    t.ANALYTICS_CustomEvent("Key", AnalyticsParameters{});
    t.MEDIATION_DestroyBanner();
    EXPECT_EQ(successes, 2);
    EXPECT_EQ(failures, 0);
    EXPECT_THAT(recorder.outputs, IsEmpty());
    EXPECT_EQ(ads.hasRewardedCalls + ads.showRewardedCalls + ads.destroyBannerCalls, 0);
    EXPECT_THAT(log.Messages(), IsEmpty());
}

TEST_F(TesseraTest, TheRecorderTakesOnlyItsOwnEntriesOutWhenItGoes) {
    std::vector<int> adapter;
    // Registered before the recorder, so a recorder that cleared the whole list on leaving would
    // also remove this entry and lose the 2 below.
    Tessera::ActionsAnalyticsLevelStart.push_back([&](int l) { adapter.push_back(l); });
    {
        services::testing::TesseraRecorder recorder;
        T().ANALYTICS_LevelStart(1);
        EXPECT_THAT(recorder.Lines(), ElementsAre("hook LevelStart 1"));
    }
    T().ANALYTICS_LevelStart(2);
    EXPECT_THAT(adapter, ElementsAre(1, 2));
    EXPECT_EQ(Tessera::ActionsAnalyticsLevelStart.size(), 1u);
    // The recorder listens for custom events too, and no other entry was added to that list, so it
    // must be empty once the recorder is gone.
    EXPECT_TRUE(Tessera::ActionsAnalyticsCustomEvent.empty());
}

TEST(AnalyticsText, NumbersAndTruthsIgnoreTheProcessLocale) {
    engine::testing::ScopedCommaLocale comma;
    // If the comma locale were not active, the checks below would pass without proving anything.
    // Under it, locale-aware printing would give "612,5".
    ASSERT_TRUE(comma.active()) << comma.error();
    struct Case {
        float value;
        const char* text;
    };
    // Whole numbers lose their fraction, so 2.0f gives "2", and the special values have fixed
    // words instead of the C library's spelling.
    for (const Case& c : {Case{612.5f, "612.5"}, Case{0.08f, "0.08"}, Case{2.0f, "2"}, Case{-3.25f, "-3.25"},
                          Case{std::numeric_limits<float>::quiet_NaN(), "NaN"},
                          Case{std::numeric_limits<float>::infinity(), "Infinity"},
                          Case{-std::numeric_limits<float>::infinity(), "-Infinity"}})
        EXPECT_EQ(analytics_text::Number(c.value), c.text) << c.text;
    EXPECT_EQ(analytics_text::Truth(true), "True");
    EXPECT_EQ(analytics_text::Truth(false), "False");
    EXPECT_EQ(analytics_text::ParametersText({}), "{}");
    // One entry for each kind of value: an empty value leaves nothing after the equals sign, and
    // an unsupported one prints the type name it carries, here Int16.
    EXPECT_EQ(analytics_text::ParametersText({{"a", std::string("x")}, {"b", int64_t{-5}}, {"c", std::monostate{}},
                                              {"d", UnsupportedAnalyticsValue{"Int16"}}, {"e", 1.5}}),
              "{a=x, b=-5, c=, d=Int16, e=1.5}");
}

}  // namespace
