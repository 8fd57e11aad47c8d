/*
 * Pops a warning up from zero scale, then either fades it out or leaves it in place, optionally
 * pulsing, until HideWarningText. ShowWarningText builds one sequence per show: the scale-up
 * first, then whatever the virtual AppendFade adds, with Finish as its end. _isActive spans the
 * whole cycle, so a second show does nothing until Finish or HideWarningText clears it.
 */
#include "interface/widgets/warning_text.h"

#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(Brindle::UIManager::Utilities::WarningText);
ENGINE_REGISTER_COMPONENT(WarningText);

namespace Brindle::UIManager::Utilities {

namespace {
void SetAlpha(engine::Graphic* g, float a) {
    if (!g) return;
    engine::Color c = g->color();
    c.a = a;
    g->SetColor(c);
}
}  // namespace

void WarningText::Start() { transform()->SetLocalScale(engine::Vector3::zero()); }

void WarningText::SetWarningText(const std::string& text) {
    if (warningText) warningText->SetText(text);
}

void WarningText::ShowWarningText(float fadeDuration) {
    if (_isActive) return;
    _isActive = true;
    _warningTextShowSequence.Kill(false);
    // The previous fade left the text at alpha 0, and nothing in Finish undoes that, so it is made
    // opaque here.
    SetAlpha(warningText.get(), 1.0f);
    transform()->SetLocalScale(engine::Vector3::zero());
    engine::Sequence seq = engine::Sequence::Create();
    seq.Append(engine::Tween::Scale(transform(), 1.0f, popOutDuration).SetEase(popOutEase));
    if (autoHideActive) {
        AppendFade(seq, fadeDuration < 0.0f ? fadeOutDuration : fadeDuration);
        seq.OnComplete(this, &WarningText::Finish);
    } else {
        seq.OnComplete(this, &WarningText::StartPulse);
    }
    _warningTextShowSequence = seq;
}

void WarningText::AppendFade(engine::Sequence& seq, float duration) {
    if (warningText) seq.Append(engine::Tween::Fade(warningText.get(), 0.0f, duration).SetEase(fadeOutEase));
}

void WarningText::StartPulse() {
    if (!animateAfterPopOut) return;
    _animationTweenAfterPopOut.Kill(false);
    // Swings between 1 and 1.1, one second per round trip, and has no end of its own:
    // HideWarningText kills it.
    _animationTweenAfterPopOut = engine::Tween::Scale(transform(), 1.1f, 0.5f)
                                     .SetEase(engine::Ease::InOutSine)
                                     .SetLoops(-1, engine::LoopType::Yoyo);
}

void WarningText::Finish() {
    // Collapsed before OnHidden runs, so an override can restore colours without a visible flash.
    transform()->SetLocalScale(engine::Vector3::zero());
    OnHidden();
    _isActive = false;
}

void WarningText::OnHidden() {}

void WarningText::HideWarningText() {
    if (!_isActive) return;
    _warningTextShowSequence.Kill(false);
    _animationTweenAfterPopOut.Kill(false);
    transform()->SetLocalScale(engine::Vector3::zero());
    _isActive = false;
}

}  // namespace Brindle::UIManager::Utilities

void WarningText::Start() {
    Brindle::UIManager::Utilities::WarningText::Start();
    if (bgImage) _bgImageInitialColor = bgImage->color();
}

void WarningText::AppendFade(engine::Sequence& seq, float duration) {
    // With the defaults the pop takes 0.5 s, this pause 0.5 s and the fade 1.5 s, so Finish comes
    // at 2.5 s.
    seq.AppendInterval(waitingDurationBeforeFadeOut);
    if (warningText) seq.Append(engine::Tween::Fade(warningText.get(), 0.0f, duration).SetEase(fadeOutEase));
    if (bgImage) {
        engine::Tween bg = engine::Tween::Fade(bgImage.get(), 0.0f, duration).SetEase(fadeOutEase);
        if (warningText) {
            // Joined, the two fades run side by side. Without a text there is no fade to join, so
            // the background's own follows the pause.
            seq.Join(bg);
        } else {
            seq.Append(bg);
        }
    }
}

void WarningText::OnHidden() {
    if (bgImage) bgImage->SetColor(_bgImageInitialColor);
}
