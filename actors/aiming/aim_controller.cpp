/*
 * Picks one target per update from what the field of view sees, tests it, and sets the animation
 * layer and the aiming rig from the result. Update runs ChooseTarget, then IsValid, then looks at
 * the current weapon; _aimTarget carries the result between these steps and out to callers. SetUp
 * finds the components the other methods work on, so it has to run before them, from Awake or from
 * SetObjectActive, whichever comes first. Weapon changes arrive by event between updates and reset
 * the rigs and the layer.
 */
#include "actors/aiming/aim_controller.h"

#include <algorithm>

#include "actors/combat/field_of_view.h"
#include "actors/weapons/weapon.h"
#include "actors/weapons/weapon_controller.h"
#include "engine/animation/animator.h"
#include "engine/animation/ik_rig.h"
#include "engine/core/quaternion.h"
#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(AimController);

namespace {

IAimable* AimableOf(engine::GameObject* go) { return go ? go->GetComponent<IAimable>() : nullptr; }

}  // namespace

void AimController::Describe(engine::Settings<AimController>& s) {
    s.Field("aimFieldOfView", &AimController::aimFieldOfView);
    s.Field("prioritizeTargets", &AimController::prioritizeTargets);
    s.Field("fakeAimIkTarget", &AimController::fakeAimIkTarget);
}

void AimController::Awake() { SetUp(); }

void AimController::SetUp() {
    // Stops a second run, which would add the WeaponChanged handler twice.
    if (_setUp) return;
    _setUp = true;
    _aimIk = GetComponentInChildren<engine::AimRig>(true);
    _fullBodyIk = GetComponentInChildren<engine::HandIkRig>(true);
    if (_aimIk) _aimIk->SetEnabled(false);
    if (_fullBodyIk) _fullBodyIk->SetEnabled(false);
    _animator = GetComponentInChildren<engine::Animator>(true);
    // With no animator the index stays -1, and SetAimLayerWeight then skips the animator.
    _aimLayerIndex = _animator ? _animator->GetLayerIndex("Aim") : -1;
    _weaponController = GetComponent<WeaponController>();
    // Heard for the whole life, also while aiming is switched off.
    if (WeaponController* wc = _weaponController.get()) wc->WeaponChanged.Add(this, &AimController::OnWeaponChanged);
}

void AimController::OnDestroy() {
    if (WeaponController* wc = _weaponController.get()) wc->WeaponChanged.Remove(this, &AimController::OnWeaponChanged);
}

Weapon* AimController::CurrentWeapon() const {
    WeaponController* wc = _weaponController.get();
    return wc ? wc->CurrentWeapon() : nullptr;
}

bool AimController::IsTargetInSight() const {
    engine::GameObject* target = _aimTarget.get();
    if (!target) return false;
    Weapon* weapon = CurrentWeapon();
    // With no weapon in hand the limit is 10 degrees. The test below is strict, so an angle equal
    // to the limit is out of sight.
    const float limit = weapon ? weapon->AngleLimitBetweenTarget() : 10.0f;
    const engine::Vector3 to = target->transform()->position() - transform()->position();
    // A target at the holder's own position counts as faced.
    const float angle = to.sqrMagnitude() < 1e-10f ? 0.0f : engine::Vector3::Angle(transform()->forward(), to);
    return angle < limit;
}

// Switching either way leaves the rig off and the layer at 0, so the next update starts from a
// known state. SetUp comes first because this may be called before Awake, when the rig and the
// animator are not yet found.
void AimController::SetObjectActive(bool value) {
    SetUp();
    SetAimIkEnabled(false);
    if (!value) _aimTarget = nullptr;
    SetAimLayerWeight(0.0f);
    _canAim = value;
    SetEnabled(value);
}

void AimController::SetAimLayerWeight(float weight) {
    // Kept even without an animator or layer, since Update compares this copy and never asks the
    // animator.
    _currentAimLayerWeight = weight;
    if (_animator && _aimLayerIndex >= 0) _animator->SetLayerWeight(_aimLayerIndex, weight);
}

void AimController::SetAimIkEnabled(bool value) {
    if (_aimIk) _aimIk->SetEnabled(value);
}

void AimController::ChooseTarget() {
    FieldOfView* fov = aimFieldOfView.get();
    if (!fov) return;
    const auto& seen = fov->ObjectsInFov();
    if (seen.empty()) {
        _aimTarget = nullptr;
        return;
    }
    if (!prioritizeTargets) {
        _aimTarget = fov->NearestObject();
        return;
    }
    // Refilled for each prioritized choice; the raw pointers are used only within this call.
    _prioritizedTargets.clear();
    for (const auto& ref : seen) {
        // References to objects that are gone give null and are left out, so the sort only touches
        // live ones.
        if (engine::GameObject* go = ref.get()) _prioritizedTargets.push_back(go);
    }
    const engine::Vector3 origin = transform()->position();
    // Without an aimable a target has priority 0.
    auto priorityOf = [](engine::GameObject* go) {
        IAimable* a = AimableOf(go);
        return a ? a->Priority() : 0;
    };
    // Higher priority first, then the shorter squared distance. Priority 0 at 1 unit, 1 at 3 and 1
    // at 5 sort to 1 at 3 (9 < 25), 1 at 5, 0 at 1. Full ties keep the order of the view.
    std::stable_sort(_prioritizedTargets.begin(), _prioritizedTargets.end(),
                     [&](engine::GameObject* a, engine::GameObject* b) {
                         const int pa = priorityOf(a), pb = priorityOf(b);
                         if (pa != pb) return pa > pb;
                         return (a->transform()->position() - origin).sqrMagnitude() <
                                (b->transform()->position() - origin).sqrMagnitude();
                     });
    // Can be empty although the view was not, when every reference in it was dead.
    _aimTarget = _prioritizedTargets.empty() ? nullptr : _prioritizedTargets.front();
}

bool AimController::IsValid(engine::GameObject* target) {
    const engine::Vector3 origin = transform()->position();
    if (!_canAimReverse) {
        const engine::Vector3 d = (target->transform()->position() - origin).normalized();
        // The dot product of two unit vectors is the cosine of their angle, so -0.8 means more
        // than about 143 degrees off the front. Straight behind gives -1 and is refused; straight
        // to the side gives 0 and passes.
        if (engine::Vector3::Dot(d, transform()->forward()) < -0.8f) {
            transform()->SetRotation(engine::Quaternion::LookRotation(d));
            // The target is lost for this frame only: the holder now faces it, so the next choice
            // passes this test.
            return false;
        }
    }
    // A target without an aimable has no range to test.
    IAimable* aimable = AimableOf(target);
    return !aimable || aimable->IsInRange(origin);
}

void AimController::Update() {
    if (!_canAim) {
        _aimTarget = nullptr;
        SetAimIkEnabled(false);
        return;
    }
    ChooseTarget();
    // Only the chosen target is tested. If it fails, no runner-up is tried until the next update.
    if (engine::GameObject* target = _aimTarget.get(); target && !IsValid(target)) _aimTarget = nullptr;

    Weapon* weapon = CurrentWeapon();
    if (!weapon) return;
    engine::GameObject* target = _aimTarget.get();
    if (weapon->WeaponType() == ::WeaponType::Ranged) {
        // Exact comparison works because the weight is only ever set to 0 or 1; it also limits the
        // animator call to real changes.
        if (target && _currentAimLayerWeight == 0.0f) SetAimLayerWeight(1.0f);
        else if (!target && _currentAimLayerWeight == 1.0f) SetAimLayerWeight(0.0f);
    }
    engine::AimRig* ik = _aimIk.get();
    if (!ik) return;
    if (weapon->UseIk() && target) {
        IAimable* aimable = AimableOf(target);
        engine::GameObject* point = aimable ? aimable->TargetPoint() : nullptr;
        // A target without an aimable, without a point or outside the weapon's angle falls through
        // to the fallback transform.
        if (aimable && point && IsTargetInSight()) {
            ik->SetTarget(point->transform());
        } else if (engine::Transform* fake = fakeAimIkTarget.get()) {
            ik->SetTarget(fake);
        } else {
            ik->SetEnabled(false);
            return;
        }
        ik->SetEnabled(true);
        return;
    }
    ik->SetEnabled(false);
}

void AimController::OnWeaponChanged(Weapon* weapon) {
    if (!weapon) return;
    if (weapon->UseIk()) {
        // The aiming rig stays off until the next Update finds a target for the new weapon.
        SetAimIkEnabled(false);
        if (_fullBodyIk) _fullBodyIk->SetEnabled(false);
    } else if (_fullBodyIk) {
        _fullBodyIk->SetEnabled(true);
    }
    if (weapon->WeaponType() == ::WeaponType::Ranged) SetAimLayerWeight(0.0f);
}
