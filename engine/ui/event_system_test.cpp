/*
 * Drives a scripted pointer over small interfaces and checks which object receives a press, click
 * or drag. A test builds its canvases, the script sets pointer positions and button states, and
 * running frames lets the event system act on them. Clicks come back as button names joined in one
 * string, while a probe component lists the handlers called on it. Input takes effect when a frame
 * runs, so the checks come after that. The world-space tests reuse the same fixture with a camera
 * added.
 */
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/testing/engine_fixture.h"
#include "engine/testing/pointer_script.h"
#include "engine/ui/canvas_group.h"

namespace engine {
namespace {

using testing::PointerScript;
using testing::UiBuilder;

// Two overlapping 200 x 200 buttons on an overlay canvas: A at the centre of the screen, B 100 to its
// right and drawn after it.
struct TwoButtons {
    Canvas* canvas = nullptr;
    Button* a = nullptr;
    Button* b = nullptr;
};

// Pixels on a screen whose centre is (540, 960). A spans x 440 to 640 and B spans 540 to 740, so
// 490 is on A alone, 590 on both and 690 on B alone. Changing the buttons in Build means changing
// these points too.
constexpr Vector2 kOnlyA{490, 960};
constexpr Vector2 kOverlap{590, 960};
constexpr Vector2 kOnlyB{690, 960};
constexpr Vector2 kNowhere{100, 100};

class EventRoutingTest : public testing::EngineTest {
protected:
    TwoButtons Build() {
        TwoButtons s;
        s.canvas = UiBuilder::MakeOverlayCanvas();
        s.a = UiBuilder::MakeButton(s.canvas->transform(), "A", {0, 0}, {200, 200});
        s.b = UiBuilder::MakeButton(s.canvas->transform(), "B", {100, 0}, {200, 200});
        Listen(s.a, "A");
        Listen(s.b, "B");
        return s;
    }
    // The name is captured by value because the handler runs after this call has returned.
    void Listen(Button* button, std::string name) {
        button->onClick.Connect([this, name] { clicks += name; }, button);
    }
    std::string clicks;
    PointerScript pointer;
};

TEST_F(EventRoutingTest, ClicksGoToTheTopmostInteractableTarget) {
    struct Case {
        const char* what;
        std::function<void(TwoButtons&)> setup;
        Vector2 press, release;
        std::string clicked;
    };
    // At kOverlap, "B" means B took the click, "A" that B no longer stops the pointer, and an
    // empty string that B still covers A but does nothing. In the icon case the icon spans x 460
    // to 500 inside A, so the press at 490 hits the icon and has to travel up to A's handler.
    const std::vector<Case> table = {
        {"a button alone", {}, kOnlyA, kOnlyA, "A"},
        {"the later sibling covers the earlier", {}, kOverlap, kOverlap, "B"},
        {"brought to the front", [](TwoButtons& s) { s.a->transform()->SetAsLastSibling(); }, kOverlap, kOverlap, "A"},
        {"press on one button, release on the other", {}, kOnlyA, kOnlyB, ""},
        {"press on a button, release on nothing", {}, kOnlyA, kNowhere, ""},
        {"empty space", {}, kNowhere, kNowhere, ""},
        {"not interactable: blocks and does nothing", [](TwoButtons& s) { s.b->SetInteractable(false); }, kOverlap, kOverlap, ""},
        {"under a group that is not interactable",
         [](TwoButtons& s) { s.b->gameObject()->AddComponent<CanvasGroup>()->SetInteractable(false); }, kOverlap, kOverlap, ""},
        {"under a group that lets the pointer through",
         [](TwoButtons& s) { s.b->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }, kOverlap, kOverlap, "A"},
        {"a group that ignores its non-interactable parent",
         [](TwoButtons& s) {
             s.canvas->gameObject()->AddComponent<CanvasGroup>()->SetInteractable(false);
             s.b->gameObject()->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
         },
         kOverlap, kOverlap, "B"},
        {"not a raycast target", [](TwoButtons& s) { static_cast<Image*>(s.b->targetGraphic())->SetRaycastTarget(false); }, kOverlap, kOverlap, "A"},
        {"inactive", [](TwoButtons& s) { s.b->gameObject()->SetActive(false); }, kOverlap, kOverlap, "A"},
        {"button switched off: its image still covers", [](TwoButtons& s) { s.b->SetEnabled(false); }, kOverlap, kOverlap, ""},
        {"a plain image inside a button reaches the button",
         [](TwoButtons& s) { UiBuilder::MakeImage(s.a->transform(), "Icon", {-60, 0}, {40, 40}); }, kOnlyA, kOnlyA, "A"},
        {"a canvas with a higher sort order covers",
         [this](TwoButtons&) {
             // C spans x 565 to 615, so kOverlap falls on it as well as on A and B, and the sort
             // order of the canvases decides.
             Canvas* top = UiBuilder::MakeOverlayCanvas("Popup", 20);
             Listen(UiBuilder::MakeButton(top->transform(), "C", {50, 0}, {50, 50}), "C");
         },
         kOverlap, kOverlap, "C"},
        {"a canvas with a lower sort order is covered",
         [this](TwoButtons&) {
             Canvas* under = UiBuilder::MakeOverlayCanvas("Under", -5);
             Listen(UiBuilder::MakeButton(under->transform(), "C", {50, 0}, {50, 50}), "C");
         },
         kOverlap, kOverlap, "B"},
        {"a canvas without a raycaster cannot be touched",
         [](TwoButtons& s) { Destroy(s.canvas->gameObject()->GetComponent<GraphicRaycaster>()); }, kOnlyA, kOnlyA, ""},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        TwoButtons s = Build();
        if (c.setup) c.setup(s);
        clicks.clear();
        pointer.MoveTo(c.press).Press().Frames(1);
        pointer.MoveTo(c.release).Release().Frames(1);
        EXPECT_EQ(clicks, c.clicked);
        // Removes the canvases added by a setup as well as the one from Build; one left over could
        // cover or catch the clicks of the next case.
        for (Canvas* cv : Engine::Current().FindObjectsOfType<Canvas>(true)) Destroy(cv->gameObject());
        Step();
    }
}

// What counts is the object under the pointer at the press and at the release, not the path
// between. The trip is far longer than the drag threshold, yet the click survives because no other
// object is dragged.
TEST_F(EventRoutingTest, LeavingAndComingBackBeforeTheReleaseStillClicks) {
    Build();
    pointer.MoveTo(kOnlyA).Press().Frames(1);
    pointer.MoveTo(kNowhere).Frames(2);
    pointer.MoveTo(kOnlyA).Frames(1);
    pointer.Release().Frames(1);
    EXPECT_EQ(clicks, "A");
}

// Aiming at an object does not force the click onto it: the topmost target at its centre wins. A's
// centre, x 540, is exactly B's left edge (640 - 100), so the second click also needs the edge to
// count as inside. The true result does not tell who was clicked.
TEST_F(EventRoutingTest, ClickingByObjectAimsAtItsCentre) {
    TwoButtons s = Build();
    EXPECT_TRUE(pointer.Click(s.b->gameObject()));
    EXPECT_TRUE(pointer.Click(s.a->gameObject()));  // its centre is under B
    EXPECT_EQ(clicks, "BB");
    s.b->gameObject()->SetActive(false);
    EXPECT_TRUE(pointer.Click(s.a->gameObject()));
    EXPECT_EQ(clicks, "BBA");
    GameObject* plain = GameObject::Create("Plain");
    EXPECT_FALSE(pointer.Click(plain));
}

TEST_F(EventRoutingTest, AButtonDestroyedByItsOwnClickOrBeforeTheRelease) {
    TwoButtons s = Build();
    // A handler may destroy its own button.
    s.a->onClick.Connect([&s] { Destroy(s.a->gameObject()); }, s.a);
    pointer.Click(kOnlyA);
    EXPECT_EQ(clicks, "A");
    Step();
    EXPECT_EQ(Engine::Current().FindObjectsOfType<Button>().size(), 1u);
    // Destroyed while held: the release clicks nothing and nothing breaks.
    pointer.MoveTo(kOnlyB).Press().Frames(1);
    // The event data still refers to B from the press, so the release has to cope with a target
    // that has gone.
    Destroy(s.b->gameObject());
    pointer.Release().Frames(1);
    EXPECT_EQ(clicks, "A");
}

// Rows are 100 high and 200 apart, so the clicks at y 1360, 1160 and 960 fall on rows 2, 1 and 0.
// Row 1 is not interactable, which leaves "20". The template shares row 0's place but is inactive,
// so it cannot take that click.
TEST_F(EventRoutingTest, RowsMadeFromATemplateClickOnTheirOwn) {
    Canvas* canvas = UiBuilder::MakeOverlayCanvas();
    Button* row = UiBuilder::MakeButton(canvas->transform(), "Row", {0, 0}, {400, 100});
    row->gameObject()->SetActive(false);  // the template stays hidden
    std::vector<Button*> rows;
    for (int i = 0; i < 3; ++i) {
        GameObject* copy = Instantiate(row->gameObject(), canvas->transform(), false);
        auto* rt = static_cast<RectTransform*>(copy->transform());
        rt->SetAnchoredPosition({0, 200.0f * static_cast<float>(i)});
        copy->SetActive(true);
        Button* b = copy->GetComponent<Button>();
        Listen(b, std::to_string(i));
        rows.push_back(b);
    }
    // Each copy drives its own image, not the template's.
    EXPECT_EQ(rows[1]->targetGraphic()->gameObject(), rows[1]->gameObject());
    rows[1]->SetInteractable(false);
    // Read with no frame in between, so the tint has to change as soon as SetInteractable runs.
    EXPECT_EQ(rows[1]->targetGraphic()->tint(), rows[1]->colors.disabledColor);
    EXPECT_EQ(rows[2]->targetGraphic()->tint(), Color::white());
    pointer.Click({540, 960 + 400});
    pointer.Click({540, 960 + 200});
    pointer.Click({540, 960});
    EXPECT_EQ(clicks, "20");
}

// Records the order in which pointer handlers run.
class Probe : public Component,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IBeginDragHandler,
              public IDragHandler,
              public IEndDragHandler {
public:
    // Handler names in calling order; a drag also carries that frame's horizontal movement, cut to
    // a whole number.
    std::vector<std::string> calls;
    void OnPointerDown(PointerEventData&) override { calls.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { calls.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { calls.push_back("click"); }
    void OnBeginDrag(PointerEventData&) override { calls.push_back("begin"); }
    void OnDrag(PointerEventData& e) override { calls.push_back("drag " + std::to_string(static_cast<int>(e.delta.x))); }
    void OnEndDrag(PointerEventData&) override { calls.push_back("end"); }
};

// The first move is 5 pixels, below the default threshold of 10. The next reaches 20 from the
// press, so the drag begins and OnDrag follows in the same frame with 15, the step from 545 to
// 560. The release still clicks because the pad was both pressed and dragged.
TEST_F(EventRoutingTest, DragsStartPastTheThresholdAndEndWithTheRelease) {
    Canvas* canvas = UiBuilder::MakeOverlayCanvas();
    Image* img = UiBuilder::MakeImage(canvas->transform(), "Pad", {0, 0}, {400, 400});
    auto* probe = img->gameObject()->AddComponent<Probe>();
    pointer.MoveTo({540, 960}).Press().Frames(1);
    pointer.MoveTo({545, 960}).Frames(1);  // within the threshold: no drag yet
    pointer.MoveTo({560, 960}).Frames(1);
    pointer.MoveTo({580, 960}).Frames(1);
    pointer.Release().Frames(1);
    const std::vector<std::string> expected = {"down", "begin", "drag 15", "drag 20", "up", "click", "end"};
    EXPECT_EQ(probe->calls, expected);
}

// The button takes the press, but the drag goes up to the area, whose probe handles drags. The
// dragged object is then not the pressed one, so the release clicks nothing.
TEST_F(EventRoutingTest, DraggingAScrollAreaCancelsTheClickOfTheButtonPressed) {
    Canvas* canvas = UiBuilder::MakeOverlayCanvas();
    Image* area = UiBuilder::MakeImage(canvas->transform(), "Area", {0, 0}, {600, 600});
    auto* probe = area->gameObject()->AddComponent<Probe>();
    Button* button = UiBuilder::MakeButton(area->transform(), "Row", {0, 0}, {200, 100});
    Listen(button, "Row");
    pointer.Drag({540, 960}, {540, 1060}, 4);
    EXPECT_EQ(clicks, "");
    EXPECT_EQ(probe->calls.front(), "begin");  // the press went to the button
    EXPECT_EQ(probe->calls.back(), "end");
    // A press that does not move is still a click.
    pointer.Click({540, 960});
    EXPECT_EQ(clicks, "Row");
}

// Being over the interface is about covering, not reacting: the disabled B counts. The two images
// that let the pointer through sit at y 1560 and 360, clear of the buttons, so nothing else
// answers there.
TEST_F(EventRoutingTest, PointerOverUI) {
    EXPECT_FALSE(EventSystem::IsPointerOverUI());  // no interface at all
    TwoButtons s = Build();
    Image* passive = UiBuilder::MakeImage(s.canvas->transform(), "Backdrop", {0, 600}, {300, 300});
    passive->SetRaycastTarget(false);
    Image* faded = UiBuilder::MakeImage(s.canvas->transform(), "Hint", {0, -600}, {300, 300});
    faded->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    s.b->SetInteractable(false);

    struct Case {
        const char* what;
        Vector2 at;
        bool over;
    };
    const std::vector<Case> table = {
        {"on a button", kOnlyA, true},
        {"on a button that is not interactable", kOnlyB, true},
        {"on nothing", kNowhere, false},
        {"on an image that is not a raycast target", {540, 1560}, false},
        {"under a group that lets the pointer through", {540, 360}, false},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        pointer.MoveTo(c.at).Frames(1);
        EXPECT_EQ(EventSystem::IsPointerOverUI(), c.over);
    }

    // Fingers: touch 0 counts while it is down.
    pointer.MoveTo(kOnlyA).Frames(1);
    // The pointer is on A but not pressed, so no finger is down yet; pressing brings in touch 0
    // and leaves touch 1 absent.
    EXPECT_FALSE(EventSystem::IsPointerOverUI(0));
    pointer.Press().Frames(1);
    EXPECT_TRUE(EventSystem::IsPointerOverUI(0));
    EXPECT_FALSE(EventSystem::IsPointerOverUI(1));
    pointer.Release().Frames(1);
}

class WorldCanvasTest : public EventRoutingTest {
protected:
    void SetUp() override {
        GameObject* cam = GameObject::Create("Camera");
        // The tag makes this the main camera, which serves canvases without a worldCamera of their
        // own.
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
    }
    // A 200 x 100 canvas of 0.01 world units per canvas unit (2 x 1 in the world) with a button over
    // its whole face.
    Button* Sign(const char* name, Vector3 position) {
        Canvas* c = UiBuilder::MakeWorldCanvas(std::string(name) + "Canvas", position, {200, 100}, 0.01f);
        Button* b = UiBuilder::MakeButton(c->transform(), name, {0, 0}, {200, 100});
        Listen(b, name);
        return b;
    }
    Vector2 ScreenOf(Vector3 world) const { return Vector2(camera->WorldToScreenPoint(world)); }
    Camera* camera = nullptr;
};

// The sign reaches 1 to each side and 0.5 up and down, so (0.9, 0.4) is inside and 1.1 is outside.
// Turning it by 180 degrees leaves its centre on the same pixel, so the last miss comes from its
// facing.
TEST_F(WorldCanvasTest, WorldButtonsAreHitThroughTheCamera) {
    Button* sign = Sign("House", {0, 0, 0});
    pointer.Click(ScreenOf({0.9f, 0.4f, 0}));
    EXPECT_EQ(clicks, "House");
    pointer.Click(ScreenOf({1.1f, 0, 0}));  // just past its right edge
    EXPECT_EQ(clicks, "House");
    EXPECT_TRUE(pointer.Click(sign->gameObject()));
    EXPECT_EQ(clicks, "HouseHouse");

    // Seen from behind it is not hit.
    sign->targetGraphic()->canvas()->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
    pointer.Click(ScreenOf({0, 0, 0}));
    EXPECT_EQ(clicks, "HouseHouse");
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

// Near spans x -0.5 to 1.5 at z 0, Far spans -1 to 1 at z 5. The ray through x 0.2 meets both, so
// distance decides. Through -0.6 it passes Near's edge and, in perspective, meets Far at -0.9.
TEST_F(WorldCanvasTest, TheNearestSignWinsAndOverlaysCoverTheWorld) {
    Sign("Far", {0, 0, 5});
    Sign("Near", {0.5f, 0, 0});
    pointer.Click(ScreenOf({0.2f, 0, 0}));
    EXPECT_EQ(clicks, "Near");
    pointer.Click(ScreenOf({-0.6f, 0, 0}));  // beside the near sign, on the far one
    EXPECT_EQ(clicks, "NearFar");

    Canvas* hud = UiBuilder::MakeOverlayCanvas("Hud");
    Listen(UiBuilder::MakeButton(hud->transform(), "Hud", {0, 0}, {1080, 200}), "Hud");
    pointer.Click({540, 960});
    EXPECT_EQ(clicks, "NearFarHud");
}

// The pixel comes from the camera object itself, whatever its tag, and serves both clicks. The
// difference between them is whether the canvas can find a camera.
TEST_F(WorldCanvasTest, ACanvasCameraOrTheMainOne) {
    Button* sign = Sign("Sign", {0, 0, 0});
    camera->gameObject()->SetTag("Untagged");  // no main camera: the sign cannot be seen
    const Vector2 at = ScreenOf({0, 0, 0});
    pointer.Click(at);
    EXPECT_EQ(clicks, "");
    sign->targetGraphic()->canvas()->worldCamera = camera;
    pointer.Click(at);
    EXPECT_EQ(clicks, "Sign");
}

}  // namespace
}  // namespace engine
