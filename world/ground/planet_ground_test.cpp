/*
 * Tests the ground disc, the oxygen scatter, roads, scenery props and the wandering character. The
 * ground tests open a real planet and compare the eased radius with worked-out values, while the
 * walker tests replace navigation with a scripted subclass that records orders and never moves.
 * Most timings are chosen just short of a limit and then just past it, so the order of the steps
 * matters.
 */
#include "world/ground/planet_ground.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "services/testing/tessera_recorder.h"
#include "world/dome/dome.h"
#include "world/flow/level_manager.h"
#include "world/ground/planet_character.h"
#include "world/ground/planet_prop.h"
#include "world/planet/planet.h"
#include "world/roads/road.h"
#include "world/testing/world_fixture.h"

namespace groundtest {

// A walker on a scripted nav mesh: every point is on it or none is, and its orders are written down.
class ScriptedWalker : public PlanetCharacter {
public:
    bool meshEverywhere = true;
    // The value reported as distance left: 100 keeps the walker on its way, and anything up to 0.1
    // counts as arrival.
    float remaining = 100.0f;
    // Mutable because the const SampleNavMesh counts its calls here.
    mutable int samples = 0;
    // Gains one entry for each walk begun, so its size counts the targets chosen.
    std::vector<engine::Vector3> destinations;

    static void Describe(engine::Settings<ScriptedWalker>&) {}

protected:
    std::optional<engine::Vector3> SampleNavMesh(engine::Vector3 point, float) const override {
        ++samples;
        if (!meshEverywhere) return std::nullopt;
        return point;
    }
    // The order is only noted and the transform stays put, so the stuck check sees a walker that
    // makes no progress.
    void SendAgentTo(engine::Vector3 target) override { destinations.push_back(target); }
    float AgentRemainingDistance() const override { return remaining; }
};

}  // namespace groundtest

ENGINE_REGISTER_COMPONENT(groundtest::ScriptedWalker);

namespace {

using groundtest::ScriptedWalker;

class PlanetGroundTest : public world::testing::WorldTest {
protected:
    Planet* OpenPlanet() {
        MakeWorldServices();
        MakePlanetLevelManager({1});
        // The planet takes some frames to open. A timeout fails here but still returns null, so
        // the caller asserts before using the result.
        EXPECT_TRUE(StepUntil([] { return LevelManager::Instance()->CurrentPlanet() != nullptr; }, 10.0f));
        return LevelManager::Instance()->CurrentPlanet();
    }
    PlanetGround* MakeGround() {
        // Inactive until the renderer has its material, because PlanetGround picks the material up
        // once, in Awake.
        auto* go = engine::GameObject::Create("Ground", nullptr, false);
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(engine::AssetRef<engine::Material>(std::make_shared<engine::Material>("Ground")));
        auto* ground = go->AddComponent<PlanetGround>();
        go->SetActive(true);
        return ground;
    }
    static float Written(PlanetGround* g) {
        // Reads the material rather than the component's field, so it shows that the radius really
        // reached the shader property.
        return g->GetComponent<engine::MeshRenderer>()->material()->GetFloat(PlanetGround::kRadius);
    }
};

TEST_F(PlanetGroundTest, TheGroundEasesTowardTheMainDomeAndNeverShrinks) {
    Planet* planet = OpenPlanet();
    ASSERT_NE(planet, nullptr);
    Dome* dome = planet->MasterDome();
    ASSERT_NE(dome, nullptr);
    // Size 40 is a diameter, so the target radius is 20.
    dome->ChangeDomeSize(40.0f);
    PlanetGround* ground = MakeGround();
    Step(60);
    // With 1/300 of the gap closed per frame, 60 frames from zero give 20 * (1 - (299/300)^60),
    // about 3.63.
    EXPECT_NEAR(ground->CurrentRadius(), 3.6f, 0.1f);
    EXPECT_FLOAT_EQ(Written(ground), ground->CurrentRadius());
    RunSeconds(60.0f);
    // The easing nears 20 without passing it; after a further minute the gap is tiny.
    EXPECT_LE(ground->CurrentRadius(), 20.0f);
    EXPECT_GT(ground->CurrentRadius(), 19.9f);
    // The new dome radius of 5 is far below the disc's, so the update has to leave the radius
    // alone.
    dome->ChangeDomeSize(10.0f);
    const float before = ground->CurrentRadius();
    Step(30);
    EXPECT_FLOAT_EQ(ground->CurrentRadius(), before);
}

TEST_F(PlanetGroundTest, WithoutACurrentPlanetTheGroundWaits) {
    PlanetGround* ground = MakeGround();
    // No level manager has been made, so the later frames return early and this value must survive
    // them.
    ground->Initialize(4.0f);
    Step(30);
    EXPECT_FLOAT_EQ(ground->CurrentRadius(), 4.0f);
    EXPECT_FLOAT_EQ(Written(ground), 4.0f);
}

TEST_F(PlanetGroundTest, OxygenIsScatteredOnTheRingUnderItsHolder) {
    // The template is inactive on purpose: the active check on the copies below then proves that
    // the spawner switches them on.
    auto* prefab = engine::GameObject::Create("Oxygen", nullptr, false);
    auto* holder = engine::GameObject::Create("Oxygens")->transform();
    struct Case {
        bool canSpawn;
        int amount;
        size_t placed;
    };
    for (Case c : {Case{true, 12, 12}, Case{false, 12, 0}, Case{true, 0, 0}}) {
        auto* go = engine::GameObject::Create("Scatter", nullptr, false);
        auto* spawner = go->AddComponent<OxygenResourceSpawner>();
        spawner->oxygenResourcePrefab = prefab;
        spawner->spawnAmount = c.amount;
        spawner->canSpawn = c.canSpawn;
        spawner->domeInitialRadius = 10.0f;
        spawner->maxRadius = 30.0f;
        spawner->oxygenResourcesHolder = holder;
        // Activation runs Awake, which spawns at once, so the children can be counted without a
        // step.
        go->SetActive(true);
        EXPECT_EQ(holder->childCount(), static_cast<int>(c.placed));
        for (int i = 0; i < holder->childCount(); ++i) {
            engine::Transform* o = holder->GetChild(i);
            const engine::Vector3 p = o->position();
            // Distance on the ground plane from the origin, compared with a small slack for
            // rounding.
            const float r = std::sqrt(p.x * p.x + p.z * p.z);
            EXPECT_GE(r, 10.0f - 1e-3f);
            EXPECT_LE(r, 30.0f + 1e-3f);
            EXPECT_FLOAT_EQ(p.y, 0.0f);
            EXPECT_TRUE(o->gameObject()->activeSelf());
        }
        while (holder->childCount() > 0) {
            engine::GameObject* child = holder->GetChild(0)->gameObject();
            // Detached first so that childCount drops at once and the loop ends, whenever the
            // destruction itself takes effect.
            child->transform()->SetParent(nullptr);
            engine::Destroy(child);
        }
        Step();
    }
}

TEST_F(PlanetGroundTest, ARoadReportsOnlyAnOpeningThePlayerPaidFor) {
    services::testing::TesseraRecorder analytics;
    auto* end = engine::GameObject::Create("RoadEnd");
    auto* go = engine::GameObject::Create("Road", nullptr, false);
    auto* road = go->AddComponent<Road>();
    road->roadId = 7;
    // An empty reference stands beside the real road end, so the road has to cope with a missing
    // entry.
    road->roadEndsToDisable = {end, engine::Ref<engine::GameObject>()};
    go->SetActive(true);
    EXPECT_FALSE(end->activeSelf());
    road->Unlock(false);
    EXPECT_TRUE(analytics.DesignKeys().empty());
    // The same road is unlocked again: the unpaid opening must not swallow the report of the paid
    // one, whose key ends in the road's id.
    road->Unlock(true);
    ASSERT_EQ(analytics.DesignKeys().size(), 1u);
    EXPECT_EQ(analytics.DesignKeys()[0], "RoadUnlocked:0:7");
}

TEST_F(PlanetGroundTest, PropsTouchOverlapOrHoldOneAnother) {
    auto* go = engine::GameObject::Create("Prop");
    auto* prop = go->AddComponent<PlanetProp>();
    // The prop sits at the origin with radius 2, so a neighbour of radius 1 touches it at exactly
    // 3 and is clear of it at 3.01.
    prop->radius = 2.0f;
    struct Case {
        engine::Vector3 at;
        float radius;
        bool intersects;
    };
    const Case table[] = {
        {{3, 0, 0}, 1.0f, true},    // touching
        {{2.5f, 0, 0}, 1.0f, true},  // overlapping
        {{0.5f, 0, 0}, 0.5f, true},  // held inside
        {{3.01f, 0, 0}, 1.0f, false},
        {{0, 0, 10}, 1.0f, false},
    };
    for (const Case& c : table)
        EXPECT_EQ(prop->IsPropIntersects(c.at, c.radius), c.intersects) << c.at.x << "," << c.at.z;
    auto* other = engine::GameObject::Create("Other")->AddComponent<PlanetProp>();
    // Again 3 = 2 + 1, now with the position and radius taken from the other component.
    other->transform()->SetPosition({0, 0, 3});
    other->radius = 1.0f;
    EXPECT_TRUE(prop->IsPropIntersects(*other));
}

class PlanetCharacterTest : public world::testing::WorldTest {
protected:
    ScriptedWalker* MakeWalker(Planet* planet) {
        auto* go = engine::GameObject::Create("Walker");
        auto* w = go->AddComponent<ScriptedWalker>();
        // The walker has no agent, so Initialize sets its transform directly and then picks the
        // first target.
        w->Initialize(planet, {0, 0, 0});
        return w;
    }
};

TEST_F(PlanetCharacterTest, GivesUpAfterFiftyFailedTries) {
    Planet* planet = PlanetTemplate(1);
    // The dome's radius of 20 far exceeds the longest step of 5, so each candidate passes the dome
    // test and reaches the mesh query. That is why the samples equal the tries.
    planet->MasterDome()->ChangeDomeSize(40.0f);
    auto* go = engine::GameObject::Create("Walker");
    auto* w = go->AddComponent<ScriptedWalker>();
    w->meshEverywhere = false;
    w->Initialize(planet, {0, 0, 0});
    EXPECT_EQ(w->samples, PlanetCharacter::kTargetTries);
    EXPECT_FALSE(w->IsMoving());
    // Longer than the longest idle pause of 10 seconds, so a pending retry would have shown up.
    RunSeconds(12.0f);
    EXPECT_TRUE(w->destinations.empty());
}

TEST_F(PlanetCharacterTest, PicksATargetInsideTheDomeAndRetargetsWhenStuck) {
    Planet* planet = PlanetTemplate(1);
    planet->MasterDome()->ChangeDomeSize(40.0f);
    ScriptedWalker* w = MakeWalker(planet);
    ASSERT_EQ(w->destinations.size(), 1u);
    const float d = engine::Vector3::Distance(w->destinations[0], {0, 0, 0});
    // The walker stands at the origin, so this distance is the step length, between kMinStep and
    // kMaxStep.
    EXPECT_GE(d, 1.0f - 1e-3f);
    EXPECT_LE(d, 5.0f + 1e-3f);
    EXPECT_TRUE(w->IsMoving());
    // Held in place: a new target once a second has passed.
    RunSeconds(0.9f);
    EXPECT_EQ(w->destinations.size(), 1u);
    // The total is now 1.1 seconds without movement, past the limit of 1, and the retarget starts
    // the timer afresh.
    RunSeconds(0.2f);
    EXPECT_EQ(w->destinations.size(), 2u);
    // Arrived: it idles 3 to 10 seconds before the next walk.
    w->remaining = 0.05f;
    Step();
    EXPECT_FALSE(w->IsMoving());
    // Raised again so that the next walk doesn't count as finished on its first frame.
    w->remaining = 100.0f;
    // Just under the shortest pause of 3 seconds.
    RunSeconds(2.9f);
    EXPECT_EQ(w->destinations.size(), 2u);
    EXPECT_FALSE(w->IsMoving());
    // 2.9 + 7.2 is 10.1 seconds, just over the longest pause, so the walk must have begun by then.
    EXPECT_TRUE(StepUntil([&] { return w->destinations.size() == 3u; }, 7.2f));
    EXPECT_TRUE(w->IsMoving());
}

}  // namespace
