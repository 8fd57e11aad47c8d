/*
 * Checks a dome's size, its inside tests, its ripples and shock waves, and its report of the
 * player entering. Visual effects are judged by the shader properties read back from the
 * renderer's material. MakeDome builds a dome that is awake but has no size yet, so tests that
 * need a radius call Initialize or one of the resize methods first. SizeJournal listens to the
 * shared size event for the life of the fixture, which lets a test compare the exact series of
 * radii it caused.
 */
#include "world/dome/dome.h"

#include <gtest/gtest.h>

#include "actors/player/player_movement_controller.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "framework/events/game_events.h"
#include "world/testing/world_fixture.h"

namespace {

// Counts DomeSizeIncreased and the radius each raise saw.
struct SizeJournal {
    // Static because the listener is a plain function with no object to write to. The list
    // therefore outlives a test, and the constructor has to empty it.
    static std::vector<float>& Radii() {
        static std::vector<float> radii;
        return radii;
    }
    // A lost dome is written down as -1, which no real radius can match, so it shows up in the
    // comparison.
    static void Heard(engine::Ref<Dome> dome) { Radii().push_back(dome ? dome->DomeRadius() : -1.0f); }
    SizeJournal() {
        Radii().clear();
        Brindle::EventManager::Get<DomeSizeIncreased>().AddListener(&SizeJournal::Heard);
    }
    // The event outlives the fixture. Without the removal, later tests would be heard through
    // listeners left by earlier ones.
    ~SizeJournal() { Brindle::EventManager::Get<DomeSizeIncreased>().RemoveListener(&SizeJournal::Heard); }
};

class DomeTest : public world::testing::WorldTest {
protected:
    // A dome at `centre` under an area root, drawn with its own material, with a marker for the slide-back.
    Dome* MakeDome(engine::Vector3 centre = {0, 0, 0}) {
        auto* area = engine::GameObject::Create("Area");
        // Moved before the dome wakes, since waking writes the area's centre into the material.
        area->transform()->SetPosition(centre);
        auto* go = engine::GameObject::Create("Dome", area->transform(), false);
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->mesh = engine::PrimitiveMesh::Sphere;
        // A new material for each dome, so what one test writes cannot show up in another.
        renderer->SetSharedMaterial(engine::AssetRef<engine::Material>(std::make_shared<engine::Material>("Dome")));
        auto* dome = go->AddComponent<Dome>();
        dome->fakeEffector = engine::GameObject::Create("Fake Effector", area->transform())->transform();
        dome->domeRenderers = {renderer};
        go->SetActive(true);
        return dome;
    }
    static float Float(Dome* dome, const char* property) {
        return dome->GetComponent<engine::MeshRenderer>()->material()->GetFloat(property);
    }
    static engine::Vector4 Vector(Dome* dome, const char* property) {
        return dome->GetComponent<engine::MeshRenderer>()->material()->GetVector(property);
    }

    // As a member it starts listening before the test body runs and stops before the base fixture
    // is torn down.
    SizeJournal sizes;
};

TEST_F(DomeTest, WakingWritesTheRestingLookAroundTheAreaCentre) {
    Dome* dome = MakeDome({3, 0, 4});
    EXPECT_FLOAT_EQ(Float(dome, "_RippleForce"), 0.25f);
    EXPECT_FLOAT_EQ(Float(dome, "_RippleSpeed"), 3.0f);
    // The dome has no offset of its own, so its centre is that of the area root. The effector
    // rests there as well until something moves it.
    EXPECT_EQ(Vector(dome, "_CenterPosition"), engine::Vector4(3, 0, 4, 0));
    EXPECT_EQ(Vector(dome, "_EffectorPosition"), engine::Vector4(3, 0, 4, 0));
    EXPECT_FALSE(dome->IsInitialized());
    // The template's material is left alone.
    EXPECT_FALSE(dome->GetComponent<engine::MeshRenderer>()->sharedMaterials().empty());
}

TEST_F(DomeTest, InsideTestsAreStrictAgainstTheRadiusLessTheOffset) {
    Dome* dome = MakeDome({10, 0, 0});
    dome->Initialize(20.0f);
    ASSERT_FLOAT_EQ(dome->DomeRadius(), 10.0f);
    struct Case {
        engine::Vector3 point;
        float offset;
        bool inside;
    };
    // With the centre at x = 10 and radius 10, the point at 19 is 9 away: inside a limit of 9.5,
    // outside a limit of 9. The point (4, 0, 8) is 6 and 8 off on two axes, exactly 10 away, so it
    // is out. With an offset of 10 the limit is 0 and even the centre fails.
    const std::vector<Case> cases = {
        {{19, 0, 0}, 0.5f, true},  {{19, 0, 0}, 1.0f, false}, {{20, 0, 0}, 0.0f, false},
        {{10, 9.5f, 0}, 0.0f, true}, {{10, 0, 0}, 10.0f, false}, {{4, 0, 8}, 0.0f, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dome->IsInsideDome(c.point, c.offset), c.inside)
            << c.point.x << "," << c.point.y << "," << c.point.z << " offset " << c.offset;

    // With no player set the answer is no.
    EXPECT_FALSE(dome->IsPlayerInsideDome());
    auto* player = engine::GameObject::Create("Player")->transform();
    dome->SetPlayerTransform(player);
    // Unlike IsInsideDome, the player test includes its limit: 8 away counts as inside and 8.01
    // does not.
    player->SetPosition({18, 0, 0});  // exactly radius - 2
    EXPECT_TRUE(dome->IsPlayerInsideDome());
    player->SetPosition({18.01f, 0, 0});
    EXPECT_FALSE(dome->IsPlayerInsideDome());
}

TEST_F(DomeTest, ASizeSetAtOnceRaisesTheEventEveryTime) {
    Dome* dome = MakeDome();
    // A duration of 0 applies the size within the call, and it also counts as the dome's first
    // sizing, with no Initialize before it.
    dome->IncreaseDomeSize(30.0f, 0.0f);
    EXPECT_FLOAT_EQ(dome->DomeRadius(), 15.0f);
    EXPECT_TRUE(dome->IsInitialized());
    EXPECT_FLOAT_EQ(Float(dome, "_DomeRadius"), 15.0f);
    EXPECT_FLOAT_EQ(Float(dome, "_DomeScale"), 30.0f);
    dome->ChangeDomeSize(30.0f);
    dome->ChangeDomeSize(10.0f);
    // The repeated size and the shrink to 10 are reported as well, so listeners must not take the
    // event as proof that the dome grew.
    EXPECT_EQ(SizeJournal::Radii(), (std::vector<float>{15.0f, 15.0f, 5.0f}));
}

TEST_F(DomeTest, AnimatedGrowthKeepsTheOldRadiusUntilItEnds) {
    Dome* dome = MakeDome();
    dome->Initialize(10.0f);
    dome->IncreaseDomeSize(30.0f, 2.0f);
    RunSeconds(1.0f);
    EXPECT_GT(dome->transform()->localScale().x, 10.0f);
    EXPECT_FLOAT_EQ(dome->DomeRadius(), 5.0f);
    // The drawn dome is already growing, but the inside test still uses radius 5, so a point 8
    // away stays out until the growth ends.
    EXPECT_FALSE(dome->IsInsideDome({8, 0, 0}, 0.0f));
    RunSeconds(1.1f);
    EXPECT_FLOAT_EQ(dome->transform()->localScale().x, 30.0f);
    EXPECT_FLOAT_EQ(dome->DomeRadius(), 15.0f);
    EXPECT_TRUE(dome->IsInsideDome({8, 0, 0}, 0.0f));
    // One raise from Initialize and one at the end of the growth, with none for the steps between.
    EXPECT_EQ(SizeJournal::Radii(), (std::vector<float>{5.0f, 15.0f}));
}

TEST_F(DomeTest, LeavingSlidesTheContactPointBackToTheWallThenRipplesThere) {
    Dome* dome = MakeDome();
    dome->Initialize(20.0f);
    // The point lies 12 from the centre on the ground, 2 beyond the wall, and 3 up.
    dome->PlayerLeftDome({12, 3, 0}, 0.5f);
    RunSeconds(0.1f);
    // While it slides the shader follows the marker.
    EXPECT_EQ(Vector(dome, "_EffectorPosition"), engine::Vector4(dome->fakeEffector->position(), 0));
    RunSeconds(0.2f);
    // 12 from the centre at ground height, radius 10: back by 2.1, keeping its own height.
    const engine::Vector3 p = dome->fakeEffector->position();
    // 12 less 2.1 is 9.9: the marker stops 0.1 inside the wall.
    EXPECT_NEAR(p.x, 9.9f, 1e-3f);
    EXPECT_NEAR(p.y, 3.0f, 1e-3f);
    // A strength of 0.5 gives a force of 5, ten times as much. The tolerance leaves room for the
    // fade that has already begun.
    EXPECT_NEAR(Float(dome, "_RippleForce"), 5.0f, 0.3f);
    EXPECT_EQ(Vector(dome, "_RipplePosition"), engine::Vector4(p, 0));
    RunSeconds(1.5f);
    const float mid = Float(dome, "_RippleForce");
    EXPECT_LT(mid, 5.0f);
    EXPECT_GT(mid, 0.25f);
    // 3.4 s after leaving, the ripple is over: the force is back at its resting 0.25 and the
    // ripple position is zeroed.
    RunSeconds(1.6f);
    EXPECT_FLOAT_EQ(Float(dome, "_RippleForce"), 0.25f);
    EXPECT_EQ(Vector(dome, "_RipplePosition"), engine::Vector4(0, 0, 0, 0));
}

TEST_F(DomeTest, ANewRippleFinishesTheOldOneFirst) {
    Dome* dome = MakeDome();
    dome->Initialize(20.0f);
    dome->Ripple(1.0f, {1, 0, 0});
    RunSeconds(0.5f);
    // The first ripple is still fading here. Both write the same properties, so the old one has to
    // be ended before the new values go in, or it would write over them.
    dome->Ripple(0.2f, {2, 0, 0});
    EXPECT_FLOAT_EQ(Float(dome, "_RippleForce"), 2.0f);
    EXPECT_EQ(Vector(dome, "_RipplePosition"), engine::Vector4(2, 0, 0, 0));
}

TEST_F(DomeTest, ASecondShockWaveRestartsFromTheNewOrigin) {
    Dome* dome = MakeDome();
    dome->StartShockwave({1, 0, 0});
    RunSeconds(1.0f);
    // Progress runs at one unit a second, and the wave ends at 2.
    EXPECT_NEAR(Float(dome, "_ShockwaveProgress"), 1.0f, 0.05f);
    dome->StartShockwave({0, 0, 5});
    // Read with no frame in between: the restart must reset the progress inside the call.
    EXPECT_FLOAT_EQ(Float(dome, "_ShockwaveProgress"), 0.0f);
    EXPECT_EQ(Vector(dome, "_ShockwaveOrigin"), engine::Vector4(0, 0, 5, 0));
    RunSeconds(2.1f);
    EXPECT_FLOAT_EQ(Float(dome, "_ShockwaveProgress"), 2.0f);
}

TEST_F(DomeTest, RenderersSwitchTogether) {
    Dome* dome = MakeDome();
    dome->SetRenderersActive(false);
    EXPECT_FALSE(dome->GetComponent<engine::MeshRenderer>()->enabled());
    dome->SetRenderersActive(true);
    EXPECT_TRUE(dome->GetComponent<engine::MeshRenderer>()->enabled());
}

// Counts the dome's own entry callback.
struct EntryCounter : engine::Component {
    int entered = 0;
    void Heard() { ++entered; }
    static void Describe(engine::Settings<EntryCounter>&) {}
};

TEST_F(DomeTest, OnlyThePlayerEnteringIsReported) {
    Dome* dome = MakeDome();
    auto* counter = engine::GameObject::Create("Pump")->AddComponent<EntryCounter>();
    dome->PlayerEnteredDome.Add(counter, &EntryCounter::Heard);

    auto* rock = engine::GameObject::Create("Rock")->AddComponent<engine::SphereCollider>();
    // Called directly, so the test needs no physics step or real overlap.
    dome->OnTriggerEnter(rock);
    EXPECT_EQ(counter->entered, 0);

    auto* playerObject = engine::GameObject::Create("Player", nullptr, false);
    auto* body = playerObject->AddComponent<engine::SphereCollider>();
    // The rock has the same kind of collider, so this component is what marks the object as the
    // player.
    playerObject->AddComponent<PlayerMovementController>();
    playerObject->SetActive(true);
    dome->OnTriggerEnter(body);
    EXPECT_EQ(counter->entered, 1);
}

}  // namespace
