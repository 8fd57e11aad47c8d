/*
 * Casts, overlaps and closest-point calls run against small scenes of boxes, spheres and capsules,
 * and the answers are compared with values worked out from the geometry. One fixture lays out a
 * shared row of colliders, and its tables of cases expect fixed distances along that row, so
 * moving or resizing a shape there changes the expected numbers of several tests. The later
 * fixtures use one box, or build a fresh shape for each case. No test body asks for a physics step
 * between changing a transform and querying, so the queries must pick up such changes themselves.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/physics_fixture.h"

namespace engine {
namespace {

using testing::MakeBox;
using testing::MakeCapsule;
using testing::MakeSphere;
using Body = testing::ShapeOptions::Body;

// Absolute tolerance in world units. Cases that are meant to just miss do so by 0.01 or more, well
// above this.
constexpr float kTol = 1e-4f;

// Compares component by component, so a failure shows which axis is off. The tolerance applies to
// each axis, not to the length of the difference.
void ExpectNear(Vector3 got, Vector3 want, const std::string& what, float tol = kTol) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

// One hit a query should report: the name of the object holding the collider, and the distance
// along the cast. For sphere casts that is how far the sphere's centre travels.
struct Expected {
    const char* name;
    float distance;
};

// Compares by index, so order counts as well as content: the same hits in another order fail.
void ExpectHits(const std::vector<RaycastHit>& hits, const std::vector<Expected>& want, const std::string& what) {
    // The loop below indexes hits by the size of want, so a size mismatch has to stop here. ASSERT
    // leaves only this helper, and the calling test goes on to its next check.
    ASSERT_EQ(hits.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(hits[i].collider->gameObject()->name(), want[i].name) << what << " #" << i;
        EXPECT_NEAR(hits[i].distance, want[i].distance, kTol) << what << " #" << i;
    }
}

// A row of colliders along +x: a wall, a post, a pipe lying across the row, a trigger zone, a ghost
// on layer 8, a cart (one kinematic body with two colliders), something on the Ignore Raycast
// layer, and a probe behind the origin.
class QueryRow : public testing::EngineTest {
protected:
    // Expected distances follow from these sizes: the wall is 1 thick about x = 5, so a ray from
    // the origin meets it at 4.5, and the zone is 2 thick about 20, so it is met at 19. The order
    // of the calls matters too, because the overlap test expects results in creation order.
    QueryRow() {
        MakeBox("wall", {5, 0, 0}, {1, 4, 4});
        MakeSphere("post", {10, 0, 0}, 0.5f);
        // Radius 0.5, total height 3, axis 2 (z). The tips are at z = 1.5 and -1.5, and the
        // straight part ends 0.5 before them, at 1 and -1.
        MakeCapsule("pipe", {15, 0, 0}, 0.5f, 3.0f, 2);
        MakeBox("zone", {20, 0, 0}, {2, 2, 2}, {.trigger = true});
        MakeSphere("ghost", {25, 0, 0}, 0.5f, {.layer = 8});
        // Created inactive so that the body is already kinematic when the object is activated
        // below.
        GameObject* cart = GameObject::Create("cart", nullptr, false);
        cart->transform()->SetPosition({30, 0, 0});
        cart->AddComponent<Rigidbody>()->SetIsKinematic(true);
        cart->SetActive(true);
        // The position is in world space although there is a parent: a ray from the origin is
        // expected to meet cartA at 29.5, not 59.5.
        MakeSphere("cartA", {30, 0, 0}, 0.5f, {.parent = cart->transform()});
        MakeSphere("cartB", {32, 0, 0}, 0.5f, {.parent = cart->transform()});
        MakeSphere("hidden", {35, 0, 0}, 0.5f, {.layer = 2});
        MakeSphere("probe", {-2, 0, 0}, 0.5f);
    }
};

// One row of a cast table, used for both rays and sphere casts.
struct CastCase {
    const char* name;
    Vector3 origin;
    // Need not be unit length, and zero is allowed: it must give no hits.
    Vector3 direction;
    float maxDistance;
    int mask;
    Triggers triggers;
    // Name of the object doing the cast, whose own colliders and those of its children are left
    // out; null leaves nothing out.
    const char* caster;
    // Nearest first. The first entry is also what the single-hit query must return, and an empty
    // list means that query returns nothing.
    std::vector<Expected> hits;
};

constexpr int kAll = Physics::AllLayers;
// All bits except bit 8, the ghost's layer.
constexpr int kNoGhost = ~(1 << 8);

TEST_F(QueryRow, RaysFindEveryColliderOnceNearestFirstAndTheFirstHitIsTheNearest) {
    // Distances are in world units whatever the direction's length: with direction (7, 0, 0) and a
    // maximum of 12 the ray ends at x = 12, not 84, so the pipe at 14.5 is not met. A ray starting
    // inside a shape must not report the far side on its way out: from x = 9.8, inside the post,
    // the first hit is the pipe at 14.5 - 9.8 = 4.7.
    const std::vector<CastCase> cases = {
        {"everything along the ray", {0, 0, 0}, {1, 0, 0}, Mathf::Infinity, kAll, Triggers::Include, nullptr,
         {{"wall", 4.5f}, {"post", 9.5f}, {"pipe", 14.5f}, {"zone", 19}, {"ghost", 24.5f}, {"cartA", 29.5f},
          {"cartB", 31.5f}, {"hidden", 34.5f}}},
        {"an unnormalised direction", {0, 0, 0}, {7, 0, 0}, 12, kAll, Triggers::Include, nullptr,
         {{"wall", 4.5f}, {"post", 9.5f}}},
        {"triggers ignored", {0, 0, 0}, {1, 0, 0}, 26, kAll, Triggers::Ignore, nullptr,
         {{"wall", 4.5f}, {"post", 9.5f}, {"pipe", 14.5f}, {"ghost", 24.5f}}},
        {"a mask without layer 8", {0, 0, 0}, {1, 0, 0}, 26, kNoGhost, Triggers::Include, nullptr,
         {{"wall", 4.5f}, {"post", 9.5f}, {"pipe", 14.5f}, {"zone", 19}}},
        {"a mask of layer 8 alone", {0, 0, 0}, {1, 0, 0}, Mathf::Infinity, 1 << 8, Triggers::Include, nullptr,
         {{"ghost", 24.5f}}},
        {"the default layers skip Ignore Raycast", {30, 0, 0}, {1, 0, 0}, Mathf::Infinity,
         Physics::DefaultRaycastLayers, Triggers::Include, nullptr, {{"cartB", 1.5f}}},
        {"max distance", {0, 0, 0}, {1, 0, 0}, 12, kAll, Triggers::Include, nullptr, {{"wall", 4.5f}, {"post", 9.5f}}},
        {"max distance ending inside a collider still hits it", {0, 0, 0}, {1, 0, 0}, 4.6f, kAll,
         Triggers::Include, nullptr, {{"wall", 4.5f}}},
        {"starting inside a collider skips it", {5, 0, 0}, {1, 0, 0}, 16, kAll, Triggers::Include, nullptr,
         {{"post", 4.5f}, {"pipe", 9.5f}, {"zone", 14}}},
        {"starting inside a trigger skips it", {20, 0, 0}, {1, 0, 0}, 10, kAll, Triggers::Include, nullptr,
         {{"ghost", 4.5f}, {"cartA", 9.5f}}},
        {"starting inside a sphere, heading past its centre", {9.8f, 0, 0}, {1, 0, 0}, 5, kAll, Triggers::Include,
         nullptr, {{"pipe", 4.7f}}},
        {"starting inside a sphere, heading through its centre", {10.2f, 0, 0}, {-1, 0, 0}, 5, kAll,
         Triggers::Include, nullptr, {{"wall", 4.7f}}},
        {"starting inside the pipe, along its length", {15, 0, -0.3f}, {0, 0, 1}, 5, kAll, Triggers::Include,
         nullptr, {}},
        {"starting inside the pipe's cap", {15, 0.2f, 1.2f}, {0, -1, 0}, 5, kAll, Triggers::Include, nullptr, {}},
        {"starting on a surface counts as inside", {4.5f, 0, 0}, {1, 0, 0}, 6, kAll, Triggers::Include, nullptr,
         {{"post", 5}}},
        {"the caster's colliders are not hits", {0, 0, 0}, {1, 0, 0}, 12, kAll, Triggers::Include, "wall",
         {{"post", 9.5f}}},
        {"a caster's children are its own", {28, 0, 0}, {1, 0, 0}, Mathf::Infinity, kAll, Triggers::Include, "cart",
         {{"hidden", 6.5f}}},
        {"backwards", {12, 0, 0}, {-1, 0, 0}, Mathf::Infinity, kAll, Triggers::Include, nullptr,
         {{"post", 1.5f}, {"wall", 6.5f}, {"probe", 13.5f}}},
        {"across the pipe's length", {15, 0, -10}, {0, 0, 1}, Mathf::Infinity, kAll, Triggers::Include, nullptr,
         {{"pipe", 8.5f}}},
        {"nothing above", {0, 0, 0}, {0, 1, 0}, Mathf::Infinity, kAll, Triggers::Include, nullptr, {}},
        {"a zero direction", {0, 0, 0}, {0, 0, 0}, Mathf::Infinity, kAll, Triggers::Include, nullptr, {}},
        {"a zero length", {0, 0, 0}, {1, 0, 0}, 0, kAll, Triggers::Include, nullptr, {}},
    };
    for (const CastCase& c : cases) {
        // Looked up by name for each case, since the table is plain data and holds no object
        // pointers.
        const GameObject* caster = c.caster ? GameObject::Find(c.caster) : nullptr;
        ExpectHits(Physics::RaycastAll(c.origin, c.direction, c.maxDistance, c.mask, c.triggers, caster), c.hits, c.name);
        // The single-hit query is checked against the same row as the full list, so the two cannot
        // disagree about filtering or about which hit is nearest.
        const auto first = Physics::Raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers, caster);
        // Has to stop the test on a mismatch: a hit where none is expected would make the lines
        // below read hits[0] of an empty list.
        ASSERT_EQ(first.has_value(), !c.hits.empty()) << c.name;
        if (first) {
            EXPECT_EQ(first->collider->gameObject()->name(), c.hits[0].name) << c.name;
            EXPECT_NEAR(first->distance, c.hits[0].distance, kTol) << c.name;
        }
    }
}

TEST_F(QueryRow, RayHitsCarryThePointTheNormalAndTheBody) {
    // Off centre in y and z, so the expected point shows that both offsets are carried through.
    // The wall reaches 2 either way, so the ray still meets its face.
    const auto wall = Physics::Raycast({0, 0.5f, 1}, {1, 0, 0});
    ASSERT_TRUE(wall);
    ExpectNear(wall->point, {4.5f, 0.5f, 1}, "wall point");
    ExpectNear(wall->normal, {-1, 0, 0}, "wall normal");
    // The wall has no rigidbody, so the hit's transform falls back to the collider's own object.
    EXPECT_EQ(wall->rigidbody(), nullptr);
    EXPECT_EQ(wall->transform(), GameObject::Find("wall")->transform());

    const auto post = Physics::Raycast({10, 3, 0}, {0, -1, 0});
    ASSERT_TRUE(post);
    ExpectNear(post->normal, {0, 1, 0}, "post normal");
    // The top of the post is at y = 0.5, so a ray from y = 3 travels 2.5.
    EXPECT_NEAR(post->distance, 2.5f, kTol);

    // The pipe lies along z: from above it is met on its round side, from the side of its end on
    // its cap.
    const auto side = Physics::Raycast({15, 5, 0.5f}, {0, -1, 0});
    ASSERT_TRUE(side);
    ExpectNear(side->point, {15, 0.5f, 0.5f}, "pipe side");
    ExpectNear(side->normal, {0, 1, 0}, "pipe side normal");
    // Heads along the pipe's axis and meets the tip at z = 1.5, half the height of 3. The height
    // therefore includes the caps.
    const auto cap = Physics::Raycast({15, 0, 5}, {0, 0, -1});
    ASSERT_TRUE(cap);
    ExpectNear(cap->point, {15, 0, 1.5f}, "pipe cap");
    ExpectNear(cap->normal, {0, 0, 1}, "pipe cap normal");

    // At x = 30 the ray meets cartA, a child without a rigidbody of its own. The collider stays
    // the child, while rigidbody and transform come from the parent that carries the body.
    const auto cart = Physics::Raycast({30, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(cart);
    EXPECT_EQ(cart->collider->gameObject()->name(), "cartA");
    EXPECT_EQ(cart->rigidbody(), GameObject::Find("cart")->GetComponent<Rigidbody>());
    EXPECT_EQ(cart->transform(), GameObject::Find("cart")->transform()) << "a body's hits name the body";
}

TEST_F(QueryRow, TriggerPolicyUseGlobalFollowsTheSettings) {
    // The ray covers x = 17 to 22. The zone starts at 19 and the ghost only at 24.5, so "none"
    // means the zone was skipped and nothing else could take its place.
    const auto zoneHit = [] {
        const auto h = Physics::Raycast({17, 0, 0}, {1, 0, 0}, 5, kAll, Triggers::UseGlobal);
        return h ? h->collider->gameObject()->name() : std::string("none");
    };
    EXPECT_EQ(zoneHit(), "zone");
    // A default-constructed set with one field changed; it is applied as a whole.
    PhysicsSettings s;
    s.queriesHitTriggers = false;
    Physics::ApplySettings(s);
    EXPECT_EQ(zoneHit(), "none");
    // An explicit policy in the call wins over the setting that was just turned off.
    EXPECT_EQ(Physics::Raycast({17, 0, 0}, {1, 0, 0}, 5, kAll, Triggers::Include)->collider->gameObject()->name(),
              "zone");
}

TEST_F(QueryRow, RotatedBoxMeetsTheRayOnItsTurnedFace) {
    GameObject* box = MakeBox("turned", {0, 0, -20}, {2, 2, 2});
    // Turned after creation, so the query has to use the new rotation and not the one the box was
    // made with.
    box->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    const auto h = Physics::Raycast({0, 0, -25}, {0, 0, 1}, 10);
    ASSERT_TRUE(h);
    // The turned face lies 1 from the centre along its normal, which is 30 degrees off the ray.
    // Since the ray passes through the centre, it meets the face 1 / cos 30 = 1.1547 before it, at
    // a distance of 5 - 1.1547 = 3.8453.
    const float s = std::sin(Mathf::Deg2Rad * 30), c = std::cos(Mathf::Deg2Rad * 30);
    EXPECT_NEAR(h->distance, 5 - 1 / c, kTol);
    // The face that looked along -z, turned 30 degrees about y: (-0.5, 0, -0.866).
    ExpectNear(h->normal, {-s, 0, -c}, "the turned face's normal");
}

TEST_F(QueryRow, SphereCastsSkipWhatTheyStartInAndTheCastersOwn) {
    // Distances are those of the rays less the sphere's radius where the sphere meets a shape head
    // on: the wall at 4.5 - 0.5 = 4. In the grazing case the centre passes 0.9 above the post's
    // centre and the radii add up to 1, so contact comes sqrt(1 - 0.81) = sqrt(0.19) = 0.436
    // before x = 10, after 3.064 of travel. At an offset of 1.01 the two no longer meet.
    const std::vector<CastCase> cases = {
        {"everything the sphere meets", {0, 0, 0}, {1, 0, 0}, Mathf::Infinity, kAll, Triggers::Include, nullptr,
         {{"wall", 4}, {"post", 9}, {"pipe", 14}, {"zone", 18.5f}, {"ghost", 24}, {"cartA", 29}, {"cartB", 31},
          {"hidden", 34}}},
        {"triggers ignored and a mask", {0, 0, 0}, {1, 0, 0}, 26, kNoGhost, Triggers::Ignore, nullptr,
         {{"wall", 4}, {"post", 9}, {"pipe", 14}}},
        {"starting in the wall skips it", {4.2f, 0, 0}, {1, 0, 0}, 11, kAll, Triggers::Include, nullptr,
         {{"post", 4.8f}, {"pipe", 9.8f}}},
        {"just touching at the start counts as overlapping", {4, 0, 0}, {1, 0, 0}, 6, kAll, Triggers::Include,
         nullptr, {{"post", 5}}},
        {"starting in the post skips it", {9.2f, 0, 0}, {1, 0, 0}, 5, kAll, Triggers::Include, nullptr,
         {{"pipe", 4.8f}}},
        {"starting in the pipe skips it", {15, 0.6f, 0}, {0, -1, 0}, 5, kAll, Triggers::Include, nullptr, {}},
        {"starting in a trigger skips it", {20, 0, 0}, {1, 0, 0}, 5, kAll, Triggers::Include, nullptr,
         {{"ghost", 4}}},
        {"without a caster the probe is met", {-4, 0, 0}, {1, 0, 0}, 9, kAll, Triggers::Include, nullptr,
         {{"probe", 1}, {"wall", 8}}},
        {"the caster's own collider is passed through", {-4, 0, 0}, {1, 0, 0}, 9, kAll, Triggers::Include, "probe",
         {{"wall", 8}}},
        {"a sphere grazing the post", {6.5f, 0.9f, 0}, {1, 0, 0}, 5, kAll, Triggers::Include, nullptr,
         {{"post", 10 - std::sqrt(0.19f) - 6.5f}}},
        {"a sphere passing the post at its radius", {6.5f, 1.01f, 0}, {1, 0, 0}, 5, kAll, Triggers::Include, nullptr, {}},
        {"a zero direction", {0, 0, 0}, {0, 0, 0}, 10, kAll, Triggers::Include, nullptr, {}},
    };
    for (const CastCase& c : cases) {
        const GameObject* caster = c.caster ? GameObject::Find(c.caster) : nullptr;
        // The radius of 0.5 is fixed here and built into the table's distances; changing it means
        // working them out again.
        ExpectHits(Physics::SphereCastAll(c.origin, 0.5f, c.direction, c.maxDistance, c.mask, c.triggers, caster),
                   c.hits, c.name);
        const auto first = Physics::SphereCast(c.origin, 0.5f, c.direction, c.maxDistance, c.mask, c.triggers, caster);
        // As with the rays, this guards the read of hits[0] below.
        ASSERT_EQ(first.has_value(), !c.hits.empty()) << c.name;
        if (first) {
            EXPECT_EQ(first->collider->gameObject()->name(), c.hits[0].name) << c.name;
        }
    }
}

TEST_F(QueryRow, OverlapSphereFillsTheBufferInCreationOrder) {
    // One overlap query and the names it should write, in order.
    struct OverlapCase {
        const char* name;
        Vector3 at;
        float radius;
        int mask;
        Triggers triggers;
        // How much of the array below the query may use. It must not exceed that array's 8
        // elements, because the span is built from it unchecked.
        size_t buffer;
        std::vector<std::string> found;
    };
    // Shapes count as solid and touching counts as overlap. At (11, 0, 0) with radius 0.5 the
    // sphere reaches x = 10.5, exactly the post's surface, and finds it; from 11.01 it falls
    // short. Off the pipe's tip at z = 1.5, a centre at 1.9 is 0.4 away and within reach, while
    // 2.1 is 0.6 away and is not.
    const std::vector<OverlapCase> cases = {
        {"one post", {10, 0, 0}, 1, kAll, Triggers::Include, 8, {"post"}},
        {"two in reach", {5, 0, 0}, 6, kAll, Triggers::Include, 8, {"wall", "post"}},
        {"a buffer too small keeps the first", {5, 0, 0}, 6, kAll, Triggers::Include, 1, {"wall"}},
        {"an empty buffer", {5, 0, 0}, 6, kAll, Triggers::Include, 0, {}},
        {"a trigger included", {20, 0, 0}, 0.1f, kAll, Triggers::Include, 8, {"zone"}},
        {"a trigger ignored", {20, 0, 0}, 0.1f, kAll, Triggers::Ignore, 8, {}},
        {"a layer left out", {25, 0, 0}, 1, kNoGhost, Triggers::Include, 8, {}},
        {"both colliders of one body", {31, 0, 0}, 1.2f, kAll, Triggers::Include, 8, {"cartA", "cartB"}},
        {"touching counts", {11, 0, 0}, 0.5f, kAll, Triggers::Include, 8, {"post"}},
        {"a hair away does not", {11.01f, 0, 0}, 0.5f, kAll, Triggers::Include, 8, {}},
        {"inside a box, far from its faces", {5, 0, 0}, 0.1f, kAll, Triggers::Include, 8, {"wall"}},
        {"near the pipe's end cap", {15, 0, 1.9f}, 0.5f, kAll, Triggers::Include, 8, {"pipe"}},
        {"beyond the pipe's end cap", {15, 0, 2.1f}, 0.5f, kAll, Triggers::Include, 8, {}},
    };
    for (const OverlapCase& c : cases) {
        std::array<Collider*, 8> buffer{};
        // The span may be shorter than the array, even empty. The return value must be the number
        // of colliders written, not the number in reach: with room for one, two are in reach but
        // one name is expected.
        const int n = Physics::OverlapSphereNonAlloc(c.at, c.radius, std::span<Collider*>(buffer.data(), c.buffer),
                                                     c.mask, c.triggers);
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i) names.push_back(buffer[static_cast<size_t>(i)]->gameObject()->name());
        EXPECT_EQ(names, c.found) << c.name;
    }
}

TEST_F(QueryRow, QueriesSeeTransformsWrittenSinceTheLastStepAndForgetDisabledColliders) {
    GameObject* post = GameObject::Find("post");
    // Now nearer than the wall. No step is run in this test, so each query below has to take in
    // the change made just before it.
    post->transform()->SetPosition({2, 0, 0});
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {1, 0, 0})->collider->gameObject()->name(), "post");
    post->transform()->SetLocalScale({3, 3, 3});  // radius 1.5
    // The surface is at 2 - 1.5 = 0.5, still ahead of the origin; a larger scale could put the
    // origin inside the post, and the ray would then skip it.
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {1, 0, 0})->distance, 0.5f, kTol);
    post->GetComponent<SphereCollider>()->SetEnabled(false);
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {1, 0, 0})->collider->gameObject()->name(), "wall");
    post->GetComponent<SphereCollider>()->SetEnabled(true);
    // Changes the shape itself and not the transform, which the next query must also see: 2 - 0.3
    // = 1.7.
    post->GetComponent<SphereCollider>()->SetRadius(0.1f);  // 0.3 at this scale
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {1, 0, 0})->distance, 1.7f, kTol);
    // The very next query must already pass through where the post was.
    Destroy(post);
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {1, 0, 0})->collider->gameObject()->name(), "wall");
}

// ---- sphere casts against a box's edges and corners ----

class SmallBox : public testing::EngineTest {
protected:
    // Half a unit each way from the centre, so the near face is at x = 4.5 and the edges are at
    // 0.5 and -0.5 in y and z.
    SmallBox() { MakeBox("box", {5, 0, 0}, {1, 1, 1}); }
};

// Casting a sphere of radius r is the same as casting a ray at the box grown by r, with its edges
// and corners rounded to radius r. The three cases land on a flat part, a rounded edge and a
// rounded corner.
TEST_F(SmallBox, SphereCastMeetsFacesEdgesAndCornersWhereTheRoundedBoxSays) {
    struct EdgeCase {
        const char* name;
        Vector3 origin;
        float distance;
        // Where the sphere touches the box, which lies on the box itself and not at the sphere's
        // centre.
        Vector3 point;
        // Unit vector from the contact point towards the sphere's centre, which at an edge or
        // corner is not a face normal.
        Vector3 normal;
    };
    // The corner case passes 0.2 outside the box in both y and z, so at contact the centre is
    // sqrt(0.25 - 0.04 - 0.04) = sqrt(0.17) = 0.412 short of the face's plane. The edge case
    // passes 0.4 above: sqrt(0.25 - 0.16) = 0.3 short, so 4.5 - 0.3 = 4.2.
    const float corner = std::sqrt(0.17f);
    const std::vector<EdgeCase> cases = {
        {"face", {0, 0.3f, 0.2f}, 4.0f, {4.5f, 0.3f, 0.2f}, {-1, 0, 0}},
        {"edge", {0, 0.9f, 0}, 4.2f, {4.5f, 0.5f, 0}, {-0.6f, 0.8f, 0}},
        {"corner", {0, 0.7f, 0.7f}, 4.5f - corner, {4.5f, 0.5f, 0.5f}, {-corner / 0.5f, 0.4f, 0.4f}},
    };
    for (const EdgeCase& c : cases) {
        const auto h = Physics::SphereCast(c.origin, 0.5f, {1, 0, 0}, 10);
        ASSERT_TRUE(h) << c.name;
        EXPECT_NEAR(h->distance, c.distance, kTol) << c.name;
        ExpectNear(h->point, c.point, c.name);
        ExpectNear(h->normal, c.normal, c.name);
    }
    EXPECT_FALSE(Physics::SphereCast({0, 1.01f, 0}, 0.5f, {1, 0, 0}, 10)) << "above the top edge by more than r";
    // 0.36 outside in y and in z is within the radius on each axis alone, but diagonally it is
    // 0.509, more than 0.5. A test against a box grown without rounding would wrongly hit.
    EXPECT_FALSE(Physics::SphereCast({0, 0.86f, 0.86f}, 0.5f, {1, 0, 0}, 10)) << "past the corner";
}

// ---- closest point ----

class ClosestPoints : public testing::EngineTest {};

TEST_F(ClosestPoints, EachShapeAgainstItsAnalyticAnswer) {
    struct PointCase {
        const char* name;
        // Builds the shape when its case runs and not when the table is made, so that one shape
        // exists at a time.
        std::function<GameObject*()> make;
        Vector3 from;
        Vector3 expected;
    };
    // Half the diagonal of a square of side 2. Turned 45 degrees, the cube has a vertical edge at
    // this x, while the unturned one ends at 1.
    const float r2 = std::sqrt(2.0f);
    auto unitSphere = [] { return MakeSphere("s", {0, 0, 0}, 1); };
    auto cube = [] { return MakeBox("b", {0, 0, 0}, {2, 2, 2}); };
    auto turnedCube = [] {
        GameObject* go = MakeBox("b", {0, 0, 0}, {2, 2, 2});
        go->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
        return go;
    };
    // Axis 1 (y): the tips are at y = 1.5 and -1.5, and the caps are centred at 1 and -1. The
    // answer for a point off the cap is therefore measured from (0, 1, 0).
    auto standing = [] { return MakeCapsule("c", {0, 0, 0}, 0.5f, 3, 1); };
    auto lying = [] { return MakeCapsule("c", {0, 0, 0}, 0.5f, 3, 0); };
    // A point inside or on a shape is its own closest point; outside, the answer lies on the
    // surface. The last row has a height of 1 but a width of 2, which leaves no straight part, so
    // it acts as a sphere of radius 1.
    const std::vector<PointCase> cases = {
        {"sphere, outside", unitSphere, {5, 0, 0}, {1, 0, 0}},
        {"sphere, inside", unitSphere, {0.2f, 0.3f, 0}, {0.2f, 0.3f, 0}},
        {"sphere, on the surface", unitSphere, {0, 1, 0}, {0, 1, 0}},
        {"sphere, scaled and offset",
         [] {
             GameObject* go = MakeSphere("s", {0, 0, 0}, 1);
             go->GetComponent<SphereCollider>()->SetCenter({1, 0, 0});
             // The centre offset scales per axis, 1 * 2 = 2 along x, but a sphere stays round and
             // takes its radius from the largest scale, here 2 and not 1 or 0.5.
             go->transform()->SetLocalScale({2, 1, 0.5f});  // radius 2 about (2, 0, 0)
             return go;
         },
         {2, 5, 0},
         {2, 2, 0}},
        {"box, outside a face", cube, {0, 5, 0}, {0, 1, 0}},
        {"box, outside a corner", cube, {5, 5, 5}, {1, 1, 1}},
        {"box, outside an edge", cube, {3, -4, 0.5f}, {1, -1, 0.5f}},
        {"box, inside", cube, {0.5f, -0.5f, 0.9f}, {0.5f, -0.5f, 0.9f}},
        {"box, on the surface", cube, {1, 0.3f, 0}, {1, 0.3f, 0}},
        {"box turned 45 degrees, towards its edge", turnedCube, {5, 0, 0}, {r2, 0, 0}},
        {"box turned 45 degrees, inside past where the unturned one ends", turnedCube, {1.2f, 0, 0}, {1.2f, 0, 0}},
        {"box scaled by its parent",
         [] {
             // The scale comes from the parent alone: the box's half width of 1 becomes 3 along x.
             GameObject* parent = GameObject::Create("p");
             parent->transform()->SetLocalScale({3, 1, 1});
             return MakeBox("b", {0, 0, 0}, {2, 2, 2}, {.parent = parent->transform()});
         },
         {5, 0, 0},
         {3, 0, 0}},
        {"capsule standing, beside", standing, {3, 0, 0}, {0.5f, 0, 0}},
        {"capsule standing, above", standing, {0, 5, 0}, {0, 1.5f, 0}},
        {"capsule standing, off its cap", standing, {3, 3, 0},
         Vector3(0, 1, 0) + Vector3(3, 2, 0).normalized() * 0.5f},
        {"capsule standing, inside its cap", standing, {0.1f, 1.2f, 0}, {0.1f, 1.2f, 0}},
        {"capsule standing, on its side", standing, {-0.5f, 0.7f, 0}, {-0.5f, 0.7f, 0}},
        {"capsule lying along x, above", lying, {0.3f, 3, 0}, {0.3f, 0.5f, 0}},
        {"capsule lying along x, past its end", lying, {5, 0, 0}, {1.5f, 0, 0}},
        {"capsule shorter than its width is a sphere", [] { return MakeCapsule("c", {0, 0, 0}, 1, 1, 1); },
         {0, 4, 0}, {0, 1, 0}},
    };
    for (const PointCase& c : cases) {
        // Clears the previous case's shape before the next one is built.
        Engine::Current().DestroyAll();
        GameObject* go = c.make();
        const Collider* collider = go->GetComponent<Collider>();
        ExpectNear(collider->ClosestPoint(c.from), c.expected, c.name);
    }
}

TEST_F(ClosestPoints, ColliderRaycastTestsThatColliderAlone) {
    MakeSphere("near", {3, 0, 0}, 0.5f);
    GameObject* far = MakeSphere("far", {6, 0, 0}, 0.5f);
    // The near sphere stands in the way and would be met first, at 2.5, by a query of the whole
    // world.
    const auto h = far->GetComponent<Collider>()->Raycast(Ray({0, 0, 0}, {1, 0, 0}), 10);
    ASSERT_TRUE(h);
    EXPECT_NEAR(h->distance, 5.5f, kTol);
    // The surface is at 5.5, beyond the maximum of 5.
    EXPECT_FALSE(far->GetComponent<Collider>()->Raycast(Ray({0, 0, 0}, {1, 0, 0}), 5));
    // Starts at the sphere's centre: the rule that a ray skips what it starts in holds for a
    // single collider too.
    EXPECT_FALSE(far->GetComponent<Collider>()->Raycast(Ray({6, 0, 0}, {1, 0, 0}), 5)) << "from inside";
}

}  // namespace
}  // namespace engine
