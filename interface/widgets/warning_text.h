#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Brindle::UIManager::Utilities {

// A warning that pops out and fades away by itself (or stays, pulsing, until hidden). A show while
// one is on screen is ignored, so a burst of warnings shows the first until it has gone.
class WarningText : public engine::Component {
public:
    engine::Ref<engine::Text> warningText;
    engine::Ease popOutEase = engine::Ease::OutBounce;
    float popOutDuration = 0.5f;
    engine::Ease fadeOutEase = engine::Ease::InOutSine;
    float fadeOutDuration = 1.5f;
    bool autoHideActive = true;
    bool animateAfterPopOut = false;

    static void Describe(engine::Settings<WarningText>& s) {
        s.Field("warningText", &WarningText::warningText);
        s.Field("popOutEase", &WarningText::popOutEase);
        s.Field("popOutDuration", &WarningText::popOutDuration);
        s.Field("fadeOutEase", &WarningText::fadeOutEase);
        s.Field("fadeOutDuration", &WarningText::fadeOutDuration);
        s.Field("autoHideActive", &WarningText::autoHideActive);
        s.Field("animateAfterPopOut", &WarningText::animateAfterPopOut);
    }

    void SetWarningText(const std::string& text);
    // A negative duration means fadeOutDuration.
    void ShowWarningText(float fadeDuration = -1.0f);
    void HideWarningText();
    void ShowWarningTextTest() { ShowWarningText(-1.0f); }
    bool IsActive() const { return _isActive; }

    void Start() override;

protected:
    // What plays after the pop-out when the warning hides itself.
    virtual void AppendFade(engine::Sequence& seq, float duration);
    virtual void OnHidden();

    bool _isActive = false;
    engine::Sequence _warningTextShowSequence;
    engine::Tween _animationTweenAfterPopOut;

private:
    void Finish();
    void StartPulse();
};

}  // namespace Brindle::UIManager::Utilities

// The game's warning: a background image fading with the text, and a pause before the fade.
class WarningText : public Brindle::UIManager::Utilities::WarningText {
public:
    engine::Ref<engine::Image> bgImage;
    float waitingDurationBeforeFadeOut = 0.5f;

    static void Describe(engine::Settings<::WarningText>& s) {
        s.Inherit<Brindle::UIManager::Utilities::WarningText>();
        s.Field("bgImage", &::WarningText::bgImage);
        s.Field("waitingDurationBeforeFadeOut", &::WarningText::waitingDurationBeforeFadeOut);
    }

    void Start() override;

protected:
    void AppendFade(engine::Sequence& seq, float duration) override;
    void OnHidden() override;

private:
    engine::Color _bgImageInitialColor = engine::Color::white();
};
