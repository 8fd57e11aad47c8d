// The floating joystick, driven by the pointer as a finger would drive it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/pointer_script.h"
#include "engine/ui/canvas.h"
#include "framework/input/classic_input_provider.h"
#include "framework/input/continuous_dynamic_joystick_input_manager.h"
#include "framework/input/input_managers_version.h"

namespace {

using Brindle::InputManagers::ClassicInputProvider;
using Brindle::InputManagers::ContinuousDynamicJoystickInputManager;
using Brindle::InputManagers::InputManagersVersion;
using engine::GameObject;
using engine::LogLevel;
using engine::Vector2;
using engine::Vector3;
using engine::testing::UiBuilder;
using Joystick = ContinuousDynamicJoystickInputManager;

// Float results are compared within a thousandth, applied to the length of the difference rather
// than to each axis.
bool Near(Vector3 a, Vector3 b) { return (a - b).magnitude() < 1e-3f; }

// MakeJoystick builds the input object, pointer plays the finger, and events collects what the
// joystick reports, as text in order of arrival.
class JoystickTest : public engine::testing::EngineTest {
protected:
    // A provider and a joystick on one object, accepting input, set up before they wake; with images, a
    // ring and a knob on an overlay canvas.
    Joystick* MakeJoystick(const std::function<void(Joystick&)>& setUp = {}, bool images = false) {
        // Created inactive so that the settings below are in place before Awake and Start read
        // them; SetActive(true) lets it wake.
        GameObject* go = GameObject::Create("Input", nullptr, false);
        provider = go->AddComponent<ClassicInputProvider>();
        Joystick* j = go->AddComponent<Joystick>();
        j->canGetInput = true;
        j->considerScreenResolution = false;  // a radius of 100 screen pixels unless a case scales it
        if (images) {
            engine::Canvas* canvas = UiBuilder::MakeOverlayCanvas("Joystick Canvas");
            ring = UiBuilder::MakeImage(canvas->transform(), "Ring", {0, 0}, {200, 200});
            knob = UiBuilder::MakeImage(canvas->transform(), "Knob", {0, 0}, {80, 80});
            // The images lie under the finger; as raycast targets they could count as interface
            // themselves.
            ring->SetRaycastTarget(false);
            knob->SetRaycastTarget(false);
            ring->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
            j->joystickBG = ring;
            j->knob = knob;
            j->useJoystickImages = true;
        }
        // Runs last before waking, so a case can override the defaults above, even
        // useJoystickImages.
        if (setUp) setUp(*j);
        go->SetActive(true);
        j->PointerDown.Connect([this](Vector3 p) { events.push_back("down " + Text(p)); }, j);
        j->PointerUpdate.Connect([this](Vector3 p) { events.push_back("update " + Text(p)); }, j);
        j->PointerUp.Connect([this](Vector3 p) { events.push_back("up " + Text(p)); }, j);
        return j;
    }

    static std::string Text(Vector3 p) {
        return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    }
    static Vector3 At(const engine::Image* image) { return image->transform()->position(); }

    engine::testing::PointerScript pointer;
    ClassicInputProvider* provider = nullptr;
    engine::Image* ring = nullptr;
    engine::Image* knob = nullptr;
    std::vector<std::string> events;
};

TEST_F(JoystickTest, DirectionAndCentre) {
    struct Case {
        const char* name;
        int screenHeight;
        bool scaleToScreen;
        float radius;
        std::vector<Vector2> path;  // pressed at the first point, then moved through the others
        Vector3 direction;
        Vector3 centre;  // where the ring stands
    };
    // On the diagonal the offset (300, 400) is 500 long, so the centre moves 400 along (0.6, 0.8)
    // to (540, 620). When the finger goes round, the first drag leaves the centre at (600, 500);
    // from there (100, -200) is 223.607 long, and the excess of 123.607 takes it to (655.279,
    // 389.443). Back inside, the pulled centre stays at 600, so a finger at 650 gives 0.5.
    const std::vector<Case> cases = {
        {"a 2160-pixel screen doubles the radius", 2160, true, 100, {{500, 500}, {800, 500}}, {1, 0, 0}, {600, 500, 0}},
        {"inside the radius the centre stays", 1080, true, 100, {{500, 500}, {500, 550}}, {0, 0, 0.5f}, {500, 500, 0}},
        {"unscaled when told", 2160, false, 100, {{500, 500}, {500, 550}}, {0, 0, 0.5f}, {500, 500, 0}},
        {"a 540-pixel screen halves it", 540, true, 100, {{500, 500}, {500, 525}}, {0, 0, 0.5f}, {500, 500, 0}},
        {"past the rim on a diagonal", 1080, true, 100, {{300, 300}, {600, 700}}, {0.6f, 0, 0.8f}, {540, 620, 0}},
        {"the centre follows the finger round",
         1080,
         true,
         100,
         {{500, 500}, {700, 500}, {700, 300}},
         {0.4472136f, 0, -0.8944272f},
         {655.27864f, 389.44272f, 0}},
        {"back inside after a pull",
         1080,
         true,
         100,
         {{500, 500}, {700, 500}, {650, 500}},
         {0.5f, 0, 0},
         {600, 500, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the joystick exists, because Start reads the height once to scale the radius.
        engine::Screen::SetResolution(1080, c.screenHeight);
        Joystick* j = MakeJoystick(
            [&c](Joystick& js) {
                js.considerScreenResolution = c.scaleToScreen;
                js.joystickMaxDistance = c.radius;
            },
            true);
        pointer.MoveTo(c.path.front()).Press().Frames(1);
        // One frame per point: the pulled centre depends on the path, not just on its end.
        for (size_t i = 1; i < c.path.size(); ++i) pointer.MoveTo(c.path[i]).Frames(1);

        EXPECT_TRUE(Near(j->InputDirection(), c.direction))
            << j->InputDirection().x << ", " << j->InputDirection().y << ", " << j->InputDirection().z;
        EXPECT_LE(j->InputDirection().magnitude(), 1.0f + 1e-5f);
        EXPECT_TRUE(Near(At(ring), c.centre)) << At(ring).x << ", " << At(ring).y;
        EXPECT_TRUE(Near(At(knob), Vector3(c.path.back()))) << "the knob is under the finger";

        pointer.Release().Frames(1);
        // Compared exactly, since the release assigns zero rather than computing it.
        EXPECT_EQ(j->InputDirection(), Vector3::zero());
        EXPECT_FALSE(j->IsGettingInput());
        // The input object and the canvas go before the next case, or the old joystick would keep
        // following the same pointer.
        engine::Destroy(j->gameObject());
        engine::Destroy(ring->gameObject()->transform()->parent()->gameObject());
        Step();
    }
}

TEST_F(JoystickTest, PointerEventsFollowTheFinger) {
    MakeJoystick();
    pointer.MoveTo({100, 200}).Press().Frames(1);
    pointer.MoveTo({150, 200}).Frames(1);
    pointer.Release().Frames(1);
    // The release reports the last position, since the provider reads the pointer in that frame
    // too, and raises no update beside the up.
    EXPECT_EQ(events, (std::vector<std::string>{"down 100,200", "update 150,200", "up 150,200"}));
}

TEST_F(JoystickTest, APressWhileInputIsRefusedIsNeverFollowed) {
    Joystick* j = MakeJoystick([](Joystick& js) { js.canGetInput = false; });
    // The refused press returns before isGettingInput is set.
    pointer.MoveTo({500, 500}).Press().Frames(1);
    pointer.MoveTo({500, 560}).Frames(1);
    // Allowing input is not enough: an update also needs isGettingInput, which the refused press
    // left unset.
    j->SetCanGetInput(true);  // opened while the finger is still down
    pointer.MoveTo({500, 620}).Frames(1);
    EXPECT_EQ(j->InputDirection(), Vector3::zero());
    pointer.Release().Frames(1);
    EXPECT_TRUE(events.empty());

    pointer.MoveTo({500, 500}).Press().Frames(1);
    pointer.MoveTo({500, 550}).Frames(1);
    EXPECT_TRUE(Near(j->InputDirection(), {0, 0, 0.5f})) << "the next press is followed";
}

TEST_F(JoystickTest, RefusingDuringADragFreezesTheDirectionUntilTheRelease) {
    Joystick* j = MakeJoystick();
    pointer.MoveTo({500, 500}).Press().Frames(1);
    pointer.MoveTo({500, 550}).Frames(1);
    // Updates now return early, so the direction keeps the 50 / 100 = 0.5 of the last accepted
    // one.
    j->SetCanGetInput(false);
    pointer.MoveTo({560, 500}).Frames(1);
    EXPECT_TRUE(Near(j->InputDirection(), {0, 0, 0.5f}));
    EXPECT_TRUE(j->IsGettingInput());
    pointer.Release().Frames(1);
    EXPECT_EQ(j->InputDirection(), Vector3::zero());
    EXPECT_EQ(events.back(), "up 560,500") << "the release still ends the press";
}

TEST_F(JoystickTest, AResetMidDragEndsThePress) {
    Joystick* j = MakeJoystick({}, true);
    pointer.MoveTo({500, 500}).Press().Frames(1);
    pointer.MoveTo({500, 550}).Frames(1);
    // Longer than the fadeDuration of 0.25 s, so the fade-in has ended and the alpha is exactly
    // its target.
    RunSeconds(0.5f);
    ASSERT_EQ(ring->color().a, 1.0f);
    // Drops the down and update from before the reset, so the emptiness check below covers the
    // rest of the press.
    events.clear();

    j->ResetInputManager();
    EXPECT_EQ(j->InputDirection(), Vector3::zero());
    EXPECT_FALSE(j->IsGettingInput());
    // The finger is still down, yet without isGettingInput both the update and the release are
    // ignored.
    pointer.MoveTo({500, 600}).Frames(1);
    pointer.Release().Frames(1);
    EXPECT_EQ(j->InputDirection(), Vector3::zero());
    EXPECT_TRUE(events.empty()) << "the rest of that press is ignored";
    RunSeconds(0.5f);
    EXPECT_EQ(ring->color().a, 0.0f) << "the joystick fades away";
}

TEST_F(JoystickTest, PressesThatBeginOverTheInterface) {
    struct Case {
        const char* name;
        bool considerFingerOverUI;
        Vector2 press;
        bool followed;
    };
    // A 200 x 200 button in the middle of the 1080 x 1920 screen.
    const std::vector<Case> cases = {
        {"ignored over a button, also when dragged off", true, {540, 960}, false},
        {"followed when the interface does not count", false, {540, 960}, true},
        {"followed when it begins beside the button", true, {540, 1300}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Canvas* canvas = UiBuilder::MakeOverlayCanvas("Hud");
        // The button covers x 440 to 640 and y 860 to 1060, so a press at (540, 1300) is 240 above
        // its edge.
        UiBuilder::MakeButton(canvas->transform(), "Shop", {0, 0}, {200, 200});
        Joystick* j = MakeJoystick();
        // Can be set after waking, as the provider reads it in each Update.
        provider->considerFingerOverUI = c.considerFingerOverUI;
        events.clear();

        pointer.MoveTo(c.press).Press().Frames(1);
        pointer.MoveTo(c.press + Vector2(0, -60)).Frames(1);  // crosses or leaves the button
        // From 960 the finger ends at 660, below the button; from 1300 it ends at 1000, on it,
        // which must not stop a press already followed.
        pointer.MoveTo(c.press + Vector2(0, -300)).Frames(1);
        EXPECT_EQ(j->InputDirection() != Vector3::zero(), c.followed);
        pointer.Release().Frames(1);
        // A followed press gives down, two updates and up; an ignored one gives nothing, not even
        // the up.
        EXPECT_EQ(events.size(), c.followed ? 4u : 0u);

        engine::Destroy(j->gameObject());
        engine::Destroy(canvas->gameObject());
        Step();
    }
}

TEST_F(JoystickTest, StaticImagesStayWhereThePressBegan) {
    Joystick* j = MakeJoystick([](Joystick& js) { js.staticJoystickImages = true; }, true);
    pointer.MoveTo({500, 500}).Press().Frames(1);
    // The centre itself goes on moving: at 800 it is pulled to 700 and at 900 to 800, while the
    // ring stays at 500.
    for (Vector2 p : {Vector2(580, 500), Vector2(800, 500), Vector2(900, 500)}) {
        pointer.MoveTo(p).Frames(1);
        SCOPED_TRACE(Text(Vector3(p)));
        EXPECT_TRUE(Near(At(ring), {500, 500, 0}));
    }
    EXPECT_TRUE(Near(At(knob), {600, 500, 0})) << "on the ring around the press point";
    EXPECT_TRUE(Near(j->InputDirection(), {1, 0, 0})) << "the centre itself follows the finger";

    pointer.MoveTo({200, 900}).Frames(1);
    EXPECT_TRUE(Near(At(ring), {500, 500, 0}));
    // The offset (-300, 400) is 500 long and is cut to 100, which puts the knob at (440, 580).
    EXPECT_TRUE(Near(At(knob), Vector3(500, 500, 0) + Vector3(-300, 400, 0).normalized() * 100.0f));
}

TEST_F(JoystickTest, ImagesStartHiddenAndFadeExactlyToTheirEnds) {
    Joystick* j = MakeJoystick({}, true);
    Step();
    EXPECT_TRUE(ring->gameObject()->activeSelf());
    EXPECT_EQ(ring->color(), engine::Color(0.2f, 0.4f, 0.6f, 0.0f)) << "invisible, its colour kept";
    EXPECT_EQ(knob->color().a, 0.0f);

    pointer.MoveTo({500, 500}).Press().Frames(1);
    // Six more frames must fall inside the fade for the alpha to be caught between its ends.
    pointer.Frames(6);
    const float midway = ring->color().a;
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    RunSeconds(0.3f);
    EXPECT_EQ(ring->color().a, 1.0f);
    EXPECT_EQ(knob->color().a, 1.0f);

    pointer.Release().Frames(1);
    RunSeconds(0.3f);
    EXPECT_EQ(ring->color().a, 0.0f) << "nothing faint is left on screen";
    EXPECT_EQ(knob->color().a, 0.0f);
    // Fades rewrite the alpha alone, so the red given in MakeJoystick is still there.
    EXPECT_EQ(ring->color().r, 0.2f);
    (void)j;
}

TEST_F(JoystickTest, ImagesAreHiddenWhenNotUsedAndMissingImagesChangeNothing) {
    // The callback runs after MakeJoystick has turned the images on, so false wins and Awake
    // deactivates both objects.
    MakeJoystick([](Joystick& js) { js.useJoystickImages = false; }, true);
    EXPECT_FALSE(ring->gameObject()->activeSelf());
    EXPECT_FALSE(knob->gameObject()->activeSelf());

    // Asked for but not assigned, the images make HasImages false; the direction is worked out all
    // the same.
    Joystick* bare = MakeJoystick([](Joystick& js) { js.useJoystickImages = true; });
    pointer.MoveTo({500, 500}).Press().Frames(1);
    pointer.MoveTo({500, 550}).Frames(1);
    EXPECT_TRUE(Near(bare->InputDirection(), {0, 0, 0.5f}));
}

TEST_F(JoystickTest, WithoutAProviderItSaysSoAndStaysStill) {
    // Built by hand because MakeJoystick adds a provider.
    GameObject* go = GameObject::Create("Input", nullptr, false);
    Joystick* j = go->AddComponent<Joystick>();
    j->canGetInput = true;
    go->SetActive(true);
    EXPECT_EQ(log.Messages(LogLevel::Info), std::vector<std::string>{"Input Provider Is Missing!"});
    // With no provider to raise finger events, the press does not reach the joystick.
    pointer.MoveTo({500, 500}).Press().Frames(1);
    pointer.MoveTo({500, 550}).Frames(1);
    EXPECT_EQ(j->InputDirection(), Vector3::zero());
}

TEST_F(JoystickTest, ARadiusOfZeroIsAnErrorNotNaN) {
    Joystick* j = MakeJoystick([](Joystick& js) { js.joystickMaxDistance = 0.0f; });
    pointer.MoveTo({500, 500}).Press().Frames(1);
    pointer.MoveTo({500, 550}).Frames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "joystickMaxDistance must be above 0"));
    // The radius falls back to 1: the 50-pixel offset pulls the centre 49, leaving 1 / 1 on z.
    EXPECT_TRUE(Near(j->InputDirection(), {0, 0, 1}));
}

TEST(InputManagers, CarryTheirVersion) { EXPECT_STREQ(InputManagersVersion::SDK_VERSION, "1.0.6"); }

}  // namespace
