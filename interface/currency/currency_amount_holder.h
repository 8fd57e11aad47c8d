#pragma once

#include <functional>

#include "engine/core/asset_ref.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "interface/currency/currency_amount_holder_id.h"
#include "interface/currency/panel_with_currency_amounts_settings.h"

// Called when a slot's animation ends: the slot, and true for a flight, false for a text animation.
using CurrencyAnimationCompleted = std::function<void(CurrencyAmountHolderID, bool)>;

// One slot of the currency row: an icon where flying icons land and the amount as text. The amount is
// kept as a number beside the text and both always change together.
class CurrencyAmountHolder : public engine::Component {
public:
    // Settings.
    CurrencyAmountHolderID holderID = CurrencyAmountHolderID::Money;
    engine::Ref<engine::Text> currencyAmountText;
    engine::Ref<engine::Image> currencyImage;

    static void Describe(engine::Settings<CurrencyAmountHolder>& s) {
        s.Field("holderID", &CurrencyAmountHolder::holderID);
        s.Field("currencyAmountText", &CurrencyAmountHolder::currencyAmountText);
        s.Field("currencyImage", &CurrencyAmountHolder::currencyImage);
    }

    CurrencyAmountHolderID HolderID() const { return holderID; }
    bool IsAnimating() const { return _isAnimating; }
    engine::Image* CurrencyImage() const { return currencyImage.get(); }

    void AnimateNormal(int finalAmount, const PanelWithCurrencyAmountsSettings& settings,
                       CurrencyAnimationCompleted onAnimationCompleted);
    void AnimateCounter(int finalAmount, const PanelWithCurrencyAmountsSettings& settings,
                        CurrencyAnimationCompleted onAnimationCompleted);
    // Pulses the icon; a pulse does not stop earlier ones.
    void AnimateCurrencyImage(const PanelWithCurrencyAmountsSettings& settings);
    void UpdateCurrencyAmountText(int amount);
    int GetAmount() const { return _amount; }
    void SetIsAnimating(bool value) { _isAnimating = value; }
    void ResetCurrencyAmountHolder();

    // One pooled flying icon showing this slot's resource, active and without a parent; null when
    // there is no pool.
    virtual engine::GameObject* GetFlyingCurrencyObject();
    virtual void DestroyFlyingCurrencyObject(engine::GameObject* flyingCurrencyObject);
    // Hands an icon back to its pool.
    static void ReturnFlyingCurrencyObject(engine::GameObject* flyingCurrencyObject);
    // Where icons come from while the pool manager has no pool of flying icons: copies of this
    // template, kept for reuse.
    static void SetFallbackTemplate(engine::GameObject* flyingCurrencyTemplate);

    void Awake() override;

private:
    void Animate(bool counter, int finalAmount, const PanelWithCurrencyAmountsSettings& settings,
                 CurrencyAnimationCompleted onAnimationCompleted);

    engine::Sequence _currencyAmountTextIncreaseDecreaseSequence;
    engine::Tween _countTween;
    engine::Color _currencyAmountTextInitialColor = engine::Color::white();
    int _amount = 0;
    bool _isAnimating = false;
    bool _isInitialized = false;
};
