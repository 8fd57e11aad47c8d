// One game frame of the economy under load beside its plain counterpart:
// - 300 pickups flying to collectors in physics steps while 5 gather buildings take payments from
//   collectors standing in them (store and bag changes, pooled flying visuals, stage refills);
// - the same number of plain position lerps over a vector.
// The save store is left out: its writes are the preference store's cost, measured in save_bench.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/ratio_reporter.h"
#include "economy/collectables/collectable.h"
#include "economy/collectables/collectable_movement.h"
#include "economy/collectables/collection_action.h"
#include "economy/collectables/collector.h"
#include "economy/resources/resource_controller.h"
#include "economy/transfer/resource_gather_controller.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "framework/pool/pool_manager.h"

namespace {

using Kind = Brindle::PoolManager::Pools::Types;

constexpr int kPickups = 300;
constexpr int kBuildings = 5;
constexpr float kFrame = 1.0f / 60.0f;

// Serves both pools: each call builds a separate template, keyed to Iron until the caller changes
// it.
engine::GameObject* PickupTemplate() {
    engine::GameObject* t = engine::GameObject::Create("IronPickup", nullptr, false);
    t->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
    t->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* c = t->AddComponent<Collectable>();
    c->resourceType = ResourceType::Iron;
    c->poolType = Kind::Iron;
    t->AddComponent<IncreaseResourceAmountCA>()->resourceType = ResourceType::Iron;
    t->AddComponent<MoveToPositionCirculinearCMB>();
    return t;
}

Collector* MakeCollector(engine::Vector3 at) {
    engine::GameObject* go = engine::GameObject::Create("Collector", nullptr, false);
    go->transform()->SetPosition(at);
    auto* bag = go->AddComponent<ResourceBag>();
    // 1,073,741,824 units still fit a 32-bit int and leave the bag far from full during a run.
    bag->capacity = 1 << 30;
    auto* c = go->AddComponent<Collector>();
    c->resourceBag = bag;
    go->SetActive(true);
    return c;
}

// A pickup that, on arrival, starts over from where it was thrown, so the count in flight stays put.
struct Flight {
    engine::Ref<Collectable> pickup;
    engine::Vector3 from;
    engine::Ref<engine::GameObject> to;

    // Hands itself over as the arrival callback, so one call keeps the pickup cycling. The
    // callback holds this Flight's address, so the Flight must not be moved or destroyed while its
    // pickup is under way. If the pickup or the collector is gone, the cycle ends quietly.
    void Launch() {
        Collectable* c = pickup.get();
        if (!c || !to) return;
        c->transform()->SetPosition(from);
        // The body is put back along with the transform; otherwise it could still hold the arrival
        // point at the next physics step.
        if (auto* rb = c->GetComponent<engine::Rigidbody>()) rb->SetPosition(from);
        c->MovementBehavior()->Execute(to.get(), [this] { Launch(); });
    }
};

void BM_EconomyFrame(benchmark::State& state) {
    engine::Engine e;
    {
        // The store and then the pools are activated ahead of the buildings and pickups that draw
        // on them.
        engine::GameObject* go = engine::GameObject::Create("Resources", nullptr, false);
        auto* store = go->AddComponent<ResourceController>();
        store->resources = {{ResourceType::Money, 1 << 30}, {ResourceType::Iron, 1 << 30}};
        ResourceTypeResourceInfoEntry money, iron;
        money.resourceType = ResourceType::Money;
        money.resourceInfo->resourcePoolType = Kind::Money;
        iron.resourceType = ResourceType::Iron;
        iron.resourceInfo->resourcePoolType = Kind::Iron;
        // Only iron is marked as kept in the bag, so the two resources of a stage differ in where
        // they are held.
        iron.resourceInfo->storedInResourceBag = true;
        store->resourceInfos = {money, iron};
        go->SetActive(true);
    }
    {
        engine::GameObject* go = engine::GameObject::Create("Pools", nullptr, false);
        Brindle::PoolManager::ObjectPool ironPool, moneyPool;
        ironPool.objectTemplate = PickupTemplate();
        // The 300 circling pickups keep their places for the whole run, which leaves 40 for the
        // visuals of iron payments.
        ironPool.maximumInstances = kPickups + 40;
        ironPool.poolType = Kind::Iron;
        moneyPool.objectTemplate = PickupTemplate();
        // This template is a second object, so switching its key to Money leaves the iron one as
        // it was.
        moneyPool.objectTemplate->GetComponent<Collectable>()->poolType = Kind::Money;
        moneyPool.maximumInstances = 40;
        moneyPool.poolType = Kind::Money;
        go->AddComponent<Brindle::PoolManager::PoolManager>()->pools = {ironPool, moneyPool};
        go->SetActive(true);
    }
    std::vector<Collector*> collectors;
    for (int b = 0; b < kBuildings; ++b) {
        const engine::Vector3 at{static_cast<float>(b) * 6.0f, 0, 0};
        Collector* c = MakeCollector(at);
        collectors.push_back(c);
        auto* area = engine::GameObject::Create("Area")->AddComponent<InteractionArea>();
        engine::GameObject* go = engine::GameObject::Create("Building", nullptr, false);
        go->transform()->SetPosition(at + engine::Vector3{0, 0, 3});
        auto* movement = go->AddComponent<StraightResourceGatherMovement>();
        auto* gather = go->AddComponent<ResourceGatherController>();
        ResourceTypesAndAmounts stage;
        // 1 << 29 is 536,870,912 units of each resource, half of what the store starts with.
        stage.resourceTypeResourceAmountEntries = {{ResourceType::Iron, 1 << 29}, {ResourceType::Money, 1 << 29}};
        gather->resourcesNeeded = {stage};
        gather->gatheringArea = area;
        gather->resourceGatherMovement = movement;
        gather->resourceCollectionPoint = go->transform();
        go->SetActive(true);
        // Reports the collector's entry by hand, without a physics contact. It follows the
        // building's activation, because an entry raised before the building listens could go
        // unheard.
        area->InteractionAreaUserEnteredArea.Raise(c->gameObject());
    }
    // Sized once and never grown: the callbacks keep pointers to these elements, and a
    // reallocation would leave them dangling.
    std::vector<Flight> flights(kPickups);
    for (int i = 0; i < kPickups; ++i) {
        // Thirty pickups to a row, ten rows deep: pickup 65 starts at x = 5 and z = 8 + 2 = 10.
        const engine::Vector3 from{static_cast<float>(i % 30), 0.5f, 8.0f + static_cast<float>(i / 30)};
        engine::GameObject* p = Brindle::PoolManager::PoolManager::Instance()->Spawn(Kind::Iron, from);
        // The remainder deals the pickups out in turn, 60 to each of the 5 collectors.
        flights[i] = Flight{p->GetComponent<Collectable>(), from, collectors[i % kBuildings]->gameObject()};
    }
    // Gives the newly made objects one frame before their movement is started.
    e.Step(kFrame);
    for (Flight& f : flights) f.Launch();
    for (int i = 0; i < 60; ++i) e.Step(kFrame);  // past the delay: every building is paying
    for (auto _ : state) e.Step(kFrame);
}
BENCHMARK(BM_EconomyFrame)->Unit(benchmark::kMicrosecond);

struct Lerp {
    engine::Vector3 from, to, at;
    float t = 0;
};

// Works without an engine, so it measures bare arithmetic over the same number of items.
void BM_PlainLerps(benchmark::State& state) {
    std::vector<Lerp> lerps(kPickups);
    for (int i = 0; i < kPickups; ++i) lerps[i] = {{static_cast<float>(i), 0, 8}, {0, 1, 0}, {}, 0};
    for (auto _ : state) {
        for (Lerp& l : lerps) {
            // Adds about 0.067 a frame, so a lerp runs its course in about 15 frames, a quarter of
            // a second, before it restarts.
            l.t += kFrame * 4.0f;
            if (l.t > 1.0f) l.t = 0.0f;
            l.at = l.from + (l.to - l.from) * l.t;
        }
        // Nothing reads the positions, so without these two calls the compiler could drop the work
        // being timed.
        benchmark::DoNotOptimize(lerps.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainLerps)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv, [](const bench::RatioReporter& r) {
        // Both names must match the registered functions, as the results are looked up by them.
        r.PrintRatio("economy frame (300 pickups in flight, 5 gather buildings paying) / 300 plain lerps",
                     "BM_EconomyFrame", "BM_PlainLerps", 1);
    });
}
