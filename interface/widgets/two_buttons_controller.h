#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "engine/tween/tween.h"
#include "interface/widgets/button_with_texts.h"

namespace Brindle::UIManager::Utilities {

// Two buttons where the second may show up late (a "no thanks" under an offer).
class TwoButtonsController : public engine::Component {
public:
    engine::Ref<ButtonWithTexts> buttonOne;
    engine::Ref<ButtonWithTexts> buttonTwo;

    static void Describe(engine::Settings<TwoButtonsController>& s) {
        s.Field("buttonOne", &TwoButtonsController::buttonOne);
        s.Field("buttonTwo", &TwoButtonsController::buttonTwo);
    }

    engine::Event<> ButtonOneClicked;
    engine::Event<> ButtonTwoClicked;

    void ResetController();
    // Above 0: button two hides and comes back after that many seconds of game time.
    void InitializeTwoButtonsController(float buttonTwoWaitingDuration);
    void SetButtonInteractable(int buttonIndex, bool value);
    void SetButtonActive(int buttonIndex, bool value);
    void SetButtonsInteractable(bool value);
    void SetButtonsActive(bool value);
    bool IsWaiting() const { return _wait.IsPlaying(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnButtonOne() { ButtonOneClicked.Raise(); }
    void OnButtonTwo() { ButtonTwoClicked.Raise(); }
    ButtonWithTexts* At(int index) const;

    engine::Tween _wait;
};

}  // namespace Brindle::UIManager::Utilities
