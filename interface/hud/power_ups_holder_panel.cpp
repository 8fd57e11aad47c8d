/*
 * Keeps the HUD's entries for timed power-ups in step with the activation and expiry events, and
 * shows a population count on its own event. An activation reaches the panel, which reuses the
 * entry holding that same power-up or copies the prefab, and then initializes it. From there the
 * entry refreshes itself each frame by reading the power-up it holds, so the panel plays no part
 * until the expiry event, when it drops and destroys the entry. The power-up stored in an entry is
 * the key both handlers search by.
 */
#include "interface/hud/power_ups_holder_panel.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "framework/utility/utility.h"
#include "progression/powerups/power_up.h"
#include "progression/powerups/power_up_data.h"
#include "progression/powerups/power_ups_data_manager.h"
#include "interface/widgets/template_copy.h"

ENGINE_REGISTER_COMPONENT(PowerUpInfoHolder);
ENGINE_REGISTER_COMPONENT(PowerUpsHolderPanel);
ENGINE_REGISTER_COMPONENT(PopulationIndicator);

// ---- PowerUpInfoHolder ----

void PowerUpInfoHolder::Describe(engine::Settings<PowerUpInfoHolder>& s) {
    s.Field("powerUpIconImage", &PowerUpInfoHolder::powerUpIconImage);
    s.Field("remainingDurationText", &PowerUpInfoHolder::remainingDurationText);
    s.Field("powerUpInfoHolderItemsRect", &PowerUpInfoHolder::powerUpInfoHolderItemsRect);
    s.Field("fillerImage", &PowerUpInfoHolder::fillerImage);
}

// The power-up is stored before the catalogue lookup, so the panel can still find this entry when
// no data turns up. In that case the icon, time and slide are left untouched.
void PowerUpInfoHolder::Initialize(PowerUp* powerUp) {
    _holdedPowerUp = powerUp;
    PowerUpsDataManager* catalogue = PowerUpsDataManager::Instance();
    std::shared_ptr<PowerUpData> data =
        catalogue && powerUp ? catalogue->GetPowerUpDataByPowerUpID(powerUp->GetPowerUpID()) : nullptr;
    if (!data) return;
    if (auto* i = powerUpIconImage.get()) i->SetSprite(data->infoHolderIcon);
    ShowRemaining();
    if (engine::RectTransform* items = powerUpInfoHolderItemsRect.get()) {
        // A repeated grant can arrive in mid-slide; the old tween is stopped so that two don't
        // drive the same x.
        _moveTween.Kill(false);
        const engine::Rect r = items->rect();
        // The start is one width to the left and one height up, (-280, 90) for contents of 280 x
        // 90. The tween then brings x alone to 0.
        items->SetAnchoredPosition({-r.width, r.height});
        _moveTween = engine::Tween::AnchorPosX(items, 0.0f, kSlideDuration).SetEase(engine::Ease::InOutSine);
    }
}

// Draws text and fill from one reading of the time left, so the two agree. With 30 s left of 60
// the fill is 0.5; the clamp holds it within 0 to 1.
void PowerUpInfoHolder::ShowRemaining() {
    PowerUp* p = _holdedPowerUp.get();
    if (!p) return;
    const float remaining = p->RemainingDuration();
    if (auto* t = remainingDurationText.get()) t->SetText(Utility::ConvertSecondsToMinSecString(remaining));
    const float total = p->ExpireDuration();
    // A running power-up always has a duration; a zero one reads as used up rather than as a division.
    if (auto* f = fillerImage.get()) f->SetFillAmount(total > 0.0f ? std::clamp(remaining / total, 0.0f, 1.0f) : 0.0f);
}

// Once the time is used up the last drawn values stay, until the panel removes the entry on
// expiry.
void PowerUpInfoHolder::LateUpdate() {
    PowerUp* p = _holdedPowerUp.get();
    if (p && p->RemainingDuration() > 0.0f) ShowRemaining();
}

// ---- PowerUpsHolderPanel ----

void PowerUpsHolderPanel::Describe(engine::Settings<PowerUpsHolderPanel>& s) {
    s.Field("powerUpInfosHolder", &PowerUpsHolderPanel::powerUpInfosHolder);
    s.Field("powerUpInfoHolderPrefab", &PowerUpsHolderPanel::powerUpInfoHolderPrefab);
}

// These registrations mirror the removals in OnDisable: the same object and the same methods. A
// listener added here needs its counterpart there.
void PowerUpsHolderPanel::OnEnable() {
    Brindle::EventManager::Get<PowerUpActivated>().AddListener(this, &PowerUpsHolderPanel::OnPowerUpActivated);
    Brindle::EventManager::Get<PowerUpExpired>().AddListener(this, &PowerUpsHolderPanel::OnPowerUpExpired);
}

void PowerUpsHolderPanel::OnDisable() {
    Brindle::EventManager::Get<PowerUpActivated>().RemoveListener(this, &PowerUpsHolderPanel::OnPowerUpActivated);
    Brindle::EventManager::Get<PowerUpExpired>().RemoveListener(this, &PowerUpsHolderPanel::OnPowerUpExpired);
}

void PowerUpsHolderPanel::OnPowerUpActivated(engine::Ref<PowerUp> powerUp) {
    PowerUp* p = powerUp.get();
    // One-shot power-ups, with a duration of zero or less, have nothing to count down and get no
    // entry.
    if (!p || p->ExpireDuration() <= 0.0f) return;
    // The match is by object and not by power-up ID, so two separate grants of one ID get two
    // entries, while the same object granted again replays its entry.
    for (auto& h : _powerUpInfoHolders) {
        PowerUpInfoHolder* holder = h.get();
        if (holder && holder->HoldedPowerUp() == p) {
            holder->Initialize(p);
            return;
        }
    }
    // Without a list transform assigned, entries go directly under the panel.
    engine::Transform* parent = powerUpInfosHolder ? powerUpInfosHolder.get() : transform();
    PowerUpInfoHolder* holder = ActiveCopyOf(powerUpInfoHolderPrefab.get(), parent);
    if (!holder) return;
    holder->Initialize(p);
    _powerUpInfoHolders.emplace_back(holder);
}

// Removes the one entry that holds this power-up. The null check on p matters, since an entry
// whose power-up is gone would otherwise equal a null argument.
void PowerUpsHolderPanel::OnPowerUpExpired(engine::Ref<PowerUp> powerUp) {
    PowerUp* p = powerUp.get();
    for (auto it = _powerUpInfoHolders.begin(); it != _powerUpInfoHolders.end(); ++it) {
        PowerUpInfoHolder* holder = it->get();
        if (holder && p && holder->HoldedPowerUp() == p) {
            // The holder was read out beforehand because erasing invalidates the iterator, which
            // is also why the loop ends right after.
            _powerUpInfoHolders.erase(it);
            engine::Destroy(holder->gameObject());
            return;
        }
    }
}

// References that no longer resolve are skipped, so the result can be shorter than the stored
// list.
std::vector<PowerUpInfoHolder*> PowerUpsHolderPanel::Holders() const {
    std::vector<PowerUpInfoHolder*> out;
    for (const auto& h : _powerUpInfoHolders)
        if (PowerUpInfoHolder* holder = h.get()) out.push_back(holder);
    return out;
}

// ---- PopulationIndicator ----

void PopulationIndicator::Describe(engine::Settings<PopulationIndicator>& s) {
    s.Field("populationAmountText", &PopulationIndicator::populationAmountText);
}

void PopulationIndicator::Awake() { _canvasGroup = GetComponent<engine::CanvasGroup>(); }

void PopulationIndicator::OnEnable() {
    Brindle::EventManager::Get<PopulationChanged>().AddListener(this, &PopulationIndicator::OnPopulationChanged);
}

void PopulationIndicator::OnDisable() {
    Brindle::EventManager::Get<PopulationChanged>().RemoveListener(this, &PopulationIndicator::OnPopulationChanged);
}

// The text is written even when hidden: 3 of 0 gives "3/0" at alpha 0. Hiding by alpha leaves the
// component enabled and listening.
void PopulationIndicator::OnPopulationChanged(int amount, int capacity) {
    if (auto* t = populationAmountText.get()) t->SetText(fmt::format("{}/{}", amount, capacity));
    if (auto* g = _canvasGroup.get()) g->SetAlpha(capacity <= 0 ? 0.0f : 1.0f);
}
