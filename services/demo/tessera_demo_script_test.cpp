/*
 * Checks the demo screen through a scripted interface that records the drawn buttons and simulates
 * a click, and checks the build settings' handling of empty fields and credentials. The screen
 * tests call OnGUI once per click and then read the log, the manager's slots or the recorded
 * drawing. The editor flag and the slots are shared by the whole process, so the fixture resets
 * them after each test.
 */
#include "services/demo/tessera_demo_script.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/platform/platform.h"
#include "engine/testing/engine_fixture.h"
#include "services/demo/build_settings.h"
#include "services/tessera/tessera.h"
#include "services/testing/tessera_recorder.h"

namespace {

using engine::LogLevel;
using ::testing::ElementsAre;

// Clicks the button whose label it is told to, and remembers what was drawn.
class ScriptedGui : public ITesseraDemoGui {
public:
    float width = 1000, height = 2000;
    std::string click;
    std::vector<std::string> drawn;
    int fontSize = 0;
    engine::Color background{};

    float screenWidth() const override { return width; }
    float screenHeight() const override { return height; }
    void SetBackground(engine::Color colour) override { background = colour; }
    void SetFontSize(int size) override { fontSize = size; }
    bool Button(const Rect& r, const std::string& label) override {
        // Coordinates are cut to whole pixels in the text, so a height of 153.6 is recorded as
        // 153.
        drawn.push_back(label + " " + std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) +
                        " " + std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height)));
        // The click stays in force until the text is changed, so every further pass would press
        // the same button again. An empty text matches neither button.
        return label == click;
    }
};

class TesseraDemoScriptTest : public engine::testing::EngineTest {
protected:
    ~TesseraDemoScriptTest() override {
        engine::Platform::SetEditor(false);
        // A slot may hold a lambda that refers to a test's local variables, so it must not outlive
        // the test.
        Tessera::ClearSlots();
    }
    TesseraDemoScript* Demo() { return engine::GameObject::Create("Demo")->AddComponent<TesseraDemoScript>(); }
};

TEST_F(TesseraDemoScriptTest, ButtonsSitAtTheirScreenFractionsWithTheFontFromTheWidth) {
    ScriptedGui gui;
    gui.width = 1080;
    gui.height = 1920;
    Demo()->OnGUI(gui);
    // On 1080 by 1920 the first button is at 0.10 * 1080 = 108 and 0.15 * 1920 = 288, and is 0.80
    // * 1080 = 864 wide. The second is at 0.55 * 1080 = 594 and 0.35 * 1920 = 672.
    EXPECT_THAT(gui.drawn, ElementsAre("Show Rewarded 108,288 864x153", "Destroy Banner 594,672 378x153"));
    EXPECT_EQ(gui.fontSize, 37);  // 37.8 cut
    EXPECT_EQ(gui.background.b, 1.0f);
    EXPECT_EQ(gui.background.r, 0.0f);
}

TEST_F(TesseraDemoScriptTest, ShowRewardedInEditorModeSucceedsAtOnce) {
    // Editor mode is on before the click, and no step follows it: both the readiness answer and
    // the shown callback have to arrive inside OnGUI.
    engine::Platform::SetEditor(true);
    ScriptedGui gui;
    gui.click = TesseraDemoScript::kShowRewarded;
    Demo()->OnGUI(gui);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Demo Show Rewarded clicked"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Demo rewarded ad shown"));
}

TEST_F(TesseraDemoScriptTest, WithoutAdaptersOnlyTheClickAndTheManagersLinesAreWritten) {
    TesseraDemoScript* demo = Demo();
    // The manager is created and stepped beforehand so that its start-up lines are cleared away
    // and the exact list below holds only what the click causes.
    Tessera::Instance();
    Step();
    log.Clear();
    ScriptedGui gui;
    gui.click = TesseraDemoScript::kShowRewarded;
    demo->OnGUI(gui);
    // Neither callback of the demo runs here, so no line about an ad being shown, failed or not
    // ready appears.
    EXPECT_THAT(log.Messages(LogLevel::Info),
                ElementsAre("Demo Show Rewarded clicked", "Tessera (singleton).MEDIATION_HasRewarded start",
                            "Tessera (singleton).MEDIATION_HasRewarded end"));
}

TEST_F(TesseraDemoScriptTest, ShowAndBannerGoToTheManagerAndAFailureIsLoggedWithItsReason) {
    services::testing::TesseraRecorder recorder;
    services::testing::ScriptedRewardedAds ads;
    int banners = 0;
    // The slot captures the local counter by reference. The fixture's destructor clears the slot
    // before another test can call it.
    Tessera::ActionMediationDestroyBanner = [&] { ++banners; };
    // Failing the readiness question ends the sequence there, so the expected line is "not ready"
    // and no show is requested.
    ads.hasRewarded = services::testing::ScriptedRewardedAds::Answer::Fail;
    ScriptedGui gui;
    gui.click = TesseraDemoScript::kShowRewarded;
    TesseraDemoScript* demo = Demo();
    demo->OnGUI(gui);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Demo rewarded ad not ready:"));
    gui.click = TesseraDemoScript::kDestroyBanner;
    demo->OnGUI(gui);
    EXPECT_EQ(banners, 1);
    EXPECT_TRUE(recorder.outputs.empty());  // no analytics
}

TEST(AutoBuildInitializerSettings, TheEmptyFieldsCheckNamesWhatIsMissing) {
    AutoBuildInitializerSettings s;
    EXPECT_TRUE(s.AreThereAnyEmptyEmptyFields());
    EXPECT_THAT(s.EmptyFields(), ElementsAre("buildServiceApiToken", "buildServiceTeamId", "sshKey",
                                             "sourceHostConsumerKey", "sourceHostConsumerSecret"));
    s.buildServiceApiToken = s.buildServiceTeamId = s.sshKey = "x";
    s.sourceHostConsumerKey = s.sourceHostConsumerSecret = "y";
    EXPECT_FALSE(s.AreThereAnyEmptyEmptyFields());
    // A field that has a default is checked like the credentials: once cleared, it is reported
    // too.
    s.workspaceName.clear();
    EXPECT_THAT(s.EmptyFields(), ElementsAre("workspaceName"));
}

TEST(AutoBuildInitializerSettings, CredentialsComeOnlyFromTheEnvironment) {
    ::setenv(AutoBuildInitializerSettings::kEnvApiToken, "token-from-env", 1);
    AutoBuildInitializerSettings s;
    // Only the API token's variable is set by this test, so the SSH key stays empty provided the
    // surrounding environment doesn't define its variable.
    s.FillCredentialsFromEnvironment();
    ::unsetenv(AutoBuildInitializerSettings::kEnvApiToken);
    EXPECT_EQ(s.buildServiceApiToken, "token-from-env");
    EXPECT_TRUE(s.sshKey.empty());
    // Content can name endpoints and branches but no credential field.
    engine::FieldList fields;
    // Describe adds its fields to this list, which lets the test read their names without loading
    // any content.
    engine::Settings<AutoBuildInitializerSettings> describe(fields);
    AutoBuildInitializerSettings::Describe(describe);
    for (const auto& f : fields)
        for (const char* secret : {"buildServiceApiToken", "buildServiceTeamId", "sshKey", "sourceHostConsumerKey",
                                   "sourceHostConsumerSecret"})
            EXPECT_NE(f->name(), secret);
    // With an empty list the loop above would check nothing and pass, so the list must have
    // entries.
    EXPECT_FALSE(fields.empty());
}

}  // namespace
