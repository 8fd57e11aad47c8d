/*
 * Clicks through the settings panel, its HUD button and a stand-alone haptic button, and checks
 * that the switch state, the pictures and the saved flag agree. The fixture builds the save store
 * and the record first, then the widgets, and hands the panel to the UI manager last. From then on
 * the tests open and close the panel through that manager or by pointer, while the record is the
 * one piece of state that the toggle and the stand-alone button share.
 */
#include "interface/panels/settings/settings_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/testing/pointer_script.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "interface/testing/panels_fixture.h"
#include "interface/widgets/custom_toggle.h"
#include "world/records/game_save_data_controller.h"

namespace {

using Brindle::UIManager::PanelType;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using vendor::HapticPreset;

class SettingsPanelTest : public interfacetest::PanelsTest {
protected:
    SettingsPanelTest() {
        MakeSaveStore();
        records = engine::GameObject::Create("Game Records")->AddComponent<GameSaveDataController>();
        onSprite = MakeSprite();
        offSprite = MakeSprite();

        engine::GameObject* panelObject = MakePanelObject("Settings");
        panel = panelObject->AddComponent<SettingsPanel>();
        panel->panelType = PanelType::Settings;
        panel->isAlwaysPopup = true;
        panel->closeButton = MakeButton(panelObject->transform(), "Close");
        engine::Button* toggleButton = MakeButton(panelObject->transform(), "Haptics");
        toggle = toggleButton->gameObject()->AddComponent<CustomToggle>();
        toggle->toggleOnSprite = onSprite;
        toggle->toggleOffSprite = offSprite;
        panel->hapticButton = toggle;

        engine::Button* hudButton = MakeButton(canvas->transform(), "Settings Button");
        // Switched off while the component is added, so its enable handler waits for
        // SetActive(true).
        hudButton->gameObject()->SetActive(false);
        settingsButton = hudButton->gameObject()->AddComponent<SettingsButton>();
        hudButton->gameObject()->SetActive(true);

        engine::Button* standAlone = MakeButton(canvas->transform(), "Haptic On Off");
        // The fields below have to be set before the enable handler runs, because the button takes
        // its state and picture when it is shown.
        standAlone->gameObject()->SetActive(false);
        hapticSwitch = standAlone->gameObject()->AddComponent<HapticOnOffButton>();
        hapticSwitch->hapticButton = standAlone;
        hapticSwitch->hapticOnSprite = onSprite;
        hapticSwitch->hapticOffSprite = offSprite;
        standAlone->gameObject()->SetActive(true);

        // Comes after panelType is set, since the manager files each panel under its type.
        MakeUi({panel});
        // Drops whatever the setup played, so a test counts only its own haptics.
        Haptics().clear();
    }

    static engine::AssetRef<engine::Sprite> MakeSprite() {
        return engine::AssetRef<engine::Sprite>(std::make_shared<engine::Sprite>());
    }

    // What the game record says after it is read again from the save store.
    bool SavedFlag() {
        // The step lets the old record go before a new one is made. The fixture's pointer is
        // replaced as well, so a copy kept from before this call must not be used.
        engine::Destroy(records->gameObject());
        Step();
        records = engine::GameObject::Create("Game Records")->AddComponent<GameSaveDataController>();
        return records->IsHapticActive();
    }

    const engine::AssetRef<engine::Sprite>& SpriteOf(engine::Component* c) const {
        return c->GetComponent<engine::Image>()->sprite();
    }

    GameSaveDataController* records = nullptr;
    SettingsPanel* panel = nullptr;
    CustomToggle* toggle = nullptr;
    SettingsButton* settingsButton = nullptr;
    HapticOnOffButton* hapticSwitch = nullptr;
    engine::AssetRef<engine::Sprite> onSprite;
    engine::AssetRef<engine::Sprite> offSprite;
    engine::testing::PointerScript pointer;
};

TEST_F(SettingsPanelTest, TheHudButtonOpensThePanelOverTheHudAndCloseKeepsTheHud) {
    // isAlwaysPopup keeps ShowPanel from clearing the stack, so the HUD stays the main panel and
    // closing takes only the settings away.
    ASSERT_TRUE(pointer.Click(settingsButton->gameObject()));
    EXPECT_TRUE(panel->isOpen);
    EXPECT_TRUE(panel->isCurrentlyPopup);
    EXPECT_TRUE(hud->isOpen);
    ASSERT_TRUE(pointer.Click(panel->closeButton->gameObject()));
    EXPECT_FALSE(panel->isOpen);
    EXPECT_TRUE(hud->isOpen);
}

TEST_F(SettingsPanelTest, EachTapOfTheToggleIsSavedAtOnce) {
    struct Case {
        bool before;
        bool after;
    };
    const Case cases[] = {{true, false}, {false, true}};
    for (const Case& c : cases) {
        // Written before the panel opens, because the toggle picks up the record's value on
        // opening.
        records->SetHapticActive(c.before);
        ui->ShowPanel(PanelType::Settings, true);
        EXPECT_EQ(toggle->IsOn(), c.before);
        ASSERT_TRUE(pointer.Click(toggle->gameObject()));
        EXPECT_EQ(toggle->IsOn(), c.after);
        // The toggle pictures its present state, unlike the stand-alone button, which pictures the
        // state a tap leads to.
        EXPECT_EQ(SpriteOf(toggle), c.after ? onSprite : offSprite);
        EXPECT_EQ(SavedFlag(), c.after) << "saved when it was turned " << (c.after ? "on" : "off");
        // Without closing, the next pass would show an already active panel and its enable handler
        // would not run again.
        ui->ClosePanel(PanelType::Settings);
    }
}

TEST_F(SettingsPanelTest, OpeningShowsTheSavedSwitchAfterTheStandAloneButtonChangedIt) {
    ui->ShowPanel(PanelType::Settings, true);
    EXPECT_TRUE(toggle->IsOn());
    ui->ClosePanel(PanelType::Settings);
    // The flag starts on, so this one tap turns it off while the panel is closed and cannot follow
    // the change.
    ASSERT_TRUE(pointer.Click(hapticSwitch->gameObject()));
    ui->ShowPanel(PanelType::Settings, true);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(SpriteOf(toggle), offSprite);
}

TEST_F(SettingsPanelTest, TheStandAloneButtonSavesEachTapShowsTheOppositePictureAndPlaysALightHapticWhenTurnedOn) {
    EXPECT_TRUE(hapticSwitch->IsHapticOn());
    EXPECT_EQ(SpriteOf(hapticSwitch), offSprite) << "on shows what a tap turns it to";

    ASSERT_TRUE(pointer.Click(hapticSwitch->gameObject()));
    EXPECT_FALSE(hapticSwitch->IsHapticOn());
    EXPECT_EQ(SpriteOf(hapticSwitch), onSprite);
    EXPECT_THAT(Haptics(), IsEmpty()) << "turning haptics off plays none";
    EXPECT_FALSE(SavedFlag());

    // SavedFlag has just replaced the record object, so this tap must reach the new one for the
    // last check to hold.
    ASSERT_TRUE(pointer.Click(hapticSwitch->gameObject()));
    EXPECT_TRUE(hapticSwitch->IsHapticOn());
    EXPECT_THAT(Haptics(), ElementsAre(HapticPreset::LightImpact));
    EXPECT_TRUE(SavedFlag());
}

TEST_F(SettingsPanelTest, TheStandAloneButtonReadsTheRecordEachTimeItIsShown) {
    hapticSwitch->gameObject()->SetActive(false);
    // Changed while the button is hidden, so only a fresh read on showing can reveal it.
    records->SetHapticActive(false);
    hapticSwitch->gameObject()->SetActive(true);
    EXPECT_FALSE(hapticSwitch->IsHapticOn());
    EXPECT_EQ(SpriteOf(hapticSwitch), onSprite);
}

}  // namespace
