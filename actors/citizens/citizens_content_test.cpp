/*
 * Runs the game's own citizen and rock templates through a whole work cycle, where the other
 * citizen tests assemble theirs in code. The fixture prepares content, planet, store and pools,
 * then builds an area holding the rock, a dome, a pump and a recording box. A citizen drawn from
 * the population is handed to that area, and the test follows the ore from rock to bag to box
 * until the rock is gone.
 */
#include <gtest/gtest.h>

#include "actors/citizens/citizen.h"
#include "actors/citizens/citizen_movement_controller.h"
#include "actors/citizens/citizen_state_controller.h"
#include "actors/citizens/testing/citizen_rig.h"
#include "economy/bags/resource_bag.h"
#include "economy/buildings/pump_machine/pump_machine_building.h"
#include "economy/providers/breakable_resource_provider.h"
#include "economy/testing/economy_fixture.h"
#include "engine/content/content_library.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/testing/nav_planet.h"
#include "engine/testing/source_content.h"
#include "world/dome/dome.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class CitizensContentTest : public economytest::EconomyTest {
protected:
    // Content and the nav planet come first: the templates are loaded from that content, and the
    // area's objects are later placed on that planet.
    void SetUp() override {
        engine::testing::UseSourceContent();
        engine::testing::MakeNavPlanet(20.0f);
        MakeResourceStore();
        MakePools(30);
    }

    // A fault found by the check is reported as a failure but does not stop the load, so the log
    // shows both the fault and whether a template came back.
    GameObject* Template(const std::string& path) {
        if (auto fault = engine::ContentLibrary::Current().Check(path)) ADD_FAILURE() << fault->ToString();
        GameObject* t = engine::ContentLibrary::Current().LoadTemplate(path);
        EXPECT_NE(t, nullptr) << path;
        return t;
    }

    // An open area of radius 10 with a rock of the game's own and a box to the west.
    void MakeArea() {
        // The root starts inactive so that deposits, dome, pump and box are in place before
        // SetActive wakes the area.
        GameObject* root = GameObject::Create("Area", nullptr, false);
        area = root->AddComponent<DomeArea>();
        area->activeAtStart = true;
        area->thereWillBeCitizens = true;
        GameObject* rockObject = engine::Instantiate(Template("templates/economy/providers/rock.json"), {4, 0, 2},
                                                     engine::Quaternion::identity(), root->transform());
        rock = rockObject->GetComponent<BreakableResourceProvider>();
        area->resourceProviders.emplace_back(rock);
        GameObject* domeObject = GameObject::Create("Dome", root->transform());
        domeObject->transform()->SetLocalScale({20, 20, 20});
        auto* dome = domeObject->AddComponent<Dome>();
        GameObject::Create("Pump", root->transform())->AddComponent<PumpMachineBuilding>()->dome = dome;
        GameObject* boxObject = GameObject::Create("Box", root->transform());
        boxObject->transform()->SetPosition({-5, 0, 0});
        box = boxObject->AddComponent<citizen_testing::RecordingBox>();
        root->SetActive(true);
        // The rock's collider is in the nav mesh from now on.
        Step(2);
    }

    static std::string State(Citizen* c) {
        auto* state = c->GetComponent<Brindle::StateMachine::StateController>()->CurrentState();
        return state ? state->StateID() : "";
    }

    DomeArea* area = nullptr;
    BreakableResourceProvider* rock = nullptr;
    citizen_testing::RecordingBox* box = nullptr;
};

// Ore moves in loads: the worker goes to the box once it carries more than ten units, so the first
// wait is for more than ten stored. It then returns to the same rock, the only deposit listed, and
// ends Idle when that is broken.
TEST_F(CitizensContentTest, ACitizenOfTheGameBreaksARockAndCarriesItsOreToTheBox) {
    MakeArea();
    GameObject* populationObject = engine::Instantiate(Template("templates/actors/citizens/population.json"));
    // The population is activated before its instance is asked for, and a citizen can be drawn
    // from it only after that.
    populationObject->SetActive(true);
    auto* population = PlanetPopulationController2::Instance();
    ASSERT_NE(population, nullptr);
    Citizen* citizen = population->GetRandomCitizen();
    ASSERT_NE(citizen, nullptr);
    citizen->transform()->SetPosition({0, 0, 0});
    citizen->Initialize(area);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Citizen")) << "the template passes the data checks";
    ResourceBag* bag = citizen->GetResourceBag();
    ASSERT_NE(bag, nullptr);

    // More than ten units in the bag send it to the box before the rock is quite broken.
    ASSERT_TRUE(StepUntil([&] { return box->stored > 10; }, 40.0f)) << "the ore reaches the box";
    // Stops the test here if the journal is too short, since the next two lines index into it.
    ASSERT_GE(box->journal.size(), 2u);
    EXPECT_EQ(box->journal[0], "Add");
    EXPECT_EQ(box->journal[1], "Open");
    ASSERT_TRUE(StepUntil([&] { return rock->IsDestroyed(); }, 40.0f)) << "it comes back to finish the rock";
    RunSeconds(2.0f);
    // What broke off last may lie about for the player: the worker lets go of a broken rock at once.
    EXPECT_LE(box->stored + bag->CurrentAmount(), rock->resourceAmount);
    EXPECT_EQ(State(citizen), "Idle") << "nothing left to break";
}

}  // namespace
