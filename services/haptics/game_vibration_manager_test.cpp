/*
 * Runs the vibration manager against a fake game state and fake vendors, comparing the list of
 * presets the haptics vendor was asked to play. The tests cover the mapping with haptics on and
 * off, repeated calls, the rule that the first manager wins, and silence on focus loss.
 */
#include "services/haptics/game_vibration_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/testing/engine_fixture.h"
#include "services/testing/fake_game_state.h"
#include "services/testing/fake_vendors.h"

namespace {

using vendor::HapticPreset;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class GameVibrationManagerTest : public engine::testing::EngineTest {
protected:
    services::testing::FakeGameState state;
    vendor::testing::FakeVendors vendors;
};

TEST_F(GameVibrationManagerTest, EachKindPlaysItsPresetWhileHapticsAreOn) {
    struct Case {
        int type;
        bool on;
        std::vector<HapticPreset> played;
    };
    // 7 and -1 are outside the enum and must still give the light impact; with haptics off, the
    // expected list is empty for valid and unknown kinds alike.
    const Case cases[] = {
        {0, true, {HapticPreset::LightImpact}},  {1, true, {HapticPreset::SoftImpact}},
        {2, true, {HapticPreset::MediumImpact}}, {3, true, {HapticPreset::Success}},
        {7, true, {HapticPreset::LightImpact}},  {-1, true, {HapticPreset::LightImpact}},
        {0, false, {}}, {1, false, {}}, {2, false, {}}, {3, false, {}}, {7, false, {}},
    };
    for (const Case& c : cases) {
        vendors.haptics.played.clear();
        state.hapticActive = c.on;
        // No manager is created in this test, so the calls go to the stand-by.
        GameVibrationManager::Instance()->Vibrate(static_cast<VibrationType>(c.type));
        EXPECT_EQ(vendors.haptics.played, c.played) << "type " << c.type << (c.on ? " on" : " off");
    }
}

TEST_F(GameVibrationManagerTest, CallsInOneFrameEachPlayAndTheSwitchIsReadAtEachCall) {
    auto* m = engine::GameObject::Create("Vibration")->AddComponent<GameVibrationManager>();
    ASSERT_EQ(GameVibrationManager::Instance(), m);
    m->Vibrate(VibrationType::LightImpact);
    // The same kind twice in one frame must play twice: calls are neither merged nor throttled.
    m->Vibrate(VibrationType::LightImpact);
    state.hapticActive = false;
    m->Vibrate(VibrationType::Success);
    state.hapticActive = true;
    m->Vibrate(VibrationType::Success);
    EXPECT_THAT(vendors.haptics.played,
                ElementsAre(HapticPreset::LightImpact, HapticPreset::LightImpact, HapticPreset::Success));
}

TEST_F(GameVibrationManagerTest, ASecondManagerDestroysItselfAndTheFirstIsKeptAcrossLoads) {
    auto* first = engine::GameObject::Create("First")->AddComponent<GameVibrationManager>();
    // Held by Ref because the object is destroyed during the next Step, after which the Ref tests
    // false.
    engine::Ref<engine::GameObject> second = engine::GameObject::Create("Second");
    second->AddComponent<GameVibrationManager>();
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(GameVibrationManager::Instance(), first);
    // Being in the persistent scene is what carries the first manager across scene loads.
    EXPECT_EQ(first->gameObject()->scene(), engine().persistentScene());
}

TEST_F(GameVibrationManagerTest, NothingPlaysOnFocusLoss) {
    engine::GameObject::Create("Vibration")->AddComponent<GameVibrationManager>();
    engine().SetApplicationFocus(false);
    Step();
    EXPECT_THAT(vendors.haptics.played, IsEmpty());
}

}  // namespace
