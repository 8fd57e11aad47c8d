/*
 * Turns bones towards their targets from each bone's own pose, so turns do not pile up from frame
 * to frame. Enabling a rig adds it to IkSystem, which calls Solve after the late updates. Solve
 * first puts back the pose it replaced last time, works out new world rotations, then records the
 * local rotations before and after in IkBonePose. Disabling takes the rig out of the system and
 * puts the pose back too.
 */
#include "engine/animation/ik_rig.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/core/type_info.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AimRig);
ENGINE_REGISTER_COMPONENT(HandIkRig);

namespace {
constexpr float kTiny = 1e-5f;

// Any unit vector at right angles to v.
Vector3 Perpendicular(Vector3 v) {
    // A v close to vertical would make the cross product with up almost zero, so right is used
    // there.
    const Vector3 other = Mathf::Abs(v.y) < 0.9f ? Vector3::up() : Vector3::right();
    return Vector3::Cross(v, other).normalized();
}
}  // namespace

void IkBonePose::Restore(Transform* bone) {
    if (applied && bone && bone->localRotation() == after) bone->SetLocalRotation(before);
    applied = false;
}

void IkBonePose::Applied(Transform* bone, Quaternion b) {
    before = b;
    after = bone->localRotation();
    applied = true;
}

// ---- aim ----

// A bone that was set and is gone since turns nothing (not the rig's own object).
Transform* AimRig::Bone() const { return bone.key() ? bone.get() : transform(); }

void AimRig::OnEnable() { Engine::Current().System<IkSystem>().Add(this); }

void AimRig::OnDisable() {
    if (auto* s = Engine::Current().FindSystem<IkSystem>()) s->Remove(this);
    _pose.Restore(Bone());
}

void AimRig::Solve() {
    Transform* b = Bone();
    // Comes before the early returns, so a lost target or zero weight still gives the bone its own
    // pose back.
    _pose.Restore(b);
    if (!b) return;
    const float w = Mathf::Clamp01(weight);
    if (!target || !(w > 0.0f)) return;
    const Quaternion own = b->localRotation();
    const Vector3 current = b->rotation() * aimAxis.normalized();
    const Vector3 wanted = (target->position() - b->position()).normalized();
    if (wanted.sqrMagnitude() < kTiny || current.sqrMagnitude() < kTiny) return;
    // FromToRotation gives a turn in world space, so it multiplies the world rotation from the
    // left.
    const Quaternion aimed = Quaternion::FromToRotation(current, wanted) * b->rotation();
    b->SetRotation(Quaternion::Slerp(b->rotation(), aimed, w));
    _pose.Applied(b, own);
}

// ---- hand ----

void HandIkRig::OnEnable() { Engine::Current().System<IkSystem>().Add(this); }

void HandIkRig::OnDisable() {
    if (auto* s = Engine::Current().FindSystem<IkSystem>()) s->Remove(this);
    RestorePose();
}

void HandIkRig::RestorePose() {
    // Children first, so each bone's check sees what this rig left on it.
    _hand.Restore(hand.get());
    _fore.Restore(forearm.get());
    _upper.Restore(upperArm.get());
}

void HandIkRig::Solve() {
    RestorePose();
    Transform* a = upperArm.get();
    Transform* b = forearm.get();
    Transform* c = hand.get();
    const float pw = Mathf::Clamp01(positionWeight), rw = Mathf::Clamp01(rotationWeight);
    if (!a || !b || !c || !target || (!(pw > 0.0f) && !(rw > 0.0f))) return;
    const Quaternion ownA = a->localRotation(), ownB = b->localRotation(), ownC = c->localRotation();
    const Quaternion handWorld = c->rotation();

    if (pw > 0.0f) {
        const Vector3 pa = a->position(), pb = b->position(), pc = c->position();
        // The weight moves the goal, not the angles: half-way from (0, -2, 0) to (1, -1, 0) is
        // (0.5, -1.5, 0).
        const Vector3 goal = Vector3::Lerp(pc, target->position(), pw);
        const float lab = (pb - pa).magnitude(), lbc = (pc - pb).magnitude();
        Vector3 dir = goal - pa;
        if (lab > kTiny && lbc > kTiny && dir.sqrMagnitude() > kTiny * kTiny) {
            dir = dir.normalized();
            // Out of reach: straight arm; too close: as folded as the bones allow.
            const float reach = Mathf::Clamp((goal - pa).magnitude(), Mathf::Abs(lab - lbc) + kTiny, lab + lbc - kTiny);
            // The side the elbow goes to: the hint's, else its current bend, else any.
            const Vector3 pole = hint ? hint->position() - pa : pb - pa;
            Vector3 side = pole - dir * Vector3::Dot(pole, dir);
            side = side.sqrMagnitude() > kTiny * kTiny ? side.normalized() : Perpendicular(dir);
            // Law of cosines for the angle at the shoulder: bones of 1 and 1 with a reach of 1.414
            // give 2 / 2.828 = 0.707, so 45 degrees.
            const float cosA =
                Mathf::Clamp((lab * lab + reach * reach - lbc * lbc) / (2.0f * lab * reach), -1.0f, 1.0f);
            const float sinA = std::sqrt(Mathf::Max(0.0f, 1.0f - cosA * cosA));
            const Vector3 elbow = pa + dir * (lab * cosA) + side * (lab * sinA);
            const Vector3 wrist = pa + dir * reach;
            a->SetRotation(Quaternion::FromToRotation(pb - pa, elbow - pa) * a->rotation());
            // Read again, since turning the upper arm has moved the elbow and the hand below it.
            const Vector3 elbowNow = b->position();
            b->SetRotation(Quaternion::FromToRotation(c->position() - elbowNow, wrist - elbowNow) * b->rotation());
        }
    }
    // Starts from the world rotation taken before the arm turned, so with rw at 0 the hand does
    // not follow the arm's turn.
    c->SetRotation(Quaternion::Slerp(handWorld, target->rotation(), rw));
    _upper.Applied(a, ownA);
    _fore.Applied(b, ownB);
    _hand.Applied(c, ownC);
}

void IkSystem::AfterLateUpdate() {
    _aims.ForEach([](AimRig& r) { r.Solve(); });
    _hands.ForEach([](HandIkRig& r) { r.Solve(); });
}

}  // namespace engine
