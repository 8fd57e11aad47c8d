// One frame of a dome area whose citizens work, beside the same frame with the area's planet alone:
// - 30 citizens on the nav mesh in their work loop: walking to free deposits, turning at them with
//   their stuck checks and time limits, carrying to the area's box and emptying into it;
// - the planet's ground and nav mesh with the dome area and its deposits, without citizens.
#include <benchmark/benchmark.h>

#include <vector>

#include "actors/aiming/aim_controller.h"
#include "actors/citizens/citizen.h"
#include "actors/citizens/citizen_movement_controller.h"
#include "actors/citizens/citizen_state_controller.h"
#include "actors/citizens/citizen_warehouse_box.h"
#include "actors/player/collectable_item_magnet.h"
#include "actors/weapons/weapon_controller.h"
#include "bench/disc_planet.h"
#include "bench/ratio_reporter.h"
#include "economy/bags/resource_bag.h"
#include "economy/buildings/pump_machine/pump_machine_building.h"
#include "economy/collectables/collector.h"
#include "economy/providers/breakable_resource_provider.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "framework/statemachine/state_controller.h"
#include "world/dome/dome.h"
#include "world/dome/dome_area.h"

namespace {

using bench::PointOnPlanet;
using engine::GameObject;
using engine::Vector3;

constexpr int kCitizens = 30;
constexpr int kDeposits = 40;
constexpr float kRadius = 30.0f;
constexpr float kFrame = 1.0f / 60.0f;

// A box that takes a unit a frame from each citizen standing at it and never fills.
class EndlessBox : public engine::Component, public ICitizenWarehouseBox {
public:
    bool IsAvailable() const override { return true; }
    Vector3 BoxPosition() const override { return transform()->position(); }
    void OpenTopCover() override {}
    void CloseTopCover() override {}
    void AddCollector(Collector* c) override { _depositors.emplace_back(c); }
    void RemoveCollector(Collector* c) override { std::erase_if(_depositors, [c](const auto& r) { return r.get() == c; }); }
    void Update() override {
        for (const auto& ref : _depositors)
            if (ResourceBag* bag = ref ? ref->resourceBag.get() : nullptr; bag && bag->CurrentAmount() > 0)
                bag->ChangeCurrentAmount(bag->GetFirstNonZeroResourceType(), -1);
    }

private:
    std::vector<engine::Ref<Collector>> _depositors;
};

// Fills its citizen's bag a unit a second while it stands at a deposit, as its weapon and magnet would.
class BagFiller : public engine::Component {
public:
    void Update() override {
        auto* controller = GetComponent<Brindle::StateMachine::StateController>();
        auto* state = controller ? controller->CurrentState() : nullptr;
        auto* grind = dynamic_cast<CitizenBreakResourceProvidersState*>(state);
        if (!grind || !grind->IsArrived()) return;
        _timer += kFrame;
        if (_timer < 1.0f) return;
        _timer = 0.0f;
        GetComponent<ResourceBag>()->ChangeCurrentAmount(ResourceType::Iron, 3);
    }

private:
    float _timer = 0.0f;
};

DomeArea* MakePlanet() {
    bench::MakeDiscGround(kRadius);
    GameObject* areaObject = GameObject::Create("area", nullptr, false);
    auto* area = areaObject->AddComponent<DomeArea>();
    area->activeAtStart = true;
    area->thereWillBeCitizens = true;
    for (int i = 0; i < kDeposits; ++i) {
        GameObject* go = GameObject::Create("deposit", nullptr, false);
        go->transform()->SetPosition(PointOnPlanet(kRadius - 6.0f));
        // Strong enough to outlast the run: citizens let go by their time limit.
        go->AddComponent<BreakableResourceProvider>()->strength = 1e6f;
        go->AddComponent<BreakableResourceProviderAIGrindPositionFinder>();
        go->SetActive(true);
        area->resourceProviders.emplace_back(go->GetComponent<BreakableResourceProvider>());
    }
    GameObject* domeObject = GameObject::Create("dome", areaObject->transform());
    domeObject->transform()->SetLocalScale(Vector3::one() * (2.0f * kRadius - 2.0f));
    auto* dome = domeObject->AddComponent<Dome>();
    GameObject::Create("pump", areaObject->transform())->AddComponent<PumpMachineBuilding>()->dome = dome;
    GameObject::Create("box", areaObject->transform())->AddComponent<EndlessBox>();
    areaObject->SetActive(true);
    return area;
}

void MakeCitizen(DomeArea* area) {
    GameObject* go = GameObject::Create("citizen", nullptr, false);
    go->transform()->SetPosition(PointOnPlanet(kRadius - 3.0f));
    auto* bag = go->AddComponent<ResourceBag>();
    bag->capacity = 20;
    go->AddComponent<Collector>()->resourceBag = bag;
    auto* citizen = go->AddComponent<Citizen>();
    go->AddComponent<engine::NavMeshAgent>();
    go->AddComponent<Brindle::StateMachine::StateController>();
    go->AddComponent<CitizenMovementController>();
    go->AddComponent<CitizenStateController>();
    go->AddComponent<AimController>();
    go->AddComponent<WeaponController>();
    go->AddComponent<CollectableItemMagnet>()->resourceBag = bag;
    go->AddComponent<BagFiller>();
    go->SetActive(true);
    citizen->Initialize(area);
}

void BM_WorkingCitizensFrame(benchmark::State& state) {
    engine::Engine e;
    engine::Random::InitState(11);
    DomeArea* area = MakePlanet();
    for (int i = 0; i < kCitizens; ++i) MakeCitizen(area);
    for (int i = 0; i < 600; ++i) e.Step(kFrame);  // the loop under way: some walking, some at work
    for (auto _ : state) e.Step(kFrame);
}
BENCHMARK(BM_WorkingCitizensFrame)->Unit(benchmark::kMicrosecond);

void BM_AreaWithoutCitizensFrame(benchmark::State& state) {
    engine::Engine e;
    engine::Random::InitState(11);
    MakePlanet();
    for (int i = 0; i < 600; ++i) e.Step(kFrame);
    for (auto _ : state) e.Step(kFrame);
}
BENCHMARK(BM_AreaWithoutCitizensFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv, [](const bench::RatioReporter& r) {
        r.PrintRatio("dome area frame with 30 working citizens / the same area without them",
                     "BM_WorkingCitizensFrame", "BM_AreaWithoutCitizensFrame", 2);
    });
}
