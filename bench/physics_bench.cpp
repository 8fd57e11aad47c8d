// The physics world on a planet-sized scene: 300 colliders (50 dynamic bodies resting on the ground,
// 20 of them inside the 30 trigger zones, the rest static boxes, spheres and capsules). Every
// benchmark lets the bodies settle first, so each step does the same work: resting contacts, and a
// trigger stay delivered for every body in a zone.
//
//   FixedStep            one Engine::Step of one fixed step (sync, Bullet step, write-back, events)
//   RawBulletStep        the same objects in a bare Bullet world stepped directly: the wrapper's cost
//   Queries              100 overlap-sphere queries and 100 ray casts through the physics world
//   BruteForceQueries    the same 200 queries as plain loops of the same exact tests over all 300
//   StepWithQueries      a fixed step followed by the 200 queries
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "bench/ratio_reporter.h"

namespace {

using engine::Vector3;

// Scene describes the objects once, and both Build and BM_RawBulletStep turn that list into
// colliders with the same dimensions, so the engine and bare Bullet simulate matching worlds.
// Settle builds the engine's world and steps it until the bodies rest; the engine benchmarks start
// from there. Queries produces one fixed set of spheres and rays, which RunQueries sends through
// the physics world and BM_BruteForceQueries answers with plain loops. The g_events counter is
// shared by all EventCounter components and is reset before it is measured.
constexpr int kDynamic = 50;
constexpr int kTriggers = 30;
// 300 - 50 - 30 - 1 leaves 219 static shapes.
constexpr int kStatic = 300 - kDynamic - kTriggers - 1;  // and the ground
constexpr int kQueries = 100;
constexpr float kStep = 0.02f;

// Scene fills this by position, so the order of the fields matters: a fourth value marks a trigger
// and a fifth a dynamic body.
struct Placed {
    enum Kind { Box, Sphere, Capsule } kind;
    Vector3 at;
    Vector3 size;  // box size; x is the radius of spheres and capsules, y a capsule's height
    bool trigger = false;
    bool dynamic = false;
};

// The same scene every run.
std::vector<Placed> Scene() {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> pos(-45.0f, 45.0f);
    std::uniform_real_distribution<float> dim(0.5f, 2.0f);
    std::vector<Placed> out;
    // Centred at -0.5 and 1 thick, the ground has its top at y = 0. It reaches 50 each way, and
    // the other objects' centres stay within 45.
    out.push_back({Placed::Box, {0, -0.5f, 0}, {100, 1, 100}});
    for (int i = 0; i < kStatic; ++i) {
        // Cycles through the three kinds, which gives 73 of each among the 219 static shapes.
        const auto kind = static_cast<Placed::Kind>(i % 3);
        const Vector3 size(dim(rng), dim(rng), dim(rng));
        out.push_back({kind, {pos(rng), size.y * 0.5f, pos(rng)}, size});
    }
    std::vector<Vector3> zones;
    for (int i = 0; i < kTriggers; ++i) {
        zones.push_back({pos(rng), 1, pos(rng)});
        // A zone is centred at y = 1 and 2 high, so it spans 0 to 2 and holds a sphere of radius
        // 0.5 resting on the ground.
        out.push_back({Placed::Box, zones.back(), {6, 2, 6}, true});
    }
    for (int i = 0; i < kDynamic; ++i) {
        // The first 20 bodies take the centres of the first 20 zones, so the zones must be filled
        // before this loop and number at least 20. Only x and z are used; the height is set below.
        const Vector3 at = i < 20 ? zones[static_cast<size_t>(i)] : Vector3(pos(rng), 0, pos(rng));
        // Drop heights cycle through 3 to 7. The size of 0.5 becomes a radius of 0.5 * 0.5 + 0.25
        // = 0.5 when the sphere is built.
        out.push_back({Placed::Sphere, {at.x, 3.0f + static_cast<float>(i % 5), at.z}, {0.5f, 0, 0}, false, true});
    }
    return out;
}

// 300 steps of 0.02 are 6 simulated seconds, while a free fall from the highest start takes a
// little over one.
constexpr int kSettleSteps = 300;

int g_events = 0;

class EventCounter : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider*) override { ++g_events; }
    void OnTriggerStay(engine::Collider*) override { ++g_events; }
    void OnTriggerExit(engine::Collider*) override { ++g_events; }
};

// Each object is configured while inactive and activated last, so it enters the world with its
// final shape, trigger flag and body. The size formulas here must stay equal to those in
// BM_RawBulletStep, or the two step times no longer compare the same scene.
void Build(const std::vector<Placed>& scene) {
    for (const Placed& p : scene) {
        engine::GameObject* go = engine::GameObject::Create("p", nullptr, false);
        go->transform()->SetPosition(p.at);
        engine::Collider* c = nullptr;
        switch (p.kind) {
            case Placed::Box: {
                auto* b = go->AddComponent<engine::BoxCollider>();
                b->SetSize(p.size);
                c = b;
                break;
            }
            case Placed::Sphere: {
                auto* s = go->AddComponent<engine::SphereCollider>();
                s->SetRadius(p.size.x * 0.5f + 0.25f);
                c = s;
                break;
            }
            case Placed::Capsule: {
                auto* k = go->AddComponent<engine::CapsuleCollider>();
                k->SetRadius(p.size.x * 0.5f);
                k->SetHeight(p.size.y * 2);
                c = k;
                break;
            }
        }
        // The switch covers all three kinds, so c is set by the time it gets here.
        c->SetIsTrigger(p.trigger);
        if (p.trigger) go->AddComponent<EventCounter>();
        if (p.dynamic) go->AddComponent<engine::Rigidbody>()->SetDrag(0.2f);
        go->SetActive(true);
    }
}

// The three lists run in parallel: index i gives one overlap centre and one ray.
struct QuerySet {
    std::vector<Vector3> centres;
    std::vector<Vector3> origins;
    std::vector<Vector3> directions;
};

QuerySet Queries() {
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> pos(-45.0f, 45.0f);
    std::uniform_real_distribution<float> turn(0.0f, 6.2831853f);
    QuerySet q;
    for (int i = 0; i < kQueries; ++i) {
        // With the centre at y = 1 and a radius of 3, each sphere reaches below the ground's top,
        // so the ground is among its overlaps.
        q.centres.push_back({pos(rng), 1, pos(rng)});
        // Rays run level at 0.7 above the ground's top, so they can hit only the objects standing
        // on it.
        q.origins.push_back({pos(rng), 0.7f, pos(rng)});
        const float a = turn(rng);
        // Cosine and sine of one angle give a direction of length 1, so distances along the ray
        // are in world units.
        q.directions.push_back({std::cos(a), 0, std::sin(a)});
    }
    return q;
}

constexpr float kOverlapRadius = 3.0f;
constexpr float kRayLength = 20.0f;

// Returns the overlaps of all spheres plus one for each ray that hits: a sphere with 3 overlaps
// and a ray that hits add 4. The buffer is reused by each query, and its 32 places cap what one
// sphere can add.
int RunQueries(const QuerySet& q) {
    std::array<engine::Collider*, 32> buffer{};
    int found = 0;
    for (int i = 0; i < kQueries; ++i) {
        found += engine::Physics::OverlapSphereNonAlloc(q.centres[static_cast<size_t>(i)], kOverlapRadius, buffer,
                                                        engine::Physics::AllLayers, engine::Triggers::Ignore);
        if (engine::Physics::Raycast(q.origins[static_cast<size_t>(i)], q.directions[static_cast<size_t>(i)], kRayLength,
                                     engine::Physics::AllLayers, engine::Triggers::Ignore))
            ++found;
    }
    return found;
}

// A settled engine scene.
void Settle(engine::Engine& e) {
    Build(Scene());
    for (int i = 0; i < kSettleSteps; ++i) e.Step(kStep);
}

void BM_FixedStep(benchmark::State& state) {
    engine::Engine e;
    Settle(e);
    // Clears what the settling steps counted, so the average covers only the timed ones. 2,000
    // events over 100 iterations would show as 20 per step.
    g_events = 0;
    for (auto _ : state) {
        e.Step(kStep);
        benchmark::DoNotOptimize(g_events);
    }
    state.counters["events/step"] = benchmark::Counter(static_cast<double>(g_events), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FixedStep);

void BM_RawBulletStep(benchmark::State& state) {
    // The world keeps pointers to these four, so they are declared first and destroyed after it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    // As lean as a hand-written world would be: static objects asleep, their boxes never refreshed.
    world.setForceUpdateAllAabbs(false);
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    for (const Placed& p : Scene()) {
        switch (p.kind) {
            // Bullet's box takes half extents: the 100 x 1 x 100 ground becomes 50, 0.5, 50.
            case Placed::Box: shapes.push_back(std::make_unique<btBoxShape>(btVector3(p.size.x, p.size.y, p.size.z) * 0.5f)); break;
            case Placed::Sphere: shapes.push_back(std::make_unique<btSphereShape>(p.size.x * 0.5f + 0.25f)); break;
            // Bullet's capsule height leaves out the two round caps, so twice the radius, which is
            // p.size.x, comes off the full height. With x = 1 and y = 1.5 the radius is 0.5, the
            // full height 3 and the straight part 2.
            case Placed::Capsule: shapes.push_back(std::make_unique<btCapsuleShape>(p.size.x * 0.5f, p.size.y * 2 - p.size.x)); break;
        }
        const btTransform pose(btQuaternion::getIdentity(), btVector3(p.at.x, p.at.y, p.at.z));
        if (p.dynamic) {
            btVector3 inertia;
            shapes.back()->calculateLocalInertia(1, inertia);
            // A mass of 1 makes the body dynamic. There is no motion state, so the pose is set on
            // the body directly below.
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shapes.back().get(), inertia);
            info.m_linearDamping = 0.004f;  // the wrapper's drag of 0.2 over one step, as near as Bullet's damping goes
            auto body = std::make_unique<btRigidBody>(info);
            body->setWorldTransform(pose);
            // Keeps resting bodies awake, so their contacts are solved in each step; asleep, they
            // would make the timed steps nearly free.
            body->forceActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body.get());
            objects.push_back(std::move(body));
        } else {
            auto obj = std::make_unique<btCollisionObject>();
            obj->setCollisionShape(shapes.back().get());
            obj->setWorldTransform(pose);
            // Bullet still finds overlaps with a zone but does not push bodies out of it, so they
            // fall through to the ground.
            if (p.trigger) obj->setCollisionFlags(obj->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            obj->forceActivationState(ISLAND_SLEEPING);
            // The mask leaves out the static group, so static objects and zones form no pairs
            // among themselves.
            world.addCollisionObject(obj.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            objects.push_back(std::move(obj));
        }
    }
    // Zero substeps make Bullet advance by exactly the time passed in, one step per call, without
    // collecting leftover time.
    for (int i = 0; i < kSettleSteps; ++i) world.stepSimulation(kStep, 0, kStep);
    for (auto _ : state) {
        world.stepSimulation(kStep, 0, kStep);
        benchmark::DoNotOptimize(dispatcher.getNumManifolds());
    }
    // The objects are declared after the world and so are destroyed before it; they are removed
    // first so that the world is not left with dangling pointers.
    for (auto& o : objects) world.removeCollisionObject(o.get());
}
BENCHMARK(BM_RawBulletStep);

void BM_Queries(benchmark::State& state) {
    engine::Engine e;
    Settle(e);
    const QuerySet q = Queries();
    int found = 0;
    for (auto _ : state) {
        found = RunQueries(q);
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
}
BENCHMARK(BM_Queries);

void BM_BruteForceQueries(benchmark::State& state) {
    engine::Engine e;
    Settle(e);
    // A plain list of every collider's shape, kept up to date as a game without a broadphase would.
    std::vector<engine::Collider*> all = e.FindObjectsOfType<engine::Collider>();
    std::vector<engine::WorldShape> shapes;
    // shapes[k] belongs to all[k]. The shapes are computed once after settling and stay right
    // because the timed loop never steps the engine.
    for (engine::Collider* c : all) shapes.push_back(c->ComputeWorldShape());
    const QuerySet q = Queries();
    int found = 0;
    for (auto _ : state) {
        found = 0;
        std::array<engine::Collider*, 32> buffer{};
        for (int i = 0; i < kQueries; ++i) {
            int n = 0;
            for (size_t k = 0; k < shapes.size(); ++k) {
                // Leaving out triggers matches the Triggers::Ignore that RunQueries passes.
                if (all[k]->isTrigger() || !shapes[k].OverlapsSphere(q.centres[static_cast<size_t>(i)], kOverlapRadius)) continue;
                // Counting stops at 32 as the buffer fills, so a sphere with 40 overlaps adds 32.
                if (n < static_cast<int>(buffer.size())) buffer[static_cast<size_t>(n++)] = all[k];
            }
            found += n;
            float best = kRayLength;
            bool hit = false;
            for (size_t k = 0; k < shapes.size(); ++k) {
                if (all[k]->isTrigger()) continue;
                // Each hit shortens the ray for the shapes that follow, so best ends at the
                // nearest one: hits at 12 and then 7 leave 7. The flag makes the ray count once
                // however many shapes it met.
                if (auto h = shapes[k].Raycast(q.origins[static_cast<size_t>(i)], q.directions[static_cast<size_t>(i)], best)) {
                    best = h->distance;
                    hit = true;
                }
            }
            if (hit) ++found;
        }
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(buffer);
    }
    state.counters["found"] = found;
}
BENCHMARK(BM_BruteForceQueries);

void BM_StepWithQueries(benchmark::State& state) {
    engine::Engine e;
    Settle(e);
    const QuerySet q = Queries();
    for (auto _ : state) {
        // The bodies are stepped before each batch, so the queries run against a world that has
        // just been updated.
        e.Step(kStep);
        benchmark::DoNotOptimize(RunQueries(q));
    }
}
BENCHMARK(BM_StepWithQueries);


}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv, [](const bench::RatioReporter& r) {
        r.PrintRatio("fixed step / bare Bullet step", "BM_FixedStep", "BM_RawBulletStep");
        r.PrintRatio("queries / brute-force loops of the same tests", "BM_Queries", "BM_BruteForceQueries");
        // The step alone is the divisor, so a ratio of 1.5 would mean the 200 queries add half a
        // step's time.
        r.PrintRatio("step with 200 queries / step alone", "BM_StepWithQueries", "BM_FixedStep");
    });
}
