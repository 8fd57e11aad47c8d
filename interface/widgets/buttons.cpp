/*
 * Shows button state on screen by swapping sprites or toggling a tick, and registers the three
 * components with the engine. A click on a toggle or check box flips its flag, updates the look
 * and then raises ButtonStateChanged, while ChangeState sets flag and look without raising it.
 * Click handlers are attached in OnEnable and detached in OnDisable, so a disabled component does
 * not react.
 */
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/ui/image.h"
#include "interface/widgets/custom_toggle.h"
#include "interface/widgets/money_button.h"

ENGINE_REGISTER_COMPONENT(MoneyButton);
ENGINE_REGISTER_COMPONENT(CustomToggle);
ENGINE_REGISTER_COMPONENT(CustomCheckBox);

namespace {
// Prefers the button's target graphic when that is an Image, else takes an Image on the button's
// own object. The result may be null, so callers test it.
engine::Image* ImageOf(engine::Button* b) {
    if (!b) return nullptr;
    if (auto* img = dynamic_cast<engine::Image*>(b->targetGraphic())) return img;
    return b->GetComponent<engine::Image>();
}
}  // namespace

void MoneyButton::SetInteractable(bool value) {
    if (!button) return;
    button->SetInteractable(value);
    if (engine::Image* img = ImageOf(button.get())) img->SetSprite(value ? normalButtonSprite : grayedOutButtonSprite);
}

void CustomToggle::Awake() { _toggleButton = GetComponent<engine::Button>(); }

void CustomToggle::OnEnable() {
    if (_toggleButton) _toggleButton->onClick.Add(this, &CustomToggle::OnClicked);
}

void CustomToggle::OnDisable() {
    if (_toggleButton) _toggleButton->onClick.Remove(this, &CustomToggle::OnClicked);
}

void CustomToggle::OnClicked() {
    _isToggleOn = !_isToggleOn;
    ShowState();
    ButtonStateChanged.Raise(_isToggleOn);
}

void CustomToggle::ChangeState(bool toggleOn) {
    // A caller may set the state before Awake has filled the reference.
    if (!_toggleButton) _toggleButton = GetComponent<engine::Button>();
    _isToggleOn = toggleOn;
    ShowState();
}

void CustomToggle::ShowState() {
    if (engine::Image* img = ImageOf(_toggleButton.get())) img->SetSprite(_isToggleOn ? toggleOnSprite : toggleOffSprite);
}

void CustomCheckBox::Awake() { _checkBoxButton = GetComponent<engine::Button>(); }

void CustomCheckBox::OnEnable() {
    if (_checkBoxButton) _checkBoxButton->onClick.Add(this, &CustomCheckBox::OnClicked);
}

void CustomCheckBox::OnDisable() {
    if (_checkBoxButton) _checkBoxButton->onClick.Remove(this, &CustomCheckBox::OnClicked);
}

void CustomCheckBox::OnClicked() {
    ChangeState(!_isChecked);
    // Raised after the flag and tick are set, so a listener that calls IsChecked gets the new
    // value.
    ButtonStateChanged.Raise(_isChecked);
}

void CustomCheckBox::ChangeState(bool check) {
    if (!_checkBoxButton) _checkBoxButton = GetComponent<engine::Button>();
    _isChecked = check;
    if (checkBoxImage) checkBoxImage->SetActive(check);
}
