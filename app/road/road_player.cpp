#include "app/road/road_player.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "economy/bags/resource_bag.h"
#include "economy/buildings/pump_machine/pump_machine_building.h"
#include "economy/buildings/pump_machine/pump_machine_building_tank_controller.h"
#include "economy/providers/breakable_resource_provider.h"
#include "economy/resources/resource_controller.h"
#include "economy/transfer/resource_gather_controller.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "interface/quests/quest_panel.h"

namespace app::road {

namespace {

float Flat(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// How close the player stands to a deposit: inside the pickaxe's reach, outside its collider.
constexpr float kMiningReach = 1.6f;
// A gathering area is a small square; the player walks onto its centre.
constexpr float kAreaReach = 0.35f;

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
    return text + fmt::format(", bag room {}", BagFree());
}

BreakableResourceProvider* RoadPlayer::NearestDeposit(ResourceType type) const {
    BreakableResourceProvider* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    const engine::Vector3 from = _s.playerPosition();
    for (BreakableResourceProvider* d : _s.engine().FindObjectsOfType<BreakableResourceProvider>()) {
        if (d->ResourceType() != type || d->IsDestroyed()) continue;
        const float distance = Flat(from, d->transform()->position());
        if (distance < bestDistance) {
            bestDistance = distance;
            best = d;
        }
    }
    return best;
}

bool RoadPlayer::EmptyOxygen(PumpMachineBuilding& pump) {
    auto* tank = pump.GetComponent<PumpMachineBuildingTankController>();
    if (!tank || !tank->interactionArea) return false;
    const int before = Holding(ResourceType::Oxygen);
    if (!_s.WalkTo(tank->interactionArea->transform()->position(), kAreaReach, 20.0f)) return false;
    _s.Until([&] { return Holding(ResourceType::Oxygen) == 0; }, 6.0f);
    return Holding(ResourceType::Oxygen) < before;
}

bool RoadPlayer::Gather(ResourceType type, int wanted, float seconds) {
    const double end = _s.playedSeconds() + seconds;
    while (Holding(type) < wanted && _s.playedSeconds() < end) {
        if (type == ResourceType::Money) {
            // Money comes from the quests the road finishes on the way.
            if (!ClaimQuestRewards()) _s.Frames(30);
            continue;
        }
        BreakableResourceProvider* deposit = NearestDeposit(type);
        if (!deposit) {
            // Every deposit of the kind is broken: they grow back.
            _s.Frames(60);
            continue;
        }
        const engine::Vector3 at = deposit->transform()->position();
        if (!_s.WalkTo(at, kMiningReach, 20.0f)) {
            _why = fmt::format("could not reach the {} deposit '{}'", engine::EnumName(type), deposit->gameObject()->name());
            return false;
        }
        engine::Ref<BreakableResourceProvider> held(deposit);
        // Stand still: the pickaxe swings only while the player does not move.
        _s.Until([&] { return Holding(type) >= wanted || BagFree() == 0 || !held || held->IsDestroyed(); }, 20.0f);
        // The last pickups of a broken deposit are still flying to the bag.
        _s.Frames(60);
        if (BagFree() == 0 && Holding(type) < wanted) return true;
    }
    if (Holding(type) < wanted) _why = fmt::format("could not gather {} {}", wanted, engine::EnumName(type));
    return Holding(type) >= wanted;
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
            int owed = 0;
            for (const auto& [type, amount] : sink.CurrentNeededResourcesAndAmounts()) owed += amount;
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
    const int stage = sink->CurrentIndex();
    const double end = _s.playedSeconds() + seconds;
    while (sink->CurrentIndex() == stage && _s.playedSeconds() < end) {
        bool carrying = false;
        for (const auto& [type, amount] : sink->CurrentNeededResourcesAndAmounts()) {
            if (amount <= 0) continue;
            if (Holding(type) > 0) carrying = true;
        }
        // Bring what is owed, as much as the bag takes; spare oxygen makes room.
        if (!carrying) {
            for (const auto& [type, amount] : sink->CurrentNeededResourcesAndAmounts()) {
                if (amount <= 0) continue;
                if (type != ResourceType::Oxygen && BagFree() < amount && Holding(ResourceType::Oxygen) > 0) EmptyOxygen(pump);
                if (!Gather(type, amount, static_cast<float>(end - _s.playedSeconds()))) return false;
                if (BagFree() == 0) break;
            }
        }
        Deliver(*sink, 30.0f);
    }
    if (sink->CurrentIndex() == stage) {
        _why = fmt::format("stage {} of the pump was not paid", stage + 1);
        return false;
    }
    // The dome grows while the camera looks; the player waits for it.
    return _s.Until([&] { return !pump.IsInSequence(); }, 15.0f);
}

}  // namespace app::road
