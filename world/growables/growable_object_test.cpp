/*
 * Checks how growable objects react to domes: when they count as covered, which events they raise
 * and in what order, and how the scale and shader behaviours look over time. The fixture builds
 * domes and trees from code, and a static journal collects the local GrowCompleted event and the
 * bus event GrowableObjectGrown in one list. Growth is set off by resizing a dome, which reaches
 * the objects through the event bus. Timed checks then advance the clock and compare the pose, the
 * material value or the journal.
 */
#include "world/growables/growable_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/testing/engine_fixture.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "world/dome/dome.h"
#include "world/growables/grow_behaviour.h"

namespace {

// One line per grow event, in the order heard.
struct GrowJournal {
    // A function-local static, because the bus listener is a static function and the GrowCompleted
    // listener a lambda without captures; neither has an instance to write to.
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    static void Grown(engine::Ref<GrowableObject>) { Lines().push_back("GrowableObjectGrown"); }
    // Clearing here keeps lines of an earlier test out of the next one, since the list outlives
    // the fixture.
    GrowJournal() {
        Lines().clear();
        Brindle::EventManager::Get<GrowableObjectGrown>().AddListener(&GrowJournal::Grown);
    }
    ~GrowJournal() { Brindle::EventManager::Get<GrowableObjectGrown>().RemoveListener(&GrowJournal::Grown); }
};

class GrowableObjectTest : public engine::testing::EngineTest {
protected:
    Dome* MakeDome(engine::Vector3 centre = {0, 0, 0}) {
        auto* go = engine::GameObject::Create("Dome");
        go->transform()->SetPosition(centre);
        return go->AddComponent<Dome>();
    }

    struct Growable {
        GrowableObject* object = nullptr;
        GrowWithScale* scale = nullptr;
        engine::SphereCollider* collider = nullptr;
    };

    // The object is created inactive and switched on after its behaviour, durations and offset are
    // set, so it does not go live half configured. With building set, a PlanetBuilding joins it on
    // the same game object and shares its collider.
    Growable MakeScaleGrowable(engine::Vector3 position, float offset = 1.0f, bool building = false) {
        Growable g;
        auto* go = engine::GameObject::Create("Tree", nullptr, false);
        go->transform()->SetPosition(position);
        g.collider = go->AddComponent<engine::SphereCollider>();
        g.scale = go->AddComponent<GrowWithScale>();
        g.scale->scaleUpDuration = 0.4f;
        g.scale->moveUpDuration = 0.6f;
        g.object = go->AddComponent<GrowableObject>();
        g.object->growBehaviour = g.scale;
        g.object->radiusOffset = offset;
        if (building) go->AddComponent<PlanetBuilding>();
        go->SetActive(true);
        g.object->GrowCompleted.Connect([] { GrowJournal::Lines().push_back("GrowCompleted"); });
        return g;
    }

    GrowJournal journal;
};

TEST_F(GrowableObjectTest, GrowsOnlyWhenTheDomeCoversItByTheOffset) {
    struct Case {
        float offset;
        bool grows;
    };
    // 8 units from the centre of a dome of radius 9.
    for (Case c : {Case{0.5f, true}, Case{1.0f, false}}) {
        // With offset 0.5 the object needs 8 + 0.5 = 8.5, which is less than 9, so it grows. With
        // offset 1.0 it needs 8 + 1 = 9, which just meets the edge, and that is expected not to
        // count.
        Growable g = MakeScaleGrowable({8, 0, 0}, c.offset);
        Dome* dome = MakeDome();
        EXPECT_FALSE(g.collider->enabled());
        dome->ChangeDomeSize(18.0f);
        EXPECT_EQ(g.object->IsGrowth(), c.grows) << "offset " << c.offset;
        EXPECT_EQ(g.collider->enabled(), c.grows) << "offset " << c.offset;
        // Object and dome both go before the next case, and the step lets the removal take effect,
        // so the second case starts with its own pair.
        engine::Destroy(g.object->gameObject());
        engine::Destroy(dome->gameObject());
        Step();
    }
}

TEST_F(GrowableObjectTest, AnyDomeCountsAndAGrownObjectGrowsOnce) {
    Growable g = MakeScaleGrowable({40, 0, 0});
    Dome* home = MakeDome();
    Dome* far = MakeDome({40, 0, 0});
    // Size is a diameter: 30 reaches 15 units from the origin, far short of the object at 40. The
    // second dome stands right on the object, so a size of 6 is enough.
    home->ChangeDomeSize(30.0f);
    EXPECT_FALSE(g.object->IsGrowth());
    far->ChangeDomeSize(6.0f);
    EXPECT_TRUE(g.object->IsGrowth());
    // A further resize of the covering dome must add nothing: the journal below holds one line of
    // each kind.
    far->ChangeDomeSize(8.0f);
    RunSeconds(2.0f);
    EXPECT_EQ(journal.Lines(), (std::vector<std::string>{"GrowCompleted", "GrowableObjectGrown"}));
}

TEST_F(GrowableObjectTest, TheScaleGrowSwellsLiftsAndSettlesOnItsTimeline) {
    Growable g = MakeScaleGrowable({1, 2, 0});
    engine::Transform* t = g.object->transform();
    EXPECT_EQ(t->localScale(), engine::Vector3::zero());
    MakeDome()->ChangeDomeSize(20.0f);
    // GrowCompleted comes with the start, the bus event only at the end.
    EXPECT_EQ(journal.Lines(), std::vector<std::string>{"GrowCompleted"});
    // At the end of the 0.4 s scale-up the object is swollen to about 1.2 times its size, before
    // it settles at 1.
    RunSeconds(0.4f);
    EXPECT_NEAR(t->localScale().x, 1.2f, 0.02f);
    // Now 0.6 s in, the lift is at its top, 0.15 above the starting height of 2; by 0.9 s it is
    // back down.
    RunSeconds(0.2f);
    EXPECT_NEAR(t->position().y, 2.15f, 0.01f);
    RunSeconds(0.3f);
    EXPECT_NEAR(t->position().y, 2.0f, 0.01f);
    EXPECT_EQ(journal.Lines(), std::vector<std::string>{"GrowCompleted"});
    // This brings the run to 1.2 s, and the two extra steps give the end callback time to arrive
    // before the journal is read.
    RunSeconds(0.3f);
    Step(2);
    EXPECT_NEAR(t->localScale().x, 1.0f, 0.01f);
    EXPECT_EQ(journal.Lines(), (std::vector<std::string>{"GrowCompleted", "GrowableObjectGrown"}));
}

TEST_F(GrowableObjectTest, AnObjectOutsideEveryDomeStaysHiddenWithoutItsCollider) {
    Growable g = MakeScaleGrowable({50, 0, 0});
    MakeDome()->ChangeDomeSize(20.0f);
    RunSeconds(2.0f);
    EXPECT_FALSE(g.object->IsGrowth());
    EXPECT_FALSE(g.collider->enabled());
    EXPECT_EQ(g.object->transform()->localScale(), engine::Vector3::zero());
    EXPECT_TRUE(journal.Lines().empty());
}

TEST_F(GrowableObjectTest, ABuildingSwitchesItsOwnColliderOffAgainAsItGrows) {
    Growable g = MakeScaleGrowable({1, 0, 0}, 1.0f, true);
    MakeDome()->ChangeDomeSize(20.0f);
    // No time has to pass: growing switches the collider on, then raises GrowCompleted, whose
    // handler in PlanetBuilding switches it off, all inside the resize call.
    EXPECT_TRUE(g.object->IsGrowth());
    EXPECT_FALSE(g.collider->enabled());
}

TEST_F(GrowableObjectTest, TheShaderGrowDrivesItsOwnMaterial) {
    auto shared = std::make_shared<engine::Material>("Grow");
    auto* go = engine::GameObject::Create("Bush", nullptr, false);
    go->transform()->SetPosition({2, 0, 0});
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(engine::AssetRef<engine::Material>(shared));
    auto* shader = go->AddComponent<GrowWithShader>();
    shader->meshRenderer = renderer;
    shader->duration = 1.0f;
    auto* growable = go->AddComponent<GrowableObject>();
    growable->growBehaviour = shader;
    go->SetActive(true);
    EXPECT_FLOAT_EQ(renderer->material()->GetFloat("_GrowAmount"), 0.0f);
    MakeDome()->ChangeDomeSize(20.0f);
    // Half of the 1 s duration gives a grow amount of about 0.5.
    RunSeconds(0.5f);
    EXPECT_NEAR(renderer->material()->GetFloat("_GrowAmount"), 0.5f, 0.03f);
    RunSeconds(0.6f);
    EXPECT_FLOAT_EQ(renderer->material()->GetFloat("_GrowAmount"), 1.0f);
    // GrowCompleted is missing from the journal because this object is built by hand, without the
    // listener that MakeScaleGrowable connects.
    EXPECT_EQ(journal.Lines(), std::vector<std::string>{"GrowableObjectGrown"});
    // The shared asset is left alone.
    EXPECT_FLOAT_EQ(shared->GetFloat("_GrowAmount"), 0.0f);
}

}  // namespace
