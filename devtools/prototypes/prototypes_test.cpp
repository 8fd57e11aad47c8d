// The developers' try-out components, each on a small scene of its own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "actors/citizens/citizen.h"
#include "actors/houses/citizen_house.h"
#include "devtools/prototypes/cleanable_ground.h"
#include "devtools/prototypes/create_ai_test_script.h"
#include "devtools/prototypes/destructable_cube.h"
#include "devtools/prototypes/outer_circle.h"
#include "devtools/prototypes/scene_buttons_controller.h"
#include "devtools/prototypes/shockwave_position_test_script.h"
#include "engine/content/scene_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/devtools/dev_pages.h"
#include "engine/physics/collider.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/content_fixture.h"
#include "engine/testing/physics_fixture.h"
#include "engine/testing/pointer_script.h"
#include "engine/testing/recording_toolkit.h"
#include "engine/testing/scripted_random.h"
#include "framework/savable/savable_object.h"
#include "framework/savable/savable_objects_controllers_holder.h"
#include "services/testing/tessera_recorder.h"
#include "world/ground/planet_prop.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::testing::RecordingToolkit;

// The mask as rows of letters from the top row down: '.' clear (0,0,0,1), 'B' full blood (1,0,0,1),
// 'b' blood of alpha 0.5 (1,0,0,0.5), '?' anything else.
std::vector<std::string> Picture(const PixelTexture& mask) {
    std::vector<std::string> rows;
    // Row 0 is the bottom of the picture, so counting down makes the strings read as the picture
    // looks.
    for (int y = mask.height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < mask.width; ++x) {
            const Color c = mask.GetPixel(x, y);
            // The colours are compared exactly, which works because 0, 0.5 and 1 have exact float
            // values.
            if (c == Color(0, 0, 0, 1)) row += '.';
            else if (c == Color(1, 0, 0, 1)) row += 'B';
            else if (c == Color(1, 0, 0, 0.5f)) row += 'b';
            else row += '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// Paint is static and takes a mask, a brush and a position, so the brush rules are checked without
// a scene, a pointer or a ground object.
TEST(CleanableGroundPaint, BrushesPaintBloodCleanAndStopAtTheMasksEdges) {
    const PixelTexture clear(4, 4, {0, 0, 0, 1});
    PixelTexture halfBlood(4, 4, {0, 0, 0, 1});
    // Half red prints as '?', which tells an untouched pixel apart from a cleaned '.' and a full
    // 'B'.
    for (Color& c : halfBlood.pixels) c = {0.5f, 0, 0, 1};
    const PixelTexture blood(2, 2, {1, 1, 1, 0.5f});   // alpha 0.5
    const PixelTexture faint(2, 2, {1, 1, 1, 0.25f});  // below a red of 0.5: no paint
    const PixelTexture scrub(2, 2, {1, 1, 1, 1});      // bright: cleans
    const PixelTexture dull(2, 2, {0.4f, 0.4f, 0.4f, 1});
    struct Case {
        const char* name;
        // The masks and brushes are held by reference, so they have to be declared before the
        // cases and outlive them.
        const PixelTexture& mask;
        const PixelTexture& brush;
        Vector2 uv;
        bool blood;
        std::vector<std::string> picture;
    };
    // A uv of 0.5 on 4 pixels points at 2, and the 2x2 brush covers columns and rows 1 and 2,
    // hence the block in the middle. At uv 0 it would cover -1 and 0, leaving one pixel in the
    // bottom left corner; at uv 1 it would cover 3 and 4, leaving the top right one. The scrub at
    // (0.25, 0.75) covers columns 0 and 1 of the two top rows.
    const std::vector<Case> cases = {
        {"blood at the centre covers the 2x2 below and left of it", clear, blood, {0.5f, 0.5f}, true,
         {"....", ".bb.", ".bb.", "...."}},
        {"blood at the bottom left corner keeps to the mask", clear, blood, {0.0f, 0.0f}, true,
         {"....", "....", "....", "b..."}},
        {"blood at the top right corner keeps to the mask", clear, blood, {1.0f, 1.0f}, true,
         {"...b", "....", "....", "...."}},
        {"far outside the mask nothing is touched", clear, blood, {5.0f, -3.0f}, true,
         {"....", "....", "....", "...."}},
        {"a brush fainter than the red there leaves it", halfBlood, faint, {0.5f, 0.5f}, true,
         {"????", "????", "????", "????"}},
        {"blood over red adds up to full", halfBlood, blood, {0.5f, 0.5f}, true,
         {"????", "?BB?", "?BB?", "????"}},
        {"a bright brush cleans", halfBlood, scrub, {0.25f, 0.75f}, false,
         {"..??", "..??", "????", "????"}},
        {"a dull brush does not clean", halfBlood, dull, {0.5f, 0.5f}, false,
         {"????", "????", "????", "????"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases share one mask, so each paints a copy; otherwise the paint of one would
        // show up in the next.
        PixelTexture mask = c.mask.Expanded();
        CleanableGround::Paint(mask, c.brush, c.uv, c.blood);
        EXPECT_EQ(Picture(mask), c.picture);
    }
}

class PrototypesTest : public engine::testing::ContentTest {
protected:
    // The time scale is global and outlives the scene, and the spawner test leaves it changed, so
    // it is put back for whatever runs next.
    ~PrototypesTest() override { engine::Time::SetTimeScale(1.0f); }
};

// Goes the whole way from a pointer event to a mask pixel: the camera turns a point on the ground
// into a screen position, and a click there has to change the pixel that belongs to that point.
TEST_F(PrototypesTest, TheLeftButtonPaintsBloodOnTheGroundAndTheRightOneCleans) {
    auto base = std::make_shared<PixelTexture>(10, 10, Color(0, 0, 0, 1));
    // A brush of a single pixel makes the result depend on hitting exactly the right place. Opaque
    // white serves both as blood and as a bright cleaner.
    auto dot = std::make_shared<PixelTexture>(1, 1, Color(1, 1, 1, 1));
    // Created inactive so that the mask, the brushes and the collider are in place before the
    // component wakes up.
    GameObject* ground = GameObject::Create("Ground", nullptr, false);
    auto* renderer = ground->AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::PrimitiveMesh::Plane;
    ground->AddComponent<engine::BoxCollider>()->SetSize({10, 0.1f, 10});
    auto* cleanable = ground->AddComponent<CleanableGround>();
    cleanable->dirtMaskBase = engine::AssetRef<PixelTexture>(base);
    cleanable->dirtBrush = engine::AssetRef<PixelTexture>(dot);
    cleanable->cleanBrush = engine::AssetRef<PixelTexture>(dot);
    ground->SetActive(true);
    ASSERT_NE(cleanable->mask(), nullptr);
    EXPECT_TRUE(renderer->material()->HasTexture(CleanableGround::kMaskProperty));

    GameObject* eye = GameObject::Create("Camera");
    eye->SetTag(engine::Camera::kMainCameraTag);
    eye->transform()->SetPosition({0, 10, 0});
    eye->transform()->SetEulerAngles({90, 0, 0});  // looking straight down, top of the screen toward +z
    auto* camera = eye->AddComponent<engine::Camera>();
    Step();

    // The middle of the mask's pixel (5, 5): a tenth of the ground's side off its middle on x and z.
    const Vector3 onScreen = camera->WorldToScreenPoint({0.5f, 0.05f, 0.5f});
    // The pointer works in two dimensions, so the third component is dropped.
    const Vector2 centre(onScreen.x, onScreen.y);
    engine::testing::PointerScript pointer;
    pointer.Click(centre);
    EXPECT_EQ(cleanable->mask()->GetPixel(5, 5), Color(1, 0, 0, 1)) << "where the pointer was";
    // Taken after the blood stroke, so the later check proves that cleaning applied the mask
    // again. It compares with this count instead of a fixed number, which leaves open how many
    // applies a stroke makes.
    const int applied = cleanable->mask()->applied();

    // Button 1 is the right one. It is held over frames, unlike the click above, and the pixel
    // must end up clear from full blood.
    pointer.MoveTo(centre).Press(1).Frames(2).Release(1).Frames();
    EXPECT_EQ(cleanable->mask()->GetPixel(5, 5), Color(0, 0, 0, 1));
    EXPECT_GT(cleanable->mask()->applied(), applied);
    EXPECT_EQ(base->GetPixel(5, 5), Color(0, 0, 0, 1)) << "the base mask is never painted";
}

// Writes each draw call as a line of text, so that shape, place, size, colour and order can be
// compared in one list. Alpha is left out of the text.
class RecordingGizmos : public IGizmoSink {
public:
    std::vector<std::string> drawn;
    void WireSphere(Vector3 c, float r, Color col) override { Add("wire", c, r, col); }
    void Sphere(Vector3 c, float r, Color col) override { Add("sphere", c, r, col); }

private:
    void Add(const char* kind, Vector3 c, float r, Color col) {
        drawn.push_back(fmt::format("{} ({},{},{}) r{} rgb{}{}{}", kind, c.x, c.y, c.z, r, col.r, col.g, col.b));
    }
};

// Checks the arithmetic on plain values first, then the same two-prop layout through real objects,
// the gizmos and the overlay page.
TEST_F(PrototypesTest, TheOutlineAidHoldsEveryPropWithItsRadius) {
    using Prop = CreateOuterCircleTest::Prop;
    struct Case {
        const char* name;
        std::vector<Prop> props;
        bool drawn;
        Vector3 centre;
        float radius;
        int outermost;
    };
    // In the two-prop case the mean is 0 and the reaches are 2 + 1 = 3 and 2 + 3 = 5, so the
    // second prop sets the radius. In the last case the reaches are 1.5, 0 and 1.5: the middle
    // prop's radius of 9 is not added, and the tie leaves index 0 in place.
    const std::vector<Case> cases = {
        {"no props", {}, false, {}, 0, -1},
        {"one prop: its place and radius", {{{2, 0, 3}, 1.5f}}, true, {2, 0, 3}, 1.5f, 0},
        {"two props: the mean, pushed out by the radius",
         {{{-2, 0, 0}, 1.0f}, {{2, 0, 0}, 3.0f}}, true, {0, 0, 0}, 5.0f, 1},
        {"a prop on the centre is not pushed", {{{-1, 0, 0}, 0.5f}, {{0, 0, 0}, 9.0f}, {{1, 0, 0}, 0.5f}}, true,
         {0, 0, 0}, 1.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto circle = CreateOuterCircleTest::Compute(c.props);
        ASSERT_EQ(circle.has_value(), c.drawn);
        // With no circle there is nothing further to compare, and reading the empty optional would
        // be undefined.
        if (!circle) continue;
        EXPECT_LT(Vector3::Distance(circle->centre, c.centre), 1e-5f);
        EXPECT_FLOAT_EQ(circle->radius, c.radius);
        EXPECT_EQ(circle->outermost, c.outermost);
    }

    // On a scene: the props' objects, the gizmos and the overlay page.
    auto* aid = GameObject::Create("Aid")->AddComponent<CreateOuterCircleTest>();
    // Without props the gizmo list must stay empty, which also means that the later list holds the
    // second drawing alone.
    RecordingGizmos gizmos;
    aid->DrawGizmos(gizmos);
    EXPECT_TRUE(gizmos.drawn.empty());
    for (Vector3 at : {Vector3(-2, 0, 0), Vector3(2, 0, 0)}) {
        GameObject* go = GameObject::Create("Prop");
        go->transform()->SetPosition(at);
        auto* prop = go->AddComponent<PlanetProp>();
        // Gives the left prop radius 1 and the right one 3, the same numbers as the two-prop case,
        // so a radius of 5 is expected again.
        prop->radius = at.x > 0 ? 3.0f : 1.0f;
        aid->_props.emplace_back(prop);
    }
    aid->DrawGizmos(gizmos);
    // The order matters here: the circle, then its centre, then the prop that set the radius,
    // which is the right one at x = 2.
    EXPECT_THAT(gizmos.drawn, ::testing::ElementsAre("wire (0,0,0) r5 rgb010", "sphere (0,0,0) r0.1 rgb001",
                                                     "sphere (2,0,0) r0.1 rgb011"));
    RecordingToolkit kit;
    // The page is found by its title because enabling the component registered it; no call on the
    // aid itself is needed.
    ASSERT_TRUE(engine::DevPages::Current().Draw(CreateOuterCircleTest::kPageTitle, kit));
    EXPECT_TRUE(kit.Drew("Label Centre (0, 0, 0), radius 5"));
}

// Uses two positions because one alone would also pass if the point were read just once at the
// start.
TEST_F(PrototypesTest, TheShockwaveProbeFollowsItsPointEveryFrame) {
    GameObject* point = GameObject::Create("Point");
    point->transform()->SetPosition({1, 2, 3});
    // Inactive until the point is assigned, so the probe never runs a frame without it.
    GameObject* go = GameObject::Create("Wave", nullptr, false);
    go->AddComponent<engine::MeshRenderer>();
    auto* probe = go->AddComponent<ShockwavePositionTest>();
    probe->t = point->transform();
    go->SetActive(true);
    Step();
    ASSERT_NE(probe->material(), nullptr);
    EXPECT_EQ(probe->material()->GetVector(ShockwavePositionTest::kOriginProperty), engine::Vector4(1, 2, 3, 0));
    point->transform()->SetPosition({-4, 0, 5});
    Step();
    EXPECT_EQ(probe->material()->GetVector(ShockwavePositionTest::kOriginProperty), engine::Vector4(-4, 0, 5, 0));
}

// Checks one press vertex by vertex, then keeps pressing until the part falls away and compares
// the number of presses with the one the dent size predicts.
TEST_F(PrototypesTest, ACubePartDentsUnderPressureAndFallsAwayOnceDentedEnough) {
    auto* part = GameObject::Create("Part")->AddComponent<DestructableCubePart>();
    // Start fills the vertex lists during this step; without it PressAt would return at once.
    Step();
    ASSERT_FALSE(part->originalVertices().empty());
    // One press at the top right edge moves only the vertices within reach across the floor plan.
    part->PressAt({0.5f, 0.5f, 0.5f}, {0, 0, 1});
    int moved = 0;
    // Works out the reach separately from Dent, with the same inclusive bound. The part has no
    // offset, rotation or scale, so the world contact is also the local one.
    for (size_t i = 0; i < part->originalVertices().size(); ++i) {
        const Vector3 o = part->originalVertices()[i];
        const Vector3 d = part->deformedVertices()[i];
        const bool inReach = std::hypot(o.x - 0.5f, o.z - 0.5f) <= DestructableCubePart::kDentReach;
        EXPECT_EQ(d, inReach ? o + Vector3(0, 0, 0.01f) : o);
        // This count also feeds the expected number of presses at the end.
        moved += inReach ? 1 : 0;
    }
    // Fails if no vertex was in reach, in which case the loop above would have proved nothing
    // about denting.
    EXPECT_GT(moved, 0);

    // Pressed on and on from above at that edge (the dent keeps within reach) it stays while the mean
    // dent is at most 0.4 and goes past it.
    float mean = DestructableCubePart::MeanDisplacement(part->originalVertices(), part->deformedVertices());
    // Starts at 1 to count the sideways press already made.
    int presses = 1;
    // The cap ends the loop if the part never falls away, so a failure shows up as an assertion
    // instead of a hang.
    while (part->gameObject()->activeSelf() && presses < 10000) {
        EXPECT_LE(mean, DestructableCubePart::kFallAwayAt);
        // Dent ignores height, so vertices pushed down stay in reach however far they sink. Pushed
        // on along z, they would leave the 0.5 reach and the mean could stop growing.
        part->PressAt({0.5f, 0.5f, 0.5f}, {0, -1, 0});
        mean = DestructableCubePart::MeanDisplacement(part->originalVertices(), part->deformedVertices());
        ++presses;
    }
    EXPECT_FALSE(part->gameObject()->activeSelf());
    EXPECT_GT(mean, DestructableCubePart::kFallAwayAt);
    // Each press moves the vertices in reach by 0.01, so the mean grows by 0.01 times their share.
    // If a quarter of them moved, that is 0.0025 a press, and 0.4 / 0.0025 + 1 gives 161 presses.
    // The tolerance of one covers float rounding and the first press, which went in another
    // direction.
    const float perPress = 0.01f * static_cast<float>(moved) / static_cast<float>(part->originalVertices().size());
    EXPECT_NEAR(static_cast<float>(presses), std::floor(DestructableCubePart::kFallAwayAt / perPress) + 1.0f, 1.0f);
    // Empty lists must give 0, not the NaN of dividing zero by zero.
    EXPECT_EQ(DestructableCubePart::MeanDisplacement({}, {}), 0.0f);
}

TEST_F(PrototypesTest, TheCubeNotesWhereAColliderStandsInsideItAndForgetsItWhenItLeaves) {
    using engine::testing::ShapeOptions;
    GameObject* box = engine::testing::MakeBox("Cube", {0, 0, 0}, {2, 2, 2}, {.trigger = true, .record = false});
    auto* cube = box->AddComponent<DesctructableCube>();
    // A kinematic body isn't pulled by gravity, so the ball stays where the test puts it. At x = 5
    // with radius 0.3 it starts clear of the cube.
    GameObject* ball = engine::testing::MakeSphere("Ball", {5, 0, 0}, 0.3f,
                                                   {.body = ShapeOptions::Body::Kinematic, .record = false});
    // Physics reports triggers while stepping, so every move of the ball is followed by a few
    // steps before the check.
    Step(3);
    EXPECT_FALSE(cube->effector().has_value());
    ball->transform()->SetPosition({0.5f, 0.2f, 0});
    Step(3);
    ASSERT_TRUE(cube->effector().has_value());
    // The cube notes the position of the collider's transform, not a point on the ball's surface,
    // so it must match the place set above.
    EXPECT_LT(Vector3::Distance(*cube->effector(), {0.5f, 0.2f, 0}), 1e-4f);
    ball->transform()->SetPosition({5, 0, 0});
    Step(3);
    EXPECT_FALSE(cube->effector().has_value());
}

// Follows the scene buttons there and back between two tiny scenes, then checks the frame rate
// buttons.
TEST_F(PrototypesTest, SceneButtonsOpenTheBootOrTheLoadingSceneAndPaceTheFrames) {
    // The order in this list gives the scene indices: a.json is 0 and b.json is 1. Both scenes
    // carry their own controller, so the page exists again after each change.
    WriteContent("build.json", R"({"scenes": ["scenes/a.json", "scenes/b.json"]})");
    WriteContent("scenes/a.json", R"({"objects": [{"name": "A"}, {"name": "Buttons", "components": [{"type": "SceneButtonsController"}]}]})");
    WriteContent("scenes/b.json", R"({"objects": [{"name": "B"}, {"name": "Buttons", "components": [{"type": "SceneButtonsController"}]}]})");
    ASSERT_TRUE(engine::SceneManager::LoadScene(0));
    RecordingToolkit kit;
    // Press only tells the kit which button to report; the handler runs in the Draw that follows.
    kit.Press("GameNoFogSceneButton");
    ASSERT_TRUE(engine::DevPages::Current().Draw(SceneButtonsController::kPageTitle, kit));
    // The new scene is waited for with a limit instead of being expected right after the press.
    ASSERT_TRUE(StepUntil([] { return GameObject::Find("B") != nullptr; }, 1.0f));
    kit.Press("GameSceneButton");
    ASSERT_TRUE(engine::DevPages::Current().Draw(SceneButtonsController::kPageTitle, kit));
    ASSERT_TRUE(StepUntil([] { return GameObject::Find("A") != nullptr; }, 1.0f));
    // After two scene changes a single page shows that the departed controllers took theirs away.
    EXPECT_EQ(engine::DevPages::Current().List().size(), 1u) << "one page for the one controller there is";

    struct Case {
        const char* button;
        int fps;
    };
    for (const Case c : {Case{"SetFps30", 30}, Case{"SetFps60", 60}}) {
        // Set to 1 before each press, so that the 0 found afterwards must come from the button.
        engine::QualitySettings::SetVSyncCount(1);
        kit.Press(c.button);
        engine::DevPages::Current().Draw(SceneButtonsController::kPageTitle, kit);
        EXPECT_EQ(engine::Application::targetFrameRate(), c.fps);
        EXPECT_EQ(engine::QualitySettings::vSyncCount(), 0);
    }
}

class CreateAITestTest : public PrototypesTest {
protected:
    // The holder is made before a test body runs, so it already exists when MakeHouse creates
    // objects with a SavableObject.
    CreateAITestTest() { GameObject::Create("Savables")->AddComponent<SavableObjectsControllersHolder>(); }

    CitizenHouse* MakeHouse(Vector3 inside) {
        // The house stays inactive until its components and inside point are set, so that it wakes
        // up complete.
        GameObject* go = GameObject::Create("House", nullptr, false);
        go->AddComponent<SavableObject>();
        go->AddComponent<CitizenHouseUpgradeController>();
        auto* house = go->AddComponent<CitizenHouse>();
        GameObject* point = GameObject::Create("Inside", go->transform());
        // This sets a world position, so the citizens made later can be compared with the same
        // coordinates.
        point->transform()->SetPosition(inside);
        house->houseInsidePoint = point->transform();
        go->SetActive(true);
        return house;
    }
    static GameObject* MakeTemplate(const char* name) {
        // An inactive template doesn't take part in the scene as a citizen, and the copies are
        // active only if the spawner switches them on.
        GameObject* go = GameObject::Create(name, nullptr, false);
        go->AddComponent<Citizen>();
        return go;
    }
    services::testing::TesseraRecorder analytics;
};

// One missing ingredient is enough to stop the spawner, so each is left out in turn, and both
// together.
TEST_F(CreateAITestTest, WithoutHousesOrTemplatesNoCitizenIsMade) {
    CitizenHouse* house = MakeHouse({});
    GameObject* citizen = MakeTemplate("Citizen");
    struct Case {
        const char* name;
        bool withHouse, withTemplate;
    };
    for (const Case c : {Case{"nothing", false, false}, Case{"no house", false, true}, Case{"no template", true, false}}) {
        SCOPED_TRACE(c.name);
        auto* spawner = GameObject::Create("Spawner")->AddComponent<CreateAITest>();
        if (c.withHouse) spawner->houses.emplace_back(house);
        if (c.withTemplate) spawner->citizenPrefabs.emplace_back(citizen);
        // Cleared so that a warning from the previous case can't satisfy this one.
        log.Clear();
        EXPECT_TRUE(spawner->CreateCitizenTest().empty());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no citizens made"));
        // The spawner is destroyed and a step run, so that the next case starts without the old
        // one and its page.
        engine::Destroy(spawner->gameObject());
        Step();
    }
}

// Scripts the random numbers, so the template and house of each citizen are known in advance.
TEST_F(CreateAITestTest, CitizensRestInsideHousesPickedAtRandom) {
    CitizenHouse* first = MakeHouse({5, 0, 0});
    CitizenHouse* second = MakeHouse({-5, 0, 0});
    auto* spawner = GameObject::Create("Spawner")->AddComponent<CreateAITest>();
    spawner->houses = {first, second};
    spawner->citizenPrefabs = {MakeTemplate("Worker"), MakeTemplate("Farmer")};
    spawner->citizenAmountToCreate = 3;
    engine::testing::ScriptedRandom random;
    // Read in pairs: (1, 0) is a Farmer in the first house, (0, 1) a Worker in the second and (1,
    // 1) a Farmer in the second. A change in the drawing order of CreateCitizenTest breaks this
    // sequence.
    random.QueueInts({1, 0, 0, 1, 1, 1});  // template, house for each citizen
    const std::vector<GameObject*> made = spawner->CreateCitizenTest();
    ASSERT_EQ(made.size(), 3u);
    const std::vector<std::pair<std::string, Vector3>> want = {
        {"Farmer(Clone)", {5, 0, 0}}, {"Worker(Clone)", {-5, 0, 0}}, {"Farmer(Clone)", {-5, 0, 0}}};
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(made[i]->name(), want[i].first);
        EXPECT_LT(Vector3::Distance(made[i]->transform()->position(), want[i].second), 1e-4f);
        // The templates are inactive, so this holds only because the spawner activates its copies.
        EXPECT_TRUE(made[i]->activeInHierarchy());
    }
    // All three citizens are made whatever the room, but the houses count no more than they can
    // hold.
    EXPECT_EQ(first->CitizenAmount() + second->CitizenAmount(), std::min(3, first->RoomCapacity() + second->RoomCapacity()));
}

// Types values into the page as a developer would, so the path from field to clamping to the
// engine is covered, not just the clamping.
TEST_F(CreateAITestTest, EditingItsSettingsSetsTheTimeScaleWithinBounds) {
    auto* spawner = GameObject::Create("Spawner")->AddComponent<CreateAITest>();
    RecordingToolkit kit;
    struct Case {
        double typed;
        float applied;
    };
    for (const Case c : {Case{2.5, 2.5f}, Case{-1, 0.0f}, Case{400, 20.0f}}) {
        SCOPED_TRACE(c.typed);
        // The label includes the bounds and is built from kMaxTimeScale, so changing that constant
        // means changing this text too.
        kit.Enter("timeScale (0..20)", c.typed);
        ASSERT_TRUE(engine::DevPages::Current().Draw(CreateAITest::kPageTitle, kit));
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.applied);
        // The field itself must be clamped as well, or the page would go on showing 400 while the
        // game runs at 20.
        EXPECT_FLOAT_EQ(spawner->timeScale, c.applied);
    }
    // The amount has no effect outside the component, so only the field is checked: 5000 becomes
    // 100.
    kit.Enter("citizenAmountToCreate (0..100)", 5000);
    engine::DevPages::Current().Draw(CreateAITest::kPageTitle, kit);
    EXPECT_EQ(spawner->citizenAmountToCreate, CreateAITest::kMaxCitizensAtOnce);
}

}  // namespace
