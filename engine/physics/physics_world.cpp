/*
 * Runs the Bullet simulation for the engine's colliders and rigidbodies, reports contacts to
 * components and answers spatial queries. A collider or body in the world has a proxy that ties it
 * to Bullet. FixedStep pulls in transform changes, simulates and writes poses back; AfterFixedStep
 * then compares the touching pairs with the last set and sends enter, stay and exit calls;
 * EndOfFrame sends exits still queued. Queries first catch up with moved transforms, take
 * candidates from Bullet's broadphase and do the exact test on each collider's WorldShape.
 * Handlers may remove colliders mid-delivery, so pair data is copied first.
 */
#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/log.h"
#include "engine/physics/physics_internal.h"

namespace engine {

using detail::BodyProxy;
using detail::ColliderProxy;
using detail::FromBt;
using detail::Pose;
using detail::ShapeDims;
using detail::ToBt;

namespace {

// Solid colliders this close count as touching (Bullet keeps contacts a little beyond).
constexpr float kContactOffset = 0.01f;
// Rays asked to go on for ever stop here: far beyond any planet.
constexpr float kMaxQueryDistance = 1.0e5f;
// Bullet shapes are never built thinner than this.
constexpr float kMinShapeSize = 1.0e-4f;

// layer must be 0 to 31. The unsigned shift lets layer 31 use the top bit.
uint32_t Bit(int layer) { return 1u << static_cast<unsigned>(layer); }

// The numeric values of both enums are sort keys: Diff orders events by kind and then by phase, so
// triggers go before collisions and, within a kind, exits before enters before stays.
enum class PairKind : uint8_t { Trigger = 0, Collision = 1 };
enum class Phase : uint8_t { Exit = 0, Enter = 1, Stay = 2 };

// What the pair filter knows of one Bullet object.
struct Side {
    BodyProxy* body = nullptr;
    bool trigger = false;
    // Set for a body without solid colliders or an object of unknown kind; PairAllowed then
    // refuses it.
    bool empty = false;
    uint32_t bits = 0;
    uint32_t rows = 0;
};

// Reads the user index first, because it alone tells whether the user pointer is a ColliderProxy
// or a BodyProxy. For a body, bits and rows are the unions over its solid colliders; its triggers
// are Bullet objects of their own and come through the first branch.
Side SideOf(const btCollisionObject* o) {
    Side s;
    if (o->getUserIndex() == detail::kColliderObject) {
        const auto* p = static_cast<const ColliderProxy*>(o->getUserPointer());
        s.body = p->body;
        s.trigger = p->trigger;
        s.bits = Bit(p->layer);
        s.rows = p->row;
    } else if (o->getUserIndex() == detail::kBodyObject) {
        auto* b = static_cast<BodyProxy*>(o->getUserPointer());
        s.body = b;
        s.bits = b->layerBits;
        s.rows = b->layerRows;
        s.empty = b->solids.empty();
    } else {
        s.empty = true;
    }
    return s;
}

bool PairAllowed(const Side& a, const Side& b) {
    if (a.empty || b.empty) return false;
    if (!a.body && !b.body) return false;          // nothing moves: nothing to report
    if (a.body && a.body == b.body) return false;  // one body's own colliders
    // Asked both ways. For bodies these are unions, so a pass here only means that some colliders
    // may match; ChildShapesMayTouch and GatherPairs check single colliders.
    if (!(a.bits & b.rows) || !(b.bits & a.rows)) return false;
    if (!a.trigger && !b.trigger) {
        // Solid pairs matter only when the solver pushes something.
        return (a.body && !a.body->kinematic) || (b.body && !b.body->kinematic);
    }
    return true;
}

// Bullet keeps a pair it has accepted without acting on a changed answer, so an object whose
// layer, body or kinematic state changes has to be taken out and added again.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return PairAllowed(SideOf(static_cast<const btCollisionObject*>(p0->m_clientObject)),
                           SideOf(static_cast<const btCollisionObject*>(p1->m_clientObject)));
    }
};

// Colliders of one body may sit on different layers; the broadphase only sees their union.
bool ChildShapesMayTouch(const btCollisionShape* s0, const btCollisionShape* s1) {
    const auto* a = static_cast<const ColliderProxy*>(s0->getUserPointer());
    const auto* b = static_cast<const ColliderProxy*>(s1->getUserPointer());
    if (!a || !b) return true;
    // One direction is enough while SetLayersCollide keeps the matrix symmetric.
    return (a->row & Bit(b->layer)) != 0;
}

// Maps a contact's Bullet object and child index to a collider. A body's child indices follow the
// order of solids, which RebuildBody sets. An index out of range is accepted only when the body
// has a single solid, as there is no doubt then; otherwise null is returned and the contact is
// dropped.
ColliderProxy* ProxyAt(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() == detail::kColliderObject) return static_cast<ColliderProxy*>(o->getUserPointer());
    if (o->getUserIndex() == detail::kBodyObject) {
        auto* b = static_cast<BodyProxy*>(o->getUserPointer());
        if (childIndex >= 0 && static_cast<size_t>(childIndex) < b->solids.size())
            return b->solids[static_cast<size_t>(childIndex)];
        if (b->solids.size() == 1) return b->solids[0];
    }
    return nullptr;
}

// Visits the collider of an own object, or the solid colliders of a body. A body's triggers are
// not visited through the body, since they are in the broadphase as own objects; visiting them
// here would give a collider twice in one query.
template <class F>
void ForEachCollider(const btCollisionObject* o, F&& f) {
    if (o->getUserIndex() == detail::kColliderObject) {
        f(*static_cast<ColliderProxy*>(o->getUserPointer()));
    } else if (o->getUserIndex() == detail::kBodyObject) {
        for (ColliderProxy* p : static_cast<BodyProxy*>(o->getUserPointer())->solids) f(*p);
    }
}

struct AabbCandidates final : btBroadphaseAabbCallback {
    explicit AabbCandidates(std::vector<const btCollisionObject*>& o) : out(o) {}
    bool process(const btBroadphaseProxy* proxy) override {
        out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<const btCollisionObject*>& out;
};

struct RayCandidates final : btBroadphaseRayCallback {
    RayCandidates(std::vector<const btCollisionObject*>& o, const btVector3& from, const btVector3& to) : out(o) {
        const btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // Bullet's box test multiplies by these inverses, so a zero component gets a huge
            // number in place of a division by zero. A ray along (0, 0, -2) has unit direction (0,
            // 0, -1): the inverses are BT_LARGE_FLOAT, BT_LARGE_FLOAT and -1, and only the third
            // sign is set.
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<const btCollisionObject*>& out;
};

bool Differs(Vector3 a, Vector3 b) {
    return std::fabs(a.x - b.x) > 1e-6f || std::fabs(a.y - b.y) > 1e-6f || std::fabs(a.z - b.z) > 1e-6f;
}

bool Differs(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, so b is flipped to a's side first: (0, 0, 0, 1) and (0, 0,
    // 0, -1) do not differ.
    if (Quaternion::Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return std::fabs(a.x - b.x) > 1e-6f || std::fabs(a.y - b.y) > 1e-6f || std::fabs(a.z - b.z) > 1e-6f ||
           std::fabs(a.w - b.w) > 1e-6f;
}

int CapsuleAxis(const Collider* c) {
    if (const auto* cap = dynamic_cast<const CapsuleCollider*>(c)) return std::clamp(cap->direction(), 0, 2);
    return 1;
}

// Fields that the kind does not use keep their defaults, so comparing two ShapeDims sees only
// sizes that matter to the shape. Poses are left out: a moved collider keeps its shape.
ShapeDims DimsOf(const ColliderProxy& p) {
    ShapeDims d;
    d.kind = p.world.kind;
    switch (p.world.kind) {
        case WorldShape::Kind::Sphere: d.radius = p.world.radius; break;
        case WorldShape::Kind::Box: d.halfExtents = p.world.halfExtents; break;
        case WorldShape::Kind::Capsule:
            d.radius = p.world.radius;
            // Distance between the end sphere centres, the height Bullet's capsule shapes expect,
            // without the caps: a = (0, -0.5, 0) and b = (0, 0.5, 0) give 1.
            d.length = (p.world.b - p.world.a).magnitude();
            d.axis = CapsuleAxis(p.collider);
            break;
    }
    return d;
}

void BuildShape(ColliderProxy& p) {
    p.dims = DimsOf(p);
    const ShapeDims& d = p.dims;
    switch (d.kind) {
        case WorldShape::Kind::Sphere: p.shape = std::make_unique<btSphereShape>(std::max(d.radius, kMinShapeSize)); break;
        case WorldShape::Kind::Box: {
            const Vector3 he = Vector3::Max(d.halfExtents, Vector3(kMinShapeSize, kMinShapeSize, kMinShapeSize));
            // The margin set below is 0.04 for half extents of 0.2 and up, and a fifth of the
            // smallest one under that: a plate with half thickness 0.05 gets 0.01.
            auto box = std::make_unique<btBoxShape>(ToBt(he));
            // The margin lies inside the box; thin boxes need a thinner one.
            box->setMargin(std::min(0.04f, 0.2f * std::min({he.x, he.y, he.z})));
            p.shape = std::move(box);
            break;
        }
        case WorldShape::Kind::Capsule: {
            const float r = std::max(d.radius, kMinShapeSize);
            if (d.axis == 0) {
                p.shape = std::make_unique<btCapsuleShapeX>(r, d.length);
            } else if (d.axis == 2) {
                p.shape = std::make_unique<btCapsuleShapeZ>(r, d.length);
            } else {
                p.shape = std::make_unique<btCapsuleShape>(r, d.length);
            }
            break;
        }
    }
    // Lets ChildShapesMayTouch find the collider from the shape; p therefore has to stay at its
    // address while the shape is in Bullet.
    p.shape->setUserPointer(&p);
}

btTransform ShapePose(const ColliderProxy& p) { return Pose(p.world.center, p.world.rotation); }

// One pair of colliders in contact, the lower creation id first.
struct PairState {
    PairKind kind = PairKind::Trigger;
    int idA = 0;
    int idB = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    // Held through Ref and fetched again at delivery, since an exit may be sent after the body has
    // gone.
    Ref<Rigidbody> bodyA;
    Ref<Rigidbody> bodyB;
    std::vector<ContactPoint> contacts;  // as A sees them
    Vector3 impulse;                     // on A
    // Set just before the enter call goes out. EndPairsOf sends no exit for a pair where this is
    // still false, so enter and exit stay matched.
    bool entered = false;
};

// The order that pairs is sorted by; Diff's merge and FindPair's binary search both depend on it.
auto KeyOf(const PairState& p) { return std::make_tuple(p.kind, p.idA, p.idB); }

// Moves the pairs involving `c` out of `from`, keeping the order of both.
std::vector<PairState> TakePairsOf(std::vector<PairState>& from, const Collider* c) {
    std::vector<PairState> taken;
    std::vector<PairState> kept;
    for (PairState& p : from) {
        if (p.a == c || p.b == c) {
            taken.push_back(std::move(p));
        } else {
            kept.push_back(std::move(p));
        }
    }
    from = std::move(kept);
    return taken;
}

struct PairEvent {
    Phase phase;
    PairState pair;
};

// One contact point of the current step, with a as the collider with the lower id. The proxy
// pointers are used only while GatherPairs runs, before any handler can remove a collider.
struct StepContact {
    PairKind kind;
    ColliderProxy* a;
    ColliderProxy* b;
    ContactPoint point;
    Vector3 impulse;
};

}  // namespace

struct PhysicsWorld::Impl {
    // Declaration order matters: world is built from the four members before it and is destroyed
    // ahead of them.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    PhysicsSettings settings;

    // Held by pointer because Bullet's user pointers and the _proxy fields refer to the proxies;
    // the vector may grow or swap slots without moving them. Slot order means nothing, as removal
    // swaps the last one in.
    std::vector<std::unique_ptr<ColliderProxy>> colliders;
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    // Value of Transform::anyChangeCount() at the last full sync. The start value forces the first
    // query to sync.
    uint64_t syncedChange = UINT64_MAX;
    // Set when the settings or a layer pair change; the filters take it up in the next step's
    // SyncAll, while queries leave it pending.
    bool matrixChanged = false;

    std::vector<PairState> pairs;   // touching after the last delivered step, sorted by key
    std::vector<PairState> queued;  // exits of colliders taken out, not yet delivered
    std::vector<StepContact> contacts;
    // Work lists shared by the queries and cleared at the start of each use. A query begun inside
    // another one's test would overwrite them.
    std::vector<const btCollisionObject*> candidates;
    std::vector<ColliderProxy*> found;

    btShapePairCallback previousChildCallback = nullptr;
    btShapePairCallback previousChildChildCallback = nullptr;

    Impl() {
        // With this callback set Bullet no longer applies its own filter groups, so objects can be
        // added without naming any.
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Static colliders sleep; the world refreshes their boxes itself when they move.
        world.setForceUpdateAllAabbs(false);
        world.setGravity(ToBt(settings.gravity));
        // These callbacks are Bullet globals, so the old values are kept for the destructor to put
        // back.
        previousChildCallback = gCompoundChildShapePairCallback;
        previousChildChildCallback = gCompoundCompoundChildShapePairCallback;
        gCompoundChildShapePairCallback = ChildShapesMayTouch;
        gCompoundCompoundChildShapePairCallback = ChildShapesMayTouch;
    }

    ~Impl() {
        // Bullet objects leave the world before their proxies are freed, as the world holds raw
        // pointers. Clearing _proxy makes a later RemoveBody or RemoveCollider for the same
        // component return at once.
        for (auto& b : bodies) {
            if (b->inWorld) world.removeRigidBody(b->body.get());
            b->rb->_proxy = nullptr;
        }
        for (auto& c : colliders) {
            if (c->object && c->placed) world.removeCollisionObject(c->object.get());
            c->collider->_proxy = nullptr;
        }
        bodies.clear();
        colliders.clear();
        gCompoundChildShapePairCallback = previousChildCallback;
        gCompoundCompoundChildShapePairCallback = previousChildChildCallback;
    }

    // ---- membership ----

    BodyProxy* FindBodyFor(const Collider* c) const {
        // Walks up from the collider's own object and takes the nearest body that is in the world.
        // A Rigidbody without a proxy is passed over, so its colliders go to one further up or
        // become static.
        for (const Transform* t = c->transform(); t; t = t->parent()) {
            for (const auto& comp : t->gameObject()->components()) {
                if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->_proxy) return rb->_proxy;
            }
        }
        return nullptr;
    }

    void PlaceOwn(ColliderProxy& p) {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(p.shape.get());
        // Set before addCollisionObject, because the pair filter may be asked during that call and
        // reads them. Attach sets p.body first for the same reason.
        obj->setUserPointer(&p);
        obj->setUserIndex(detail::kColliderObject);
        int flags = p.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        obj->setCollisionFlags(flags);
        const btTransform pose = ShapePose(p);
        obj->setWorldTransform(pose);
        obj->setInterpolationWorldTransform(pose);
        // Carried triggers move every step; static ones sleep until moved.
        obj->forceActivationState(p.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        world.addCollisionObject(obj.get());
        p.object = std::move(obj);
    }

    void Attach(ColliderProxy& p, BodyProxy* bp, bool rebuild = true) {
        p.body = bp;
        if (bp) {
            // The body must be at its transform's current pose before the local pose is taken. An
            // unrotated body at (10, 0, 0) and a collider at (12, 0, 0) give a local origin of (2,
            // 0, 0).
            SyncBody(*bp);
            p.local = bp->body->getWorldTransform().inverse() * ShapePose(p);
        }
        if (!bp || p.trigger) {
            PlaceOwn(p);
            if (bp) bp->triggers.push_back(&p);
        } else {
            bp->solids.push_back(&p);
            // A caller that passes false must call RebuildBody itself afterwards; until then the
            // collider is not in the compound.
            if (rebuild) RebuildBody(*bp);
        }
        p.placed = true;
    }

    void Detach(ColliderProxy& p, bool rebuild = true) {
        if (p.placed) {
            // An own object exists for static colliders and triggers; without one the collider is
            // a child of its body's compound, and the rebuild drops it from there.
            if (p.object) {
                world.removeCollisionObject(p.object.get());
                p.object.reset();
                if (p.body) std::erase(p.body->triggers, &p);
            } else if (p.body) {
                std::erase(p.body->solids, &p);
                p.childIndex = -1;
                if (rebuild) RebuildBody(*p.body);
            }
        }
        p.body = nullptr;
        p.placed = false;
    }

    // Takes a collider out and puts it back: a new shape, layer or body.
    void Replace(ColliderProxy& p, BodyProxy* bp) {
        // The old shape must be out of Bullet before BuildShape frees it, as Bullet objects hold
        // raw pointers to shapes.
        Detach(p);
        BuildShape(p);
        Attach(p, bp);
    }

    void ApplyBodySettings(BodyProxy& bp) {
        btRigidBody* body = bp.body.get();
        const Rigidbody* rb = bp.rb;
        if (bp.kinematic) {
            body->setMassProps(0.0f, btVector3(0, 0, 0));
        } else {
            btVector3 inertia(0, 0, 0);
            if (bp.solids.empty()) {
                inertia = btVector3(0.1f, 0.1f, 0.1f) * rb->mass();  // a point mass still turns
            } else {
                bp.compound->calculateLocalInertia(rb->mass(), inertia);
            }
            body->setMassProps(rb->mass(), inertia);
        }
        // setMassProps marks massless bodies static; ours are kinematic or dynamic.
        int flags = body->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (bp.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body->setCollisionFlags(flags);
        body->updateInertiaTensor();
        const RigidbodyConstraints c = rb->constraints();
        auto free = [c](RigidbodyConstraints f) { return HasConstraint(c, f) ? 0.0f : 1.0f; };
        body->setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                                        free(RigidbodyConstraints::FreezePositionZ)));
        body->setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
                                         free(RigidbodyConstraints::FreezeRotationZ)));
        // Comes after setMassProps because Bullet stores gravity as a force, acceleration times
        // mass: mass 2 at -9.81 is stored as -19.62.
        const bool gravity = rb->useGravity() && !bp.kinematic;
        const int bodyFlags = body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
        body->setFlags(gravity ? bodyFlags : (bodyFlags | BT_DISABLE_WORLD_GRAVITY));
        body->setGravity(gravity ? ToBt(settings.gravity) : btVector3(0, 0, 0));
    }

    // A new compound from the body's solid colliders, and the body re-added so its pairs are
    // filtered afresh.
    void RebuildBody(BodyProxy& bp) {
        btRigidBody* body = bp.body.get();
        if (bp.inWorld) world.removeRigidBody(body);
        // Sorting by id gives the same child order whatever order the colliders were attached in.
        // childIndex is taken from it, and ProxyAt indexes solids with it.
        std::sort(bp.solids.begin(), bp.solids.end(), [](const ColliderProxy* x, const ColliderProxy* y) { return x->id < y->id; });
        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(bp.solids.size()));
        bp.layerBits = 0;
        bp.layerRows = 0;
        for (size_t i = 0; i < bp.solids.size(); ++i) {
            ColliderProxy* p = bp.solids[i];
            p->childIndex = static_cast<int>(i);
            compound->addChildShape(p->local, p->shape.get());
            bp.layerBits |= Bit(p->layer);
            bp.layerRows |= p->row;
        }
        // A Bullet body needs some shape to be added; PairAllowed keeps the empty one out of
        // contacts. The new shape is set before the next line frees the old compound.
        body->setCollisionShape(bp.solids.empty() ? static_cast<btCollisionShape*>(&bp.empty) : compound.get());
        bp.compound = std::move(compound);
        // Done before adding too, because Bullet treats static bodies differently when they are
        // added and goes by the flags and mass set here.
        ApplyBodySettings(bp);
        world.addRigidBody(body);
        // addRigidBody gives every dynamic body the world's gravity.
        ApplyBodySettings(bp);
        bp.inWorld = true;
    }

    // ---- keeping up with transforms ----

    void SyncBody(BodyProxy& bp) {
        Transform* t = bp.rb->transform();
        const uint64_t v = t->worldVersion();
        // An unchanged version means nothing wrote the transform since the last sync or WriteBack,
        // so Bullet's pose stands.
        if (v == bp.version) return;
        bp.version = v;
        const btTransform pose = Pose(t->position(), t->rotation());
        bp.body->setWorldTransform(pose);
        // Both transforms get the pose, so a jump is not read as motion: Bullet derives a
        // kinematic body's velocity from the difference between the two.
        bp.body->setInterpolationWorldTransform(pose);
        // A transform written after MovePosition wins.
        bp.movePosition.reset();
        bp.moveRotation.reset();
        if (bp.inWorld) world.updateSingleAabb(bp.body.get());
    }

    void MoveTo(ColliderProxy& p) {
        const btTransform pose = ShapePose(p);
        bool localChanged = false;
        if (p.body) {
            SyncBody(*p.body);
            // With the body freshly synced, a collider carried along comes out with the same local
            // pose up to rounding, which Differs absorbs.
            const btTransform local = p.body->body->getWorldTransform().inverse() * pose;
            localChanged = Differs(FromBt(local.getOrigin()), FromBt(p.local.getOrigin())) ||
                           Differs(FromBt(local.getRotation()), FromBt(p.local.getRotation()));
            p.local = local;
        }
        if (!p.placed) return;
        if (p.object) {
            p.object->setWorldTransform(pose);
            p.object->setInterpolationWorldTransform(pose);
            world.updateSingleAabb(p.object.get());
        } else if (p.body && localChanged) {
            // Only a collider moved within its body changes the compound (which restarts its
            // contact algorithms); one carried along with its body does not.
            p.body->compound->updateChildTransform(p.childIndex, p.local, true);
            world.updateSingleAabb(p.body->body.get());
        }
    }

    void SyncCollider(ColliderProxy& p, bool stepTime) {
        Collider* c = p.collider;
        GameObject* go = c->gameObject();
        bool relayer = false;
        // Layer changes wait for the step, since they mean filtering pairs again. Queries do not
        // need this, as Accept reads the object's layer directly.
        if (stepTime && go->layer() != p.layer) {
            p.layer = go->layer();
            p.row = settings.collisionMatrix[static_cast<size_t>(p.layer)];
            relayer = true;
        }
        const uint64_t v = go->transform()->worldVersion();
        if (v != p.version) {
            p.version = v;
            BodyProxy* bp = FindBodyFor(c);
            p.world = c->ComputeWorldShape();
            // A move alone goes the short way through MoveTo. A new body, layer or size needs
            // Replace, for example when the world radius goes from 0.5 to 1.
            if (bp != p.body || relayer || DimsOf(p) != p.dims) {
                Replace(p, bp);
                return;
            }
            MoveTo(p);
            return;
        }
        if (relayer) Replace(p, p.body);
    }

    void SyncAll(bool stepTime) {
        // Bodies first: collider poses are stored relative to them.
        for (auto& b : bodies) SyncBody(*b);
        for (size_t i = 0; i < colliders.size(); ++i) SyncCollider(*colliders[i], stepTime);
        if (stepTime && matrixChanged) {
            matrixChanged = false;
            // The rows are all renewed before anything is added again, because the filter compares
            // both sides of a pair. Rebuilding the bodies last renews their unions and their
            // pairs.
            for (auto& c : colliders) c->row = settings.collisionMatrix[static_cast<size_t>(c->layer)];
            for (auto& c : colliders) {
                if (c->object && c->placed) {
                    world.removeCollisionObject(c->object.get());
                    world.addCollisionObject(c->object.get());
                }
            }
            for (auto& b : bodies) RebuildBody(*b);
        }
        syncedChange = Transform::anyChangeCount();
    }

    void SyncIfMoved() {
        // The counter covers all transforms, so a query makes a full pass after any write and only
        // this comparison otherwise.
        if (Transform::anyChangeCount() != syncedChange) SyncAll(false);
    }

    // ---- the step ----

    void ApplyMovesAndDrag(float dt) {
        for (auto& b : bodies) {
            BodyProxy& bp = *b;
            btRigidBody* body = bp.body.get();
            if (bp.movePosition || bp.moveRotation) {
                btTransform next = body->getWorldTransform();
                if (bp.movePosition) next.setOrigin(ToBt(*bp.movePosition));
                if (bp.moveRotation) next.setRotation(ToBt(bp.moveRotation->normalized()));
                body->setWorldTransform(next);
                // A kinematic body keeps its old pose as the start of the sweep, so Bullet gives it
                // the velocity that pushes what it meets; a dynamic one is simply placed.
                if (!bp.kinematic) body->setInterpolationWorldTransform(next);
                // Carried triggers go along now, so the coming step tests them at the new pose.
                // For other bodies they follow in WriteBack.
                for (ColliderProxy* t : bp.triggers) {
                    t->object->setWorldTransform(next * t->local);
                    world.updateSingleAabb(t->object.get());
                }
                world.updateSingleAabb(body);
                bp.movePosition.reset();
                bp.moveRotation.reset();
                bp.moved = true;
            }
            if (!bp.kinematic) {
                // Dividing by 1 + drag * dt cannot turn the velocity round, however large a
                // positive drag is: drag 2 at dt 0.02 gives 1 / 1.04, about 0.96.
                const float linear = 1.0f / (1.0f + bp.rb->drag() * dt);
                const float angular = 1.0f / (1.0f + bp.rb->angularDrag() * dt);
                // The angular factor is 0 on frozen axes, so a torque adds no spin there.
                btVector3 w = body->getAngularVelocity() + ToBt(bp.angularAcceleration * dt) * body->getAngularFactor();
                body->setLinearVelocity(body->getLinearVelocity() * linear);
                body->setAngularVelocity(w * angular);
            }
            // Cleared for kinematic bodies as well, so nothing saved up is released when they turn
            // dynamic.
            bp.angularAcceleration = Vector3::zero();
        }
    }

    // Trigger contacts are found afresh each step, so an old point never keeps a trigger occupied.
    void ClearTriggerManifolds() {
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            // Either side being a trigger is enough. Solid manifolds are kept because the solver
            // reuses their impulses.
            const int flags = m->getBody0()->getCollisionFlags() | m->getBody1()->getCollisionFlags();
            if (flags & btCollisionObject::CF_NO_CONTACT_RESPONSE) m->clearManifold();
        }
    }

    void WriteBack() {
        for (auto& b : bodies) {
            BodyProxy& bp = *b;
            if (!bp.inWorld || (bp.kinematic && !bp.moved)) continue;
            bp.moved = false;
            const btTransform& pose = bp.body->getWorldTransform();
            const Vector3 pos = FromBt(pose.getOrigin());
            const Quaternion rot = FromBt(pose.getRotation()).normalized();
            Transform* t = bp.rb->transform();
            // Skips the write when the pose has not really changed, so a resting body does not
            // raise the change count.
            if (Differs(t->position(), pos) || Differs(t->rotation(), rot)) t->SetPositionAndRotation(pos, rot);
            // Records the world's own write, so the next SyncBody does not take it for a teleport
            // and drop pending moves.
            bp.version = t->worldVersion();
            // Solids need only their version and world shape, as the compound moved with the body;
            // triggers also get their Bullet object moved.
            auto follow = [&](ColliderProxy* p) {
                p->version = p->collider->transform()->worldVersion();
                p->world = p->collider->ComputeWorldShape();
                if (p->object) {
                    p->object->setWorldTransform(pose * p->local);
                    world.updateSingleAabb(p->object.get());
                }
            };
            for (ColliderProxy* p : bp.solids) follow(p);
            for (ColliderProxy* p : bp.triggers) follow(p);
            world.updateSingleAabb(bp.body.get());
        }
    }

    // ---- contacts and events ----

    std::vector<PairState> GatherPairs() {
        contacts.clear();
        // Collects the points of all manifolds, sorts them by pair and folds neighbours with equal
        // keys into one PairState, so two colliders that touch at several points or through
        // several manifolds give one pair.
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            const bool trigger =
                ((o0->getCollisionFlags() | o1->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                // A positive distance is a gap. A gap of 0.005 counts for solids, being within
                // kContactOffset, but not for triggers, which must touch or overlap.
                if (pt.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
                ColliderProxy* c0 = ProxyAt(o0, pt.m_index0);
                ColliderProxy* c1 = ProxyAt(o1, pt.m_index1);
                if (!c0 || !c1 || c0 == c1) continue;
                // Bodies are filtered by unions, so the single pair is checked again here.
                if (!(c0->row & Bit(c1->layer))) continue;
                if (!c0->body && !c1->body) continue;
                const PairKind kind = (c0->trigger || c1->trigger) ? PairKind::Trigger : PairKind::Collision;
                // The lower id becomes A. Swapping sides turns the normal round, and the impulse
                // is built from the turned normal, so both are as A sees them.
                const bool swap = c1->id < c0->id;
                // Bullet's normal points from body 1 to body 0: from the other towards this side.
                Vector3 normal = FromBt(pt.m_normalWorldOnB);
                if (swap) normal = -normal;
                ContactPoint cp;
                cp.point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
                cp.normal = normal;
                cp.separation = pt.getDistance();
                contacts.push_back({kind, swap ? c1 : c0, swap ? c0 : c1, cp, normal * pt.getAppliedImpulse()});
            }
        }
        std::stable_sort(contacts.begin(), contacts.end(), [](const StepContact& x, const StepContact& y) {
            return std::make_tuple(x.kind, x.a->id, x.b->id) < std::make_tuple(y.kind, y.a->id, y.b->id);
        });
        std::vector<PairState> now;
        for (const StepContact& sc : contacts) {
            if (now.empty() || now.back().kind != sc.kind || now.back().idA != sc.a->id || now.back().idB != sc.b->id) {
                PairState p;
                p.kind = sc.kind;
                p.idA = sc.a->id;
                p.idB = sc.b->id;
                p.a = sc.a->collider;
                p.b = sc.b->collider;
                p.bodyA = sc.a->body ? sc.a->body->rb : nullptr;
                p.bodyB = sc.b->body ? sc.b->body->rb : nullptr;
                now.push_back(std::move(p));
            }
            if (sc.kind == PairKind::Collision) {
                now.back().contacts.push_back(sc.point);
                now.back().impulse += sc.impulse;
            }
        }
        return now;
    }

    std::vector<PairEvent> Diff(std::vector<PairState> now) {
        std::vector<PairEvent> events;
        std::vector<PairState> next;
        size_t i = 0, j = 0;
        // Merges two lists sorted by the same key. Old pairs (1, 2) and (1, 3) with new pairs (1,
        // 3) and (1, 4) give exit (1, 2), stay (1, 3) and enter (1, 4).
        while (i < pairs.size() || j < now.size()) {
            if (j == now.size() || (i < pairs.size() && KeyOf(pairs[i]) < KeyOf(now[j]))) {
                events.push_back({Phase::Exit, std::move(pairs[i++])});
            } else if (i == pairs.size() || KeyOf(now[j]) < KeyOf(pairs[i])) {
                now[j].entered = false;
                events.push_back({Phase::Enter, now[j]});
                next.push_back(std::move(now[j++]));
            } else {
                // Carried over because the new state was built from scratch with entered false.
                now[j].entered = pairs[i].entered;
                events.push_back({Phase::Stay, now[j]});
                next.push_back(std::move(now[j++]));
                ++i;
            }
        }
        pairs = std::move(next);
        std::stable_sort(events.begin(), events.end(), [](const PairEvent& x, const PairEvent& y) {
            return std::make_tuple(x.pair.kind, x.phase, x.pair.idA, x.pair.idB) <
                   std::make_tuple(y.pair.kind, y.phase, y.pair.idA, y.pair.idB);
        });
        return events;
    }

    PairState* FindPair(const PairState& key) {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                                   [](const PairState& x, const PairState& y) { return KeyOf(x) < KeyOf(y); });
        if (it == pairs.end() || KeyOf(*it) != KeyOf(key)) return nullptr;
        return &*it;
    }

    // Lists the components before the first call is made, so a handler that adds or removes
    // components does not disturb the loop. The body's object joins only when it differs from the
    // collider's own; otherwise its components would be called twice.
    static std::vector<Ref<Component>> Receivers(Collider* self, Rigidbody* body) {
        std::vector<Ref<Component>> out;
        GameObject* go = self->gameObject();
        if (go && !go->IsDestroyed())
            for (const auto& c : go->components()) out.emplace_back(c.get());
        if (body && body->gameObject() != go && !body->gameObject()->IsDestroyed())
            for (const auto& c : body->gameObject()->components()) out.emplace_back(c.get());
        return out;
    }

    static void SendTrigger(Phase phase, Collider* self, Rigidbody* body, Collider* other) {
        for (const Ref<Component>& r : Receivers(self, body)) {
            Component* c = r.get();
            // Checked before each call, because an earlier handler in the same loop may have
            // removed the component or switched its object off.
            if (!c || !c->gameObject()->activeInHierarchy()) continue;
            switch (phase) {
                case Phase::Enter: c->OnTriggerEnter(other); break;
                case Phase::Stay: c->OnTriggerStay(other); break;
                case Phase::Exit: c->OnTriggerExit(other); break;
            }
        }
    }

    static void SendCollision(Phase phase, Collider* self, Rigidbody* body, const Collision& collision) {
        for (const Ref<Component>& r : Receivers(self, body)) {
            Component* c = r.get();
            if (!c || !c->gameObject()->activeInHierarchy()) continue;
            switch (phase) {
                case Phase::Enter: c->OnCollisionEnter(collision); break;
                case Phase::Stay: c->OnCollisionStay(collision); break;
                case Phase::Exit: c->OnCollisionExit(collision); break;
            }
        }
    }

    static Vector3 VelocityOf(Rigidbody* rb) { return rb ? rb->velocity() : Vector3::zero(); }

    void Deliver(const PairState& p, Phase phase) {
        Rigidbody* bodyA = p.bodyA.get();
        Rigidbody* bodyB = p.bodyB.get();
        if (p.kind == PairKind::Trigger) {
            SendTrigger(phase, p.a, bodyA, p.b);
            SendTrigger(phase, p.b, bodyB, p.a);
            return;
        }
        Collision forA;
        forA.collider = p.b;
        forA.thisCollider = p.a;
        forA.rigidbody = bodyB;
        // Velocities are read now, after the step. With A moving at (3, 0, 0) and B still, A gets
        // (-3, 0, 0) and B gets (3, 0, 0).
        forA.relativeVelocity = VelocityOf(bodyB) - VelocityOf(bodyA);
        forA.impulse = p.impulse;
        if (phase != Phase::Exit) forA.contacts = p.contacts;
        Collision forB;
        forB.collider = p.a;
        forB.thisCollider = p.b;
        forB.rigidbody = bodyA;
        forB.relativeVelocity = -forA.relativeVelocity;
        forB.impulse = -p.impulse;
        if (phase != Phase::Exit) {
            forB.contacts = p.contacts;
            for (ContactPoint& cp : forB.contacts) cp.normal = -cp.normal;
        }
        SendCollision(phase, p.a, bodyA, forA);
        SendCollision(phase, p.b, bodyB, forB);
    }

    void FlushQueued() {
        // Handlers may queue further exits while a batch is sent. Swapping the list out first
        // keeps the vector being walked unchanged, and the outer loop runs until no exits are
        // left.
        while (!queued.empty()) {
            std::vector<PairState> batch;
            batch.swap(queued);
            for (const PairState& p : batch) Deliver(p, Phase::Exit);
        }
    }

    // Pairs of a collider leaving the world: exits now when it is being destroyed (it will not
    // outlive the frame), else after the next step or at the end of the frame.
    void EndPairsOf(const Collider* c) {
        std::vector<PairState> gone = TakePairsOf(pairs, c);
        std::erase_if(gone, [](const PairState& p) { return !p.entered; });
        if (gone.empty()) return;
        if (c->IsDestroyed()) {
            for (const PairState& p : gone) Deliver(p, Phase::Exit);
        } else {
            for (PairState& p : gone) queued.push_back(std::move(p));
        }
    }

    // ---- queries ----

    bool HitsTriggers(Triggers t) const {
        return t == Triggers::Include || (t == Triggers::UseGlobal && settings.queriesHitTriggers);
    }

    static bool Accept(const ColliderProxy& p, uint32_t mask, bool hitTriggers, const GameObject* caster) {
        if (p.trigger && !hitTriggers) return false;
        const GameObject* go = p.collider->gameObject();
        if (!(mask & Bit(go->layer()))) return false;
        if (caster && go->transform()->IsChildOf(caster->transform())) return false;
        return true;
    }

    // Runs `test` on every accepted collider whose box the ray (grown by `radius`) passes.
    template <class F>
    void Cast(Vector3 origin, Vector3 dir, float distance, float radius, uint32_t mask, bool hitTriggers,
              const GameObject* caster, F&& test) {
        candidates.clear();
        const btVector3 from = ToBt(origin);
        const btVector3 to = ToBt(origin + dir * distance);
        RayCandidates cb(candidates, from, to);
        broadphase.rayTest(from, to, cb, btVector3(-radius, -radius, -radius), btVector3(radius, radius, radius));
        for (const btCollisionObject* o : candidates) {
            ForEachCollider(o, [&](ColliderProxy& p) {
                if (Accept(p, mask, hitTriggers, caster)) test(p);
            });
        }
    }

    static RaycastHit ToHit(const ShapeHit& h, const ColliderProxy& p) {
        RaycastHit hit;
        hit.point = h.point;
        hit.normal = h.normal;
        hit.distance = h.distance;
        hit.collider = p.collider;
        return hit;
    }

    static void SortHits(std::vector<RaycastHit>& hits) {
        std::sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
            if (x.distance != y.distance) return x.distance < y.distance;
            // Equal distances fall back to the id, so ties do not depend on the order the
            // broadphase reports.
            return x.collider->GetInstanceID() < y.collider->GetInstanceID();
        });
    }
};

// Direction and length a query can use; nothing for a zero direction or a length that is not
// positive.
static bool CastArgs(Vector3& direction, float& maxDistance) {
    direction = direction.normalized();
    // Written as a negation so that a NaN length is refused too.
    if (direction == Vector3::zero() || !(maxDistance > 0.0f)) return false;
    // Infinity, the default length, becomes 1.0e5 here, since origin + dir * distance has to be
    // finite.
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    return true;
}

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

const PhysicsSettings& PhysicsWorld::settings() const { return _impl->settings; }

void PhysicsWorld::ApplySettings(const PhysicsSettings& settings) {
    _impl->settings = settings;
    // The new matrix waits for the next step, but names, the trigger default and gravity count at
    // once.
    _impl->matrixChanged = true;
    SetGravity(settings.gravity);
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    _impl->settings.SetLayersCollide(a, b, collide);
    _impl->matrixChanged = true;
}

void PhysicsWorld::SetGravity(Vector3 g) {
    _impl->settings.gravity = g;
    _impl->world.setGravity(ToBt(g));
    for (auto& b : _impl->bodies) _impl->ApplyBodySettings(*b);
}

void PhysicsWorld::SyncTransforms() { _impl->SyncAll(false); }

size_t PhysicsWorld::colliderCount() const { return _impl->colliders.size(); }
size_t PhysicsWorld::bodyCount() const { return _impl->bodies.size(); }

// ---- the frame ----

void PhysicsWorld::FixedStep(float dt) {
    // The order matters: moves and drag need synced bodies, trigger points must be cleared before
    // the step finds new ones, and WriteBack needs the result.
    Impl& m = *_impl;
    m.SyncAll(true);
    m.ApplyMovesAndDrag(dt);
    m.ClearTriggerManifolds();
    // With 0 as the substep limit Bullet makes one step of exactly dt.
    m.world.stepSimulation(dt, 0, dt);
    m.WriteBack();
    // Covers the transform writes WriteBack just made, so the next query does not sync again for
    // them.
    m.syncedChange = Transform::anyChangeCount();
}

void PhysicsWorld::AfterFixedStep() {
    Impl& m = *_impl;
    // Exits held back from before come ahead of this step's events.
    m.FlushQueued();
    std::vector<PairEvent> events = m.Diff(m.GatherPairs());
    for (PairEvent& e : events) {
        if (e.phase == Phase::Exit) {
            m.Deliver(e.pair, Phase::Exit);
            continue;
        }
        // A handler earlier in this pass may have taken one of the two out.
        PairState* live = m.FindPair(e.pair);
        if (!live) continue;
        // Set before the call: a handler that removes its collider during the enter call must
        // still cause an exit.
        if (e.phase == Phase::Enter) live->entered = true;
        // Copied because the handler may change pairs and leave live dangling.
        const PairState copy = *live;
        m.Deliver(copy, e.phase);
    }
    m.FlushQueued();
}

void PhysicsWorld::EndOfFrame() { _impl->FlushQueued(); }

// ---- colliders and bodies ----

void PhysicsWorld::AddCollider(Collider* c) {
    Impl& m = *_impl;
    if (c->_proxy) return;
    auto owned = std::make_unique<ColliderProxy>();
    ColliderProxy& p = *owned;
    p.collider = c;
    p.id = c->GetInstanceID();
    p.index = m.colliders.size();
    p.layer = c->gameObject()->layer();
    p.row = m.settings.collisionMatrix[static_cast<size_t>(p.layer)];
    p.trigger = c->isTrigger();
    p.version = c->transform()->worldVersion();
    p.world = c->ComputeWorldShape();
    BuildShape(p);
    c->_proxy = &p;
    m.colliders.push_back(std::move(owned));
    m.Attach(p, m.FindBodyFor(c));
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    Impl& m = *_impl;
    ColliderProxy* p = c->_proxy;
    if (!p) return;
    m.Detach(*p);
    const size_t index = p->index;
    // Swaps with the last slot and pops. Removing slot 1 of 5 puts the old slot 4 in its place,
    // and that proxy's index has to become 1.
    if (index + 1 != m.colliders.size()) {
        std::swap(m.colliders[index], m.colliders.back());
        m.colliders[index]->index = index;
    }
    m.colliders.pop_back();
    c->_proxy = nullptr;
    // Last, because it can call handlers: by now the collider is wholly out, and *p has been
    // freed.
    m.EndPairsOf(c);
}

void PhysicsWorld::ColliderDestroyed(Collider* c) {
    Impl& m = *_impl;
    // Pairs hold plain Collider pointers, so exits still queued for c are sent now, while it can
    // be passed to handlers.
    for (const PairState& p : TakePairsOf(m.queued, c)) m.Deliver(p, Phase::Exit);
}

void PhysicsWorld::ColliderChanged(Collider* c) {
    Impl& m = *_impl;
    ColliderProxy* p = c->_proxy;
    if (!p) return;
    // The layer is left alone here; SyncCollider picks a new one up at the next step.
    p->trigger = c->isTrigger();
    p->version = c->transform()->worldVersion();
    p->world = c->ComputeWorldShape();
    m.Replace(*p, m.FindBodyFor(c));
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
    Impl& m = *_impl;
    if (rb->_proxy) return;
    // A second body on the same object stays without a proxy, so later calls such as BodyChanged
    // return at once for it.
    for (Rigidbody* other : rb->gameObject()->GetComponents<Rigidbody>()) {
        if (other != rb && other->_proxy) {
            Log::Error("'{}' already has a Rigidbody; the second one is ignored.", rb->gameObject()->name());
            return;
        }
    }
    auto owned = std::make_unique<BodyProxy>();
    BodyProxy& bp = *owned;
    bp.rb = rb;
    bp.index = m.bodies.size();
    bp.kinematic = rb->isKinematic();
    btRigidBody::btRigidBodyConstructionInfo info(rb->mass(), nullptr, &bp.empty, btVector3(0, 0, 0));
    bp.body = std::make_unique<btRigidBody>(info);
    bp.body->setUserPointer(&bp);
    bp.body->setUserIndex(detail::kBodyObject);
    bp.body->setDamping(0.0f, 0.0f);  // drag is applied by the world
    // Keeps Bullet from putting the body to sleep, so a body at rest goes on being simulated.
    bp.body->forceActivationState(DISABLE_DEACTIVATION);
    Transform* t = rb->transform();
    const btTransform pose = Pose(t->position(), t->rotation());
    bp.body->setWorldTransform(pose);
    bp.body->setInterpolationWorldTransform(pose);
    bp.version = t->worldVersion();
    if (!bp.kinematic) {
        bp.body->setLinearVelocity(ToBt(rb->_velocity));
        bp.body->setAngularVelocity(ToBt(rb->_angularVelocity));
    }
    // Has to come before the loop, as FindBodyFor recognises a body by its proxy.
    rb->_proxy = &bp;
    m.bodies.push_back(std::move(owned));
    // Colliders below now belong to this body unless a nearer one holds them.
    for (size_t i = 0; i < m.colliders.size(); ++i) {
        ColliderProxy& p = *m.colliders[i];
        if (p.body == &bp || !p.collider->transform()->IsChildOf(t)) continue;
        if (m.FindBodyFor(p.collider) != &bp) continue;
        m.Detach(p);
        // No rebuild per collider; the one call below builds the compound for all.
        m.Attach(p, &bp, false);
    }
    m.RebuildBody(bp);
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    Impl& m = *_impl;
    BodyProxy* bp = rb->_proxy;
    if (!bp) return;
    if (!bp->kinematic) {
        // Kept on the component so that AddBody can start the body with the same motion again.
        rb->_velocity = FromBt(bp->body->getLinearVelocity());
        rb->_angularVelocity = FromBt(bp->body->getAngularVelocity());
    }
    if (bp->inWorld) m.world.removeRigidBody(bp->body.get());
    bp->inWorld = false;
    // A copy, since Detach erases from both lists.
    std::vector<ColliderProxy*> members = bp->solids;
    members.insert(members.end(), bp->triggers.begin(), bp->triggers.end());
    for (ColliderProxy* p : members) m.Detach(*p, false);
    // Cleared before the colliders are attached again, or FindBodyFor could return the body being
    // removed.
    rb->_proxy = nullptr;
    const size_t index = bp->index;
    if (index + 1 != m.bodies.size()) {
        std::swap(m.bodies[index], m.bodies.back());
        m.bodies[index]->index = index;
    }
    m.bodies.pop_back();
    // Its colliders stay where they are, now static or on a body further up. Ones going away with
    // it are left out until their own turn.
    for (ColliderProxy* p : members) {
        if (!p->collider->IsDestroyed()) m.Attach(*p, m.FindBodyFor(p->collider));
    }
}

void PhysicsWorld::BodyChanged(Rigidbody* rb) {
    Impl& m = *_impl;
    BodyProxy* bp = rb->_proxy;
    if (!bp) return;
    btRigidBody* body = bp->body.get();
    if (rb->isKinematic() == bp->kinematic) {
        m.ApplyBodySettings(*bp);
        return;
    }
    if (rb->isKinematic()) {
        // Reads while kinematic show the velocity it had.
        rb->_velocity = FromBt(body->getLinearVelocity());
        rb->_angularVelocity = FromBt(body->getAngularVelocity());
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
    }
    // Set before RebuildBody, because both ApplyBodySettings and the pair filter read it.
    bp->kinematic = rb->isKinematic();
    m.RebuildBody(*bp);
    if (!bp->kinematic) {
        body->setLinearVelocity(ToBt(rb->_velocity));
        body->setAngularVelocity(ToBt(rb->_angularVelocity));
    }
    body->setInterpolationWorldTransform(body->getWorldTransform());
}

void PhysicsWorld::SyncBody(BodyProxy& body) { _impl->SyncBody(body); }

void PhysicsWorld::TeleportBody(BodyProxy& bp, Vector3 position, Quaternion rotation) {
    Impl& m = *_impl;
    Transform* t = bp.rb->transform();
    t->SetPositionAndRotation(position, rotation);
    // The body and every collider that moved with the transform follow at once.
    m.SyncBody(bp);
    // Copied because SyncCollider may replace a collider, which takes it out of these lists and
    // puts it back.
    std::vector<ColliderProxy*> members = bp.solids;
    members.insert(members.end(), bp.triggers.begin(), bp.triggers.end());
    for (ColliderProxy* p : members) m.SyncCollider(*p, false);
}

// ---- queries ----

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                                Triggers triggers, const GameObject* caster) {
    Impl& m = *_impl;
    if (!CastArgs(direction, maxDistance)) return std::nullopt;
    m.SyncIfMoved();
    std::optional<RaycastHit> best;
    m.Cast(origin, direction, maxDistance, 0.0f, static_cast<uint32_t>(layerMask), m.HitsTriggers(triggers), caster,
           [&](const ColliderProxy& p) {
               // The search length shrinks to the best hit so far, as a farther one cannot win.
               // Equal distances go to the lower id, which keeps the result independent of
               // broadphase order.
               const float limit = best ? best->distance : maxDistance;
               if (auto h = p.world.Raycast(origin, direction, limit)) {
                   if (!best || h->distance < best->distance ||
                       (h->distance == best->distance && p.id < best->collider->GetInstanceID()))
                       best = Impl::ToHit(*h, p);
               }
           });
    return best;
}

void PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, Triggers triggers,
                              const GameObject* caster, std::vector<RaycastHit>& out) {
    Impl& m = *_impl;
    out.clear();
    if (!CastArgs(direction, maxDistance)) return;
    m.SyncIfMoved();
    m.Cast(origin, direction, maxDistance, 0.0f, static_cast<uint32_t>(layerMask), m.HitsTriggers(triggers), caster,
           [&](const ColliderProxy& p) {
               if (auto h = p.world.Raycast(origin, direction, maxDistance)) out.push_back(Impl::ToHit(*h, p));
           });
    Impl::SortHits(out);
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction,
                                                   float maxDistance, int layerMask, Triggers triggers,
                                                   const GameObject* caster) {
    Impl& m = *_impl;
    // Refuses a negative or NaN radius; 0 is allowed and sweeps a point.
    if (!CastArgs(direction, maxDistance) || !(radius >= 0.0f)) return std::nullopt;
    m.SyncIfMoved();
    std::optional<RaycastHit> best;
    m.Cast(origin, direction, maxDistance, radius, static_cast<uint32_t>(layerMask), m.HitsTriggers(triggers), caster,
           [&](const ColliderProxy& p) {
               const float limit = best ? best->distance : maxDistance;
               if (auto h = p.world.SphereCast(origin, radius, direction, limit)) {
                   if (!best || h->distance < best->distance ||
                       (h->distance == best->distance && p.id < best->collider->GetInstanceID()))
                       best = Impl::ToHit(*h, p);
               }
           });
    return best;
}

void PhysicsWorld::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance, int layerMask,
                                 Triggers triggers, const GameObject* caster, std::vector<RaycastHit>& out) {
    Impl& m = *_impl;
    out.clear();
    if (!CastArgs(direction, maxDistance) || !(radius >= 0.0f)) return;
    m.SyncIfMoved();
    m.Cast(origin, direction, maxDistance, radius, static_cast<uint32_t>(layerMask), m.HitsTriggers(triggers), caster,
           [&](const ColliderProxy& p) {
               if (auto h = p.world.SphereCast(origin, radius, direction, maxDistance))
                   out.push_back(Impl::ToHit(*h, p));
           });
    Impl::SortHits(out);
}

int PhysicsWorld::OverlapSphere(Vector3 position, float radius, std::span<Collider*> results, int layerMask,
                                Triggers triggers) {
    Impl& m = *_impl;
    if (!(radius >= 0.0f) || results.empty()) return 0;
    m.SyncIfMoved();
    m.candidates.clear();
    m.found.clear();
    AabbCandidates cb(m.candidates);
    const btVector3 r(radius, radius, radius);
    // The box around the sphere also takes in corners the sphere does not reach; OverlapsSphere
    // sorts those out.
    m.broadphase.aabbTest(ToBt(position) - r, ToBt(position) + r, cb);
    const bool hitTriggers = m.HitsTriggers(triggers);
    for (const btCollisionObject* o : m.candidates) {
        ForEachCollider(o, [&](ColliderProxy& p) {
            if (Impl::Accept(p, static_cast<uint32_t>(layerMask), hitTriggers, nullptr) &&
                p.world.OverlapsSphere(position, radius))
                m.found.push_back(&p);
        });
    }
    // Sorted before cutting to the buffer: with five found and room for three, the three lowest
    // ids are kept.
    std::sort(m.found.begin(), m.found.end(), [](const ColliderProxy* x, const ColliderProxy* y) { return x->id < y->id; });
    const size_t n = std::min(m.found.size(), results.size());
    for (size_t i = 0; i < n; ++i) results[i] = m.found[i]->collider;
    return static_cast<int>(n);
}

}  // namespace engine
