/*
 * Checks the planet content itself, read from the source content root, and not only the code that
 * loads it. Two tests load the planet templates and look at their wiring, their dome stages and
 * the spacing of their interaction areas, while the last loads the game scene and lets it run
 * until planet 1 is open. ExpectPlayable holds the rules common to the template and the running
 * planet. Footprint and Apart do the geometry for the spacing test, and rely on corners listed in
 * order around the rectangle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>

#include "economy/areas/interaction_area.h"
#include "economy/buildings/buildings_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/shape_geometry.h"
#include "world/unlock/unlock_area.h"
#include "economy/buildings/pump_machine/pump_machine_building.h"
#include "engine/content/content_library.h"
#include "engine/content/content_root.h"
#include "engine/content/scene_manager.h"
#include "engine/core/engine.h"
#include "world/camera/camera_controller.h"
#include "world/dome/dome.h"
#include "world/dome/dome_area.h"
#include "actors/player/player.h"
#include "world/flow/game_manager.h"
#include "world/flow/level_manager.h"
#include "world/planet/planet.h"
#include "world/planet/skybox_plane.h"
#include "world/testing/world_fixture.h"
#include "engine/testing/source_content.h"

namespace {

namespace fs = std::filesystem;

std::string SourceContent() { return engine::testing::SourceContentRoot(); }

class PlanetContentTest : public world::testing::WorldTest {
protected:
    // The root is set in the constructor, so the content library already points at the source
    // content when a test body loads its first template.
    PlanetContentTest() { engine::ContentLibrary::Current().SetRoot(SourceContent()); }

    // What every planet needs to be played: areas with a dome and a pump of three or more growing
    // stages, the first open and the others closed until their rocket lands.
    static void ExpectPlayable(Planet& planet) {
        // Names the planet in each failure below. A failed ASSERT ends only this helper, not the
        // test that called it.
        SCOPED_TRACE(planet.gameObject()->name());
        ASSERT_NE(planet.GetPlanetDataEntry(), nullptr);
        ASSERT_NE(planet.MasterDome(), nullptr);
        ASSERT_NE(planet.PlanetSkybox(), nullptr);
        ASSERT_TRUE(planet.planetBigSkybox);
        // True takes in inactive objects. Without it the closed areas, which are hidden, would be
        // missing from the count and from the checks in the loop.
        const auto areas = planet.GetComponentsInChildren<DomeArea>(true);
        ASSERT_GE(areas.size(), 2u);
        EXPECT_TRUE(areas[0]->activeAtStart);
        // The planet's master dome has to be the dome of the first area, the one open from the
        // start.
        EXPECT_EQ(areas[0]->GetDome(), planet.MasterDome());
        for (size_t i = 0; i < areas.size(); ++i) {
            DomeArea* area = areas[i];
            ASSERT_NE(area->GetDome(), nullptr);
            ASSERT_NE(area->GetPumpMachine(), nullptr);
            // The pump must grow the dome of its own area; a reference to a neighbour's dome would
            // pass the null checks above.
            EXPECT_EQ(area->GetPumpMachine()->dome.get(), area->GetDome());
            const auto& sizes = area->GetPumpMachine()->domeSizes;
            ASSERT_GE(sizes.size(), 3u);
            // The comparison starts from the dome's present scale, so the first stage must already
            // enlarge it. From a scale of 1, stages 1.5, 2 and 3 pass, while 1, 2 and 3 fail at
            // the first.
            float previous = area->GetDome()->transform()->localScale().x;
            for (float size : sizes) {
                EXPECT_GT(size, previous) << "stages grow the dome";
                previous = size;
            }
            if (i > 0) {
                EXPECT_FALSE(area->activeAtStart);
                // This reads the object's own switch, so the area itself must be saved as
                // inactive; a hidden parent would not be enough.
                EXPECT_FALSE(area->gameObject()->activeSelf()) << "closed areas wait, hidden";
            }
        }
    }
};

TEST_F(PlanetContentTest, BothPlanetTemplatesArePlayable) {
    for (const char* path : {"templates/world/planet_1.json", "templates/world/planet_2.json"}) {
        engine::GameObject* root = engine::ContentLibrary::Current().LoadTemplate(path);
        ASSERT_NE(root, nullptr) << path;
        Planet* planet = root->GetComponent<Planet>();
        ASSERT_NE(planet, nullptr) << path;
        ExpectPlayable(*planet);
    }
}

// The ground footprint of an area's trigger: its four corners on the plane (a box turned as it stands,
// anything else by its bounds).
std::array<engine::Vector2, 4> Footprint(const engine::Collider& collider) {
    const engine::WorldShape shape = collider.ComputeWorldShape();
    // Half extents become two arms from the centre, one along x and one along z. With centre (10,
    // 0, 5) and half extents 2 and 1, an unturned box gives the corners (8, 4), (12, 4), (12, 6)
    // and (8, 6).
    engine::Vector3 c = shape.center, x{shape.halfExtents.x, 0, 0}, z{0, 0, shape.halfExtents.z};
    if (shape.kind == engine::WorldShape::Kind::Box) {
        x = shape.rotation * x;
        z = shape.rotation * z;
    } else {
        // Centre and arms are all taken from the bounds here, so a turned shape of another kind
        // gets the upright rectangle around it, which may be larger than the shape.
        const engine::Bounds b = collider.bounds();
        c = b.center;
        x = {b.extents.x, 0, 0};
        z = {0, 0, b.extents.z};
    }
    // Height is dropped: world z becomes the y of the flat point, which is also what the failure
    // message prints.
    auto at = [](engine::Vector3 p) { return engine::Vector2(p.x, p.z); };
    // The corners go round the rectangle, so neighbours in the array share an edge. Apart takes
    // its edges from the first three and would get a diagonal if the order changed.
    return {at(c - x - z), at(c + x - z), at(c + x + z), at(c - x + z)};
}

// Separating axes: two turned rectangles are apart when some edge normal splits them by `gap`.
bool Apart(const std::array<engine::Vector2, 4>& a, const std::array<engine::Vector2, 4>& b, float gap) {
    for (const auto* shape : {&a, &b}) {
        // Two edges per rectangle are enough, because the opposite sides are parallel and give the
        // same axes.
        for (int i = 0; i < 2; ++i) {
            const engine::Vector2 edge = (*shape)[i + 1] - (*shape)[i];
            // The axis has length 1, so the projections, and with them the gap, are in world
            // units.
            const engine::Vector2 axis = engine::Vector2(-edge.y, edge.x).normalized();
            // The start values lie far outside any planet's coordinates, so the first corner
            // replaces them.
            float minA = 1e9f, maxA = -1e9f, minB = 1e9f, maxB = -1e9f;
            for (const engine::Vector2& p : a) {
                minA = std::min(minA, engine::Vector2::Dot(p, axis));
                maxA = std::max(maxA, engine::Vector2::Dot(p, axis));
            }
            for (const engine::Vector2& p : b) {
                minB = std::min(minB, engine::Vector2::Dot(p, axis));
                maxB = std::max(maxB, engine::Vector2::Dot(p, axis));
            }
            // With a gap of 0.3, spans 0 to 2 and 2.5 to 4 are apart since 2.3 <= 2.5, but a
            // second span starting at 2.2 is too close.
            if (maxA + gap <= minB || maxB + gap <= minA) return true;
        }
    }
    // No axis leaves the full gap. This is strict at corners: upright squares 0.25 apart along
    // both x and z land here, although their corners are about 0.35 from each other.
    return false;
}

// A player standing in one area must not stand in another: overlapping triggers would pay two
// buildings at once or open one panel over another's. A pad and what it opens never stand together.
TEST_F(PlanetContentTest, NoTwoAreasOfAPlanetOverlap) {
    constexpr float kGap = 0.3f;
    for (const char* path : {"templates/world/planet_1.json", "templates/world/planet_2.json"}) {
        SCOPED_TRACE(path);
        engine::GameObject* root = engine::ContentLibrary::Current().LoadTemplate(path);
        ASSERT_NE(root, nullptr);
        struct Placed {
            InteractionArea* area;
            std::string name;
            std::array<engine::Vector2, 4> footprint;
            std::vector<engine::GameObject*> opens;  // what the area's pad unlocks
        };
        std::vector<Placed> placed;
        // Closed areas are compared as well, since they can open later beside the ones already in
        // use.
        for (InteractionArea* area : root->GetComponentsInChildren<InteractionArea>(true)) {
            const auto* collider = area->GetComponent<engine::Collider>();
            // A sign's area only shows the sign as the player comes near; it takes and pays nothing.
            if (!collider || area->gameObject()->name().find("Sign Area") != std::string::npos) continue;
            // The parent's name goes in front only to tell areas of the same name apart in a
            // failure message.
            const engine::Transform* parent = area->transform()->parent();
            Placed p{area, (parent ? parent->gameObject()->name() + "/" : "") + area->gameObject()->name(),
                     Footprint(*collider), {}};
            // Finds the pads that use this area as their trigger and gathers what they unlock;
            // empty references are skipped.
            for (UnlockArea* pad : root->GetComponentsInChildren<UnlockArea>(true))
                if (pad->interactionArea.get() == area)
                    for (const auto& opened : pad->unlockableObjects)
                        if (opened) p.opens.push_back(opened.get());
            placed.push_back(std::move(p));
        }
        // Without a minimum, a template whose areas failed to load would pass with nothing to
        // compare.
        ASSERT_GE(placed.size(), 5u);
        // True when the other area sits beneath an object that this pad unlocks.
        auto opensOther = [](const Placed& pad, const Placed& other) {
            for (engine::GameObject* o : pad.opens)
                if (other.area->transform()->IsChildOf(o->transform())) return true;
            return false;
        };
        for (size_t i = 0; i < placed.size(); ++i) {
            for (size_t j = i + 1; j < placed.size(); ++j) {
                // Asked both ways, because the order in the list does not tell which of the two is
                // the pad.
                if (opensOther(placed[i], placed[j]) || opensOther(placed[j], placed[i])) continue;
                EXPECT_TRUE(Apart(placed[i].footprint, placed[j].footprint, kGap))
                    << placed[i].name << " near (" << placed[i].footprint[0].x << ", " << placed[i].footprint[0].y
                    << ") overlaps " << placed[j].name << " near (" << placed[j].footprint[0].x << ", "
                    << placed[j].footprint[0].y << ")";
            }
        }
    }
}

TEST_F(PlanetContentTest, TheGameSceneOpensPlanetOneAndFollowsThePlayer) {
    ASSERT_TRUE(engine::SceneManager::LoadScene(2));
    // The journal is made before the first step, so it is there when the transition completes.
    world::testing::TransitionJournal journal;
    ASSERT_TRUE(StepUntil([&] { return journal.Count("LevelTransitionCompleted") == 1; }, 6.0f));
    EXPECT_EQ(journal.CompletedPlanets(), std::vector<int>{1});
    Planet* planet = LevelManager::Instance()->CurrentPlanet();
    ASSERT_NE(planet, nullptr);
    ExpectPlayable(*planet);
    EXPECT_TRUE(planet->MasterDome()->IsInitialized());
    ASSERT_NE(planet->GetBuildingsController(), nullptr);
    // The shared instance must be the open planet's own controller, or building lookups would go
    // to another planet.
    EXPECT_EQ(BuildingsController::Instance(), planet->GetBuildingsController());
    auto* pump = planet->GetBuildingsController()->GetBuildingById<PumpMachineBuilding>(BuildingId::PumpMachine);
    ASSERT_NE(pump, nullptr);
    EXPECT_EQ(pump->dome.get(), planet->MasterDome());
    EXPECT_GT(planet->MasterDome()->DomeRadius(), 0.0f);
    EXPECT_TRUE(LevelManager::Instance()->IsLevelOrderFinal());
    EXPECT_FALSE(LevelManager::Instance()->IsCurrentPlanetLastPlanet());

    // Gives the camera time to settle on the player before its position is compared.
    RunSeconds(2.5f);
    CameraController* camera = CameraController::Instance();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->CanFollow());
    ASSERT_TRUE(camera->followTarget);
    ASSERT_NE(GameManager::Instance(), nullptr);
    ASSERT_NE(GameManager::Instance()->GetPlayer(), nullptr);
    EXPECT_EQ(camera->followTarget->gameObject(), GameManager::Instance()->GetPlayer()->gameObject());
    // The camera should rest at the target plus its offset; the 0.1 below leaves room for
    // smoothing.
    const engine::Vector3 follow = camera->followTarget->position() + camera->offset;
    EXPECT_LT(engine::Vector3::Distance(camera->transform()->position(), follow), 0.1f);
    // Awake hides this backdrop, so finding it active shows that opening the planet switched the
    // view.
    EXPECT_TRUE(planet->PlanetSkybox()->gameObject()->activeSelf());
    // The streamed message is evaluated only when the check fails, and then there is at least one
    // error for front() to return.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Messages(engine::LogLevel::Error).front();
}

}  // namespace
