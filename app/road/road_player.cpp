#include "app/road/road_player.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "economy/bags/resource_bag.h"
#include "economy/buildings/resource_sell_building.h"
#include "economy/buildings/pump_machine/pump_machine_building.h"
#include "economy/buildings/pump_machine/pump_machine_building_tank_controller.h"
#include "economy/collectables/collectable.h"
#include "economy/providers/breakable_resource_provider.h"
#include "economy/providers/continuous_resource_provider.h"
#include "economy/resources/resource_controller.h"
#include "economy/transfer/resource_gather_controller.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "world/dome/dome.h"
#include "engine/ui/event_system.h"
#include "framework/input/continuous_dynamic_joystick_input_manager.h"
#include "world/unlock/unlock_area.h"
#include "interface/panels/shop/shop_panel.h"
#include "interface/quests/quest_panel.h"

namespace app::road {

namespace {

float Flat(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Whether a point lies well inside an open dome, where the player walks freely (beyond the rim the
// suit slows the player down and may throw them back).
bool InsideADome(engine::Engine& e, engine::Vector3 point, float margin) {
    for (Dome* d : e.FindObjectsOfType<Dome>())
        if (Flat(point, d->transform()->position()) < d->DomeRadius() - margin) return true;
    return false;
}

// Of the objects of type T that `keep` takes, the one nearest to `from` on the ground and closer
// than `within`; the first of equals; null for none.
template <class T, class Keep>
T* NearestOf(engine::Engine& e, engine::Vector3 from, Keep keep, float within = std::numeric_limits<float>::max()) {
    T* best = nullptr;
    float bestDistance = within;
    for (T* item : e.FindObjectsOfType<T>()) {
        if (!keep(*item)) continue;
        const float distance = Flat(from, item->transform()->position());
        if (distance < bestDistance) {
            bestDistance = distance;
            best = item;
        }
    }
    return best;
}

// How close the player stands to a deposit: inside the pickaxe's reach, outside its collider.
constexpr float kMiningReach = 1.6f;
// A gathering area is a small square; the player walks onto its centre.
constexpr float kAreaReach = 0.35f;
// The oxygen the first steps ask to be picked up and handed to the tank.
constexpr int kOrientationOxygen = 5;
// Pickups further than this are out of the player's way (outside the dome, say).
constexpr float kPickupSearchRadius = 20.0f;

}  // namespace

PumpMachineBuilding* RoadPlayer::Pump(const std::string& domeAreaName) const {
    for (engine::GameObject* area : _s.Named(domeAreaName))
        if (auto* pump = area->GetComponentInChildren<PumpMachineBuilding>()) return pump;
    return nullptr;
}

int RoadPlayer::Holding(ResourceType type) const {
    const ResourceController* store = ResourceController::Instance();
    return store ? store->GetResourceAmount(type) : 0;
}

int RoadPlayer::BagFree() const {
    engine::GameObject* p = _s.player();
    const ResourceBag* bag = p ? p->GetComponent<ResourceBag>() : nullptr;
    return bag ? bag->RemainingAmount() : 0;
}

bool RoadPlayer::ClaimQuestRewards() {
    bool tapped = false;
    for (QuestRewardHolder* holder : _s.engine().FindObjectsOfType<QuestRewardHolder>()) {
        engine::Button* button = holder->giveRewardButton.get();
        if (button && button->interactable() && _s.TapObject(button->gameObject())) tapped = true;
    }
    return tapped;
}

std::string RoadPlayer::Describe() const {
    const engine::Vector3 p = _s.playerPosition();
    std::string text = fmt::format("at t={:.1f}s the player stood at ({:.1f}, {:.1f}) holding", _s.playedSeconds(), p.x, p.z);
    if (const ResourceController* store = ResourceController::Instance())
        for (ResourceType type : store->HeldTypes())
            if (int n = store->GetResourceAmount(type)) text += fmt::format(" {}={}", engine::EnumName(type), n);
    text += fmt::format(", bag room {}", BagFree());
    if (auto* stick = _s.joystick())
        text += fmt::format(", joystick {}{}", stick->CanGetInput() ? "open" : "closed",
                            stick->IsGettingInput() ? " and held" : "");
    if (engine::EventSystem::IsPointerOverUI()) text += ", the finger is over the interface";
    return text;
}

BreakableResourceProvider* RoadPlayer::NearestDeposit(std::optional<ResourceType> type) const {
    return NearestOf<BreakableResourceProvider>(_s.engine(), _s.playerPosition(), [&](BreakableResourceProvider& d) {
        return (!type || d.ResourceType() == *type) && !d.IsDestroyed() &&
               InsideADome(_s.engine(), d.transform()->position(), 0.8f);
    });
}

engine::Vector3 RoadPlayer::QuietSpotBy(engine::Vector3 point, float reach) const {
    // The pickaxe swings at whatever stands in its reach while the player stands still: wait where
    // no deposit is, so the bag keeps its room for what the road came for.
    engine::Vector3 best = point;
    float bestClearance = -1.0f;
    const auto deposits = _s.engine().FindObjectsOfType<BreakableResourceProvider>();
    for (int i = 0; i < 16; ++i) {
        const float angle = static_cast<float>(i) * 6.2831853f / 16.0f;
        const engine::Vector3 spot(point.x + reach * std::cos(angle), point.y, point.z + reach * std::sin(angle));
        if (!InsideADome(_s.engine(), spot, 0.8f)) continue;
        float clearance = std::numeric_limits<float>::max();
        for (BreakableResourceProvider* d : deposits)
            if (!d->IsDestroyed()) clearance = std::min(clearance, Flat(spot, d->transform()->position()));
        if (clearance > bestClearance) {
            bestClearance = clearance;
            best = spot;
        }
    }
    return best;
}

Collectable* RoadPlayer::NearestLoosePickup(std::optional<ResourceType> type) const {
    return NearestOf<Collectable>(
        _s.engine(), _s.playerPosition(),
        [&](Collectable& c) {
            return (!type || c.GetResourceType() == *type) && c.IsActive() && !c.IsCollected() &&
                   (type || c.IsTakesUpResourceBagSpace()) && InsideADome(_s.engine(), c.transform()->position(), 0.3f);
        },
        kPickupSearchRadius);
}

ContinuousResourceProvider* RoadPlayer::NearestVent(ResourceType type) const {
    return NearestOf<ContinuousResourceProvider>(_s.engine(), _s.playerPosition(),
                                                 [&](ContinuousResourceProvider& v) { return v.resourceType == type; });
}

void RoadPlayer::PickUp(Collectable& loose) {
    engine::Ref<Collectable> held(&loose);
    _s.WalkTo(loose.transform()->position(), 0.8f, 10.0f);
    _s.Until([&] { return !held || held->IsCollected() || !held->IsActive(); }, 2.0f);
}

bool RoadPlayer::Mine(BreakableResourceProvider& deposit, const std::function<bool()>& enough) {
    engine::Ref<BreakableResourceProvider> held(&deposit);
    if (!_s.WalkTo(deposit.transform()->position(), kMiningReach, 20.0f)) return false;
    // Stand still: the pickaxe swings only while the player does not move.
    _s.Until([&] { return enough() || !held || held->IsDestroyed(); }, 20.0f);
    // The last pickups of a broken deposit are still flying to the bag.
    _s.Frames(60);
    return true;
}

bool RoadPlayer::EmptyOxygen(PumpMachineBuilding& pump) {
    auto* tank = pump.GetComponent<PumpMachineBuildingTankController>();
    if (!tank || !tank->interactionArea) return false;
    const int before = Holding(ResourceType::Oxygen);
    const engine::Vector3 at = tank->interactionArea->transform()->position();
    if (!_s.WalkTo(at, kAreaReach, 20.0f)) {
        _why = fmt::format("could not reach the pump's tank at ({:.1f}, {:.1f})", at.x, at.z);
        return false;
    }
    if (!_s.Until([&] { return Holding(ResourceType::Oxygen) < before; }, 3.0f)) {
        // The tank heeds a player stepping in; one who stood there before it opened steps out and in.
        StepOutAndBack(at);
        _s.Until([&] { return Holding(ResourceType::Oxygen) < before; }, 3.0f);
    }
    _s.Until([&] { return Holding(ResourceType::Oxygen) == 0; }, 6.0f);
    return Holding(ResourceType::Oxygen) < before;
}

void RoadPlayer::StepOutAndBack(engine::Vector3 at) {
    // Two steps toward the middle of the dome the player stands in, and back.
    engine::Vector3 centre = at;
    for (Dome* d : _s.engine().FindObjectsOfType<Dome>())
        if (Flat(at, d->transform()->position()) < d->DomeRadius()) centre = d->transform()->position();
    engine::Vector3 away = centre - at;
    const float length = std::hypot(away.x, away.z);
    away = length > 1e-3f ? away * (2.0f / length) : engine::Vector3(2.0f, 0.0f, 0.0f);
    _s.WalkTo(at + away, 0.3f, 5.0f);
    _s.WalkTo(at, kAreaReach, 5.0f);
}

bool RoadPlayer::Gather(ResourceType type, int wanted, float seconds) {
    const double end = _s.playedSeconds() + seconds;
    while (Holding(type) < wanted && _s.playedSeconds() < end) {
        if (type == ResourceType::Money) {
            // Money comes from the quests the road finishes on the way.
            if (!ClaimQuestRewards()) _s.Frames(30);
            continue;
        }
        // A full bag takes nothing more of a kind it carries: the caller makes room.
        const ResourceInfo* info = ResourceController::Instance()->GetResourceInfo(type);
        if (BagFree() == 0 && info && info->storedInResourceBag) break;
        // Pickups of the kind lying about: walk up to the nearest, the magnet does the rest.
        if (Collectable* loose = NearestLoosePickup(type)) {
            PickUp(*loose);
            continue;
        }
        // A vent lets the kind out by itself: stand beside it.
        if (ContinuousResourceProvider* vent = NearestVent(type)) {
            const int before = Holding(type);
            _s.WalkTo(QuietSpotBy(vent->transform()->position(), 1.0f), 0.3f, 20.0f);
            _s.Until([&] { return Holding(type) > before || BagFree() == 0; }, 6.0f);
            if (BagFree() == 0) return Holding(type) >= wanted;
            continue;
        }
        BreakableResourceProvider* deposit = NearestDeposit(type);
        if (!deposit) {
            // Every deposit of the kind is broken: they grow back.
            _s.Frames(60);
            continue;
        }
        if (!Mine(*deposit, [&] { return Holding(type) >= wanted || BagFree() == 0; })) {
            _why = fmt::format("could not reach the {} deposit '{}'", engine::EnumName(type), deposit->gameObject()->name());
            return false;
        }
        if (BagFree() == 0 && Holding(type) < wanted) return true;
    }
    if (Holding(type) < wanted) _why = fmt::format("could not gather {} {}", wanted, engine::EnumName(type));
    return Holding(type) >= wanted;
}

int RoadPlayer::Owed(const ResourceGatherController& sink) {
    int owed = 0;
    for (const auto& [type, amount] : sink.CurrentNeededResourcesAndAmounts()) owed += amount;
    return owed;
}

bool RoadPlayer::Owes(const ResourceGatherController& sink, ResourceType type) {
    const auto owed = sink.CurrentNeededResourcesAndAmounts();
    return std::any_of(owed.begin(), owed.end(), [&](const auto& o) { return o.first == type && o.second > 0; });
}

int RoadPlayer::HeldButNotOwed(const ResourceGatherController& sink) const {
    const ResourceController* store = ResourceController::Instance();
    if (!store) return 0;
    int held = 0;
    for (ResourceType type : store->HeldTypes())
        if (type != ResourceType::Money && !Owes(sink, type)) held += store->GetResourceAmount(type);
    return held;
}

bool RoadPlayer::SellTheBag(float seconds) {
    ResourceSellBuilding* shop = nullptr;
    for (ResourceSellBuilding* b : _s.engine().FindObjectsOfType<ResourceSellBuilding>())
        if (b->interactionArea && b->gameObject()->activeInHierarchy()) shop = b;
    if (!shop) {
        _why = "no open sell building to sell the bag at";
        return false;
    }
    const int before = ResourceController::Instance()->GetResourceAmount(ResourceType::Money);
    const int freeBefore = BagFree();
    const engine::Vector3 back = _s.playerPosition();
    const engine::Vector3 at = shop->interactionArea->transform()->position();
    if (!_s.WalkTo(at, kAreaReach, seconds)) {
        _why = fmt::format("could not reach the sell building at ({:.1f}, {:.1f})", at.x, at.z);
        return false;
    }
    // The covers swing open, then the shop panel shows with Sell All at its foot.
    engine::Ref<engine::Button> sellAll;
    const bool shown = _s.Until(
        [&] {
            for (ShopPanel* panel : _s.engine().FindObjectsOfType<ShopPanel>())
                if (panel->sellAllButton && panel->sellAllButton->gameObject()->activeInHierarchy())
                    sellAll = panel->sellAllButton;
            return static_cast<bool>(sellAll);
        },
        5.0f);
    bool sold = false;
    if (shown && _s.TapObject(sellAll->gameObject()))
        sold = _s.Until([&] { return BagFree() > freeBefore; }, 3.0f);
    // Out again: the panel closes and the HUD comes back.
    _s.WalkTo(back, 0.5f, 10.0f);
    if (!shown) _why = "the shop panel showed no Sell All";
    else if (!sold) _why = fmt::format("Sell All sold nothing (money {} before)", before);
    return sold;
}

void RoadPlayer::FillBag(float seconds) {
    const double end = _s.playedSeconds() + seconds;
    while (BagFree() > 0 && _s.playedSeconds() < end) {
        if (Collectable* loose = NearestLoosePickup(std::nullopt)) {
            PickUp(*loose);
            continue;
        }
        BreakableResourceProvider* deposit = NearestDeposit(std::nullopt);
        if (!deposit) {
            _s.Frames(60);
            continue;
        }
        if (!Mine(*deposit, [&] { return BagFree() == 0; })) return;
    }
}

bool RoadPlayer::Deliver(ResourceGatherController& sink, float seconds) {
    const int stage = sink.CurrentIndex();
    if (!sink.gatheringArea) return false;
    if (!_s.WalkTo(sink.gatheringArea->transform()->position(), kAreaReach, 20.0f)) {
        _why = "could not reach the gathering area of " + sink.gameObject()->name();
        return false;
    }
    // The building takes one piece per tick while the player stands still; it stops when the bag has
    // nothing more it wants.
    int last = -1;
    int still = 0;
    _s.Until(
        [&] {
            if (sink.CurrentIndex() != stage) return true;
            const int owed = Owed(sink);
            still = owed == last ? still + 1 : 0;
            last = owed;
            return still > 60;
        },
        seconds);
    return sink.CurrentIndex() != stage;
}

bool RoadPlayer::PayPumpStage(PumpMachineBuilding& pump, float seconds) {
    ResourceGatherController* sink = pump.ResourceGatherController();
    if (!sink) {
        _why = "the pump has no gather controller";
        return false;
    }
    if (!PayStage(*sink, pump, seconds)) return false;
    // The dome grows while the camera looks; the player waits for it.
    return _s.Until([&] { return !pump.IsInSequence(); }, 15.0f);
}

bool RoadPlayer::PayStage(ResourceGatherController& sink, PumpMachineBuilding& pump, float seconds) {
    const int stage = sink.CurrentIndex();
    const double end = _s.playedSeconds() + seconds;
    bool fillTheBag = false;
    while (sink.CurrentIndex() == stage && _s.playedSeconds() < end) {
        // A bag full of what this stage does not want: spare oxygen goes to the tank, the rest is sold.
        if (BagFree() == 0 && HeldButNotOwed(sink) > 0) {
            if (!Owes(sink, ResourceType::Oxygen) && Holding(ResourceType::Oxygen) > 0) EmptyOxygen(pump);
            if (BagFree() == 0 && !SellTheBag(20.0f)) return false;
        }
        bool carrying = false;
        for (const auto& [type, amount] : sink.CurrentNeededResourcesAndAmounts())
            if (amount > 0 && Holding(type) > 0) carrying = true;
        // Bring what is owed, as much as the bag takes; spare oxygen makes room.
        if (!carrying) {
            for (const auto& [type, amount] : sink.CurrentNeededResourcesAndAmounts()) {
                if (amount <= 0) continue;
                if (type != ResourceType::Oxygen && BagFree() < amount && Holding(ResourceType::Oxygen) > 0) EmptyOxygen(pump);
                if (!Gather(type, amount, static_cast<float>(end - _s.playedSeconds()))) {
                    if (BagFree() > 0) return false;
                    // The bag filled with other things on the way: sold at the top of the loop.
                    _why.clear();
                    break;
                }
                if (BagFree() == 0) break;
            }
        }
        // A pump that took nothing may be waiting for a full bag (a new player's first visit).
        if (fillTheBag) {
            // Fill it with what is owed where that can be had, else with anything.
            for (const auto& [type, amount] : sink.CurrentNeededResourcesAndAmounts())
                if (amount > 0 && type != ResourceType::Money && BagFree() > 0)
                    Gather(type, Holding(type) + BagFree(), 60.0f);
            FillBag(static_cast<float>(end - _s.playedSeconds()));
        }
        const int owedBefore = Owed(sink);
        _why.clear();
        Deliver(sink, 30.0f);
        fillTheBag = sink.CurrentIndex() == stage && Owed(sink) == owedBefore;
    }
    if (sink.CurrentIndex() == stage) {
        _why = fmt::format("stage {} of {} was not paid", stage + 1, sink.gameObject()->name());
        return false;
    }
    return true;
}

UnlockArea* RoadPlayer::Pad(UnlockAreaId id) const {
    for (UnlockArea* pad : _s.engine().FindObjectsOfType<UnlockArea>(true))
        if (pad->areaId == id) return pad;
    return nullptr;
}

int RoadPlayer::HandOxygenToTheTank(PumpMachineBuilding& pump, float seconds) {
    auto* tank = pump.GetComponent<PumpMachineBuildingTankController>();
    if (!tank) {
        _why = "the pump has no tank";
        return 0;
    }
    const int before = tank->CurrentOxygenAmount();
    const double end = _s.playedSeconds() + seconds;
    // The vent lets out a few at a time: take what comes and hand it over.
    Gather(ResourceType::Oxygen, kOrientationOxygen, seconds);
    // A new player's tank opens once the step before it has counted enough pickups from the vent;
    // ones picked up before that step began do not count, so keep picking up until it opens.
    auto tankOpen = [&] { return tank->interactionArea && tank->interactionArea->gameObject()->activeInHierarchy(); };
    while (!tankOpen() && BagFree() > 0 && _s.playedSeconds() < end)
        if (!Gather(ResourceType::Oxygen, Holding(ResourceType::Oxygen) + 1, static_cast<float>(end - _s.playedSeconds()))) break;
    _why.clear();
    if (Holding(ResourceType::Oxygen) == 0) {
        _why = "no oxygen to pick up";
        return 0;
    }
    if (!EmptyOxygen(pump) && _why.empty()) _why = "the pump's tank took no oxygen";
    return tank->CurrentOxygenAmount() - before;
}

bool RoadPlayer::PlayOrientation(PumpMachineBuilding& pump, float seconds) {
    const double end = _s.playedSeconds() + seconds;
    // Oxygen to the pump's tank, again until it has had enough and the sell pad shows.
    engine::Ref<UnlockArea> firstPad(Pad(UnlockAreaId::ResourceSellBuildingUnlockArea));
    while (firstPad && !firstPad->gameObject()->activeInHierarchy() && _s.playedSeconds() < end) {
        HandOxygenToTheTank(pump, 20.0f);
        _s.Frames(60);
    }
    // Then the sell and upgrade pads, each shown when its step comes.
    for (UnlockAreaId id : {UnlockAreaId::ResourceSellBuildingUnlockArea, UnlockAreaId::UpgradeBuildingUnlockArea}) {
        engine::Ref<UnlockArea> pad(Pad(id));
        if (!pad) {
            _why = fmt::format("no pad {}", engine::EnumName(id));
            return false;
        }
        if (!_s.Until([&] { return !pad || pad->gameObject()->activeInHierarchy(); }, 20.0f)) {
            _why = fmt::format("the pad {} never showed", engine::EnumName(id));
            return false;
        }
        if (pad->IsUnlocked()) continue;
        if (!PayPad(*pad, static_cast<float>(end - _s.playedSeconds()))) return false;
    }
    return true;
}

bool RoadPlayer::PayPad(UnlockArea& pad, float seconds) {
    if (!pad.interactionArea) {
        _why = "the pad " + pad.gameObject()->name() + " has no area to stand on";
        return false;
    }
    engine::Ref<UnlockArea> held(&pad);
    const double end = _s.playedSeconds() + seconds;
    while (held && !held->IsUnlocked() && _s.playedSeconds() < end) {
        // A pad may lie where the suit slows the player to a stop at the dome's rim: walking as
        // far as one gets is enough when its area reaches that far.
        const bool reached = _s.WalkTo(held->interactionArea->transform()->position(), kAreaReach, 20.0f);
        if (!reached) _why = "could not reach the pad " + held->gameObject()->name();
        // The pad takes a piece per tick and opens a moment after the last.
        if (_s.Until([&] { return !held || held->IsUnlocked(); }, 15.0f)) break;
        // Out of money: the quests pay some.
        if (!ClaimQuestRewards()) _s.Frames(60);
    }
    if (!held || !held->IsUnlocked()) {
        if (_why.empty()) _why = "the pad was not paid";
        return false;
    }
    _why.clear();
    return true;
}

}  // namespace app::road
