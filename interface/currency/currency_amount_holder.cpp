/*
 * Shows a currency amount as text, animates it to a new value and supplies the icons that fly to
 * or from it. Awake reads the starting amount and colour, and later changes to the amount go
 * through UpdateCurrencyAmountText, at once or as steps of a sequence built by Animate. Icons come
 * from the pool manager when it has a matching pool, otherwise from a fallback list shared by all
 * holders. Each icon taken with GetFlyingCurrencyObject should be handed back once through
 * ReturnFlyingCurrencyObject so that it can be reused.
 */
#include "interface/currency/currency_amount_holder.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "framework/pool/pool_manager.h"
#include "interface/currency/flying_resource_image.h"

ENGINE_REGISTER_COMPONENT(CurrencyAmountHolder);

void CurrencyAmountHolder::Awake() {
    if (currencyAmountText) {
        // Saved before any animation tints the text, since Animate and ResetCurrencyAmountHolder
        // return to this colour.
        _currencyAmountTextInitialColor = currencyAmountText->color();
        // The scene's first text is the starting amount; anything but a whole number reads as 0.
        const std::string& t = currencyAmountText->text();
        int value = 0;
        size_t used = 0;
        try {
            // stoi stops at the first character that does not fit and throws when there is no
            // number or it is too large. Comparing used with the full length rejects partial
            // reads: "12abc" gives 12 with used at 2 of 5, so the amount becomes 0.
            value = std::stoi(t, &used);
        } catch (...) {
            used = 0;
        }
        _amount = used == t.size() && !t.empty() ? value : 0;
        currencyAmountText->SetText(fmt::format("{}", _amount));
    }
    _isInitialized = true;
}

void CurrencyAmountHolder::UpdateCurrencyAmountText(int amount) {
    // Stored even without a text, so later comparisons in Animate still work from the current
    // amount.
    _amount = amount;
    if (currencyAmountText) currencyAmountText->SetText(fmt::format("{}", amount));
}

void CurrencyAmountHolder::AnimateNormal(int finalAmount, const PanelWithCurrencyAmountsSettings& settings,
                                         CurrencyAnimationCompleted onAnimationCompleted) {
    Animate(false, finalAmount, settings, std::move(onAnimationCompleted));
}

void CurrencyAmountHolder::AnimateCounter(int finalAmount, const PanelWithCurrencyAmountsSettings& settings,
                                          CurrencyAnimationCompleted onAnimationCompleted) {
    Animate(true, finalAmount, settings, std::move(onAnimationCompleted));
}

void CurrencyAmountHolder::Animate(bool counter, int finalAmount, const PanelWithCurrencyAmountsSettings& settings,
                                   CurrencyAnimationCompleted onAnimationCompleted) {
    // Nothing to show, so no sequence starts and the completion callback is not called.
    if (_amount == finalAmount) return;
    _isAnimating = true;
    // Stops the earlier sequence first, or two of them would set the scale and colour of the same
    // text.
    _currencyAmountTextIncreaseDecreaseSequence.Kill();

    const CurrencyAmountHolderID id = holderID;
    auto finish = [this, id, done = std::move(onAnimationCompleted)] {
        // Cleared before the callback runs, so a callback that starts the next animation does not
        // have its flag wiped afterwards.
        _isAnimating = false;
        if (done) done(id, false);
    };
    // Without a text the amount changes at once, and the callback runs before this method returns.
    engine::Text* text = currencyAmountText.get();
    if (!text) {
        UpdateCurrencyAmountText(finalAmount);
        finish();
        return;
    }

    const engine::Color peak = _amount < finalAmount ? settings.textIncreaseColor : settings.textDecreaseColor;
    const float countDuration = settings.countDuration;
    engine::Sequence seq = engine::Sequence::Create();
    // Append adds a step after the previous one and Join runs alongside it, so the text grows and
    // changes colour together.
    seq.Append(engine::Tween::Scale(text->transform(), settings.textScaleIncreaseAmount,
                                    settings.textAnimDurationScaleUp));
    seq.Join(engine::Tween::ToColor(text, peak, settings.textAnimDurationScaleUp));
    if (counter) {
        // The count is created only when this step is reached, so it starts from the amount shown
        // after the text has grown. Values between are cut to whole numbers: 10.9 shows as 10.
        seq.AppendCallback(
            [this, finalAmount, countDuration] {
                _countTween = engine::Tween::Value(
                    static_cast<float>(_amount), static_cast<float>(finalAmount), countDuration,
                    [this](float v) { UpdateCurrencyAmountText(static_cast<int>(v)); }, this);
            },
            this);
        // The count runs outside the sequence, so this pause of equal length holds back the
        // shrinking until it is due to end.
        seq.AppendInterval(countDuration);
    } else {
        // The amount jumps in one step, and the pause that follows keeps the new value at peak
        // size and colour for a while.
        seq.AppendCallback([this, finalAmount] { UpdateCurrencyAmountText(finalAmount); }, this);
        seq.AppendInterval(settings.waitingDurationBeforeAmountChangeOnNormalAnim);
    }
    seq.Append(engine::Tween::Scale(text->transform(), 1.0f, settings.textAnimDurationScaleDown));
    seq.Join(engine::Tween::ToColor(text, _currencyAmountTextInitialColor, settings.textAnimDurationScaleDown));
    seq.OnComplete(std::move(finish), this);
    // Kept so that the next animation or a reset can stop it.
    _currencyAmountTextIncreaseDecreaseSequence = seq;
}

void CurrencyAmountHolder::AnimateCurrencyImage(const PanelWithCurrencyAmountsSettings& settings) {
    if (!currencyImage) return;
    engine::Transform* t = currencyImage->transform();
    engine::Sequence::Create()
        .Append(engine::Tween::Scale(t, settings.imageScaleIncreaseAmount, settings.imageAnimationDuration))
        .Append(engine::Tween::Scale(t, 1.0f, settings.imageAnimationDuration));
}

void CurrencyAmountHolder::ResetCurrencyAmountHolder() {
    // Before Awake there is no saved colour to restore.
    if (!_isInitialized) return;
    _currencyAmountTextIncreaseDecreaseSequence.Kill();
    if (currencyAmountText) {
        currencyAmountText->transform()->SetLocalScale(engine::Vector3::one());
        currencyAmountText->SetColor(_currencyAmountTextInitialColor);
    }
    _isAnimating = false;
}

namespace {

constexpr auto kIconPool = Brindle::PoolManager::Pools::Types::FlyingResourceImage;

// Used only when there is no icon pool: source is the template to copy, and free holds hidden
// icons waiting for reuse.
struct FallbackIcons {
    engine::Ref<engine::GameObject> source;
    std::vector<engine::Ref<engine::GameObject>> free;
};

FallbackIcons& Fallback() {
    static FallbackIcons icons;
    return icons;
}

// Returns the manager only if it really has the icon pool, so callers need a single null check to
// choose between pool and fallback.
Brindle::PoolManager::PoolManager* IconPoolManager() {
    auto* pools = Brindle::PoolManager::PoolManager::Instance();
    return pools && pools->GetObjectPool(kIconPool) ? pools : nullptr;
}

engine::GameObject* TakeFallbackIcon() {
    FallbackIcons& f = Fallback();
    while (!f.free.empty()) {
        engine::Ref<engine::GameObject> icon = f.free.back();
        f.free.pop_back();
        // An entry whose reference has become empty is dropped, and the search moves on to the
        // next.
        if (icon) {
            icon->SetActive(true);
            return icon.get();
        }
    }
    if (!f.source) return nullptr;
    engine::GameObject* icon = engine::Instantiate(f.source.get());
    if (icon) icon->SetActive(true);
    return icon;
}

}  // namespace

void CurrencyAmountHolder::SetFallbackTemplate(engine::GameObject* flyingCurrencyTemplate) {
    FallbackIcons& f = Fallback();
    // Setting the same template again keeps the waiting icons. A different one clears them, as
    // they were copied from the old template.
    if (f.source.get() == flyingCurrencyTemplate) return;
    f.source = flyingCurrencyTemplate;
    f.free.clear();
}

engine::GameObject* CurrencyAmountHolder::GetFlyingCurrencyObject() {
    auto* pools = IconPoolManager();
    engine::GameObject* icon = pools ? pools->Spawn(kIconPool) : TakeFallbackIcon();
    if (!icon) return nullptr;
    icon->transform()->SetParent(nullptr, true);
    if (auto* image = icon->GetComponent<FlyingResourceImage>()) {
        // The holder's ID is converted by its number, so both enumerations must keep matching
        // values.
        image->Initialize(static_cast<ResourceType>(static_cast<int>(holderID)));
        // Without a resource store the slot's own icon tells the sprite.
        if (currencyImage && image->resourceImage && !image->resourceImage->sprite())
            image->Initialize(currencyImage->sprite());
    }
    return icon;
}

void CurrencyAmountHolder::DestroyFlyingCurrencyObject(engine::GameObject* flyingCurrencyObject) {
    // The icon is not destroyed but goes back for reuse.
    ReturnFlyingCurrencyObject(flyingCurrencyObject);
}

void CurrencyAmountHolder::ReturnFlyingCurrencyObject(engine::GameObject* flyingCurrencyObject) {
    if (!flyingCurrencyObject || flyingCurrencyObject->IsDestroyed()) return;
    if (auto* pools = IconPoolManager()) {
        pools->Despawn(kIconPool, flyingCurrencyObject);
        return;
    }
    // Hidden and detached before it joins the list, where TakeFallbackIcon will switch it on
    // again.
    flyingCurrencyObject->SetActive(false);
    flyingCurrencyObject->transform()->SetParent(nullptr, false);
    Fallback().free.emplace_back(flyingCurrencyObject);
}
