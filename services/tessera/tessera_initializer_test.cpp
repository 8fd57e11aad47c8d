/*
 * Runs the boot from scene files written as test content. One scene carries a full set of adapters
 * and must reach the loading scene; the other puts a key into content and must fail to load. The
 * fixture clears the static slots around each test, since registrations would otherwise carry over
 * to the next one.
 */
#include "services/tessera/tessera_initializer.h"

#include <cstdlib>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/scene_manager.h"
#include "engine/core/game_object.h"
#include "engine/testing/content_fixture.h"
#include "services/vendor/desktop_vendors.h"

namespace {

using engine::LogLevel;

// The child names matter: the log checks below look for "Attribution" and "Second Analytics" as
// prefixes.
const char* kBootScene = R"({"objects": [{"name": "Boot",
    "components": [{"type": "TesseraInitializer", "settings": {"tesseraConfigObject": {"adjust_debugMode": {"Key": "adjust_debugMode", "Value": true}}}}],
    "children": [
      {"name": "Consent", "components": [{"type": "TesseraUsercentrics"}]},
      {"name": "Attribution", "components": [{"type": "TesseraAdjust"}]},
      {"name": "Social", "components": [{"type": "TesseraFacebookSDK"}]},
      {"name": "Mediation", "components": [{"type": "TesseraMaxSdk"}]},
      {"name": "Analytics", "components": [{"type": "TesseraGameAnalytics"}]},
      {"name": "Second Analytics", "components": [{"type": "TesseraFirebase"}]}]}]})";

class TesseraInitializerTest : public engine::testing::ContentTest {
protected:
    TesseraInitializerTest() { Tessera::ClearSlots(); }
    ~TesseraInitializerTest() override { Tessera::ClearSlots(); }
};

// The variable is set before the scene loads because Awake reads it then. Removing it afterwards
// does not change the published copy.
TEST_F(TesseraInitializerTest, TheBootSceneReachesTheLoadingSceneWithTheDesktopStandIns) {
    ::setenv(TesseraConfigObject::kEnvFirstLaunchEventToken, "first-launch-token", 1);
    vendor::ScopedVendorSet installed(vendor::MakeDesktopVendors(dataDir(), false));
    // The order gives the indices: boot is 0 and loading is 1, which must match
    // kLoadingSceneIndex.
    WriteContent("build.json", R"({"scenes": ["scenes/boot.json", "scenes/loading.json"]})");
    WriteContent("scenes/boot.json", kBootScene);
    WriteContent("scenes/loading.json", R"({"objects": [{"name": "Loading"}]})");
    ASSERT_TRUE(engine::SceneManager::LoadScene(0));
    // The start-up waits at least one frame and the next scene loads asynchronously, so the test
    // has to step until it is active.
    ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveScene()->buildIndex() == 1; }, 2.0f));
    ::unsetenv(TesseraConfigObject::kEnvFirstLaunchEventToken);
    // The token came from the environment; the debug switch from content.
    ASSERT_NE(Tessera::tesseraConfigObject, nullptr);
    EXPECT_EQ(Tessera::tesseraConfigObject->adjust_firstLaunchEventToken, "first-launch-token");
    EXPECT_TRUE(Tessera::tesseraConfigObject->adjust_debugMode.Value);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Attribution.SendFirstLaunchEvent end event sent"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Second Analytics.Initialize end"));
    // The text expected above is also the beginning of the error line, so this check rules out a
    // failed end.
    EXPECT_FALSE(log.Contains(LogLevel::Info, "Second Analytics.Initialize end with error!"));
    // The adapters moved with the manager and live on.
    EXPECT_NE(engine::GameObject::Find("Mediation"), nullptr);
}

TEST_F(TesseraInitializerTest, AKeyOrTokenInContentIsRefused) {
    WriteContent("build.json", R"({"scenes": ["scenes/boot.json"]})");
    WriteContent("scenes/boot.json", R"({"objects": [{"name": "Boot", "components": [{"type": "TesseraInitializer",
        "settings": {"tesseraConfigObject": {"maxsdk_applovinSdkKey": "secret"}}}]}]})");
    // Describe registers only the debug switches, so this field fails the whole load and the error
    // has to name it.
    EXPECT_FALSE(engine::SceneManager::LoadScene(0));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "maxsdk_applovinSdkKey"));
}

}  // namespace
