/*
 * Sets up tests in which a player pays for something stage by stage. SetUp builds the stores and
 * pools with no money; a test then puts a gather controller on its own object, starts the savable
 * through LoadRecord, and enters or leaves the area by raising the area's events, with no walking
 * involved. A record from ThroughTheSaveFile can go back into LoadRecord to play a restart.
 */
#include "world/testing/staged_payment_fixture.h"

#include <gtest/gtest.h>

#include "economy/areas/interaction_area.h"
#include "economy/transfer/resource_gather_controller.h"
#include "economy/transfer/resource_gather_movement.h"
#include "engine/core/game_object.h"
#include "engine/serialization/object_graph.h"
#include "framework/savable/object_save_data.h"
#include "framework/savable/savable_object.h"

namespace world::testing {

ResourceTypesAndAmounts MoneyStage(int amount) {
    ResourceTypesAndAmounts s;
    s.resourceTypeResourceAmountEntries = {{ResourceType::Money, amount}};
    return s;
}

void StagedPaymentTest::SetUp() {
    MakeSaveStore();
    MakeResourceStore();
    MakePools();
    SetMoney(0);
}

void StagedPaymentTest::SetMoney(int amount) {
    // Removes the whole balance first, so the result doesn't depend on what was held: with 70 in
    // the store, SetMoney(20) takes 70 and then adds 20.
    resources->DecreaseResourceAmount(ResourceType::Money, resources->GetResourceAmount(ResourceType::Money));
    resources->IncreaseResourceAmount(ResourceType::Money, amount);
}

ResourceGatherController* StagedPaymentTest::AddGatherController(engine::GameObject* object, InteractionArea* area,
                                                                 std::vector<ResourceTypesAndAmounts> stages) {
    auto* gather = object->AddComponent<ResourceGatherController>();
    gather->resourcesNeeded = std::move(stages);
    gather->gatheringArea = area;
    gather->resourceGatherMovement = object->AddComponent<StraightResourceGatherMovement>();
    gather->resourceCollectionPoint = object->transform();
    gather->increaseGatheredResourceAmountByTime = false;
    return gather;
}

void StagedPaymentTest::LoadRecord(SavableObject* savable, std::shared_ptr<ObjectSaveData> record) {
    savable->Load(record ? record : std::make_shared<ObjectSaveData>());
    Step(2);
}

void StagedPaymentTest::EnterArea(InteractionArea* area) {
    // The same player object serves every later entry and exit, so LeaveArea expects an EnterArea
    // before it.
    if (!player.object) player = MakeCollector("Player", {0, 0, 0}, 100);
    area->InteractionAreaUserEnteredArea.Raise(player.object);
}

void StagedPaymentTest::LeaveArea(InteractionArea* area) { area->InteractionAreaUserExitedArea.Raise(player.object); }

int StagedPaymentTest::RemainingIn(const ResourceGatherController* gather) {
    // Looks at the front entry alone, which is the full remainder for a one-entry stage such as
    // MoneyStage makes. A result of 0 means an entry is still listed with nothing left to pay,
    // unlike -1.
    const auto& left = gather->CurrentNeededResourcesAndAmounts();
    return left.empty() ? -1 : left.front().second;
}

std::shared_ptr<ObjectSaveData> StagedPaymentTest::ThroughTheSaveFile(SavableObject* savable) {
    auto bytes = engine::ObjectGraph::Write(*savable->GetObjectSaveData());
    EXPECT_TRUE(bytes.ok());
    auto back = engine::ObjectGraph::Read<ObjectSaveData>(bytes.value());
    EXPECT_TRUE(back.ok());
    // A failed read is reported above, and the caller still gets an empty record to go on with.
    return back.ok() ? back.value() : std::make_shared<ObjectSaveData>();
}

}  // namespace world::testing
