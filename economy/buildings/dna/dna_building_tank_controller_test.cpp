/*
 * Runs the tank and the population sign through simulated time and checks what they take, show and
 * store. The fixture builds a tank bound to an interaction area, a player with iron, and a counter
 * on the tank's completion event. Tests raise the area's entry event by hand instead of moving the
 * player, then let the clock run.
 */
#include "economy/buildings/dna/dna_building_tank_controller.h"

#include <gtest/gtest.h>

#include "economy/testing/economy_fixture.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "framework/savable/object_save_data.h"
#include "framework/savable/savable_object.h"

namespace {

using economytest::CollectorParts;

class DnaBuildingTankControllerTest : public economytest::EconomyTest {
protected:
    DnaBuildingTankControllerTest() {
        MakeSaveStore();
        MakeResourceStore();
        area = engine::GameObject::Create("TankArea")->AddComponent<InteractionArea>();
        // Created inactive so that the area, type and requirement are set before activation runs
        // the component's start-up calls.
        engine::GameObject* go = engine::GameObject::Create("Tank", nullptr, false);
        savable = go->AddComponent<SavableObject>();
        tank = go->AddComponent<DnaBuildingTankController>();
        tank->interactionArea = area;
        tank->resourceType = ResourceType::Iron;
        tank->requiredResourceAmount = 3;
        go->SetActive(true);
        tank->RequiredResourceCollected.Connect([this] { ++filled; });
        player = MakeCollector("Player", {0, 0, 0});
        // Store and bag get the same five units, because a gathered unit has to leave both: after
        // three are taken each holds 2.
        resources->IncreaseResourceAmount(ResourceType::Iron, 5);
        player.bag->ChangeCurrentAmount(ResourceType::Iron, 5);
    }

    InteractionArea* area = nullptr;
    SavableObject* savable = nullptr;
    DnaBuildingTankController* tank = nullptr;
    CollectorParts player;
    int filled = 0;
};

TEST_F(DnaBuildingTankControllerTest, SwitchedOffAsTheGameLeavesItItTakesNothing) {
    area->InteractionAreaUserEnteredArea.Raise(player.object);
    RunSeconds(2.0f);
    EXPECT_EQ(tank->CurrentResourceAmount(), 0);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Iron), 5);
    EXPECT_EQ(filled, 0);
}

TEST_F(DnaBuildingTankControllerTest, SwitchedOnItFillsOneUnitAtATimeUpToItsRequirement) {
    tank->SetCanGatherResource(true);
    RunSeconds(1.0f);
    EXPECT_EQ(tank->CurrentResourceAmount(), 0) << "nobody stands by it";
    area->InteractionAreaUserEnteredArea.Raise(player.object);
    // 0.15 s is past one default interval of 0.1 s and short of the second at 0.2 s, so exactly
    // one unit has moved.
    RunSeconds(0.15f);
    EXPECT_EQ(tank->CurrentResourceAmount(), 1);
    // Two seconds is room for about twenty units, so stopping at 3 and the single completion event
    // both come from the requirement, not from the time running out.
    RunSeconds(2.0f);
    EXPECT_EQ(tank->CurrentResourceAmount(), 3);
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Iron), 2);
    EXPECT_EQ(player.bag->GetResourceAmount(ResourceType::Iron), 2);
    EXPECT_EQ(savable->GetObjectSaveData()->GetValueByKey<int>(DnaBuildingTankController::kAmountKey), 3);

    // The record differs from the live state in both values, 1 against 3 and off against on, so
    // the checks prove that loading replaces them.
    auto record = std::make_shared<ObjectSaveData>();
    record->SetGenericValue(DnaBuildingTankController::kAmountKey, 1);
    record->SetGenericValue(DnaBuildingTankController::kCanGatherKey, false);
    tank->OnLoading(record);
    EXPECT_EQ(tank->CurrentResourceAmount(), 1);
    EXPECT_FALSE(tank->CanGatherResource());
}

TEST_F(DnaBuildingTankControllerTest, ThePopulationSignShowsItsTextAndFades) {
    engine::GameObject* go = engine::GameObject::Create("Sign");
    auto* group = go->AddComponent<engine::CanvasGroup>();
    // Starts fully transparent so that reaching 1 can only come from the fade-in, which takes 0.1
    // s of the 0.2 s run below.
    group->SetAlpha(0.0f);
    auto* sign = go->AddComponent<DnaBuildingPopulationIndicator>();
    sign->canvasGroup = group;
    sign->populationText = engine::GameObject::Create("Text", go->transform())->AddComponent<engine::Text>();
    sign->UpdateIndicator("3/5");
    EXPECT_EQ(sign->populationText->text(), "3/5");
    sign->ShowIndicator(true);
    RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    sign->ShowIndicator(false);
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f) << "it waits a second before fading";
    // 1.7 s have now passed since hiding began, more than the 1.0 s delay plus the 0.5 s fade.
    RunSeconds(1.2f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
}

}  // namespace
