/*
 * Drives bodies through their public calls in a stepped engine and compares the outcome with
 * values worked out by hand. The usual pattern is to build objects, write or push, run a number of
 * fixed steps, then read the transform and the Rigidbody. Checks made before a step pin down what
 * takes effect at once, and checks after it what the solver does. Raycasts confirm that queries
 * agree with where the bodies went.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/physics_fixture.h"

namespace engine {
namespace {

using testing::MakeBox;
using testing::MakeSphere;
using Body = testing::ShapeOptions::Body;

// Fixed step in seconds. The expected values are built from it, so 50 steps make one second.
constexpr float kStep = 0.02f;
// Expected pull along negative y. The tests rely on the world starting with this gravity and do
// not set it themselves.
constexpr float kG = 9.81f;

// The tolerance holds for each axis on its own, not for the distance between the two vectors.
void ExpectNear(Vector3 got, Vector3 want, float tol, const std::string& what = {}) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

// Ties the engine fixture to the step length that the expected values assume.
class Bodies : public testing::EngineTest {
protected:
    void FixedSteps(int n) { Step(n, kStep); }
    static Rigidbody* Rb(GameObject* go) { return go->GetComponent<Rigidbody>(); }
};

TEST_F(Bodies, ForceModesChangeVelocityByTheirOwnRule) {
    struct ModeCase {
        ForceMode mode;
        float dv;         // for a push of 10 on a body of mass 2, over one step
        bool immediate;   // seen before the step
    };
    // With mass 2 and a step of 0.02 the push of 10 gives 0.1 for Force, 0.2 for Acceleration, 5
    // for Impulse and 10 for VelocityChange. The four results differ, so a mix-up of modes shows.
    const std::vector<ModeCase> cases = {
        {ForceMode::Force, 10.0f / 2 * kStep, false},
        {ForceMode::Acceleration, 10.0f * kStep, false},
        {ForceMode::Impulse, 10.0f / 2, true},
        {ForceMode::VelocityChange, 10.0f, true},
    };
    for (const ModeCase& c : cases) {
        const std::string name(EnumName(c.mode));
        // Each case puts its ball at the origin, so the previous one has to go or the two would
        // collide.
        Engine::Current().DestroyAll();
        GameObject* go = MakeSphere("ball", {0, 0, 0}, 0.5f, {.body = Body::Dynamic});
        Rigidbody* rb = Rb(go);
        rb->SetMass(2);
        rb->SetAngularDrag(0);
        rb->AddForce({10, 0, 0}, c.mode);
        // Continuous modes still read 0 here, because their push is applied during the step.
        EXPECT_NEAR(rb->velocity().x, c.immediate ? c.dv : 0.0f, 1e-5f) << name;
        FixedSteps(1);
        EXPECT_NEAR(rb->velocity().x, c.dv, 1e-5f) << name;
        // The step updates velocity first and then moves by the new value: Force gives 0.1 * 0.02
        // = 0.002. Moving by the old velocity would give 0 for the continuous modes.
        EXPECT_NEAR(go->transform()->position().x, c.dv * kStep, 1e-5f) << name << ": moved by the new velocity";
        // No new push is made before this step, so a force that was not cleared would double the
        // speed.
        FixedSteps(1);
        EXPECT_NEAR(rb->velocity().x, c.dv, 1e-5f) << name << ": continuous pushes last one step";
    }
}

TEST_F(Bodies, TorqueVelocityChangeAndFrozenAxes) {
    GameObject* go = MakeBox("crate", {0, 0, 0}, {1, 1, 1}, {.body = Body::Dynamic});
    Rigidbody* rb = Rb(go);
    // 3 rad/s for ten steps is 0.6 rad, about 34 degrees. The bound of 20 leaves room for the
    // default angular drag.
    rb->AddTorque({0, 3, 0}, ForceMode::VelocityChange);
    ExpectNear(rb->angularVelocity(), {0, 3, 0}, 1e-5f);
    FixedSteps(10);
    EXPECT_GT(Quaternion::Angle(go->transform()->rotation(), Quaternion::identity()), 20.0f) << "it turned";

    rb->SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX);
    // The spin from the first half is cleared, so a later turn could only come from the impulse
    // below.
    rb->SetAngularVelocity({0, 0, 0});
    const Quaternion held = go->transform()->rotation();
    rb->AddTorque({5, 5, 5}, ForceMode::Impulse);
    // The frozen x part is dropped within the call itself, which is why the velocity can be
    // checked before a step.
    rb->AddForce({3, 0, 3}, ForceMode::VelocityChange);
    ExpectNear(rb->velocity(), {0, 0, 3}, 1e-5f, "x is frozen");
    FixedSteps(10);
    EXPECT_EQ(go->transform()->rotation(), held);
    EXPECT_NEAR(go->transform()->position().x, 0.0f, 1e-5f);
}

TEST_F(Bodies, GravityCanBeSwitchedOffAndAFrozenAxisHoldsAgainstIt) {
    // The three balls stand 5 apart with radius 0.5, so they cannot touch and each shows its own
    // setting alone.
    GameObject* falling = MakeSphere("a", {0, 10, 0}, 0.5f, {.body = Body::Dynamic, .gravity = true});
    GameObject* floating = MakeSphere("b", {5, 10, 0}, 0.5f, {.body = Body::Dynamic, .gravity = false});
    GameObject* pinned = MakeSphere("c", {10, 10, 0}, 0.5f, {.body = Body::Dynamic, .gravity = true});
    Rb(pinned)->SetConstraints(RigidbodyConstraints::FreezePositionY);
    // The falling ball drops 9.81 * 0.0004 * 1275 = 5.003, to about y 4.997. Continuous free fall
    // would end at 5.095, so the tolerance tells the two apart.
    FixedSteps(50);  // one second
    // Semi-implicit Euler: y = y0 - g dt^2 n(n+1)/2.
    EXPECT_NEAR(falling->transform()->position().y, 10 - kG * kStep * kStep * 50 * 51 / 2, 1e-3f);
    EXPECT_NEAR(Rb(falling)->velocity().y, -kG, 1e-3f);
    EXPECT_EQ(floating->transform()->position(), Vector3(5, 10, 0));
    EXPECT_NEAR(pinned->transform()->position().y, 10.0f, 1e-5f);
    // The change has to reach a body that is already falling: it keeps its speed but gains no
    // more.
    Physics::SetGravity({0, 0, 0});
    const Vector3 v = Rb(falling)->velocity();
    FixedSteps(5);
    ExpectNear(Rb(falling)->velocity(), v, 1e-4f, "no gravity, no change");
}

TEST_F(Bodies, KinematicAndDynamicSwitchBothWays) {
    GameObject* go = MakeSphere("ball", {0, 0, 0}, 0.5f, {.body = Body::Kinematic, .gravity = true});
    Rigidbody* rb = Rb(go);
    FixedSteps(10);
    EXPECT_EQ(go->transform()->position(), Vector3(0, 0, 0)) << "kinematic bodies do not fall";
    // The force is dropped for a kinematic body, while the velocity on the next line is stored in
    // the component. Neither may move it.
    rb->AddForce({0, 100, 0}, ForceMode::VelocityChange);
    rb->SetVelocity({1, 0, 0});
    FixedSteps(5);
    EXPECT_EQ(go->transform()->position(), Vector3(0, 0, 0)) << "nor move by velocity or force";
    ExpectNear(rb->velocity(), {1, 0, 0}, 1e-6f, "a kinematic body keeps the velocity it is given");

    rb->SetIsKinematic(false);
    ExpectNear(rb->velocity(), {1, 0, 0}, 1e-6f, "and starts from it when it turns dynamic");
    // One dynamic step from the stored velocity gives (1, -0.1962, 0) and moves the ball to (0.02,
    // -0.0039, 0). This shows that gravity joins in from the first step after the switch.
    FixedSteps(1);
    ExpectNear(rb->velocity(), {1, -kG * kStep, 0}, 1e-5f);
    ExpectNear(go->transform()->position(), {kStep, -kG * kStep * kStep, 0}, 1e-5f);
    FixedSteps(9);
    const Vector3 where = go->transform()->position();
    const Vector3 speed = rb->velocity();

    // From here velocity() reads the component's field, so the switch has to carry the solver's
    // last velocity over into it.
    rb->SetIsKinematic(true);
    ExpectNear(rb->velocity(), speed, 1e-6f, "reads keep the last velocity");
    // Without clearing both, the body would resume its old fall and spin when it turns dynamic
    // again.
    rb->SetVelocity({0, 0, 0});
    rb->SetAngularVelocity({0, 0, 0});
    FixedSteps(10);
    EXPECT_EQ(go->transform()->position(), where) << "stopped where it was";

    rb->SetIsKinematic(false);
    FixedSteps(1);
    ExpectNear(rb->velocity(), {0, -kG * kStep, 0}, 1e-5f, "from rest again");
}

TEST_F(Bodies, MovePositionCarriesAKinematicBodyInTheStepAndPushesWhatItMeets) {
    GameObject* pusher = MakeBox("pusher", {0, 0, 0}, {1, 1, 1}, {.body = Body::Kinematic});
    // The boxes are 1 wide, so their faces start 0.1 apart and the first move just closes that
    // gap.
    GameObject* crate = MakeBox("crate", {1.1f, 0, 0}, {1, 1, 1}, {.body = Body::Dynamic});
    Rigidbody* rb = Rb(pusher);
    rb->MovePosition({0.1f, 0, 0});
    EXPECT_EQ(pusher->transform()->position(), Vector3(0, 0, 0)) << "not before the step";
    FixedSteps(1);
    ExpectNear(pusher->transform()->position(), {0.1f, 0, 0}, 1e-6f);
    // Targets are absolute and are given again before each step, 0.1 further every time. That is 5
    // units per second, ending at 1.5.
    for (int i = 2; i <= 15; ++i) {
        rb->MovePosition({0.1f * static_cast<float>(i), 0, 0});
        FixedSteps(1);
    }
    ExpectNear(pusher->transform()->position(), {1.5f, 0, 0}, 1e-5f);
    // With the pusher at 1.5, the crate's centre belongs at 2.5 when the faces touch; the bound
    // allows 0.05 of overlap.
    EXPECT_GT(crate->transform()->position().x, 2.45f) << "pushed out of the way";
    EXPECT_GT(Rb(crate)->velocity().x, 0.0f);

    rb->MoveRotation(Quaternion::Euler(0, 90, 0));
    FixedSteps(1);
    EXPECT_EQ(pusher->transform()->rotation(), Quaternion::Euler(0, 90, 0));
}

TEST_F(Bodies, WritingTheTransformTeleportsTheBodyAndTheLastWriteWins) {
    GameObject* go = MakeSphere("ball", {0, 0, 0}, 0.5f, {.body = Body::Dynamic});
    Rigidbody* rb = Rb(go);
    rb->SetVelocity({1, 0, 0});
    FixedSteps(1);
    go->transform()->SetPosition({10, 0, 0});
    // No step has run since the write: position() itself brings the body up to date.
    ExpectNear(rb->position(), {10, 0, 0}, 1e-6f, "the body reads the write at once");
    FixedSteps(1);
    // One step from the new place at the old speed of 1 adds 0.02.
    ExpectNear(go->transform()->position(), {10 + kStep, 0, 0}, 1e-5f);
    ExpectNear(rb->velocity(), {1, 0, 0}, 1e-5f, "a teleport keeps the velocity");

    rb->SetVelocity({0, 0, 0});
    // The velocity is zeroed first so that only the two competing targets decide where the ball
    // ends up. Here the later transform write has to cancel the pending move.
    rb->MovePosition({5, 0, 0});
    go->transform()->SetPosition({-5, 0, 0});
    FixedSteps(1);
    ExpectNear(go->transform()->position(), {-5, 0, 0}, 1e-6f, "a write after MovePosition wins");
    // In the reverse order, MovePosition applies the pending write before it records its target,
    // so the target remains.
    go->transform()->SetPosition({-6, 0, 0});
    rb->MovePosition({6, 0, 0});
    FixedSteps(1);
    ExpectNear(go->transform()->position(), {6, 0, 0}, 1e-6f, "MovePosition after a write wins");

    rb->SetPosition({0, 3, 0});
    ExpectNear(go->transform()->position(), {0, 3, 0}, 1e-6f, "Rigidbody.SetPosition moves the transform at once");
    // Runs without a step after SetPosition. The ball's top is at 3 + 0.5, so a ray from y 10
    // travels 6.5.
    const auto hit = Physics::Raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 6.5f, 1e-4f) << "and queries see it";
}

TEST_F(Bodies, AKnockbackSlidesAndDragStopsIt) {
    // No ground, no gravity: drag alone. Each step v /= (1 + drag dt), so the slide adds up to v0 / drag.
    GameObject* go = MakeSphere("free", {0, 0, 0}, 0.5f, {.body = Body::Dynamic});
    Rigidbody* rb = Rb(go);
    rb->SetDrag(2);
    rb->AddForce({5, 0, 0}, ForceMode::VelocityChange);
    FixedSteps(1);
    // The first step divides 5 by 1.04, leaving about 4.81, and the ball moves about 0.096 by that
    // reduced speed.
    EXPECT_NEAR(rb->velocity().x, 5 / (1 + 2 * kStep), 1e-5f);
    EXPECT_NEAR(go->transform()->position().x, 5 / (1 + 2 * kStep) * kStep, 1e-6f);
    // Ten seconds in all. Dividing by 1.04 five hundred times leaves almost no speed, so the slide
    // has practically reached its limit of 2.5.
    FixedSteps(499);
    EXPECT_NEAR(go->transform()->position().x, 5.0f / 2.0f, 1e-3f);
    EXPECT_LT(rb->velocity().magnitude(), 1e-5f);
}

TEST_F(Bodies, AKnockbackOnTheGroundSlidesThenStopsOrIsHeldKinematic) {
    // As an enemy is knocked back: kinematic, made dynamic and pushed, kinematic again after 0.5 s.
    MakeBox("ground", {0, -0.5f, 0}, {40, 1, 40});
    // The ground's top is at y 0 and the box is 1 high, so a centre at 0.5 stands right on it.
    // Rotation is frozen so that friction at the base cannot tip the box.
    auto makeEnemy = [](const char* name, float z) {
        GameObject* e = MakeBox(name, {0, 0.5f, z}, {1, 1, 1}, {.body = Body::Kinematic, .gravity = true});
        Rb(e)->SetDrag(1);
        Rb(e)->SetConstraints(RigidbodyConstraints::FreezeRotation);
        return e;
    };
    GameObject* held = makeEnemy("held", 0);
    // Set 5 away along z, so the two boxes slide side by side without touching.
    GameObject* free = makeEnemy("free", 5);
    for (GameObject* e : {held, free}) {
        // The switch has to come before the push, because AddForce ignores kinematic bodies.
        Rb(e)->SetIsKinematic(false);
        Rb(e)->AddForce({5, 0, 0}, ForceMode::VelocityChange);
    }
    FixedSteps(25);  // 0.5 s
    const float slid = held->transform()->position().x;
    EXPECT_GT(slid, 1.0f);
    // 5 units per second for half a second would cover 2.5 if nothing slowed the box.
    EXPECT_LT(slid, 2.5f) << "less than without drag or friction";
    Rb(held)->SetIsKinematic(true);
    // Clears the velocity kept from the slide, which would otherwise still be reported and used on
    // a later switch back.
    Rb(held)->SetVelocity({0, 0, 0});
    Rb(held)->SetAngularVelocity({0, 0, 0});
    FixedSteps(100);
    EXPECT_NEAR(held->transform()->position().x, slid, 1e-6f);
    // After 125 steps drag alone would leave about 0.42 of the speed of 5, so passing this bound
    // takes ground friction as well.
    EXPECT_LT(Rb(free)->velocity().magnitude(), 0.01f) << "stopped";
    EXPECT_GT(free->transform()->position().x, slid);
    EXPECT_LT(free->transform()->position().x, 5.0f) << "drag alone would stop it at v0 / drag";
    for (GameObject* e : {held, free}) {
        EXPECT_NEAR(e->transform()->position().y, 0.5f, 0.02f) << e->name() << " stays on the ground";
        EXPECT_EQ(e->transform()->rotation(), Quaternion::identity()) << e->name() << " did not tip over";
    }
}

TEST_F(Bodies, CollidersBelongToTheNearestRigidbodyUpTheirParents) {
    // Built inactive and switched on once its body is set up, so gravity is already off when the
    // body joins the world.
    GameObject* cart = GameObject::Create("cart", nullptr, false);
    Rigidbody* cartBody = cart->AddComponent<Rigidbody>();
    cartBody->SetUseGravity(false);
    cart->SetActive(true);
    GameObject* wheel = MakeSphere("wheel", {2, 0, 0}, 0.5f, {.parent = cart->transform()});
    // A child of the cart with a Rigidbody of its own, so its collider must not count as part of
    // the cart.
    GameObject* trailer = MakeBox("trailer", {-3, 0, 0}, {1, 1, 1}, {.body = Body::Kinematic, .parent = cart->transform()});
    GameObject* loose = MakeSphere("loose", {0, 5, 0}, 0.5f);
    Collider* wheelCollider = wheel->GetComponent<Collider>();
    EXPECT_EQ(wheelCollider->attachedRigidbody(), cartBody);
    EXPECT_EQ(trailer->GetComponent<Collider>()->attachedRigidbody(), Rb(trailer));
    EXPECT_EQ(loose->GetComponent<Collider>()->attachedRigidbody(), nullptr);

    cartBody->SetVelocity({0, 0, 1});
    // One second at speed 1 takes the cart, and the wheel with it, to z 1. The ray below is aimed
    // at that place.
    FixedSteps(50);
    ExpectNear(wheel->transform()->position(), {2, 0, 1}, 1e-4f, "the wheel rides along");
    const auto hit = Physics::Raycast({2, 5, 1}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, wheelCollider) << "and queries find it where it went";

    // The checks that follow run without a step, so the collider has to be detached and still be
    // found by queries right away.
    Destroy(cartBody);
    EXPECT_EQ(wheelCollider->attachedRigidbody(), nullptr) << "without the body it is static";
    ASSERT_TRUE(Physics::Raycast({2, 5, 1}, {0, -1, 0}, 10));
    cartBody = cart->AddComponent<Rigidbody>();
    EXPECT_EQ(wheelCollider->attachedRigidbody(), cartBody) << "a new body claims the colliders below it";
    EXPECT_EQ(trailer->GetComponent<Collider>()->attachedRigidbody(), Rb(trailer));

    // Here a step runs before the check, unlike after adding or destroying a body.
    loose->transform()->SetParent(cart->transform());
    FixedSteps(1);
    EXPECT_EQ(loose->GetComponent<Collider>()->attachedRigidbody(), cartBody) << "re-parenting is noticed";
}

TEST_F(Bodies, MovingAColliderWithinItsBodyReshapesTheBody) {
    MakeBox("ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* body = GameObject::Create("body", nullptr, false);
    body->transform()->SetPosition({0, 3, 0});
    body->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
    body->SetActive(true);
    // The parent has no collider of its own, so this sphere is the body's entire shape.
    GameObject* foot = MakeSphere("foot", {0, 3, 0}, 0.5f, {.parent = body->transform()});
    // Lets the body fall with the sphere centred first, so the later move changes a shape already
    // in use.
    FixedSteps(5);
    // The sphere's lowest point is now 1 + 0.5 below the body, which therefore comes to rest at y
    // 1.5.
    foot->transform()->SetLocalPosition({0, -1, 0});
    FixedSteps(100);
    EXPECT_NEAR(body->transform()->position().y, 1.5f, 0.02f) << "standing on the lowered foot";
    // Doubling the scale makes the radius 1, so the lowest point is 2 below the body. The sphere
    // starts out sunk into the ground and has to be pushed up by half a unit.
    foot->transform()->SetLocalScale({2, 2, 2});
    FixedSteps(100);
    EXPECT_NEAR(body->transform()->position().y, 2.0f, 0.02f) << "and on the grown one";
}

TEST_F(Bodies, ABodyWithoutCollidersStillFalls) {
    GameObject* go = GameObject::Create("dust");
    go->AddComponent<Rigidbody>();
    // Ten steps of gravity drop it about 0.22, well past the bound of 0.05.
    FixedSteps(10);
    EXPECT_LT(go->transform()->position().y, -0.05f);
}

TEST_F(Bodies, BadSettingsAreRefusedWithAnError) {
    GameObject* go = MakeSphere("ball", {0, 0, 0}, 0.5f, {.body = Body::Dynamic});
    Rigidbody* rb = Rb(go);
    rb->SetMass(0);
    rb->SetMass(-3);
    rb->SetDrag(-1);
    // Refused values leave the defaults in place: mass 1 and drag 0.
    EXPECT_EQ(rb->mass(), 1.0f);
    EXPECT_EQ(rb->drag(), 0.0f);
    // Counted before the calls below add errors of their own.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "mass must be above 0"));
    go->AddComponent<Rigidbody>();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'ball' already has a Rigidbody"));
    GameObject* cap = testing::MakeCapsule("cap", {0, 0, 0}, 0.5f, 2, 1);
    cap->GetComponent<CapsuleCollider>()->SetDirection(3);
    EXPECT_EQ(cap->GetComponent<CapsuleCollider>()->direction(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "direction must be 0 (X), 1 (Y) or 2 (Z), got 3"));
}

TEST_F(Bodies, InstantiateCopiesBodyAndColliderSettingsIntoAWorkingCopy) {
    // The original stays inactive, and only the copy is switched on to be found by the ray.
    GameObject* original = GameObject::Create("crate", nullptr, false);
    auto* box = original->AddComponent<BoxCollider>();
    box->SetSize({2, 3, 4});
    box->SetCenter({0, 1, 0});
    box->SetIsTrigger(true);
    auto* rb = original->AddComponent<Rigidbody>();
    rb->SetMass(7);
    rb->SetDrag(0.5f);
    rb->SetIsKinematic(true);
    rb->SetConstraints(RigidbodyConstraints::FreezeRotationY);
    GameObject* copy = Instantiate(original, Vector3(10, 0, 0), Quaternion::identity());
    copy->SetActive(true);
    const auto* copyBox = copy->GetComponent<BoxCollider>();
    const auto* copyRb = copy->GetComponent<Rigidbody>();
    EXPECT_EQ(copyBox->size(), Vector3(2, 3, 4));
    EXPECT_EQ(copyBox->center(), Vector3(0, 1, 0));
    EXPECT_TRUE(copyBox->isTrigger());
    EXPECT_EQ(copyRb->mass(), 7.0f);
    EXPECT_EQ(copyRb->drag(), 0.5f);
    EXPECT_TRUE(copyRb->isKinematic());
    EXPECT_EQ(copyRb->constraints(), RigidbodyConstraints::FreezeRotationY);
    // The copied box is a trigger, so the ray has to ask for triggers to hit it.
    const auto hit = Physics::Raycast({10, 10, 0}, {0, -1, 0}, 20, Physics::AllLayers, Triggers::Include);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, copyBox);
    // The centre is 1 above the object and the box is 3 high, so its top is at 2.5 and a ray from
    // y 10 travels 7.5.
    EXPECT_NEAR(hit->distance, 7.5f, 1e-4f);
}

}  // namespace
}  // namespace engine
