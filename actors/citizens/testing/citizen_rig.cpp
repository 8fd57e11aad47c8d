/*
 * Builds the small world citizen tests run in: deposits, an area with dome, pump and box, and a
 * citizen with bag, weapon and state machine. Objects are created inactive, wired up and then
 * activated, so their components wake with their settings in place. The recording box stands in
 * for the warehouse: it logs calls in order and drains registered bags during its frame update.
 */
#include "actors/citizens/testing/citizen_rig.h"

#include <algorithm>

#include "actors/aiming/aim_controller.h"
#include "actors/combat/testing/combat_fixture.h"
#include "actors/player/collectable_item_magnet.h"
#include "actors/weapons/weapon_controller.h"
#include "economy/collectables/collector.h"
#include "economy/providers/breakable_resource_provider.h"
#include "economy/buildings/pump_machine/pump_machine_building.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/testing/nav_planet.h"
#include "world/dome/dome.h"

namespace citizen_testing {

using engine::GameObject;
using engine::Vector3;

Vector3 RecordingBox::BoxPosition() const { return transform()->position(); }

// Keeps no check for duplicates: a collector added twice would be drained twice a frame and need
// two removals.
void RecordingBox::AddCollector(Collector* collector) {
    journal.push_back("Add");
    _depositors.emplace_back(collector);
}

// The call is logged even if the collector is not registered; the list then stays as it is.
void RecordingBox::RemoveCollector(Collector* collector) {
    journal.push_back("Remove");
    auto it = std::find_if(_depositors.begin(), _depositors.end(), [collector](const auto& c) { return c.get() == collector; });
    if (it != _depositors.end()) _depositors.erase(it);
}

// Takes one unit from each depositor that has some. Room is tested again for each of them, so
// `stored` does not pass `capacity`: at 99 of 100 with two depositors, the first fills the box and
// the second keeps its unit. Depositors whose collector or bag is gone are skipped.
void RecordingBox::Update() {
    for (const auto& ref : _depositors) {
        Collector* c = ref.get();
        ResourceBag* bag = c ? c->resourceBag.get() : nullptr;
        if (!bag || bag->CurrentAmount() <= 0 || stored >= capacity) continue;
        bag->ChangeCurrentAmount(bag->GetFirstNonZeroResourceType(), -1);
        ++stored;
    }
}

int RecordingBox::Count(const std::string& what) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), what));
}

CitizenTest::CitizenTest() { engine::testing::MakeNavPlanet(20.0f); }

// The deposit belongs to no area yet; it is offered to citizens once its pointer is passed to
// MakeArea.
BreakableResourceProvider* CitizenTest::MakeDeposit(Vector3 at, float strength) {
    GameObject* go = GameObject::Create("Deposit", nullptr, false);
    go->transform()->SetPosition(at);
    auto* deposit = go->AddComponent<BreakableResourceProvider>();
    deposit->strength = strength;
    go->AddComponent<BreakableResourceProviderAIGrindPositionFinder>();
    go->SetActive(true);
    return deposit;
}

// Each call builds a new area and points `area` and `box` at it, so a test that loops must destroy
// the old one itself.
DomeArea* CitizenTest::MakeArea(const std::vector<BreakableResourceProvider*>& deposits, Vector3 boxAt) {
    GameObject* root = GameObject::Create("Area", nullptr, false);
    area = root->AddComponent<DomeArea>();
    area->activeAtStart = true;
    area->thereWillBeCitizens = true;
    for (auto* d : deposits) area->resourceProviders.emplace_back(d);
    GameObject* domeObject = GameObject::Create("Dome", root->transform());
    domeObject->transform()->SetLocalScale({20, 20, 20});
    auto* dome = domeObject->AddComponent<Dome>();
    GameObject::Create("Pump", root->transform())->AddComponent<PumpMachineBuilding>()->dome = dome;
    GameObject* boxObject = GameObject::Create("Box", root->transform());
    boxObject->transform()->SetPosition(boxAt);
    box = boxObject->AddComponent<RecordingBox>();
    root->SetActive(true);
    // Gives the freshly activated area two frames before a citizen is handed to it.
    Step(2);
    return area;
}

// Call MakeArea first, because the citizen is initialized with the current `area`. Initialize
// comes last, after bag, movement, states and weapon are attached and awake.
Citizen* CitizenTest::MakeCitizen(Vector3 at, int bagCapacity, float rate, float damage) {
    GameObject* go = GameObject::Create("Citizen", nullptr, false);
    go->transform()->SetPosition(at);
    auto* bag = go->AddComponent<ResourceBag>();
    bag->capacity = bagCapacity;
    // The collector and the magnet below share this one bag, so the box draws from the same store
    // the magnet is set to fill.
    go->AddComponent<Collector>()->resourceBag = bag;
    auto* citizen = go->AddComponent<Citizen>();
    go->AddComponent<engine::NavMeshAgent>();
    go->AddComponent<Brindle::StateMachine::StateController>();
    go->AddComponent<CitizenMovementController>();
    go->AddComponent<CitizenStateController>();
    go->AddComponent<AimController>();
    auto* weapons = go->AddComponent<WeaponController>();
    go->AddComponent<CollectableItemMagnet>()->resourceBag = bag;
    auto* weapon = GameObject::Create("Pickaxe", go->transform())->AddComponent<combat::testing::RecordingWeapon>();
    weapon->rateOfFire = rate;
    weapon->damage = damage;
    weapons->SetCurrentWeapon(weapon);
    go->SetActive(true);
    citizen->Initialize(area);
    return citizen;
}

Brindle::StateMachine::StateController* CitizenTest::Machine(Citizen* c) {
    return c->GetComponent<Brindle::StateMachine::StateController>();
}

std::string CitizenTest::State(Citizen* c) {
    auto* state = Machine(c)->CurrentState();
    return state ? state->StateID() : "";
}

// The cast yields null if the state registered as "Grind" is of another type.
CitizenBreakResourceProvidersState* CitizenTest::Grind(Citizen* c) {
    return dynamic_cast<CitizenBreakResourceProvidersState*>(Machine(c)->GetStateByID("Grind").get());
}

// Adds to what the bag already holds rather than setting the amount.
void CitizenTest::Fill(Citizen* c, int units) { c->GetResourceBag()->ChangeCurrentAmount(ResourceType::Wood, units); }

}  // namespace citizen_testing
