/*
 * Checks the game_state reads from both sides: the defaults they give while no manager exists, and
 * the live values once a save record and a level manager are there. Two tests go through real
 * callers, the vibration manager and the event manager, and look at what reaches the vendor or the
 * analytics output.
 */
#include "services/game_state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "services/analytics/game_event_manager.h"
#include "services/haptics/game_vibration_manager.h"
#include "services/testing/fake_vendors.h"
#include "services/testing/tessera_recorder.h"
#include "world/flow/game_manager.h"
#include "world/flow/level_manager.h"
#include "world/records/game_save_data_controller.h"
#include "world/testing/world_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class GameStateTest : public world::testing::WorldTest {
protected:
    vendor::testing::FakeVendors vendors;
    services::testing::TesseraRecorder analytics;
};

TEST_F(GameStateTest, BeforeTheGamesManagersExistEveryReadHasItsDefault) {
    EXPECT_EQ(game_state::CurrentLevelId(), 0);
    EXPECT_EQ(game_state::TotalPlaytime(), 0.0f);
    EXPECT_TRUE(game_state::IsHapticActive());
    EXPECT_EQ(game_state::ApplicationFirstEnterTime(), std::nullopt);
}

TEST_F(GameStateTest, TheHapticsSwitchOfTheGameRecordGatesVibrations) {
    MakeSaveStore();
    GameSaveDataController* records = MakeGameRecords();
    // The same call is made before and after the switch is turned off, so a single recorded preset
    // shows that the switch alone stopped the second.
    GameVibrationManager::Instance()->Vibrate(VibrationType::Success);
    records->SetHapticActive(false);
    GameVibrationManager::Instance()->Vibrate(VibrationType::Success);
    EXPECT_THAT(vendors.haptics.played, ElementsAre(vendor::HapticPreset::Success));
}

TEST_F(GameStateTest, EventsReadThePlanetBeingPlayedAndThePlayTimeOfTheGame) {
    MakeWorldServices();
    MakePlanetLevelManager({4, 5});
    ASSERT_TRUE(StepUntil([] { return game_state::CurrentLevelId() == 4; }, 10.0f));
    ASSERT_TRUE(StepUntil([] { return game_state::TotalPlaytime() > 1.0f; }, 10.0f));
    EXPECT_TRUE(game_state::ApplicationFirstEnterTime().has_value());
    // Drops whatever was sent during start-up, so that output 0 below is the event under test.
    analytics.Clear();
    GameEventManager::Instance()->OfferPopUpShown(OfferType::PowerUp, "Magnet");
    ASSERT_FALSE(analytics.outputs.empty());
    // The trailing 4 is the current level id, which the caller never passed in.
    EXPECT_EQ(analytics.outputs[0].key, "OfferPopUpShown:PowerUp:Magnet:4");
}

}  // namespace
