#pragma once

#include <memory>
#include <vector>

#include "economy/resources/resource_records.h"
#include "economy/testing/economy_fixture.h"

class InteractionArea;
class ObjectSaveData;
class ResourceGatherController;
class SavableObject;

namespace world::testing {

// One stage asking for `amount` Money.
ResourceTypesAndAmounts MoneyStage(int amount);

// A headless scene for what the player pays for stage by stage (a rocket, a spaceship): the save
// store, the resource store holding no money, the pools, and a player who walks onto paying areas.
class StagedPaymentTest : public economytest::EconomyTest {
protected:
    void SetUp() override;

    void SetMoney(int amount);
    // A gather controller on `object` asking `stages` over `area`, at a steady rate.
    ResourceGatherController* AddGatherController(engine::GameObject* object, InteractionArea* area,
                                                  std::vector<ResourceTypesAndAmounts> stages);
    // Hands the savable its record (an empty one when none) and lets two frames pass.
    void LoadRecord(SavableObject* savable, std::shared_ptr<ObjectSaveData> record = nullptr);
    // The player (made on first use, with a bag of 100) steps onto or off the area.
    void EnterArea(InteractionArea* area);
    void LeaveArea(InteractionArea* area);
    // What remains of the current stage's first entry; -1 when nothing is asked.
    static int RemainingIn(const ResourceGatherController* gather);
    // The savable's record as the save file gives it back at the next start.
    static std::shared_ptr<ObjectSaveData> ThroughTheSaveFile(SavableObject* savable);

    economytest::CollectorParts player;
};

}  // namespace world::testing
