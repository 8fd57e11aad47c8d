#pragma once

#include <string>
#include <vector>

#include "economy/testing/economy_fixture.h"
#include "engine/ui/canvas.h"
#include "interface/panels/panel.h"
#include "interface/panels/ui_manager.h"
#include "interface/testing/recording_panel.h"
#include "services/testing/fake_vendors.h"
#include "services/vendor/vendors.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class MoneyButton;
class RewardedButton;

namespace interfacetest {

// How the ad service answers: whether an ad is ready, and whether the player watches it to the end.
struct AdScript {
    bool ready = true;
    bool watched = true;
    int asked = 0;
    int shown = 0;
};

// The economy's headless scene with what the game's panels need around them: an overlay canvas, the
// panel manager with a recording HUD panel (Game), a scripted ad service, recorded haptics, and the
// network on. Widgets are made in code.
class PanelsTest : public economytest::EconomyTest {
protected:
    PanelsTest();
    ~PanelsTest() override;

    // The manager with the HUD and the given panels; the HUD is shown.
    Brindle::UIManager::UIManager* MakeUi(std::vector<Brindle::UIManager::Panel*> panels);
    // An inactive object under the canvas for a panel; activate it after its settings are set.
    engine::GameObject* MakePanelObject(const std::string& name);

    engine::Text* MakeText(engine::Transform* parent, const std::string& name);
    engine::Button* MakeButton(engine::Transform* parent, const std::string& name);
    MoneyButton* MakeMoneyButton(engine::Transform* parent, const std::string& name);
    RewardedButton* MakeRewardedButton(engine::Transform* parent, const std::string& name);

    // A tap on a button wherever it lies (rows made from one template overlap): it reacts as to a
    // click, only while it is shown and interactable. True when it reacted.
    static bool Tap(engine::Button* button);

    void SetOnline(bool online);
    // Leaves exactly `amount` of the type in the store.
    void SetHeld(ResourceType type, int amount);
    std::vector<vendor::HapticPreset>& Haptics() { return vendors.haptics.played; }

    vendor::testing::FakeVendors vendors;
    AdScript ads;
    engine::Canvas* canvas = nullptr;
    RecordingPanel* hud = nullptr;
    Brindle::UIManager::UIManager* ui = nullptr;

private:
    int _buttonsMade = 0;
};

}  // namespace interfacetest
