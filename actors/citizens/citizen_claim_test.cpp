/*
 * Checks which area takes a citizen when CitizenSpawned is raised for a building. The areas are
 * built in code and the event is raised directly, so no building has to produce a citizen. A claim
 * shows in two places: the citizen's area and its parent transform.
 */
#include <gtest/gtest.h>

#include "actors/citizens/citizen.h"
#include "economy/buildings/dna/dna_building.h"
#include "economy/buildings/pump_machine/pump_machine_building.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/testing/engine_fixture.h"
#include "framework/events/game_events.h"
#include "world/dome/dome.h"
#include "world/dome/dome_area.h"

namespace {

using engine::GameObject;

class DomeAreaCitizenClaimTest : public engine::testing::EngineTest {
protected:
    DomeArea* MakeArea(const std::string& name, DnaBuilding* building, bool citizens) {
        // Created inactive so that the fields and the dome and pump children are in place before
        // the area wakes at SetActive.
        GameObject* root = GameObject::Create(name, nullptr, false);
        auto* area = root->AddComponent<DomeArea>();
        area->activeAtStart = true;
        area->thereWillBeCitizens = citizens;
        area->dnaBuilding = building;
        GameObject* domeObject = GameObject::Create("Dome", root->transform());
        auto* dome = domeObject->AddComponent<Dome>();
        GameObject::Create("Pump", root->transform())->AddComponent<PumpMachineBuilding>()->dome = dome;
        root->SetActive(true);
        return area;
    }
    // A building that only stands for itself: its own behaviour stays asleep.
    static DnaBuilding* MakeBuilding(const std::string& name) {
        return GameObject::Create(name, nullptr, false)->AddComponent<DnaBuilding>();
    }
};

TEST_F(DomeAreaCitizenClaimTest, AnAreaTakesOnlyTheCitizensOfItsOwnBuilding) {
    DnaBuilding* east = MakeBuilding("East DNA");
    DnaBuilding* west = MakeBuilding("West DNA");
    DomeArea* eastArea = MakeArea("East", east, true);
    DomeArea* westArea = MakeArea("West", west, true);
    // Shares the east building but wants no citizens, so it would compete for the east citizen if
    // the flag were ignored.
    DomeArea* idleArea = MakeArea("Idle", east, false);
    struct Case {
        const char* name;
        DnaBuilding* from;
        DomeArea* claimedBy;
    };
    // The last case has a building that belongs to none of the areas, so its citizen must stay
    // unclaimed and without a parent.
    const Case cases[] = {
        {"east building", east, eastArea},
        {"west building", west, westArea},
        {"a building no area names", MakeBuilding("Stray DNA"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create("Citizen");
        auto* citizen = go->AddComponent<Citizen>();
        Brindle::EventManager::Get<CitizenSpawned>().Execute(engine::Ref<DnaBuilding>(c.from), engine::Ref<Citizen>(citizen));
        // Checked with no frame after the event, so the claim has to happen while the event runs.
        EXPECT_EQ(citizen->GetDomeArea(), c.claimedBy);
        EXPECT_EQ(go->transform()->parent(), c.claimedBy ? c.claimedBy->transform() : nullptr);
    }
    // The two children are the dome and the pump from MakeArea; a claimed citizen would be a
    // third.
    EXPECT_EQ(idleArea->transform()->childCount(), 2) << "an area without citizens claims none";
}

}  // namespace
