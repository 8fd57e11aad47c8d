#pragma once

#include <string>
#include <vector>

#include "app/road/road_session.h"
#include "economy/resources/resource_type.h"

class PumpMachineBuilding;
class ResourceGatherController;
class BreakableResourceProvider;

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

    // What the bag holds of a kind; the store's count for kinds it keeps outside the bag (money).
    int Holding(ResourceType type) const;
    int BagFree() const;
    // Taps every reward button the HUD shows; true when there was one.
    bool ClaimQuestRewards();
    // What went wrong last, for the failure message.
    const std::string& why() const { return _why; }
    std::string Describe() const;

private:
    bool Gather(ResourceType type, int wanted, float seconds);
    bool Deliver(ResourceGatherController& sink, float seconds);
    bool EmptyOxygen(PumpMachineBuilding& pump);
    BreakableResourceProvider* NearestDeposit(ResourceType type) const;

    RoadSession& _s;
    std::string _why;
};

}  // namespace app::road
