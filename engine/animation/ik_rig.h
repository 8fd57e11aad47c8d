#pragma once

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/quaternion.h"
#include "engine/render/live_components.h"

namespace engine {

// What a rig last turned one bone by, so the next solve starts from the bone's own pose: when
// nobody moved the bone since, the old pose comes back first; when something else set it, that
// pose counts.
struct IkBonePose {
    Quaternion before;
    Quaternion after;
    bool applied = false;

    void Restore(Transform* bone);
    void Applied(Transform* bone, Quaternion before);
};

// Turns one bone (the spine, the head, a gun arm) so that its aim axis points at the target, blended
// with its own pose by the weight. Solved each frame after the late updates while enabled and a
// target is set; disabling gives the bone its own pose back.
class AimRig : public Component {
public:
    Ref<Transform> bone;    // never set: this object's transform
    Ref<Transform> target;  // none: no aiming
    float weight = 1.0f;
    Vector3 aimAxis = Vector3::forward();  // in the bone's space

    static void Describe(Settings<AimRig>& s) {
        s.Field("bone", &AimRig::bone);
        s.Field("target", &AimRig::target);
        s.Field("weight", &AimRig::weight);
        s.Field("aimAxis", &AimRig::aimAxis);
    }

    void SetTarget(Transform* t) { target = Ref<Transform>(t); }
    void Solve();

    void OnEnable() override;
    void OnDisable() override;

private:
    Transform* Bone() const;
    IkBonePose _pose;
};

// Reaches a hand for a target with a two-bone chain (upper arm, forearm, hand): the elbow bends in
// the plane of the hint (or of its current bend), the hand goes to the target's position by the
// position weight and takes its rotation by the rotation weight. A target out of reach is pointed at
// with the arm straight.
class HandIkRig : public Component {
public:
    Ref<Transform> upperArm;
    Ref<Transform> forearm;
    Ref<Transform> hand;
    Ref<Transform> target;
    Ref<Transform> hint;  // where the elbow points; none keeps its current bend
    float positionWeight = 1.0f;
    float rotationWeight = 1.0f;

    static void Describe(Settings<HandIkRig>& s) {
        s.Field("upperArm", &HandIkRig::upperArm);
        s.Field("forearm", &HandIkRig::forearm);
        s.Field("hand", &HandIkRig::hand);
        s.Field("target", &HandIkRig::target);
        s.Field("hint", &HandIkRig::hint);
        s.Field("positionWeight", &HandIkRig::positionWeight);
        s.Field("rotationWeight", &HandIkRig::rotationWeight);
    }

    void SetTarget(Transform* t) { target = Ref<Transform>(t); }
    void Solve();

    void OnEnable() override;
    void OnDisable() override;

private:
    void RestorePose();
    IkBonePose _upper, _fore, _hand;
};

// Solves the enabled rigs once per frame after the late updates: aim rigs first (they turn the body
// the hands hang from), then hand rigs.
class IkSystem : public EngineSystem {
public:
    int order() const override { return 100; }
    void AfterLateUpdate() override;
    void Add(AimRig* r) { _aims.Add(r); }
    void Remove(AimRig* r) { _aims.Remove(r); }
    void Add(HandIkRig* r) { _hands.Add(r); }
    void Remove(HandIkRig* r) { _hands.Remove(r); }

private:
    LiveComponents<AimRig> _aims;
    LiveComponents<HandIkRig> _hands;
};

}  // namespace engine
