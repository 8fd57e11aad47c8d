/*
 * Connects the settings controls to the saved haptics switch. One button opens the settings panel,
 * whose toggle is loaded from the game record on enabling and written back on each change; a
 * separate button flips the same saved value by itself. Both go through SavedHapticActive and
 * SaveHapticActive, so the record is what they share, and neither notifies the other directly.
 * Click and toggle handlers are added on enable and removed on disable.
 */
#include "interface/panels/settings/settings_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "interface/panels/ui_manager.h"
#include "interface/widgets/custom_toggle.h"
#include "services/haptics/game_vibration_manager.h"
#include "world/records/game_save_data_controller.h"

ENGINE_REGISTER_COMPONENT(SettingsButton);
ENGINE_REGISTER_COMPONENT(SettingsPanel);
ENGINE_REGISTER_COMPONENT(HapticOnOffButton);

using Brindle::UIManager::PanelType;
using Brindle::UIManager::UIManager;

namespace {
// Without a game record (a scene of its own) haptics count as on, as a fresh record has them.
bool SavedHapticActive() {
    GameSaveDataController* records = GameSaveDataController::Instance();
    return records ? records->IsHapticActive() : true;
}

void SaveHapticActive(bool value) {
    // Without a game record the change is dropped, so the next read falls back to on.
    if (GameSaveDataController* records = GameSaveDataController::Instance()) records->SetHapticActive(value);
}
}  // namespace

// ---- SettingsButton ----

void SettingsButton::Awake() { _settingsButton = GetComponent<engine::Button>(); }

void SettingsButton::OnEnable() {
    // The button was looked up in Awake, which runs before the first OnEnable; an object without a
    // button simply gets no handler.
    if (auto* b = _settingsButton.get()) b->onClick.Add(this, &SettingsButton::OnSettingsButtonClicked);
}

void SettingsButton::OnDisable() {
    if (auto* b = _settingsButton.get()) b->onClick.Remove(this, &SettingsButton::OnSettingsButtonClicked);
}

void SettingsButton::OnSettingsButtonClicked() { UIManager::Show(PanelType::Settings, false); }

// ---- SettingsPanel ----

void SettingsPanel::Describe(engine::Settings<SettingsPanel>& s) {
    s.Inherit<Brindle::UIManager::Panel>();
    s.Field("closeButton", &SettingsPanel::closeButton);
    s.Field("hapticButton", &SettingsPanel::hapticButton);
}

void SettingsPanel::OnEnable() {
    if (auto* b = closeButton.get()) b->onClick.Add(this, &SettingsPanel::OnCloseButtonClicked);
    if (auto* t = hapticButton.get()) {
        t->ButtonStateChanged.Add(this, &SettingsPanel::OnVibrationStateChanged);
        // The toggle is set from the record on every enable, not just the first, because the value
        // may have changed while the panel was closed. If this call raises the event, the handler
        // merely writes back the value just read.
        t->ChangeState(SavedHapticActive());
    }
}

void SettingsPanel::OnDisable() {
    if (auto* b = closeButton.get()) b->onClick.Remove(this, &SettingsPanel::OnCloseButtonClicked);
    if (auto* t = hapticButton.get()) t->ButtonStateChanged.Remove(this, &SettingsPanel::OnVibrationStateChanged);
}

void SettingsPanel::OnVibrationStateChanged(bool isChecked) { SaveHapticActive(isChecked); }

void SettingsPanel::OnCloseButtonClicked() { UIManager::Close(panelType); }

// ---- HapticOnOffButton ----

void HapticOnOffButton::Describe(engine::Settings<HapticOnOffButton>& s) {
    s.Field("hapticOnSprite", &HapticOnOffButton::hapticOnSprite);
    s.Field("hapticOffSprite", &HapticOnOffButton::hapticOffSprite);
    s.Field("hapticButton", &HapticOnOffButton::hapticButton);
}

void HapticOnOffButton::OnEnable() {
    if (auto* b = hapticButton.get()) b->onClick.Add(this, &HapticOnOffButton::OnHapticButtonClicked);
    // The local copy is refreshed here only, so a change made elsewhere shows after the next
    // enable.
    _isHapticOn = SavedHapticActive();
    ShowSprite();
}

void HapticOnOffButton::OnDisable() {
    if (auto* b = hapticButton.get()) b->onClick.Remove(this, &HapticOnOffButton::OnHapticButtonClicked);
}

void HapticOnOffButton::OnHapticButtonClicked() {
    _isHapticOn = !_isHapticOn;
    ShowSprite();
    // Saved before the vibration is requested, so that the request comes when the record already
    // holds the new choice.
    SaveHapticActive(_isHapticOn);
    if (GameVibrationManager* haptics = GameVibrationManager::Instance()) haptics->Vibrate(VibrationType::LightImpact);
}

void HapticOnOffButton::ShowSprite() {
    engine::Button* b = hapticButton.get();
    // The picture is the Image on the button's own object; with no button or no Image the switch
    // still works, just without a picture change.
    engine::Image* image = b ? b->GetComponent<engine::Image>() : nullptr;
    if (image) image->SetSprite(_isHapticOn ? hapticOffSprite : hapticOnSprite);
}
