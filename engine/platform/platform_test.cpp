#include <gtest/gtest.h>

#include <regex>

#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

using testing::EngineTest;

class PlatformFacts : public EngineTest {};

TEST_F(PlatformFacts, TheGameStartsOutOfTheEditorOnlineAndAtTheBuildsVersion) {
    EXPECT_FALSE(Platform::isEditor());
    EXPECT_EQ(Platform::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(std::regex_match(Platform::version(), std::regex(R"(\d+\.\d+\.\d+)"))) << Platform::version();
    // 0.0.0 is the fallback for a build without a version, and it would pass the pattern above, so
    // it is ruled out separately.
    EXPECT_NE(Platform::version(), "0.0.0") << "the build gives its version";
}

TEST_F(PlatformFacts, TheMachineIsReadAndCanBeStoodInFor) {
    EXPECT_GT(SystemInfo::MachineMemorySize(), 0);
    EXPECT_FALSE(SystemInfo::MachineModel().empty());
    EXPECT_EQ(SystemInfo::systemMemorySize(), SystemInfo::MachineMemorySize());

    SystemInfo::OverrideSystemMemorySize(3072);
    SystemInfo::OverrideDeviceModel("Phone X");
    EXPECT_EQ(SystemInfo::systemMemorySize(), 3072);
    EXPECT_EQ(SystemInfo::deviceModel(), "Phone X");
    // An empty optional removes the override; the machine's own number was never overwritten and
    // shows again.
    SystemInfo::OverrideSystemMemorySize(std::nullopt);
    EXPECT_EQ(SystemInfo::systemMemorySize(), SystemInfo::MachineMemorySize());
}

// A plain TEST, because it needs to control when each engine begins and ends.
TEST(PlatformState, SettingsLastAsLongAsTheirEngine) {
    {
        testing::LogCapture quiet;
        Engine first;
        Platform::SetEditor(true);
        Platform::SetInternetReachability(NetworkReachability::NotReachable);
        Platform::SetVersion("9.9.9");
        SystemInfo::OverrideSystemMemorySize(1024);
        EXPECT_EQ(Platform::internetReachability(), NetworkReachability::NotReachable);
        EXPECT_EQ(Platform::version(), "9.9.9");
    }
    // The first engine is gone by now, so any value of its that showed up here would have to be
    // kept outside the engine.
    Engine second;
    EXPECT_FALSE(Platform::isEditor());
    EXPECT_EQ(Platform::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_NE(Platform::version(), "9.9.9");
    EXPECT_EQ(SystemInfo::systemMemorySize(), SystemInfo::MachineMemorySize());
}

TEST_F(PlatformFacts, FrameRateAndVerticalSyncStayWithApplicationAndQualitySettings) {
    QualitySettings::SetVSyncCount(0);
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(QualitySettings::vSyncCount(), 0);
    EXPECT_EQ(Application::targetFrameRate(), 60);
}

}  // namespace
}  // namespace engine
