// Shortcuts: transforms, and any type with the colour, alpha, fill or anchored-position accessors.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/testing/tween_fixture.h"
#include "engine/tween/tween.h"

namespace engine {
namespace {

using testing::TweenTest;

class TransformShortcuts : public TweenTest {
protected:
    // A child at local (1, 0, 0) under a parent at (10, 0, 0), scaled by 2 and turned 90 degrees about y.
    Transform* MakeChild() {
        // The parent's scale turns local (1, 0, 0) into (2, 0, 0), the quarter turn about y points
        // that along -z, and the parent's position is added: the child stands at world (10, 0,
        // -2). The expected world values in the rows depend on these numbers.
        GameObject* parent = GameObject::Create("parent");
        parent->transform()->SetPosition({10, 0, 0});
        parent->transform()->SetLocalScale({2, 2, 2});
        parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
        GameObject* child = GameObject::Create("child", parent->transform());
        child->transform()->SetLocalPosition({1, 0, 0});
        return child->transform();
    }
};

// Each row pairs a shortcut with the property it should change. Since the parent is turned and
// scaled, a shortcut that wrote local values where world ones are meant, or the reverse, would
// land elsewhere: MoveY to 7 must give world (10, 7, -2), while LocalMoveZ to 3 must give local
// (1, 0, 3).
TEST_F(TransformShortcuts, MovesInWorldOrLocalSpace) {
    struct Row {
        const char* name;
        std::function<Tween(Transform*)> make;
        std::function<Vector3(Transform*)> read;
        Vector3 expected;
    };
    // The 99 given to MoveXZ is a decoy height: the child stands at world y 0 and must still be
    // there at the end. Relative rows add to the start, so MoveY by 4 ends at 0 + 4, and LocalMove
    // by (0, 1, 1) ends at (1, 1, 1).
    const Row rows[] = {
        {"Move", [](Transform* t) { return Tween::Move(t, {3, 4, 5}, 0.5f); },
         [](Transform* t) { return t->position(); }, {3, 4, 5}},
        {"LocalMove", [](Transform* t) { return Tween::LocalMove(t, {3, 4, 5}, 0.5f); },
         [](Transform* t) { return t->localPosition(); }, {3, 4, 5}},
        {"MoveY keeps world x and z", [](Transform* t) { return Tween::MoveY(t, 7, 0.5f); },
         [](Transform* t) { return t->position(); }, {10, 7, -2}},
        {"MoveXZ keeps the world height", [](Transform* t) { return Tween::MoveXZ(t, {1, 99, 2}, 0.5f); },
         [](Transform* t) { return t->position(); }, {1, 0, 2}},
        {"LocalMoveZ keeps local x and y", [](Transform* t) { return Tween::LocalMoveZ(t, 3, 0.5f); },
         [](Transform* t) { return t->localPosition(); }, {1, 0, 3}},
        {"relative MoveY", [](Transform* t) { return Tween::MoveY(t, 4, 0.5f).SetRelative(); },
         [](Transform* t) { return t->position(); }, {10, 4, -2}},
        {"relative LocalMove", [](Transform* t) { return Tween::LocalMove(t, {0, 1, 1}, 0.5f).SetRelative(); },
         [](Transform* t) { return t->localPosition(); }, {1, 1, 1}},
        {"uniform Scale", [](Transform* t) { return Tween::Scale(t, 3.0f, 0.5f); },
         [](Transform* t) { return t->localScale(); }, {3, 3, 3}},
        {"vector Scale", [](Transform* t) { return Tween::Scale(t, Vector3(1, 2, 3), 0.5f); },
         [](Transform* t) { return t->localScale(); }, {1, 2, 3}},
        {"ScaleX", [](Transform* t) { return Tween::ScaleX(t, 0.0f, 0.5f); },
         [](Transform* t) { return t->localScale(); }, {0, 1, 1}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Transform* t = MakeChild();
        // The rows that keep some axes take those numbers from this start, so a wrong start stops
        // the test here instead of failing every row in a confusing way.
        ASSERT_EQ(t->position(), Vector3(10, 0, -2));
        Tween tween = r.make(t);
        Advance(0.25f);
        EXPECT_TRUE(tween.IsPlaying());
        // Halfway through the 0.5 s the target must not have arrived yet. This catches a shortcut
        // that jumps straight to its end, which the final check alone would accept.
        EXPECT_NE(r.read(t), r.expected);
        Advance(0.25f);
        // World moves under a turned, scaled parent round-trip through its inverse: float noise only.
        const Vector3 got = r.read(t);
        EXPECT_NEAR(got.x, r.expected.x, 1e-4f);
        EXPECT_NEAR(got.y, r.expected.y, 1e-4f);
        EXPECT_NEAR(got.z, r.expected.z, 1e-4f);
        EXPECT_FALSE(tween.IsActive());
    }
}

// At 0.25 s the move on x and z has done a quarter, (1, 2), and the move on y half, 1. MoveY is
// done at 0.5 s and MoveXZ goes on alone for another half second, so a y of 2 at the end shows
// that MoveXZ does not write back the height it started from.
TEST_F(TransformShortcuts, AxisMovesLeaveTheOtherAxesFree) {
    GameObject* go = GameObject::Create("drone");
    Tween::MoveXZ(go->transform(), {4, 0, 8}, 1.0f).SetEase(Ease::Linear);
    Tween::MoveY(go->transform(), 2, 0.5f).SetEase(Ease::Linear);
    Advance(0.25f);
    EXPECT_EQ(go->transform()->position(), Vector3(1, 1, 2));
    Advance(0.75f);
    EXPECT_EQ(go->transform()->position(), Vector3(4, 2, 8));
}

// The 30 steps of 1/60 s last 0.5 s, longer than the 0.3 s move, so the last position read is the
// final one. Counting changes as well as fractions matters: a tween that stood still and then
// jumped to the end would have no fractional frame either.
TEST_F(TransformShortcuts, SnappingKeepsWholeUnits) {
    GameObject* go = GameObject::Create("marker");
    Tween t = Tween::LocalMove(go->transform(), {7, -3, 0}, 0.3f, true);
    int fractional = 0;
    int changes = 0;
    Vector3 last = go->transform()->localPosition();
    for (int i = 0; i < 30; ++i) {
        Step(1, 1.0f / 60.0f);
        const Vector3 p = go->transform()->localPosition();
        if (p.x != std::floor(p.x) || p.y != std::floor(p.y)) ++fractional;
        if (p != last) ++changes;
        last = p;
    }
    EXPECT_EQ(fractional, 0);
    EXPECT_GT(changes, 3) << "it still moves in steps";
    EXPECT_EQ(last, Vector3(7, -3, 0));
}

TEST_F(TransformShortcuts, RotationsShortestBeyond360LocalAndToAQuaternion) {
    // The short way from 350 to 10 degrees passes 0, not 180.
    GameObject* a = GameObject::Create("a");
    a->transform()->SetEulerAngles({0, 350, 0});
    Tween::Rotate(a->transform(), {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    Advance(0.5f);
    // The angle at the halfway point may read just above 0 or just below 360. DeltaAngle measures
    // the signed short way round, so both count as close to 0.
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, a->transform()->eulerAngles().y), 0.0f, 1e-3f);
    Advance(0.5f);
    EXPECT_NEAR(a->transform()->eulerAngles().y, 10.0f, 1e-3f);

    // Beyond 360: two full turns, a quarter of the way is half a turn.
    GameObject* b = GameObject::Create("b");
    // Here the angle itself is interpolated: a quarter of 720 is 180, and at 0.375 s it is 270.
    // Going the short way would not move at all, since 720 degrees is the same orientation as 0.
    Tween::Rotate(b->transform(), {0, 720, 0}, 1.0f, RotateMode::Beyond360).SetEase(Ease::Linear);
    Advance(0.25f);
    EXPECT_NEAR(b->transform()->eulerAngles().y, 180.0f, 1e-3f);
    Advance(0.125f);
    EXPECT_NEAR(b->transform()->eulerAngles().y, 270.0f, 1e-3f);
    Advance(0.625f);
    EXPECT_EQ(b->transform()->rotation(), Quaternion::identity());

    // Local rotation under a turned parent; world rotation to a quaternion.
    Transform* c = MakeChild();
    Tween::LocalRotate(c, {0, 0, 90}, 0.5f);
    Transform* d = MakeChild();
    const Quaternion goal = Quaternion::AngleAxis(30, Vector3::right());
    Tween::Rotate(d, goal, 0.5f);
    Advance(0.5f);
    EXPECT_EQ(c->localRotation(), Quaternion::Euler(0, 0, 90));
    EXPECT_EQ(d->rotation(), goal);
    // World rotation is the parent's rotation combined with the local one. Under a parent turned
    // 90 degrees, reaching the goal in world space must leave a different local rotation, which
    // tells Rotate from LocalRotate.
    EXPECT_NE(d->localRotation(), goal);

    // Relative: a quarter turn more than it stands.
    GameObject* e = GameObject::Create("e");
    e->transform()->SetEulerAngles({0, 30, 0});
    Tween::Rotate(e->transform(), {0, 90, 0}, 0.5f, RotateMode::Beyond360).SetRelative();
    Advance(0.5f);
    // The 90 is added to the 30 it starts with, giving 120.
    EXPECT_NEAR(e->transform()->eulerAngles().y, 120.0f, 1e-3f);
}

// With incremental loops each pass starts where the previous one ended. After 4.5 s at 2 s a turn
// it has made 2.25 turns, 810 degrees, which reads as 90. A loop count of -1 has no end, so only
// the kill stops it.
TEST_F(TransformShortcuts, SpinningForeverAddsATurnEachLoop) {
    GameObject* go = GameObject::Create("pickup");
    Tween spin = Tween::Rotate(go->transform(), {0, 360, 0}, 2.0f, RotateMode::Beyond360)
                     .SetEase(Ease::Linear)
                     .SetLoops(-1, LoopType::Incremental);
    Advance(4.5f);
    EXPECT_NEAR(go->transform()->eulerAngles().y, 90.0f, 1e-2f) << "two turns and a quarter";
    spin.Kill();
    const Quaternion stopped = go->transform()->rotation();
    Advance(1.0f);
    EXPECT_EQ(go->transform()->rotation(), stopped) << "killed, it keeps the angle it had";
}

// With speed-based timing the third argument is degrees per second: 90 degrees at 45 per second
// take 2 s. The step comes first because the duration depends on the angle measured when the tween
// starts.
TEST_F(TransformShortcuts, SpeedBasedRotationTakesItsAngle) {
    GameObject* go = GameObject::Create("enemy");
    Tween t = Tween::Rotate(go->transform(), Quaternion::Euler(0, 90, 0), 45.0f).SetSpeedBased();
    Step();
    EXPECT_NEAR(t.Duration(), 2.0f, 1e-4f);
}

// ---- stand-ins for the widget and renderer types built elsewhere ----

class FakeImage : public Component {
public:
    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    float fillAmount() const { return _fill; }
    void SetFillAmount(float f) { _fill = f; }

private:
    Color _color = Color::white();
    float _fill = 1.0f;
};

class FakeCanvasGroup : public Component {
public:
    float alpha() const { return _alpha; }
    void SetAlpha(float a) { _alpha = a; }

private:
    float _alpha = 1.0f;
};

class FakeRect : public Component {
public:
    Vector2 anchoredPosition() const { return _pos; }
    void SetAnchoredPosition(Vector2 p) { _pos = p; }

private:
    Vector2 _pos;
};

// Not an object: owned by a renderer that decides how long it lives.
struct FakeMaterial {
    Color color() const { return value; }
    void SetColor(Color c) { value = c; }
    Color value = Color::white();
};

// The shortcuts accept a type by the accessors it has, not by a base class. The negative checks
// matter too: an image fades through its colour and a canvas group through its alpha, so neither
// may match both.
static_assert(ColorTarget<FakeImage> && FillTarget<FakeImage> && !AlphaTarget<FakeImage>);
static_assert(AlphaTarget<FakeCanvasGroup> && !ColorTarget<FakeCanvasGroup>);
static_assert(AnchoredPositionTarget<FakeRect> && !FillTarget<FakeRect>);

using GenericShortcuts = TweenTest;

// At 0.25 s the colour tween is halfway, so green and blue are 0.5, and the fade is a quarter
// done, so alpha is 0.75. The fade was made second and writes last in each frame, so its alpha
// stands even though the colour goal has alpha 1.
TEST_F(GenericShortcuts, ColourAndAlphaOfAnythingWithAColour) {
    FakeImage* image = GameObject::Create("image")->AddComponent<FakeImage>();
    Tween::ToColor(image, Color(1, 0, 0, 1), 0.5f).SetEase(Ease::Linear);
    Tween::Fade(image, 0.0f, 1.0f).SetEase(Ease::Linear);  // only the alpha: both run together
    Advance(0.25f);
    EXPECT_EQ(image->color(), Color(1, 0.5f, 0.5f, 0.75f));
    Advance(0.75f);
    EXPECT_EQ(image->color(), Color(1, 0, 0, 0));
}

TEST_F(GenericShortcuts, CanvasGroupAlphaFillAndAnchoredPosition) {
    GameObject* go = GameObject::Create("panel");
    FakeCanvasGroup* group = go->AddComponent<FakeCanvasGroup>();
    FakeImage* bar = go->AddComponent<FakeImage>();
    FakeRect* rect = go->AddComponent<FakeRect>();
    rect->SetAnchoredPosition({-250, 40});
    Tween::Fade(group, 0.0f, 0.5f);
    Tween::FillAmount(bar, 0.25f, 0.5f);
    Tween::AnchorPosX(rect, 0.0f, 0.5f, true);
    float seenFraction = 0.0f;  // how far from whole units x stood, summed over the frames
    // This tween only observes. It is made after the anchor tween, so in each frame it sees the x
    // just written, and it is tied to the same rect.
    Tween::To([] { return 0.0f; },
              [&](float) {
                  const float x = rect->anchoredPosition().x;
                  seenFraction += std::fabs(x - std::round(x));
              },
              1.0f, 0.5f, rect);
    Advance(0.5f);
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_EQ(bar->fillAmount(), 0.25f);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(0, 40)) << "only x moved";
    EXPECT_EQ(seenFraction, 0.0f) << "snapped to whole units on the way";

    Tween::AnchorPos(rect, {10, 20}, 0.25f);
    Tween::AnchorPosY(rect, 99, 0.25f);  // made later: its y wins
    Advance(0.25f);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(10, 99));
    // Relative to the x of 10 left by the tween above, -30 ends at -20.
    Tween::AnchorPosX(rect, -30, 0.25f).SetRelative();
    Advance(0.25f);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(-20, 99));
}

TEST_F(GenericShortcuts, TweensOfAWidgetGoWithIt) {
    FakeImage* image = GameObject::Create("icon")->AddComponent<FakeImage>();
    Tween t = Tween::Fade(image, 0.0f, 1.0f);
    Advance(0.25f);
    // The fade still has 0.75 s to go when its image is destroyed. It must end without writing to
    // the image again and without logging an error.
    Destroy(image->gameObject());
    Advance(1.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(GenericShortcuts, ATargetThatIsNotAnObjectNeedsAnOwner) {
    FakeMaterial material;
    EXPECT_FALSE(Tween::Fade(&material, 0.0f, 1.0f).IsActive());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Tween.Fade: the target is not an object"));
    // A typed null pointer is needed because the target's type selects the accessors, and a bare
    // nullptr has none to offer.
    FakeImage* none = nullptr;
    EXPECT_FALSE(Tween::FillAmount(none, 0.0f, 1.0f).IsActive());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Tween.FillAmount: the target is missing"));

    GameObject* renderer = GameObject::Create("wave");
    Tween fade = Tween::Fade(&material, 0.0f, 0.5f, renderer);
    Advance(0.5f);
    EXPECT_EQ(material.value, Color(1, 1, 1, 0));
    EXPECT_FALSE(fade.IsActive());

    // With an owner given, the tween lasts no longer than that owner. The material itself is a
    // local that outlives the renderer here, so its value can still be read to show that nothing
    // was written after the destroy.
    Tween tint = Tween::ToColor(&material, Color::black(), 1.0f, renderer);
    Advance(0.25f);
    const Color midway = material.value;
    Destroy(renderer);  // the material goes with its renderer
    Advance(1.0f);
    EXPECT_FALSE(tint.IsActive());
    EXPECT_EQ(material.value, midway);
}

}  // namespace
}  // namespace engine
