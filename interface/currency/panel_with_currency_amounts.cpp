/*
 * Keeps the currency slots sorted by amount and flies bursts of icons into them.
 * CreateFlyingCurrencies starts one spread tween per icon; its end leads to
 * OnFlyingCurrencySpreadCompleted, which starts the move into the slot, and that ends in
 * OnFlyingCurrencyReachThePosition. The landing of the last created icon calls FinishFlight, which
 * tells the caller. The tween callbacks hold the Flight through a shared_ptr, so the record
 * outlives its removal from the map, and its cleared flag makes late callbacks return early. The
 * slot's animating flag keeps a second flight out.
 */
#include "interface/currency/panel_with_currency_amounts.h"

#include <algorithm>

#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(PanelWithCurrencyAmounts);
ENGINE_REGISTER_RECORD(PanelWithCurrencyAmountsSettings, "PanelWithCurrencyAmountsSettings");

namespace {
// Lives as long as the program, because Settings() hands out a reference to it when no asset is
// assigned.
const PanelWithCurrencyAmountsSettings kDefaultSettings{};
}  // namespace

const PanelWithCurrencyAmountsSettings& PanelWithCurrencyAmounts::Settings() const {
    return panelSettings ? *panelSettings : kDefaultSettings;
}

// With two slots of the same id the first in the list wins, so the answer can change after a sort.
CurrencyAmountHolder* PanelWithCurrencyAmounts::GetCurrencyAmountHolder(CurrencyAmountHolderID holderID) const {
    for (const auto& h : currencyAmountHolders)
        if (h && h->holderID == holderID) return h.get();
    return nullptr;
}

void PanelWithCurrencyAmounts::SetCurrencyAmountText(CurrencyAmountHolderID holderID, int currentCurrencyAmount) {
    if (CurrencyAmountHolder* h = GetCurrencyAmountHolder(holderID)) h->UpdateCurrencyAmountText(currentCurrencyAmount);
}

void PanelWithCurrencyAmounts::SetCurrencyAmountHolderActive(CurrencyAmountHolderID holderID, bool active) {
    if (CurrencyAmountHolder* h = GetCurrencyAmountHolder(holderID)) h->gameObject()->SetActive(active);
}

void PanelWithCurrencyAmounts::SortCurrencyAmountHolders() {
    // Empty entries have to go first, because the comparison and the loop below use each entry
    // without a null check.
    std::erase_if(currencyAmountHolders, [](const engine::Ref<CurrencyAmountHolder>& h) { return !h; });
    // Stable, so slots with equal amounts do not swap places: amounts 5, 9, 5 become 9, 5, 5 with
    // the two fives in their former order.
    std::stable_sort(currencyAmountHolders.begin(), currencyAmountHolders.end(),
                     [](const engine::Ref<CurrencyAmountHolder>& a, const engine::Ref<CurrencyAmountHolder>& b) {
                         return a->GetAmount() > b->GetAmount();
                     });
    for (size_t i = 0; i < currencyAmountHolders.size(); ++i)
        currencyAmountHolders[i]->transform()->SetSiblingIndex(static_cast<int>(i));
}

// Looks at the two direct neighbours alone, which is enough when the row was sorted before and
// just this slot's amount changed. In 9, 5, 1 the middle slot triggers a sort at 10 or 0, but not
// at 9 or 1, since both comparisons are strict.
void PanelWithCurrencyAmounts::SortCurrencyAmountHoldersIfOrderChanged(CurrencyAmountHolderID holderId) {
    if (currencyAmountHolders.size() < 2) return;
    size_t i = 0;
    for (; i < currencyAmountHolders.size(); ++i)
        if (currencyAmountHolders[i] && currencyAmountHolders[i]->holderID == holderId) break;
    if (i == currencyAmountHolders.size()) return;
    const int a = currencyAmountHolders[i]->GetAmount();
    // An empty neighbour counts as amount 0 here; the entry is removed if a sort follows.
    auto amountAt = [this](size_t k) {
        const auto& h = currencyAmountHolders[k];
        return h ? h->GetAmount() : 0;
    };
    if (i > 0 && a > amountAt(i - 1)) {
        SortCurrencyAmountHolders();
    } else if (i + 1 < currencyAmountHolders.size() && a < amountAt(i + 1)) {
        SortCurrencyAmountHolders();
    }
}

void PanelWithCurrencyAmounts::AnimateCurrencyAmountText(CurrencyAmountHolderID holderID,
                                                         CurrencyAnimationType animType, int finalAmount,
                                                         CurrencyAnimationCompleted onAnimationCompleted) {
    CurrencyAmountHolder* h = GetCurrencyAmountHolder(holderID);
    if (!h || h->IsAnimating()) return;
    if (animType == CurrencyAnimationType::Normal) {
        h->AnimateNormal(finalAmount, Settings(), std::move(onAnimationCompleted));
    } else {
        h->AnimateCounter(finalAmount, Settings(), std::move(onAnimationCompleted));
    }
}

bool PanelWithCurrencyAmounts::CreateFlyingCurrencies(CurrencyAmountHolderID holderID,
                                                      CurrencyAnimationType animType, int finalAmount,
                                                      engine::RectTransform* start,
                                                      CurrencyAnimationCompleted onAnimationCompleted) {
    CurrencyAmountHolder* holder = GetCurrencyAmountHolder(holderID);
    if (!holder || holder->IsAnimating() || !start) return false;
    // An idle slot can still have a flight on record: its last created icon landed ahead of
    // others, or the slot was reset midway. Those icons go back before the new record takes the
    // place in the map.
    ClearCreatedFlyingCurrencies(holderID);
    holder->SetIsAnimating(true);

    auto flight = std::make_shared<Flight>();
    flight->holderID = holderID;
    flight->animType = animType;
    flight->finalAmount = finalAmount;
    flight->onAnimationCompleted = std::move(onAnimationCompleted);
    _createdFlyingCurrencies[holderID] = flight;

    const PanelWithCurrencyAmountsSettings& s = Settings();
    for (int i = 0; i < s.flyingCurrencyAmountToBeCreated; ++i) {
        engine::GameObject* icon = holder->GetFlyingCurrencyObject();
        // A skipped icon makes the burst smaller but does not stop it.
        if (!icon) continue;
        engine::Transform* t = icon->transform();
        t->SetParent(start, false);
        t->SetLocalScale(engine::Vector3::one());
        t->SetLocalPosition(engine::Vector3::zero());
        const engine::Vector2 disc = engine::Random::insideUnitCircle() * s.randomPositionRadius;
        const engine::Vector3 target = start->localPosition() + engine::Vector3(disc.x, disc.y, 0.0f);
        const float delay = engine::Random::Range(s.randomPositionMoveDelayRange.x, s.randomPositionMoveDelayRange.y);
        // Taken from the list and not from i, so skipped icons leave no gap and the highest index
        // still belongs to the last icon created.
        const size_t index = flight->icons.size();
        flight->icons.push_back({icon, false});
        // The target z is the start rectangle's own, as the spread stays in its plane.
        engine::Tween::LocalMove(t, engine::Vector3(target.x, target.y, 0.0f), s.randomPositionMoveDuration)
            .SetDelay(delay)
            .SetEase(s.movingEase)
            .OnComplete([this, flight, index] { OnFlyingCurrencySpreadCompleted(flight, index); }, this);
    }
    // Nothing to fly (no pool, or no icons asked for): the flight ends here and still calls back.
    if (flight->icons.empty()) FinishFlight(*flight, holder);
    return true;
}

void PanelWithCurrencyAmounts::OnFlyingCurrencySpreadCompleted(std::shared_ptr<Flight> flight, size_t index) {
    // Once a flight is cleared its icons are back in the pool and may already serve another
    // flight, so they must not be touched.
    if (flight->cleared || index >= flight->icons.size()) return;
    FlyingIcon& fi = flight->icons[index];
    CurrencyAmountHolder* holder = GetCurrencyAmountHolder(flight->holderID);
    engine::GameObject* icon = fi.icon.get();
    if (!holder || !icon) {
        // The slot or the icon is gone: count the icon as landed so the flight still ends.
        OnFlyingCurrencyReachThePosition(flight, index);
        return;
    }
    const PanelWithCurrencyAmountsSettings& s = Settings();
    engine::Transform* t = icon->transform();
    t->SetParent(holder->transform(), true);
    t->SetLocalScale(engine::Vector3::one());
    // Aims at the slot's icon, or at the slot itself when no image is assigned. This is a world
    // position, hence Move here where the spread used LocalMove.
    const engine::Vector3 target =
        holder->currencyImage ? holder->currencyImage->transform()->position() : holder->transform()->position();
    const float delay =
        engine::Random::Range(s.currencyImagePositionMoveDelayRange.x, s.currencyImagePositionMoveDelayRange.y);
    engine::Sequence::Create()
        .Append(engine::Tween::Move(t, target, s.currencyImagePositionMoveDuration))
        .Join(engine::Tween::Scale(t, s.flyingCurrencyImageReachScale, s.currencyImagePositionMoveDuration))
        .SetDelay(delay)
        .SetEase(s.movingEase)
        .OnComplete([this, flight, index] { OnFlyingCurrencyReachThePosition(flight, index); }, this);
}

void PanelWithCurrencyAmounts::OnFlyingCurrencyReachThePosition(std::shared_ptr<Flight> flight, size_t index) {
    if (flight->cleared || index >= flight->icons.size() || flight->icons[index].arrived) return;
    FlyingIcon& fi = flight->icons[index];
    fi.arrived = true;
    CurrencyAmountHolder* holder = GetCurrencyAmountHolder(flight->holderID);
    const PanelWithCurrencyAmountsSettings& s = Settings();
    if (holder) {
        holder->AnimateCurrencyImage(s);
        // Index 0 is the first icon created, not the first to land. The counter gets an empty
        // callback because the flight reports its own end.
        if (flight->animType == CurrencyAnimationType::Counter && index == 0)
            holder->AnimateCounter(flight->finalAmount, s, {});
    }
    // Last in creation order: with 15 icons, index 14 ends the flight even while others are in the
    // air. Those still land, pulse the slot's icon and go back afterwards.
    const bool last = index + 1 == flight->icons.size();
    // Returned once: the icon is marked as landed, so no later clear hands it back again while
    // another flight may be using it.
    if (engine::GameObject* icon = fi.icon.get()) {
        if (holder) {
            holder->DestroyFlyingCurrencyObject(icon);
        } else {
            CurrencyAmountHolder::ReturnFlyingCurrencyObject(icon);
        }
    }
    fi.icon.reset();
    if (last) FinishFlight(*flight, holder);
}

void PanelWithCurrencyAmounts::FinishFlight(Flight& flight, CurrencyAmountHolder* holder) {
    if (flight.finished) return;
    // Set before the callback runs, so a clear caused from inside it does not tell the caller a
    // second time.
    flight.finished = true;
    if (holder && flight.animType == CurrencyAnimationType::Normal) holder->AnimateNormal(flight.finalAmount, Settings(), {});
    engine::Log::Info("Fly Completed!");
    if (flight.onAnimationCompleted) flight.onAnimationCompleted(flight.holderID, true);
    // The slot is released here without waiting for a Normal text animation started above.
    if (holder) holder->SetIsAnimating(false);
}

void PanelWithCurrencyAmounts::ClearCreatedFlyingCurrencies(CurrencyAmountHolderID holderID) {
    auto it = _createdFlyingCurrencies.find(holderID);
    if (it == _createdFlyingCurrencies.end()) return;
    // This copy keeps the record alive after the erase. Erasing first also means that a call made
    // from the callback below no longer finds this flight.
    std::shared_ptr<Flight> flight = it->second;
    _createdFlyingCurrencies.erase(it);
    flight->cleared = true;
    CurrencyAmountHolder* holder = GetCurrencyAmountHolder(holderID);
    for (FlyingIcon& fi : flight->icons) {
        if (fi.arrived) continue;
        fi.arrived = true;
        if (engine::GameObject* icon = fi.icon.get()) {
            // The old motion has to stop before the icon goes back, or it would keep pulling the
            // icon after another flight picks it up.
            engine::Tween::KillTweensOf(icon->transform());
            if (holder) {
                holder->DestroyFlyingCurrencyObject(icon);
            } else {
                CurrencyAmountHolder::ReturnFlyingCurrencyObject(icon);
            }
        }
        fi.icon.reset();
    }
    // A flight cut short still pays whoever waits for it.
    if (!flight->finished) {
        flight->finished = true;
        if (flight->onAnimationCompleted) flight->onAnimationCompleted(flight->holderID, true);
    }
}

// Counts by landing, not by payment: a finished flight still adds its icons that are in the air.
int PanelWithCurrencyAmounts::FlyingCurrencyCount() const {
    int n = 0;
    for (const auto& [id, flight] : _createdFlyingCurrencies) {
        if (flight->cleared) continue;
        for (const FlyingIcon& fi : flight->icons)
            if (!fi.arrived) ++n;
    }
    return n;
}

void PanelWithCurrencyAmounts::ResetPanel() {
    // Resets the slots but leaves the flights and their records alone, so icons in the air go on
    // to land.
    for (const auto& h : currencyAmountHolders)
        if (h) h->ResetCurrencyAmountHolder();
}

void PanelWithCurrencyAmounts::Awake() {
    // The template is set through a static method and so is not tied to this panel: another panel
    // waking with its own template sets it again.
    if (flyingCurrencyTemplate) CurrencyAmountHolder::SetFallbackTemplate(flyingCurrencyTemplate.get());
}

void PanelWithCurrencyAmounts::OnEnable() { ResetPanel(); }

namespace {
// The id and the flag are printed without a space between them: a flight into Iron ends the line
// with "IronTrue".
void LogTestCompletion(CurrencyAmountHolderID id, bool isFlyingCurrencyAnim) {
    engine::Log::Info("Currency Holder Animation Completed => {}{}", engine::EnumName(id),
                      isFlyingCurrencyAnim ? "True" : "False");
}
}  // namespace

void PanelWithCurrencyAmounts::AnimateCurrencyAmountText_Test() {
    AnimateCurrencyAmountText(currencyAmountHolderIDTest, animationTypeTest, finalAmountTest, &LogTestCompletion);
}

void PanelWithCurrencyAmounts::CreateFlyingCurrencies_Test() {
    if (!initialRectForFlyingCurrenciesTest) return;
    CreateFlyingCurrencies(currencyAmountHolderIDTest, animationTypeTest, finalAmountTest,
                           initialRectForFlyingCurrenciesTest.get(), &LogTestCompletion);
}
