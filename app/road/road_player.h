#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/road/road_session.h"
#include "economy/resources/resource_type.h"
#include "world/unlock/unlock_area_id.h"

class PumpMachineBuilding;
class ResourceGatherController;
class BreakableResourceProvider;
class Collectable;
class UnlockArea;
class ContinuousResourceProvider;

namespace app::road {

// Plays planet 1 the way a person does, with the finger and taps only: it reads what a building asks
// for, walks to a deposit of that kind, stands by it while the pickaxe works and the magnet pulls the
// pickups into the bag, empties spare oxygen into a pump's tank, claims finished quests on the HUD,
// and carries the load to the building. Every wait is bounded by game time, so a road that cannot go
// on fails with where it stood instead of hanging.
class RoadPlayer {
public:
    explicit RoadPlayer(RoadSession& session) : _s(session) {}

    // The pump of the dome area with this name ("Dome Area A"), or null.
    PumpMachineBuilding* Pump(const std::string& domeAreaName) const;
    // Pays the pump's current stage and waits until its dome sequence is over; false when the stage
    // could not be paid within `seconds`.
    bool PayPumpStage(PumpMachineBuilding& pump, float seconds);
    // Pays the current stage of any building that gathers resources; spare oxygen goes to `pump`'s
    // tank. False when the stage could not be paid within `seconds`.
    bool PayStage(ResourceGatherController& sink, PumpMachineBuilding& pump, float seconds);

    // Picks up oxygen (from a vent or lying about) and hands it to the pump's tank; how much the tank
    // took.
    int HandOxygenToTheTank(PumpMachineBuilding& pump, float seconds);
    // The first steps of a new player: oxygen picked up and handed to the pump's tank, then the sell
    // and upgrade pads paid. Saving starts with the first payment onto the sell pad.
    bool PlayOrientation(PumpMachineBuilding& pump, float seconds);
    // The unlock pad with this id (shown or not), or null.
    UnlockArea* Pad(UnlockAreaId id) const;
    // Stands on the pad until it opens; false when it did not within `seconds`.
    bool PayPad(UnlockArea& pad, float seconds);

    // What the bag holds of a kind; the store's count for kinds it keeps outside the bag (money).
    int Holding(ResourceType type) const;
    int BagFree() const;
    // Walks into the sell building, taps Sell All on the shop panel and walks out again; false when
    // there is no open sell building or nothing was sold.
    bool SellTheBag(float seconds);
    // Taps every reward button the HUD shows; true when there was one.
    bool ClaimQuestRewards();
    // What went wrong last, for the failure message.
    const std::string& why() const { return _why; }
    std::string Describe() const;

    // Picks up or mines the kind until the store holds `wanted` or the bag is full; false when
    // neither came within `seconds`.
    bool Gather(ResourceType type, int wanted, float seconds);

private:
    static int Owed(const ResourceGatherController& sink);
    // Whether the building still wants some of the kind now.
    static bool Owes(const ResourceGatherController& sink, ResourceType type);
    // How much the bag holds that the building does not want now.
    int HeldButNotOwed(const ResourceGatherController& sink) const;
    // Fills the bag with whatever lies about or can be mined.
    void FillBag(float seconds);
    bool Deliver(ResourceGatherController& sink, float seconds);
    bool EmptyOxygen(PumpMachineBuilding& pump);
    // Steps out of the area at `at` and into it again.
    void StepOutAndBack(engine::Vector3 at);
    // The nearest of a kind, or of any kind taking bag space.
    BreakableResourceProvider* NearestDeposit(std::optional<ResourceType> type) const;
    Collectable* NearestLoosePickup(std::optional<ResourceType> type) const;
    ContinuousResourceProvider* NearestVent(ResourceType type) const;
    // Walks up to a pickup lying about and waits a moment for the magnet to take it.
    void PickUp(Collectable& loose);
    // Walks up to the deposit and stands by it while the pickaxe works, until `enough` holds, the
    // deposit breaks or 20 s pass; false when it could not be reached.
    bool Mine(BreakableResourceProvider& deposit, const std::function<bool()>& enough);
    // A point `reach` from `point`, inside a dome and as far from every deposit as can be.
    engine::Vector3 QuietSpotBy(engine::Vector3 point, float reach) const;

    RoadSession& _s;
    std::string _why;
};

}  // namespace app::road
