/*
 * Drives a set of small UI components that animate or configure engine widgets: captions, a panel
 * fade, a progress bar, a swinging reward arrow, a delayed second button, a safe-area panel and
 * floating texts. They work independently, except that FloatingText hands itself to its
 * MoveUpAndFadeOut when enabled. The animated ones keep their tween in a field and kill it before
 * starting another, so two runs never fight over one widget. Unassigned widget references are
 * mostly tolerated by skipping that part of the work.
 */
#include <cmath>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/platform/screen.h"
#include "framework/pool/pool_manager.h"
#include "interface/widgets/button_with_texts.h"
#include "interface/widgets/floating_text.h"
#include "interface/widgets/panel_fade_controller.h"
#include "interface/widgets/progress_bar_filler.h"
#include "interface/widgets/reward_multiplier_bar.h"
#include "interface/widgets/set_panel_bounds.h"
#include "interface/widgets/two_buttons_controller.h"

ENGINE_REGISTER_COMPONENT(Brindle::UIManager::Utilities::ButtonWithTexts);
ENGINE_REGISTER_COMPONENT(Brindle::UIManager::Utilities::PanelFadeController);
ENGINE_REGISTER_COMPONENT(Brindle::UIManager::Utilities::ProgressBarFiller);
ENGINE_REGISTER_COMPONENT(Brindle::UIManager::Utilities::HorizontalRewardMultiplierBar);
ENGINE_REGISTER_COMPONENT(Brindle::UIManager::Utilities::TwoButtonsController);
ENGINE_REGISTER_COMPONENT(Brindle::UIManager::Utilities::SetPanelBounds);
ENGINE_REGISTER_COMPONENT(Brindle::UIManager::Utilities::FloatingText);
ENGINE_REGISTER_COMPONENT(Brindle::UIManager::Utilities::MoveUpAndFadeOut);
ENGINE_REGISTER_RECORD(Brindle::UIManager::Utilities::RewardRangeRewardMultiplier,
                       "Brindle.UIManager.Utilities.RewardRangeRewardMultiplier");

namespace Brindle::UIManager::Utilities {

void ButtonWithTexts::SetButtonText(int index, const std::string& text) {
    // An index outside the list is ignored, as is an empty slot, so callers may set captions that
    // a particular button does not have.
    if (index < 0 || index >= static_cast<int>(buttonTexts.size())) return;
    if (engine::Text* t = buttonTexts[static_cast<size_t>(index)].get()) t->SetText(text);
}

// ---- panel fade ----

void PanelFadeController::FadeIn() {
    engine::CanvasGroup* g = panelCanvasGroup.get();
    if (!g) return;
    _fadeTween.Kill(false);
    // Input stays locked for the whole fade and is given back by the completion callback, so a
    // half-visible panel cannot be pressed.
    g->SetInteractable(false);
    g->SetAlpha(0.0f);
    // The callback holds a Ref and tests it, since the group may be gone by the time the fade
    // ends.
    engine::Ref<engine::CanvasGroup> group = g;
    _fadeTween = engine::Tween::Fade(g, 1.0f, fadeInDuration)
                     .SetEase(engine::Ease::InOutSine)
                     .OnComplete(
                         [group] {
                             if (group) group->SetInteractable(true);
                         },
                         g);
}

void PanelFadeController::FadeOut() {
    engine::CanvasGroup* g = panelCanvasGroup.get();
    if (!g) return;
    // Stops a fade-in still under way; left running, it would pull alpha back up and unlock the
    // group when it completed.
    _fadeTween.Kill(false);
    g->SetInteractable(false);
    // Starts from fully opaque even if a fade-in was cut short, so the panel jumps to alpha 1
    // first. Afterwards it stays non-interactable until the next FadeIn.
    g->SetAlpha(1.0f);
    _fadeTween = engine::Tween::Fade(g, 0.0f, fadeOutDuration).SetEase(engine::Ease::InOutSine);
}

// ---- progress bar ----

std::string ProgressBarFiller::Percentage(float value) {
    // Converting NaN or infinity to int is undefined, so both are shown as 0%.
    if (!std::isfinite(value)) value = 0.0f;
    // Cut off, not rounded: 0.999 gives 99%, so 100% appears only once the value really reaches 1.
    return fmt::format("{}%", static_cast<int>(std::trunc(value * 100.0f)));
}

void ProgressBarFiller::InitializeBar(float initialValue, float finalValue,
                                      const engine::AssetRef<engine::Sprite>& backgroundSprite,
                                      const engine::AssetRef<engine::Sprite>& fillerSprite) {
    // An empty sprite reference keeps the sprite already on the image.
    if (barBackgroundImage && backgroundSprite) barBackgroundImage->SetSprite(backgroundSprite);
    if (barFillerImage && fillerSprite) barFillerImage->SetSprite(fillerSprite);
    if (barFillerImage) barFillerImage->SetFillAmount(initialValue);
    if (percentageText) percentageText->SetText(Percentage(initialValue));
    // Only remembered here; the bar shows initialValue until Fill animates it to this target.
    _valueToFill = finalValue;
}

void ProgressBarFiller::Fill(float duration) {
    // A positive duration replaces the field and so also holds for later calls; zero or less
    // reuses the current one.
    if (duration > 0.0f) fillDuration = duration;
    if (!barFillerImage) return;
    // Starts from what the bar shows now, so a new Fill during a running one carries on without a
    // jump.
    const float from = barFillerImage->fillAmount();
    const float to = _valueToFill;
    if (percentageText) {
        _percentageCounterTween.Kill(false);
        engine::Ref<engine::Text> text = percentageText;
        // Counts over the same range, time and linear ease as the filler below, which keeps the
        // number in step with the bar.
        _percentageCounterTween = engine::Tween::Value(
                                      from, to, fillDuration,
                                      [text](float v) {
                                          if (text) text->SetText(Percentage(v));
                                      },
                                      percentageText.get())
                                      .SetEase(engine::Ease::Linear);
    }
    _percentageFillSequence.Kill(false);
    engine::Image* filler = barFillerImage.get();
    _percentageFillSequence =
        engine::Sequence::Create()
            .Append(engine::Tween::FillAmount(filler, to, fillDuration))
            .SetEase(engine::Ease::Linear)
            .OnComplete([this, filler] { FillCompleted.Raise(filler->fillAmount()); }, this);
}

float ProgressBarFiller::GetCurrentFillValue(bool stop) {
    if (stop) {
        // Both tweens stop together, or the percentage would run on while the bar stood still.
        _percentageCounterTween.Kill(false);
        _percentageFillSequence.Kill(false);
    }
    return barFillerImage ? barFillerImage->fillAmount() : 0.0f;
}

void ProgressBarFiller::FillTest() {
    InitializeBar(0.0f, 0.25f, {}, {});
    Fill(fillDuration);
}

// ---- reward multiplier bar ----

void RewardMultiplierBar::OnEnable() {
    if (startOnEnable) StartBar();
}

void HorizontalRewardMultiplierBar::SetArrowInitialPosition() {
    const float y = barArrow ? barArrow->rectTransform()->anchoredPosition().y : 0.0f;
    // StartBar reads this stored copy, so call this again after changing arrowMovementOffset and
    // before starting the bar.
    initialBarPos = {arrowMovementOffset, y, 0.0f};
}

void HorizontalRewardMultiplierBar::StartBar() {
    arrowMoveTween.Kill(false);
    if (!barArrow) return;
    engine::RectTransform* rt = barArrow->rectTransform();
    rt->SetAnchoredPosition({initialBarPos.x, initialBarPos.y});
    // Swings between the start position and the mirrored offset on the far side: width 1000 and
    // offset 100 give 100 to 900. It loops without end and ignores the time scale, so it also
    // moves while the game is paused.
    arrowMoveTween = engine::Tween::AnchorPosX(rt, barWidth - arrowMovementOffset, arrowMoveDuration)
                         .SetEase(engine::Ease::Linear)
                         .SetIgnoreTimeScale()
                         .SetLoops(-1, engine::LoopType::Yoyo);
}

int HorizontalRewardMultiplierBar::GetRewardMultiplier() {
    if (!barArrow || !(barWidth > 0.0f)) return 1;
    // Ranges are fractions of barWidth. They are half-open and the first match wins: at x 300 of
    // 1000, r is 0.3, which falls outside 0 to 0.3 and inside 0.3 to 0.6. A position in no range
    // pays the plain 1.
    const float r = barArrow->rectTransform()->anchoredPosition().x / barWidth;
    for (const RewardRangeRewardMultiplier& range : rewardsAndRanges) {
        if (range.posMin <= r && r < range.posMax) {
            engine::Log::Info("Reward => {}", range.rewardMultiplier);
            return range.rewardMultiplier;
        }
    }
    return 1;
}

// ---- two buttons ----

ButtonWithTexts* TwoButtonsController::At(int index) const {
    if (index == 0) return buttonOne.get();
    if (index == 1) return buttonTwo.get();
    // The setters below skip a null button, so any index other than 0 and 1 has no effect.
    return nullptr;
}

void TwoButtonsController::OnEnable() {
    // Buttons must be assigned before this component is enabled, or their clicks are not hooked
    // up. OnDisable removes the handlers, so enabling again does not make one click raise the
    // event twice.
    if (buttonOne && buttonOne->Button()) buttonOne->Button()->onClick.Add(this, &TwoButtonsController::OnButtonOne);
    if (buttonTwo && buttonTwo->Button()) buttonTwo->Button()->onClick.Add(this, &TwoButtonsController::OnButtonTwo);
}

void TwoButtonsController::OnDisable() {
    // Ends a running wait and shows button two again, so a controller disabled midway does not
    // leave it hidden.
    ResetController();
    if (buttonOne && buttonOne->Button()) buttonOne->Button()->onClick.Remove(this, &TwoButtonsController::OnButtonOne);
    if (buttonTwo && buttonTwo->Button()) buttonTwo->Button()->onClick.Remove(this, &TwoButtonsController::OnButtonTwo);
}

void TwoButtonsController::ResetController() {
    SetButtonsActive(true);
    SetButtonsInteractable(true);
    _wait.Kill(false);
}

void TwoButtonsController::InitializeTwoButtonsController(float buttonTwoWaitingDuration) {
    // Cancels an earlier wait too, so the last call alone decides when button two appears.
    ResetController();
    if (!(buttonTwoWaitingDuration > 0.0f)) return;
    SetButtonActive(1, false);
    _wait = engine::Tween::DelayedCall(buttonTwoWaitingDuration, [this] { SetButtonActive(1, true); }, this);
}

void TwoButtonsController::SetButtonInteractable(int buttonIndex, bool value) {
    if (ButtonWithTexts* b = At(buttonIndex); b && b->Button()) b->Button()->SetInteractable(value);
}

void TwoButtonsController::SetButtonActive(int buttonIndex, bool value) {
    if (ButtonWithTexts* b = At(buttonIndex)) b->gameObject()->SetActive(value);
}

void TwoButtonsController::SetButtonsInteractable(bool value) {
    SetButtonInteractable(0, value);
    SetButtonInteractable(1, value);
}

void TwoButtonsController::SetButtonsActive(bool value) {
    SetButtonActive(0, value);
    SetButtonActive(1, value);
}

// ---- safe area ----

engine::Rect SetPanelBounds::GetSafeArea() { return engine::Screen::safeArea(); }

float SetPanelBounds::GetSafeAreaX() { return GetSafeArea().x; }

void SetPanelBounds::Start() {
    panel = dynamic_cast<engine::RectTransform*>(transform());
    Apply();
}

void SetPanelBounds::Apply() {
    // Falls back to the object's own transform, so Apply also works before Start has filled panel.
    engine::RectTransform* rt = panel ? panel.get() : dynamic_cast<engine::RectTransform*>(transform());
    if (!rt) return;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    if (!(w > 0.0f) || !(h > 0.0f)) return;
    const engine::Rect a = GetSafeArea();
    // Anchors are fractions of the screen: a safe area from y 96 with height 1728 on a 1920 screen
    // gives 0.05 and 0.95. Start applies this once, so a later change of safe area needs another
    // Apply.
    rt->SetAnchors({a.x / w, a.y / h}, {(a.x + a.width) / w, (a.y + a.height) / h});
}

// ---- floating text ----

void MoveUpAndFadeOut::Animate(FloatingText* floatingText) {
    _animSequence.Kill(false);
    engine::Sequence seq = engine::Sequence::Create();
    // The target is worked out from the position at this moment, so place the object before
    // enabling it.
    seq.Append(engine::Tween::MoveY(transform(), transform()->position().y + yMovement, animDuration)
                   .SetEase(engine::Ease::InOutSine));
    if (floatingText && floatingText->TargetText())
        seq.Join(engine::Tween::Fade(floatingText->TargetText(), 0.0f, animDuration).SetEase(engine::Ease::InQuart));
    _animSequence = seq;
}

void FloatingText::OnEnable() {
    if (initializationAnim) initializationAnim->Animate(this);
}

void FloatingText::Update() {
    // Zero or less means the text stays until something else removes it.
    if (!(despawnDuration > 0.0f)) return;
    _timer += engine::Time::deltaTime();
    if (_timer >= despawnDuration) ResetAndDespawn();
}

void FloatingText::SetText(const std::string& text, engine::Color color) {
    if (!targetText) return;
    targetText->SetText(text);
    targetText->SetColor(color);
}

void FloatingText::SetText(const std::string& text) {
    if (targetText) targetText->SetText(text);
}

void FloatingText::ResetAndDespawn() {
    // Tweens are stopped before the object goes back to the pool, or they would go on moving and
    // fading it in its next use.
    engine::Tween::KillTweensOf(transform());
    if (targetText) engine::Tween::KillTweensOf(targetText.get());
    _timer = 0.0f;
    if (targetText) {
        engine::Color c = targetText->color();
        // Undoes the fade for the next use. Only alpha is reset; the tint from SetText stays.
        c.a = 1.0f;
        targetText->SetColor(c);
    }
    if (auto* pools = Brindle::PoolManager::PoolManager::Instance()) {
        pools->Despawn(Brindle::PoolManager::Pools::Types::FloatingText, gameObject());
    } else {
        engine::Destroy(gameObject());
    }
}

}  // namespace Brindle::UIManager::Utilities
