// Wiping the preferences starts the game again from the boot scene: nothing of the old run is
// written back, the next start fills the store from the defaults, and the SDKs start once.
#include "devtools/game_restart.h"

#include <gtest/gtest.h>

#include "devtools/developer_options.h"
#include "devtools/developer_tools.h"
#include "economy/resources/resource_controller.h"
#include "engine/content/scene_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/devtools/dev_pages.h"
#include "engine/storage/preferences.h"
#include "engine/testing/content_fixture.h"
#include "services/adapters/tessera_max_sdk.h"
#include "services/tessera/tessera.h"
#include "services/vendor/consent_dialog.h"
#include "services/vendor/desktop_vendors.h"

// A part of the old run that writes on its way out, as records written on a scene change do.
class WritesOnItsWayOut : public engine::Component {
public:
    static constexpr const char* kKey = "LastWords";
    // This write happens while the object is being destroyed, so the key stays in the store unless
    // the wipe comes after the old run's objects are gone.
    void OnDestroy() override { engine::Preferences::SetString(kKey, "from the old run"); }
    static void Describe(engine::Settings<WritesOnItsWayOut>&) {}
};
// Registration lets the scene text below create the component by its type name.
ENGINE_REGISTER_COMPONENT(WritesOnItsWayOut);

namespace {

using engine::LogLevel;

// The initializer is the root and the six adapters are its children, so they are kept or destroyed
// as one tree. The developer tools are a root of their own. The name "Second Analytics" matters,
// because a test counts the log lines that start with it.
const char* kBoot = R"({"objects": [
  {"name": "Boot",
   "components": [{"type": "TesseraInitializer"}],
   "children": [
      {"name": "Consent", "components": [{"type": "TesseraUsercentrics"}]},
      {"name": "Attribution", "components": [{"type": "TesseraAdjust"}]},
      {"name": "Social", "components": [{"type": "TesseraFacebookSDK"}]},
      {"name": "Mediation", "components": [{"type": "TesseraMaxSdk"}]},
      {"name": "Analytics", "components": [{"type": "TesseraGameAnalytics"}]},
      {"name": "Second Analytics", "components": [{"type": "TesseraFirebase"}]}]},
  {"name": "Developer Tools", "components": [{"type": "DeveloperTools", "settings": {"developerScenes": ["scenes/dev.json"]}}]}]})";

// Store asks to outlive scene loads, so a restart has to destroy it separately, while Goodbye goes
// when its scene is unloaded. The 50 Money is the default that a fresh start must return to.
const char* kGame = R"({"objects": [
  {"name": "Store", "components": [
     {"type": "Brindle::SaveManager::SaveManager", "settings": {"dontDestroyOnLoad": true}},
     {"type": "ResourceController", "settings": {"resources": [{"resourceType": "Money", "amount": 50}]}}]},
  {"name": "Goodbye", "components": [{"type": "WritesOnItsWayOut"}]}]})";

// Writes a build of three scenes, with boot at index 0, the game at 1 and a developer scene at 2,
// and clears the static state around each test. The boot index matches
// GameRestart::kBootSceneIndex.
class GameRestartTest : public engine::testing::ContentTest {
protected:
    GameRestartTest() {
        Tessera::ClearSlots();
        WriteContent("build.json", R"({"scenes": ["scenes/boot.json", "scenes/game.json", "scenes/dev.json"]})");
        WriteContent("scenes/boot.json", kBoot);
        WriteContent("scenes/game.json", kGame);
        WriteContent("scenes/dev.json", R"({"objects": [{"name": "Bench"}]})");
    }
    ~GameRestartTest() override {
        engine().DestroyAll();
        DeveloperOptions::Uninstall();
        Tessera::ClearSlots();
    }

    // Steps until the game scene is active and its ResourceController exists, since the tests read
    // resources straight afterwards. Returns false if that has not happened when the time limit is
    // reached.
    bool ReachGame() {
        return StepUntil([] { return engine::SceneManager::GetActiveScene() &&
                                     engine::SceneManager::GetActiveScene()->buildIndex() == 1 &&
                                     ResourceController::Instance(); },
                         15.0f);  // past every start-up wait's limit
    }

    // As a member it is in place before a test body loads the boot scene. With false, the start-up
    // gets through to the game without a dialog to answer; the last test passes true to get one.
    vendor::ScopedVendorSet installed{vendor::MakeDesktopVendors(dataDir(), false)};
};

TEST_F(GameRestartTest, TheWipeLeavesNothingOfTheOldRunAndTheNextStartBeginsFromTheDefaults) {
    ASSERT_TRUE(engine::SceneManager::LoadScene(0));
    ASSERT_TRUE(ReachGame());
    DeveloperOptions* options = DeveloperOptions::Current();
    ASSERT_NE(options, nullptr);
    options->ResourceAmountToAdd = 1000;
    options->AddResource();
    // The 50 from the scene plus the 1000 just added.
    ASSERT_EQ(ResourceController::Instance()->GetResourceAmount(ResourceType::Money), 1050);
    // Shows that there is a saved record to lose; without it, the check for its absence after the
    // wipe would prove nothing.
    ASSERT_TRUE(engine::Preferences::HasKey(ResourceController::kSaveId));
    options->TimeScale = 4;
    // Whatever scale this leaves, the wipe has to bring it back to 1.
    options->IncreaseTimeScale();

    options->ClearPreferences();
    EXPECT_TRUE(log.Contains(LogLevel::Info, DeveloperOptions::kClearingLine));
    // The old run is gone and its last writes went into the store that was then wiped.
    EXPECT_FALSE(engine::Preferences::HasKey(ResourceController::kSaveId));
    EXPECT_FALSE(engine::Preferences::HasKey(WritesOnItsWayOut::kKey));
    // No step is taken after ClearPreferences, so the old run must be gone and the boot scene
    // active by the time that call returns.
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 0);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    ASSERT_TRUE(ReachGame());
    // A total of 1050 here would mean that the old record had survived or been written back.
    EXPECT_EQ(ResourceController::Instance()->GetResourceAmount(ResourceType::Money), 50);
    // The new run saves again.
    options->ResourceAmountToAdd = 1;
    options->AddResource();
    // WipeAndRestart turned saving off on the old SaveManager. That must not carry over to the one
    // the new game scene creates.
    EXPECT_TRUE(engine::Preferences::HasKey(ResourceController::kSaveId));
    // One set of tools and of SDK adapters for the process.
    EXPECT_EQ(DeveloperOptions::Current(), options);
    EXPECT_EQ(engine::Engine::Current().FindObjectsOfType<DeveloperTools>(true).size(), 1u);
    EXPECT_EQ(engine::Engine::Current().FindObjectsOfType<Tessera>(true).size(), 1u);
    EXPECT_EQ(engine::Engine::Current().FindObjectsOfType<TesseraMaxSdk>(true).size(), 1u);
}

TEST_F(GameRestartTest, TheBootSceneOpenedAgainMidRunDoesNotStartTheServicesTwice) {
    ASSERT_TRUE(engine::SceneManager::LoadScene(0));
    ASSERT_TRUE(ReachGame());
    // Counts the times one adapter finished its initialization. The log covers the whole test, so
    // a second start would raise the count to 2.
    const auto initialized = [this] {
        size_t n = 0;
        for (const std::string& m : log.Messages(LogLevel::Info))
            if (m == "Second Analytics.Initialize end") ++n;
        return n;
    };
    ASSERT_EQ(initialized(), 1u);

    // This loads a second copy of the boot objects beside the ones kept from the first start, with
    // no wipe in between.
    ASSERT_TRUE(engine::SceneManager::LoadScene(0));
    EXPECT_TRUE(ReachGame()) << "the boot scene found the start-up done and went on";
    EXPECT_EQ(initialized(), 1u);
    EXPECT_EQ(engine::Engine::Current().FindObjectsOfType<TesseraMaxSdk>(true).size(), 1u);
    EXPECT_EQ(engine::Engine::Current().FindObjectsOfType<DeveloperTools>(true).size(), 1u);
    // The options, demo and scenes pages, once each: the surplus DeveloperTools leaves before it
    // registers its own.
    EXPECT_EQ(engine::DevPages::Current().List().size(), 3u);
}

TEST_F(GameRestartTest, AWipeWhileTheConsentQuestionIsOpenKeepsItAndItsAnswerStillLetsTheGameIn) {
    vendor::ScopedVendorSet windowed(vendor::MakeDesktopVendors(dataDir(), true));
    ASSERT_TRUE(engine::SceneManager::LoadScene(0));
    // The wipe has to come while the question is open, so the test first waits for the dialog to
    // appear.
    ASSERT_TRUE(StepUntil([] { return engine::Engine::Current().FindObjectOfType<vendor::ConsentDialog>() != nullptr; },
                          2.0f));
    DeveloperOptions::Current()->ClearPreferences();
    // Destruction may take effect a little later, so a few steps pass before the dialog is looked
    // up afresh. A dialog found then was really kept.
    Step(3);
    auto* dialog = engine::Engine::Current().FindObjectOfType<vendor::ConsentDialog>();
    ASSERT_NE(dialog, nullptr) << "the start-up still waits on it";
    // The answer goes to the start-up that began before the wipe, and that same start-up has to
    // carry on into the game.
    dialog->Accept();
    EXPECT_TRUE(ReachGame());
}

}  // namespace
