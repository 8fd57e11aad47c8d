/*
 * Checks which trigger and collision callbacks reach which objects, and in what order, by
 * comparing the lines that ContactRecorder components write to one shared journal. Most trigger
 * rules are table rows: Run builds a small scene for each case, then plays its frames and compares
 * the journal after every fixed step. Rules that need shorter frames, many steps, contact data or
 * a handler that destroys something have tests of their own. Because the journal is shared, it has
 * to be cleared before each stretch whose lines are compared exactly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/physics_fixture.h"

namespace engine {
namespace {

using testing::ContactRecorder;
using testing::MakeBox;
using testing::MakeSphere;
using Body = testing::ShapeOptions::Body;

// Passed to Step as the frame length in seconds, so 50 frames of it are one second of simulated
// time.
constexpr float kStep = 0.02f;

// Returns a reference, so clear() empties the very journal the recorders write to.
std::vector<std::string>& J() { return ContactRecorder::Journal(); }

class PhysicsEvents : public testing::EngineTest {
protected:
    // Lines left by an earlier test would otherwise count in this one's first comparison.
    PhysicsEvents() { J().clear(); }
    // One frame of exactly one fixed step.
    void FixedStep() { Step(1, kStep); }
};

GameObject* Obj(const char* name) { return GameObject::Find(name); }

// One fixed step of a sequence: objects moved first (writing the transform), then the action,
// then the step; `log` is everything recorded meanwhile.
struct Frame {
    // Names rather than pointers, because the table is filled before build() has made the objects.
    std::vector<std::pair<const char*, Vector3>> moves;
    // May be empty. What it triggers at once and what the step reports afterwards land in the same
    // log.
    std::function<void()> action;
    // Compared whole and in order, so an empty list demands silence.
    std::vector<std::string> log;
};

struct TriggerCase {
    const char* name;
    // Whatever is recorded in here is cleared before the first frame, so a case that cares must
    // check it inside build.
    std::function<void()> build;
    std::vector<Frame> frames;
};

class TriggerSequences : public PhysicsEvents {
protected:
    // The cases run inside one test, so each has to start from an emptied world; the default
    // settings are applied again because some cases change the layer matrix.
    void Run(const TriggerCase& c) {
        Engine::Current().DestroyAll();
        Physics::ApplySettings(PhysicsSettings{});
        // Steps once with the old objects gone, so that any late report of the previous case is
        // dropped by the clear below.
        Step(1, kStep);
        J().clear();
        c.build();
        for (size_t i = 0; i < c.frames.size(); ++i) {
            const Frame& f = c.frames[i];
            J().clear();
            for (const auto& [name, p] : f.moves) Obj(name)->transform()->SetPosition(p);
            if (f.action) f.action();
            FixedStep();
            // EXPECT rather than ASSERT, so the later frames and cases still run; the message
            // gives the case and the zero-based frame.
            EXPECT_EQ(J(), f.log) << c.name << ", frame " << i;
        }
    }
};

// A static trigger box "zone" (2 wide, at the origin) and a kinematic ball of radius 0.5.
void ZoneAndBall(Vector3 ballAt = {-3, 0, 0}) {
    // The zone spans -1 to 1 on x, so the ball touches it while its centre is less than 1.5 from
    // the origin along that axis: -1.2 is inside, -3 and 3 are clear.
    MakeBox("zone", {0, 0, 0}, {2, 2, 2}, {.trigger = true});
    // The ball carries the pair's only rigidbody; with none on either side nothing would be
    // reported.
    MakeSphere("ball", ballAt, 0.5f, {.body = Body::Kinematic});
}

// The trigger's object hears first. Each line names the receiver before the dot and the other
// collider in brackets.
const std::vector<std::string> kEnter = {"zone.OnTriggerEnter(ball)", "ball.OnTriggerEnter(zone)"};
const std::vector<std::string> kStay = {"zone.OnTriggerStay(ball)", "ball.OnTriggerStay(zone)"};
const std::vector<std::string> kExit = {"zone.OnTriggerExit(ball)", "ball.OnTriggerExit(zone)"};

TEST_F(TriggerSequences, EnterStayExitPerFixedStep) {
    // Only the pose at each step counts. At -1.2 the ball reaches to -0.7, past the zone's face at
    // -1, and enters; at 3 it begins at 2.5 and has left. Going from -3 to 3 in one step crosses
    // the zone, yet neither end pose overlaps it, so the log stays empty.
    const std::vector<TriggerCase> cases = {
        {"enter, stay, exit",
         [] { ZoneAndBall(); },
         {{{{"ball", {-3, 0, 0}}}, {}, {}},
          {{{"ball", {-1.2f, 0, 0}}}, {}, kEnter},
          {{{"ball", {0, 0, 0}}}, {}, kStay},
          {{{"ball", {0.5f, 0, 0}}}, {}, kStay},
          {{{"ball", {3, 0, 0}}}, {}, kExit},
          {{{"ball", {5, 0, 0}}}, {}, {}}}},
        {"starting inside enters on the first step, not when made",
         [] {
             // Run would clear an early report before the first frame, so the silence is checked
             // here.
             ZoneAndBall({0, 0, 0});
             EXPECT_TRUE(J().empty());
         },
         {{{}, {}, kEnter}, {{}, {}, kStay}}},
        {"passing through within one step reports nothing",
         [] { ZoneAndBall(); },
         {{{{"ball", {-3, 0, 0}}}, {}, {}}, {{{"ball", {3, 0, 0}}}, {}, {}}}},
        {"one body in two overlapping triggers",
         [] {
             // zoneA covers x from -1.5 to 0.5 and zoneB from -0.5 to 1.5. A ball at 0 is in both,
             // at -1.2 (-1.7 to -0.7) only in zoneA, and at 1.2 (0.7 to 1.7) only in zoneB.
             MakeBox("zoneA", {-0.5f, 0, 0}, {2, 2, 2}, {.trigger = true});
             MakeBox("zoneB", {0.5f, 0, 0}, {2, 2, 2}, {.trigger = true});
             MakeSphere("ball", {-3, 0, 0}, 0.5f, {.body = Body::Kinematic});
         },
         {{{}, {}, {}},
          {{{"ball", {0, 0, 0}}},
           {},
           {"zoneA.OnTriggerEnter(ball)", "ball.OnTriggerEnter(zoneA)", "zoneB.OnTriggerEnter(ball)",
            "ball.OnTriggerEnter(zoneB)"}},
          // Exits come before stays, whichever trigger came first.
          {{{"ball", {-1.2f, 0, 0}}},
           {},
           {"zoneB.OnTriggerExit(ball)", "ball.OnTriggerExit(zoneB)", "zoneA.OnTriggerStay(ball)",
            "ball.OnTriggerStay(zoneA)"}},
          {{{"ball", {1.2f, 0, 0}}},
           {},
           {"zoneA.OnTriggerExit(ball)", "ball.OnTriggerExit(zoneA)", "zoneB.OnTriggerEnter(ball)",
            "ball.OnTriggerEnter(zoneB)"}},
          {{{"ball", {4, 0, 0}}}, {}, {"zoneB.OnTriggerExit(ball)", "ball.OnTriggerExit(zoneB)"}}}},
        {"trigger destroyed while occupied: the ball hears at once",
         [] { ZoneAndBall({0, 0, 0}); },
         {{{}, {}, kEnter},
          {{},
           [] {
               // The journal is read before the step to show that the exit comes from inside
               // Destroy. The frame expects the same single line, so the step must add nothing.
               Destroy(Obj("zone"));
               EXPECT_EQ(J(), std::vector<std::string>{"ball.OnTriggerExit(zone)"}) << "while the zone still exists";
           },
           {"ball.OnTriggerExit(zone)"}},
          {{}, {}, {}}}},
        {"the other object destroyed: the zone hears at once",
         [] { ZoneAndBall({0, 0, 0}); },
         {{{}, {}, kEnter}, {{}, [] { Destroy(Obj("ball")); }, {"zone.OnTriggerExit(ball)"}}, {{}, {}, {}}}},
        {"only the collider component destroyed: its object still hears",
         [] { ZoneAndBall({0, 0, 0}); },
         {{{}, {}, kEnter}, {{}, [] { Destroy(Obj("ball")->GetComponent<SphereCollider>()); }, kExit}, {{}, {}, {}}}},
        {"collider disabled reports an exit after the next step, enabled enters again",
         [] { ZoneAndBall({0, 0, 0}); },
         {{{}, {}, kEnter},
          {{}, [] { Obj("ball")->GetComponent<SphereCollider>()->SetEnabled(false); }, kExit},
          {{}, {}, {}},
          {{}, [] { Obj("ball")->GetComponent<SphereCollider>()->SetEnabled(true); }, kEnter}}},
        {"trigger disabled while occupied",
         [] { ZoneAndBall({0, 0, 0}); },
         {{{}, {}, kEnter}, {{}, [] { Obj("zone")->GetComponent<BoxCollider>()->SetEnabled(false); }, kExit}}},
        {"deactivated object: only the zone hears",
         [] { ZoneAndBall({0, 0, 0}); },
         {{{}, {}, kEnter}, {{}, [] { Obj("ball")->SetActive(false); }, {"zone.OnTriggerExit(ball)"}}, {{}, {}, {}}}},
        {"layer excluded by the matrix never meets",
         [] {
             // The ball overlaps the zone from the start, so only the matrix can keep the log
             // empty.
             Physics::IgnoreLayerCollision(0, 8);
             MakeBox("zone", {0, 0, 0}, {2, 2, 2}, {.trigger = true});
             MakeSphere("ball", {0, 0, 0}, 0.5f, {.body = Body::Kinematic, .layer = 8});
         },
         {{{}, {}, {}}, {{}, {}, {}}}},
        {"moving to an excluded layer while inside exits",
         [] {
             // The exclusion has no effect until the action moves the ball to layer 8; both sides
             // then hear the exit in that same frame.
             Physics::IgnoreLayerCollision(0, 8);
             ZoneAndBall({0, 0, 0});
         },
         {{{}, {}, kEnter}, {{}, [] { Obj("ball")->SetLayer(8); }, kExit}, {{}, {}, {}}}},
        {"no rigidbody on either side",
         [] {
             MakeBox("zone", {0, 0, 0}, {2, 2, 2}, {.trigger = true});
             MakeSphere("ball", {0, 0, 0}, 0.5f);
         },
         {{{}, {}, {}}, {{{"ball", {0.2f, 0, 0}}}, {}, {}}}},
        {"a trigger carried by a kinematic body meets a static collider",
         [] {
             // The reverse of ZoneAndBall: the trigger has the rigidbody and the ball has none,
             // with the same callbacks in the same order.
             MakeBox("zone", {-3, 0, 0}, {2, 2, 2}, {.body = Body::Kinematic, .trigger = true});
             MakeSphere("ball", {0, 0, 0}, 0.5f);
         },
         {{{}, {}, {}}, {{{"zone", {0, 0, 0}}}, {}, kEnter}, {{{"zone", {-3, 0, 0}}}, {}, kExit}}},
        {"a dynamic body counts like a kinematic one",
         [] {
             MakeBox("zone", {0, 0, 0}, {2, 2, 2}, {.trigger = true});
             // Gravity is not asked for, unlike in the falling tests, so the ball is still inside
             // on the second step.
             MakeSphere("ball", {-3, 0, 0}, 0.5f, {.body = Body::Dynamic});
         },
         {{{{"ball", {0, 0, 0}}}, {}, kEnter}, {{}, {}, kStay}}},
        {"two triggers meet when one has a rigidbody",
         [] {
             MakeBox("zone", {0, 0, 0}, {2, 2, 2}, {.trigger = true});
             // Each side hears once, although both are triggers.
             MakeSphere("ball", {0, 0, 0}, 0.5f, {.body = Body::Kinematic, .trigger = true});
         },
         {{{}, {}, kEnter}}},
        {"the rigidbody's object hears what its child collider meets",
         [] {
             MakeBox("zone", {0, 0, 0}, {2, 2, 2}, {.trigger = true});
             // Created inactive, so the pose, rigidbody and recorder are in place before the
             // object goes live.
             GameObject* car = GameObject::Create("car", nullptr, false);
             car->transform()->SetPosition({-3, 0, 0});
             car->AddComponent<Rigidbody>()->SetIsKinematic(true);
             car->AddComponent<ContactRecorder>()->label = "car";
             car->SetActive(true);
             // Has no rigidbody of its own and belongs to the car's. The zone is told of the
             // bumper, not the car, and the car's object hears after the two colliders' own
             // objects.
             MakeSphere("bumper", {-3, 0, 0}, 0.5f, {.parent = car->transform()});
         },
         {{{}, {}, {}},
          {{{"car", {0, 0, 0}}},
           {},
           {"zone.OnTriggerEnter(bumper)", "bumper.OnTriggerEnter(zone)", "car.OnTriggerEnter(zone)"}}}},
    };
    for (const TriggerCase& c : cases) Run(c);
}

// Destroys a named object when its own object hears of an entry.
class DestroyOnEnter : public Component {
public:
    std::string victim;
    // Destroys while the step is still handing out callbacks.
    void OnTriggerEnter(Collider*) override { Destroy(GameObject::Find(victim)); }
};

TEST_F(PhysicsEvents, ColliderDestroyedByAnEnterHandlerGetsItsExitAndNothingMore) {
    ZoneAndBall({0, 0, 0});
    Obj("zone")->AddComponent<DestroyOnEnter>()->victim = "ball";
    FixedStep();
    // The ball is gone before its own turn, so its enter is missing, while the zone still gets an
    // exit to match its enter.
    EXPECT_EQ(J(), (std::vector<std::string>{"zone.OnTriggerEnter(ball)", "zone.OnTriggerExit(ball)"}));
    J().clear();
    // A pair left behind would show up here as a stay or a second exit.
    Step(3, kStep);
    EXPECT_TRUE(J().empty());
}

TEST_F(PhysicsEvents, DisabledColliderBetweenStepsReportsAtTheEndOfTheFrameWithoutAStep) {
    ZoneAndBall({0, 0, 0});
    FixedStep();
    J().clear();
    Obj("ball")->GetComponent<SphereCollider>()->SetEnabled(false);
    EXPECT_TRUE(J().empty()) << "never from inside the disable call";
    Step(1, 0.001f);  // too short for a fixed step
    // Both sides hear, because disabling a collider leaves its object active; deactivating the
    // object would silence the ball.
    EXPECT_EQ(J(), kExit);
}

TEST_F(PhysicsEvents, TriggersFollowATransformWrittenBetweenStepsAndCarriedByAParent) {
    MakeBox("zone", {0, 0, 0}, {2, 2, 2}, {.trigger = true});
    GameObject* holder = GameObject::Create("holder");
    holder->transform()->SetPosition({-5, 0, 0});
    // The position is in world space: the ball sits exactly on its holder, so moving the holder to
    // the origin puts it in the middle of the zone.
    MakeSphere("ball", {-5, 0, 0}, 0.5f, {.body = Body::Kinematic, .parent = holder->transform()});
    FixedStep();
    EXPECT_TRUE(J().empty());
    holder->transform()->SetPosition({0, 0, 0});  // the child's world pose changes with it
    FixedStep();
    EXPECT_EQ(J(), kEnter);
}

// ---- solid contacts ----

TEST_F(PhysicsEvents, FallingBoxEntersStaysAndExitsCollisionWithTheGround) {
    // The centre at -0.5 with a height of 1 puts the top of the ground at y = 0.
    MakeBox("ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* crate = MakeBox("crate", {0, 1, 0}, {1, 1, 1}, {.body = Body::Dynamic, .gravity = true});
    int step = 0;
    // Stops at the first report. The cap of 100 steps ends the loop if the crate never lands, and
    // the assertion below then fails on an empty journal.
    for (; step < 100 && J().empty(); ++step) FixedStep();
    ASSERT_EQ(J(), (std::vector<std::string>{"ground.OnCollisionEnter(crate)", "crate.OnCollisionEnter(ground)"}));
    EXPECT_GT(step, 5) << "it had to fall first";
    J().clear();
    Step(50, kStep);
    // 50 steps with one stay per side make 100 lines, so a crate at rest must keep reporting.
    // ASSERT, because the next lines index into the journal.
    ASSERT_EQ(J().size(), 100u);
    EXPECT_EQ(J()[98], "ground.OnCollisionStay(crate)");
    EXPECT_EQ(J()[99], "crate.OnCollisionStay(ground)");
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f) << "resting on the ground";
    J().clear();
    crate->transform()->SetPosition({0, 5, 0});
    FixedStep();
    EXPECT_EQ(J(), (std::vector<std::string>{"ground.OnCollisionExit(crate)", "crate.OnCollisionExit(ground)"}));
}

// Keeps the last collision it was told of.
class CollisionProbe : public Component {
public:
    // A copy, so the test can read it after the step that delivered it.
    Collision last;
    int enters = 0;
    void OnCollisionEnter(const Collision& c) override {
        last = c;
        ++enters;
    }
};

TEST_F(PhysicsEvents, CollisionTellsEachSideAboutTheOther) {
    GameObject* ground = MakeBox("ground", {0, -0.5f, 0}, {10, 1, 10}, {.record = false});
    // The crate's underside starts 0.05 above the ground, a drop short enough to land within the
    // 20 steps below.
    GameObject* crate = MakeBox("crate", {0, 0.55f, 0}, {1, 1, 1}, {.body = Body::Dynamic, .gravity = true, .record = false});
    auto* groundProbe = ground->AddComponent<CollisionProbe>();
    auto* crateProbe = crate->AddComponent<CollisionProbe>();
    Step(20, kStep);
    // Until an enter arrives `last` is only a default value, so the count is asserted before
    // anything in it is read.
    ASSERT_EQ(crateProbe->enters, 1);
    ASSERT_EQ(groundProbe->enters, 1);
    EXPECT_EQ(crateProbe->last.collider, ground->GetComponent<BoxCollider>());
    EXPECT_EQ(crateProbe->last.thisCollider, crate->GetComponent<BoxCollider>());
    // The ground has no rigidbody, so only the collider identifies it to the crate.
    EXPECT_EQ(crateProbe->last.rigidbody, nullptr);
    EXPECT_EQ(groundProbe->last.rigidbody, crate->GetComponent<Rigidbody>());
    EXPECT_EQ(groundProbe->last.gameObject(), crate);
    ASSERT_FALSE(crateProbe->last.contacts.empty());
    // Normals point from the other object towards the one being told: up for the crate, down for
    // the ground.
    for (const ContactPoint& cp : crateProbe->last.contacts) {
        EXPECT_NEAR(cp.normal.y, 1.0f, 1e-3f) << "from the ground up towards the crate";
        EXPECT_NEAR(cp.point.y, 0.0f, 0.02f);
    }
    ASSERT_FALSE(groundProbe->last.contacts.empty());
    EXPECT_NEAR(groundProbe->last.contacts[0].normal.y, -1.0f, 1e-3f);
    EXPECT_LT(crateProbe->last.relativeVelocity.y, 0.0f) << "the ground rises to meet a falling crate";
}

TEST_F(PhysicsEvents, SolidPairsWithoutADynamicBodyNeitherCollideNorReport) {
    MakeBox("ground", {0, -0.5f, 0}, {10, 1, 10});
    // Reaches 0.5 below the ground's top, and the crate overlaps half of it, so the silence is not
    // for want of contact.
    GameObject* lift = MakeBox("lift", {0, 0, 0}, {1, 1, 1}, {.body = Body::Kinematic});
    MakeBox("crate", {0, 0, 0.5f}, {1, 1, 1}, {.body = Body::Kinematic});
    Step(5, kStep);
    EXPECT_TRUE(J().empty());
    // Exact equality, since overlap must not push a kinematic body at all.
    EXPECT_EQ(lift->transform()->position(), Vector3(0, 0, 0));
}

TEST_F(PhysicsEvents, LayersTheMatrixSeparatesPassThroughEachOther) {
    Physics::IgnoreLayerCollision(0, 9);
    MakeBox("ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* ghost = MakeSphere("ghost", {-2, 1, 0}, 0.5f, {.body = Body::Dynamic, .gravity = true, .layer = 9});
    GameObject* ball = MakeSphere("ball", {2, 1, 0}, 0.5f, {.body = Body::Dynamic, .gravity = true});
    Step(60, kStep);
    // The ground's underside is at -1, so the ghost's centre has gone right through, while the
    // ball rests at its radius of 0.5.
    EXPECT_LT(ghost->transform()->position().y, -1.0f);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
    for (const std::string& line : J()) EXPECT_EQ(line.find("ghost"), std::string::npos) << line;
}

TEST_F(PhysicsEvents, DestroyingADynamicBodyOnTheGroundReportsTheCollisionExit) {
    MakeBox("ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* crate = MakeBox("crate", {0, 0.5f, 0}, {1, 1, 1}, {.body = Body::Dynamic, .gravity = true});
    Step(10, kStep);
    // Without a contact first, the exit checked below would prove nothing.
    ASSERT_FALSE(J().empty());
    J().clear();
    Destroy(crate);
    // No step follows Destroy, so the ground hears at once; the destroyed crate itself hears
    // nothing.
    EXPECT_EQ(J(), (std::vector<std::string>{"ground.OnCollisionExit(crate)"}));
}

TEST_F(PhysicsEvents, EachColliderOfOneBodyKeepsItsOwnLayer) {
    Physics::IgnoreLayerCollision(0, 9);
    MakeBox("ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* body = GameObject::Create("body", nullptr, false);
    body->transform()->SetPosition({0, 3, 0});
    auto* rb = body->AddComponent<Rigidbody>();
    // Only the foot carries the body, and ghostFoot hangs 3 units to one side, so a free body
    // could tip over.
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    body->SetActive(true);
    MakeSphere("foot", {0, 3, 0}, 0.5f, {.parent = body->transform()});
    // Lower than the foot: were it on the ground's layer the body would stand on it.
    MakeSphere("ghostFoot", {3, 2, 0}, 0.5f, {.layer = 9, .parent = body->transform()});
    Step(100, kStep);
    // The foot shares the body's position and rests at its radius, 0.5. Standing on ghostFoot,
    // which is 1 lower, would hold the body at 1.5.
    EXPECT_NEAR(body->transform()->position().y, 0.5f, 0.02f);
    bool footMet = false;
    for (const std::string& line : J()) {
        EXPECT_EQ(line.find("ghostFoot"), std::string::npos) << line;
        // Confirms that the foot's contact was reported, so the journal is not merely silent about
        // both.
        footMet = footMet || line == "ground.OnCollisionEnter(foot)";
    }
    EXPECT_TRUE(footMet);
}

}  // namespace
}  // namespace engine
