// The planet map's switch on the developer options page, over the game record.
#include <gtest/gtest.h>

#include "devtools/developer_options.h"
#include "engine/testing/recording_toolkit.h"
#include "framework/save/save_manager.h"
#include "interface/panels/planet_map/planet_selection_button.h"
#include "world/records/game_save_data_controller.h"
#include "world/testing/world_fixture.h"

namespace {

class DeveloperOptionsMapTest : public world::testing::WorldTest {
protected:
    // The instance is process-wide and would otherwise carry its values into the next test.
    ~DeveloperOptionsMapTest() override { DeveloperOptions::Uninstall(); }
};

TEST_F(DeveloperOptionsMapTest, TheSwitchShowsTheMapInTheGameRecord) {
    DeveloperOptions::Uninstall();
    DeveloperOptions& options = DeveloperOptions::Install();
    // The store is made before the game records, and with both in place the page draws the toggle
    // in place of the waiting label.
    Brindle::SaveManager::SaveManager* store = MakeSaveStore();
    MakeGameRecords();
    engine::testing::RecordingToolkit kit;
    options.DrawPage(kit);
    EXPECT_TRUE(kit.Drew("Toggle PlanetMapActivated=false"));

    // Switching on and then off proves that both directions are written, as false is also the
    // starting value.
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        kit.ClearLines();
        kit.Enter("PlanetMapActivated", on ? 1 : 0);
        options.DrawPage(kit);
        EXPECT_FALSE(kit.Pending());
        EXPECT_EQ(PlanetSelectionButton::IsPlanetMapActivated(), on);
        // Loading from the store again shows that the switch was saved, not just changed in
        // memory. The inner pointer is checked before it is read.
        auto stored = store->LoadSaveData<GameSaveData>(GameSaveDataController::kSaveId);
        ASSERT_TRUE(stored.value());
        EXPECT_EQ(stored.value()->isPlanetSelectionButtonActivated, on);
    }
}

}  // namespace
