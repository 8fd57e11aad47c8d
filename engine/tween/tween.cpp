/*
 * Moves numbers, vectors, colours, positions, rotations and scales over time, and strings such
 * movements together in sequences. A factory method checks its target or functions, builds a core
 * around a getter and a setter, and hands it to the running manager through Adopt, which returns a
 * handle sharing that core. Nothing is read from the target at creation: Startup reads the current
 * value and fixes the end, and Render then turns a progress value into a write through the setter.
 * When no tween can be made the handle is empty, and calls on it do nothing, so chained setters
 * need no check. While a tween is speed-based its duration field holds a speed, which is turned
 * into a time by measuring the distance, at Startup or when the tween joins a sequence.
 */
#include "engine/tween/tween.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tween_curves.h"
#include "engine/tween/tween_manager.h"

namespace engine {

namespace detail {
namespace {

// The components of the value types a tween can move.
template <class V>
struct Parts;
template <>
struct Parts<float> {
    // The count sets how many mask bits a type has: bit i of a tweener's mask stands for the part
    // At returns for index i.
    static constexpr int count = 1;
    // The index is ignored, since a float has a single part.
    static float& At(float& v, int) { return v; }
};
template <>
struct Parts<Vector2> {
    static constexpr int count = 2;
    static float& At(Vector2& v, int i) { return v[i]; }
};
template <>
struct Parts<Vector3> {
    static constexpr int count = 3;
    static float& At(Vector3& v, int i) { return v[i]; }
};
template <>
struct Parts<Vector4> {
    static constexpr int count = 4;
    static float& At(Vector4& v, int i) { return v[i]; }
};
template <>
struct Parts<Color> {
    static constexpr int count = 4;
    // Index 3 is the alpha, and FadeColor relies on that order for its mask. An index outside 0 to
    // 2 also falls through to the alpha.
    static float& At(Color& c, int i) { return i == 0 ? c.r : (i == 1 ? c.g : (i == 2 ? c.b : c.a)); }
};

// The duration of a speed-based tween over `distance`.
float DurationAtSpeed(float distance, float speed) {
    // Written as a negated comparison so that NaN is caught along with zero and negative speeds.
    // The division below is then never reached with a divisor of zero.
    if (!(speed > 0.0f)) {
        Log::Warning("Tween: a speed-based tween needs a speed above 0 (got {}); it ends at once.", speed);
        return 0.0f;
    }
    // A distance of 10 at speed 5 lasts 2.
    return distance / speed;
}

// A value of type V moved from its start to its end, on every part or only on the masked ones (the
// others are read back each frame, so tweens of other parts can run beside it).
template <class V>
class ValueTweener final : public TweenCore {
public:
    // One bit for each part: a Vector3 gives (1 << 3) - 1 = 7, the same value as kXYZ.
    static constexpr int kAll = (1 << Parts<V>::count) - 1;

    // Masking with kAll drops bits the type has no part for, so a mask of -1 becomes exactly kAll
    // and Render can test for a full mask by equality.
    ValueTweener(std::function<V()> get, std::function<void(V)> set, V end, int mask)
        : _get(std::move(get)), _set(std::move(set)), _given(end), _mask(mask & kAll) {}

    // Measures from the value as it is now, because a sequence must know the length of a child
    // before the child starts. Clearing speedBased keeps Startup from dividing by the speed a
    // second time; Startup still reads the start value afresh, but the duration found here stays.
    void ResolveSpeedDuration() override {
        if (!speedBased) return;
        V start = _get();
        V end = _given;
        duration = DurationAtSpeed(Distance(start, end), duration);
        speedBased = false;
    }

protected:
    bool Startup() override {
        _start = _get();
        // Parts outside the mask keep the start value as their end; Render skips them in any case.
        _end = _start;
        for (int i = 0; i < Parts<V>::count; ++i) {
            if (!(_mask & (1 << i))) continue;
            const float g = Parts<V>::At(_given, i);
            // With a start of 3 and a given 2, a relative tween ends at 5 and an absolute one at
            // 2.
            Parts<V>::At(_end, i) = relative ? Parts<V>::At(_start, i) + g : g;
        }
        if (speedBased) {
            // Takes _given and not _end, because Distance handles the relative case itself and
            // would otherwise count the start value as part of the offset.
            duration = DurationAtSpeed(Distance(_start, _given), duration);
            speedBased = false;
        }
        return true;
    }

    // Computes the value afresh from the fixed start and end on each call, so no error builds up
    // from frame to frame. Progress is flipped before easing, so a backward pass retraces the
    // forward one: at u = 0.25 backwards it shows the eased value of 0.75.
    void Render(int loop, float u, bool backwards) override {
        const float e = Eased(backwards ? 1.0f - u : u);
        // The number of whole start-to-end distances to add on top. The tween's own loops count
        // only for Incremental, while parentIncrements counts for any loop type.
        const int inc = (loopType == LoopType::Incremental ? loop : 0) + parentIncrements;
        // With a full mask every part is overwritten below, so the getter call is saved. With a
        // partial mask the current value is read back, so the unmasked parts are written out again
        // unchanged.
        V v = _mask == kAll ? V{} : _get();
        for (int i = 0; i < Parts<V>::count; ++i) {
            if (!(_mask & (1 << i))) continue;
            const float s = Parts<V>::At(_start, i);
            const float end = Parts<V>::At(_end, i);
            float x;
            // Float arithmetic on start + (end - start) may miss the end by a rounding error, so
            // both ends of the movement are taken as stored. This holds only without increments,
            // as these shift the ends.
            if (inc == 0 && e == 1.0f) {
                x = end;  // exactly, not start + change
            } else if (inc == 0 && e == 0.0f) {
                x = s;
            } else {
                // From 2 to 5 with two increments and e = 0.5 this gives 2 + 3 * 2.5 = 9.5.
                // Nothing is clamped, so an ease that leaves the range 0 to 1 carries the value
                // past its ends.
                x = s + (end - s) * (static_cast<float>(inc) + e);
            }
            // Comes after the exact cases too, so a snapped tween rests on the rounded end and not
            // on a fractional one.
            if (snapping) x = Mathf::Round(x);
            Parts<V>::At(v, i) = x;
        }
        _set(v);
    }

private:
    // How far the masked parts travel from `start` (the end given as an offset when relative).
    float Distance(V start, V given) const {
        // Straight-line length over the masked parts. A relative end is already the offset, so (3,
        // 4, 0) measures 5 wherever the start is; an absolute end has the start subtracted first.
        float sum = 0.0f;
        for (int i = 0; i < Parts<V>::count; ++i) {
            if (!(_mask & (1 << i))) continue;
            const float d = relative ? Parts<V>::At(given, i) : Parts<V>::At(given, i) - Parts<V>::At(start, i);
            sum += d * d;
        }
        return std::sqrt(sum);
    }

    std::function<V()> _get;
    std::function<void(V)> _set;
    V _given;
    int _mask;
    V _start{};
    V _end{};
};

// A rotation, either the short way to an orientation or through Euler angles as given.
class RotationTweener final : public TweenCore {
public:
    // Takes Euler angles. They are kept as given until Measure, since a relative end needs the
    // rotation at that moment and Beyond360 needs the raw angles.
    RotationTweener(std::function<Quaternion()> get, std::function<void(Quaternion)> set, RotateMode mode,
                    Vector3 endEuler)
        : _get(std::move(get)), _set(std::move(set)), _mode(mode), _givenEuler(endEuler) {}
    // Takes a finished orientation, normalized once here. _toQuaternion makes Measure use it as it
    // stands, so the relative flag plays no part for this kind of end.
    RotationTweener(std::function<Quaternion()> get, std::function<void(Quaternion)> set, Quaternion end)
        : _get(std::move(get)), _set(std::move(set)), _mode(RotateMode::Shortest), _toQuaternion(true),
          _givenQ(end.normalized()) {}

    void ResolveSpeedDuration() override {
        if (!speedBased) return;
        // Run here for its angle alone; Startup measures again from the rotation found then.
        Measure(_get());
        duration = DurationAtSpeed(_angle, duration);
        speedBased = false;
    }

protected:
    bool Startup() override {
        Measure(_get());
        if (speedBased) {
            duration = DurationAtSpeed(_angle, duration);
            speedBased = false;
        }
        return true;
    }

    // Uses one of three ways: the exact ends, Euler interpolation for Beyond360, or a slerp with
    // whole increments added as an extra turn.
    void Render(int loop, float u, bool backwards) override {
        const float e = Eased(backwards ? 1.0f - u : u);
        const int inc = (loopType == LoopType::Incremental ? loop : 0) + parentIncrements;
        if (inc == 0 && e == 1.0f) {
            // Sets _endExact and not _endQ, whose sign Measure may have flipped, so the target
            // receives the very quaternion that was asked for.
            _set(_endExact);
            return;
        }
        if (inc == 0 && e == 0.0f) {
            _set(_startQ);
            return;
        }
        const float k = static_cast<float>(inc) + e;
        // A quaternion cannot tell 720 degrees from 0, so full turns survive only while the angles
        // are interpolated as numbers: from 0 to 720, k = 0.25 gives 180.
        if (_mode == RotateMode::Beyond360 && !_toQuaternion) {
            _set(Quaternion::Euler(_startEuler + (_endEuler - _startEuler) * k));
            return;
        }
        // The unclamped form lets an overshooting ease swing past the end. Only e goes in here;
        // whole increments are applied in the next step.
        Quaternion q = Quaternion::SlerpUnclamped(_startQ, _endQ, e);
        // The delta was taken as end * inverse(start), so it has to be multiplied on the left.
        // With a quarter turn per loop, two increments and e = 0.5, the slerp gives an eighth of a
        // turn and this adds half a turn.
        if (inc != 0) q = Quaternion::AngleAxis(_deltaAngle * static_cast<float>(inc), _deltaAxis) * q;
        _set(q);
    }

private:
    // Fixes the start, the end and the angle between them from the given rotation. Both Startup
    // and ResolveSpeedDuration use it, so it may run twice on one tween, and the later call
    // replaces the earlier results.
    void Measure(Quaternion now) {
        _startQ = now;
        if (_mode == RotateMode::Beyond360 && !_toQuaternion) {
            _startEuler = now.eulerAngles();
            _endEuler = relative ? _startEuler + _givenEuler : _givenEuler;
            _endExact = Quaternion::Euler(_endEuler);
            // The length of the Euler difference, with full turns counted: (0, 720, 0) from zero
            // gives 720, which at a speed of 360 lasts 2.
            _angle = (_endEuler - _startEuler).magnitude();
            return;
        }
        if (_toQuaternion) {
            _endExact = _givenQ;
        } else {
            // A relative end is added to the current Euler angles, and the sum is then turned into
            // a quaternion.
            _endExact = Quaternion::Euler(relative ? now.eulerAngles() + _givenEuler : _givenEuler);
        }
        _endQ = _endExact;
        // q and -q are the same orientation, but a negative dot product means the slerp would go
        // the long way round. Flipping the sign puts both on the same side, and must come before
        // the delta is computed, so that increments turn the short way too.
        if (Quaternion::Dot(_startQ, _endQ) < 0.0f) _endQ = {-_endQ.x, -_endQ.y, -_endQ.z, -_endQ.w};
        _angle = Quaternion::Angle(_startQ, _endQ);
        (_endQ * Quaternion::Inverse(_startQ)).ToAngleAxis(_deltaAngle, _deltaAxis);
    }

    std::function<Quaternion()> _get;
    std::function<void(Quaternion)> _set;
    RotateMode _mode;
    bool _toQuaternion = false;
    Vector3 _givenEuler;
    Quaternion _givenQ;
    // _endQ is what gets interpolated and may have its sign flipped; _endExact is what gets set
    // when the tween arrives.
    Quaternion _startQ, _endQ, _endExact;
    Vector3 _startEuler, _endEuler;
    float _angle = 0.0f;
    float _deltaAngle = 0.0f;
    Vector3 _deltaAxis = Vector3::up();
};

// A position or scale that follows a curve from its start.
class CurveTweener final : public TweenCore {
public:
    // The tweener becomes the sole owner of the curve.
    CurveTweener(std::function<Vector3()> get, std::function<void(Vector3)> set, std::unique_ptr<Curve> curve)
        : _get(std::move(get)), _set(std::move(set)), _curve(std::move(curve)) {}

    // Begin has to come before Length, as it gives the curve its start. Startup calls Begin again
    // with the start found then, so a curve must accept being begun twice.
    void ResolveSpeedDuration() override {
        if (!speedBased) return;
        const Vector3 now = _get();
        _curve->Begin(now, relative);
        duration = DurationAtSpeed(_curve->Length(now), duration);
        speedBased = false;
    }

protected:
    bool Startup() override {
        _start = _get();
        _curve->Begin(_start, relative);
        if (speedBased) {
            duration = DurationAtSpeed(_curve->Length(_start), duration);
            speedBased = false;
        }
        return true;
    }
    // The loop number and parentIncrements are not used, so each loop follows the same curve from
    // the same start, even with Incremental looping. The curve receives both the eased and the
    // plain progress.
    void Render(int /*loop*/, float u, bool backwards) override {
        const float lu = backwards ? 1.0f - u : u;
        Vector3 v = _curve->At(_start, Eased(lu), lu);
        if (snapping) v = {Mathf::Round(v.x), Mathf::Round(v.y), Mathf::Round(v.z)};
        _set(v);
    }

private:
    std::function<Vector3()> _get;
    std::function<void(Vector3)> _set;
    std::unique_ptr<Curve> _curve;
    Vector3 _start;
};

// A rotation that swings by Euler offsets about its start (punches and shakes of rotation).
class RotationCurveTweener final : public TweenCore {
public:
    RotationCurveTweener(std::function<Quaternion()> get, std::function<void(Quaternion)> set,
                         std::unique_ptr<Curve> curve)
        : _get(std::move(get)), _set(std::move(set)), _curve(std::move(curve)) {}

protected:
    // The curve is begun at zero and never as relative, because it yields Euler offsets and not
    // rotations. A speed has no meaning for such a swing, so the flag is cleared and the duration
    // is kept as it is.
    bool Startup() override {
        _start = _get();
        _curve->Begin(Vector3::zero(), false);
        speedBased = false;
        return true;
    }
    void Render(int /*loop*/, float u, bool backwards) override {
        const float lu = backwards ? 1.0f - u : u;
        const Vector3 offset = _curve->At(Vector3::zero(), Eased(lu), lu);
        if (offset.x == 0.0f && offset.y == 0.0f && offset.z == 0.0f) {
            _set(_start);  // at rest: exactly where it started
        } else {
            // Multiplied on the right, the offset turns about the axes of the start rotation. It
            // is applied to the stored start and not to the current rotation, so offsets do not
            // pile up.
            _set(_start * Quaternion::Euler(offset));
        }
    }

private:
    std::function<Quaternion()> _get;
    std::function<void(Quaternion)> _set;
    std::unique_ptr<Curve> _curve;
    Quaternion _start;
};

// An empty function leaves cb.fn null. The function is held by shared pointer, so copies of the
// callback share its captures. The bound flag tells a callback that was given an owner from one
// that never had any, even once that owner is gone.
TweenCallback MakeCallback(std::function<void()> fn, const Object* owner) {
    TweenCallback cb;
    if (fn) cb.fn = std::make_shared<const std::function<void()>>(std::move(fn));
    if (owner) {
        cb.owner = owner->liveness();
        cb.bound = true;
    }
    return cb;
}

// The bits follow the index order of Parts<Vector3>: x is bit 0, y is bit 1, z is bit 2.
enum Axis { kX = 1, kY = 2, kZ = 4, kXZ = kX | kZ, kXYZ = kX | kY | kZ };

// The accessors from here to SetRotationOf capture the raw pointer and do not keep the transform
// alive. The factories pair them with OnTransform, which records the transform's liveness as the
// target of the same tween.
std::function<Vector3()> PositionOf(Transform* t) {
    return [t] { return t->position(); };
}
std::function<void(Vector3)> SetPositionOf(Transform* t) {
    return [t](Vector3 v) { t->SetPosition(v); };
}
std::function<Vector3()> LocalPositionOf(Transform* t) {
    return [t] { return t->localPosition(); };
}
std::function<void(Vector3)> SetLocalPositionOf(Transform* t) {
    return [t](Vector3 v) { t->SetLocalPosition(v); };
}
std::function<Vector3()> ScaleOf(Transform* t) {
    return [t] { return t->localScale(); };
}
std::function<void(Vector3)> SetScaleOf(Transform* t) {
    return [t](Vector3 v) { t->SetLocalScale(v); };
}
// World or local is decided once, when the accessor is made, so the calls each frame carry no
// branch.
std::function<Quaternion()> RotationOf(Transform* t, bool local) {
    if (local) return [t] { return t->localRotation(); };
    return [t] { return t->rotation(); };
}
std::function<void(Quaternion)> SetRotationOf(Transform* t, bool local) {
    if (local) return [t](Quaternion q) { t->SetLocalRotation(q); };
    return [t](Quaternion q) { t->SetRotation(q); };
}

}  // namespace
}  // namespace detail

using detail::TweenCore;

// ---- handles ----

Tween Tween::Adopt(std::shared_ptr<detail::TweenCore> core) {
    // The one way a core reaches the manager. Without a manager the core is dropped and an empty
    // handle comes back.
    TweenManager* m = TweenManager::Current();
    if (!m) {
        Log::Error("Tween: there is no running engine; no tween was made.");
        return {};
    }
    // The manager gets the core first; the move below leaves this pointer empty.
    m->Add(core);
    return Tween(std::move(core));
}

// Tells two mistakes apart: a target that is absent, and one that is present but is no object
// whose lifetime could be followed.
void Tween::ReportMissingTarget(const char* what, bool targetMissing) {
    if (targetMissing) {
        Log::Error("Tween.{}: the target is missing; no tween was made.", what);
    } else {
        Log::Error("Tween.{}: the target is not an object; pass the object that owns it as the owner.", what);
    }
}

Tween& Tween::SetEase(Ease ease) {
    if (_core) _core->ease = ease;
    return *this;
}

// The one number is stored as both overshoot and amplitude, so it serves an ease that reads either
// of them. The period stays as it was.
Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude) {
    if (_core) {
        _core->ease = ease;
        _core->easeParams.overshoot = overshootOrAmplitude;
        _core->easeParams.amplitude = overshootOrAmplitude;
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
    if (_core) {
        _core->ease = ease;
        _core->easeParams.amplitude = amplitude;
        _core->easeParams.period = period;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Negative values and NaN fail the comparison and become 0.
    if (_core) _core->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (_core) {
        // Any negative count becomes -1 and 0 becomes 1, so -5 gives -1 and 3 stays 3.
        _core->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        _core->loopType = type;
    }
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    if (_core) _core->ignoreTimeScale = ignore;
    return *this;
}

// The tweeners above read this flag when they measure or start, so changing it later does not move
// an end that is already fixed.
Tween& Tween::SetRelative(bool relative) {
    if (_core) _core->relative = relative;
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    // Refused once the tween has started, since by then duration is a time, and raising the flag
    // would have it taken for a speed.
    if (_core && !_core->started) _core->speedBased = speedBased;
    return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
    if (_core) _core->snapping = snapping;
    return *this;
}

// Stores the liveness of the object, the same handle KillTweensOf searches by. Null removes the
// target.
Tween& Tween::SetTarget(const Object* target) {
    if (_core) _core->target = target ? target->liveness() : nullptr;
    return *this;
}

// Each slot holds one callback, so a second call replaces the first, and an empty function leaves
// the slot with nothing to run. A tween that is no longer alive ignores the call.
Tween& Tween::SetCallback(Slot slot, std::function<void()> fn, const Object* owner) {
    if (!_core || !_core->alive) return *this;
    detail::TweenCallback cb = detail::MakeCallback(std::move(fn), owner);
    switch (slot) {
        case Slot::Start: _core->Callbacks().start = std::move(cb); break;
        case Slot::Update: _core->Callbacks().update = std::move(cb); break;
        case Slot::StepComplete: _core->Callbacks().stepComplete = std::move(cb); break;
        case Slot::Complete: _core->Callbacks().complete = std::move(cb); break;
        case Slot::Kill: _core->Callbacks().kill = std::move(cb); break;
    }
    return *this;
}

void Tween::Kill(bool complete) {
    if (_core) _core->Kill(complete);
}

void Tween::Complete() {
    if (_core) _core->Complete();
}

// Does not look at whether the tween has started, so one that has yet to begin counts as playing.
bool Tween::IsPlaying() const { return _core && _core->alive && !_core->complete; }
bool Tween::IsActive() const { return _core && _core->alive; }
bool Tween::IsComplete() const { return _core && _core->complete; }

float Tween::Duration(bool includeLoopsAndDelay) const {
    if (!_core) return 0.0f;
    // Has to come before the other answers, because duration still holds a speed at this point.
    if (_core->speedBased) return 0.0f;  // not measured yet
    if (!includeLoopsAndDelay) return _core->duration;
    // An endless tween has no total, so -1 stands for it; callers must not add this up as a time.
    if (_core->infinite()) return -1.0f;
    return _core->FullDuration();
}

int Tween::CompletedLoops() const { return _core ? _core->completedLoops() : 0; }

// Without a running engine or a target it returns 0. A null target therefore does not match tweens
// that have no target.
int Tween::KillTweensOf(const Object* target, bool complete) {
    TweenManager* m = TweenManager::Current();
    if (!m || !target) return 0;
    return m->KillTweensOf(target->liveness().get(), complete);
}

// ---- value tweens ----

namespace {

// Builds the core but does not register it, so the caller can still set a target before Adopt.
// Returns null when either function is empty. A negative duration becomes 0, and the default mask
// of -1 selects all parts.
template <class V>
std::shared_ptr<TweenCore> MakeValue(const char* what, std::function<V()> getter, std::function<void(V)> setter,
                                     V end, float duration, int mask = -1) {
    if (!getter || !setter) {
        Log::Error("Tween.{}: a value tween needs both a getter and a setter; no tween was made.", what);
        return nullptr;
    }
    auto core = std::make_shared<detail::ValueTweener<V>>(std::move(getter), std::move(setter), end, mask);
    core->duration = duration > 0.0f ? duration : 0.0f;
    return core;
}

// NaN fails the comparison too and becomes 0.
float NonNegative(float d) { return d > 0.0f ? d : 0.0f; }

}  // namespace

// This and the overloads below differ only in the value type. The owner is optional and becomes
// the tween's target; without one, KillTweensOf cannot find the tween unless SetTarget is called.
Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
                const Object* owner) {
    auto core = MakeValue<float>("To", std::move(getter), std::move(setter), end, duration);
    if (!core) return {};
    if (owner) core->target = owner->liveness();
    return Adopt(std::move(core));
}

Tween Tween::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration,
                const Object* owner) {
    auto core = MakeValue<Vector2>("To", std::move(getter), std::move(setter), end, duration);
    if (!core) return {};
    if (owner) core->target = owner->liveness();
    return Adopt(std::move(core));
}

Tween Tween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration,
                const Object* owner) {
    auto core = MakeValue<Vector3>("To", std::move(getter), std::move(setter), end, duration);
    if (!core) return {};
    if (owner) core->target = owner->liveness();
    return Adopt(std::move(core));
}

Tween Tween::To(std::function<Vector4()> getter, std::function<void(Vector4)> setter, Vector4 end, float duration,
                const Object* owner) {
    auto core = MakeValue<Vector4>("To", std::move(getter), std::move(setter), end, duration);
    if (!core) return {};
    if (owner) core->target = owner->liveness();
    return Adopt(std::move(core));
}

Tween Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration,
                const Object* owner) {
    auto core = MakeValue<Color>("To", std::move(getter), std::move(setter), end, duration);
    if (!core) return {};
    if (owner) core->target = owner->liveness();
    return Adopt(std::move(core));
}

// The axes are mask bits, x = 1, y = 2, z = 4; the other components of the end are ignored. No
// target is set here.
Tween Tween::Axes(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, int axes,
                  float duration) {
    auto core = MakeValue<Vector3>("To", std::move(getter), std::move(setter), end, duration, axes);
    return core ? Adopt(std::move(core)) : Tween();
}

// Bit 3 of the mask is the alpha in Parts<Color>, so the zeros given for red, green and blue are
// never used.
Tween Tween::FadeColor(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                       float duration) {
    // Only the alpha moves, so a colour tween can run beside it.
    auto core = MakeValue<Color>("Fade", std::move(getter), std::move(setter), Color(0, 0, 0, endAlpha), duration,
                                 0b1000);
    return core ? Adopt(std::move(core)) : Tween();
}

// Runs on the ordinary float tweener with a getter that always answers the starting number, so
// there is no real variable to read back.
Tween Tween::Value(float from, float to, float duration, std::function<void(float)> onValue, const Object* owner) {
    if (!onValue) {
        Log::Error("Tween.Value: no function to hand the value to; no tween was made.");
        return {};
    }
    // MakeValue cannot return null here: the getter is a lambda and onValue was checked above.
    auto core = MakeValue<float>("Value", [from] { return from; }, std::move(onValue), to, duration);
    if (owner) core->target = owner->liveness();
    return Adopt(std::move(core));
}

// A sequence made of a pause with the callback at its end, so it can be killed or completed like
// any other tween. The owner serves both as the callback's owner and as the target. Without a
// running engine the handles are empty and the chain does nothing.
Tween Tween::DelayedCall(float delay, std::function<void()> fn, const Object* owner) {
    Sequence s = Sequence::Create();
    s.AppendInterval(delay).AppendCallback(std::move(fn), owner).SetTarget(owner);
    return s;
}

// ---- transforms ----

namespace {

// Every public transform factory below passes through this check, directly or through the overload
// it calls, before building a core, because OnTransform dereferences the pointer.
bool HasTransform(const char* what, const Transform* t) {
    if (t && !t->IsDestroyed()) return true;
    Log::Error("Tween.{}: the target is missing; no tween was made.", what);
    return false;
}

// The common last step for transform tweens: ties the core to the transform and clamps the
// duration to 0 or more. It expects a transform that HasTransform has accepted.
std::shared_ptr<TweenCore> OnTransform(Transform* t, std::shared_ptr<TweenCore> core, float duration) {
    core->target = t->liveness();
    core->duration = NonNegative(duration);
    return core;
}

// The mask limits the tween to some axes, so a MoveX and a MoveY on one transform can run side by
// side, each reading back the axis it does not own.
std::shared_ptr<TweenCore> MoveCore(Transform* t, Vector3 end, int mask, float duration, bool snapping, bool local) {
    auto core = std::make_shared<detail::ValueTweener<Vector3>>(
        local ? detail::LocalPositionOf(t) : detail::PositionOf(t),
        local ? detail::SetLocalPositionOf(t) : detail::SetPositionOf(t), end, mask);
    core->snapping = snapping;
    return OnTransform(t, std::move(core), duration);
}

std::shared_ptr<TweenCore> ScaleCore(Transform* t, Vector3 end, int mask, float duration) {
    auto core =
        std::make_shared<detail::ValueTweener<Vector3>>(detail::ScaleOf(t), detail::SetScaleOf(t), end, mask);
    return OnTransform(t, std::move(core), duration);
}

// A rotation tween of the world or local rotation; `to` is Euler angles or a quaternion.
template <class... To>
std::shared_ptr<TweenCore> RotationCore(Transform* t, bool local, float duration, To... to) {
    // The argument pack picks the constructor: a mode with Euler angles, or a single quaternion.
    auto core = std::make_shared<detail::RotationTweener>(detail::RotationOf(t, local), detail::SetRotationOf(t, local),
                                                          to...);
    return OnTransform(t, std::move(core), duration);
}

std::shared_ptr<TweenCore> CurveCore(Transform* t, std::unique_ptr<detail::Curve> curve, float duration,
                                     bool snapping, bool local) {
    auto core = std::make_shared<detail::CurveTweener>(local ? detail::LocalPositionOf(t) : detail::PositionOf(t),
                                                       local ? detail::SetLocalPositionOf(t)
                                                             : detail::SetPositionOf(t),
                                                       std::move(curve));
    core->snapping = snapping;
    return OnTransform(t, std::move(core), duration);
}

}  // namespace

Tween Tween::Move(Transform* t, Vector3 end, float duration, bool snapping) {
    if (!HasTransform("Move", t)) return {};
    return Adopt(MoveCore(t, end, detail::kXYZ, duration, snapping, false));
}
// The zeros for the other axes are only fillers; the mask keeps them from being written. The other
// single-axis moves and scales work the same way.
Tween Tween::MoveX(Transform* t, float end, float duration, bool snapping) {
    if (!HasTransform("MoveX", t)) return {};
    return Adopt(MoveCore(t, {end, 0, 0}, detail::kX, duration, snapping, false));
}
Tween Tween::MoveY(Transform* t, float end, float duration, bool snapping) {
    if (!HasTransform("MoveY", t)) return {};
    return Adopt(MoveCore(t, {0, end, 0}, detail::kY, duration, snapping, false));
}
Tween Tween::MoveZ(Transform* t, float end, float duration, bool snapping) {
    if (!HasTransform("MoveZ", t)) return {};
    return Adopt(MoveCore(t, {0, 0, end}, detail::kZ, duration, snapping, false));
}
// The y of the given end is ignored, so height stays free for another tween.
Tween Tween::MoveXZ(Transform* t, Vector3 end, float duration, bool snapping) {
    if (!HasTransform("MoveXZ", t)) return {};
    return Adopt(MoveCore(t, end, detail::kXZ, duration, snapping, false));
}
Tween Tween::LocalMove(Transform* t, Vector3 end, float duration, bool snapping) {
    if (!HasTransform("LocalMove", t)) return {};
    return Adopt(MoveCore(t, end, detail::kXYZ, duration, snapping, true));
}
Tween Tween::LocalMoveX(Transform* t, float end, float duration, bool snapping) {
    if (!HasTransform("LocalMoveX", t)) return {};
    return Adopt(MoveCore(t, {end, 0, 0}, detail::kX, duration, snapping, true));
}
Tween Tween::LocalMoveY(Transform* t, float end, float duration, bool snapping) {
    if (!HasTransform("LocalMoveY", t)) return {};
    return Adopt(MoveCore(t, {0, end, 0}, detail::kY, duration, snapping, true));
}
Tween Tween::LocalMoveZ(Transform* t, float end, float duration, bool snapping) {
    if (!HasTransform("LocalMoveZ", t)) return {};
    return Adopt(MoveCore(t, {0, 0, end}, detail::kZ, duration, snapping, true));
}

Tween Tween::Rotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
    if (!HasTransform("Rotate", t)) return {};
    return Adopt(RotationCore(t, false, duration, mode, endEuler));
}
Tween Tween::Rotate(Transform* t, Quaternion end, float duration) {
    if (!HasTransform("Rotate", t)) return {};
    return Adopt(RotationCore(t, false, duration, end));
}
Tween Tween::LocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
    if (!HasTransform("LocalRotate", t)) return {};
    return Adopt(RotationCore(t, true, duration, mode, endEuler));
}
Tween Tween::LocalRotate(Transform* t, Quaternion end, float duration) {
    if (!HasTransform("LocalRotate", t)) return {};
    return Adopt(RotationCore(t, true, duration, end));
}

// The same end goes to each axis; a relative tween adds the same amount to each and so keeps their
// differences.
Tween Tween::Scale(Transform* t, float end, float duration) {
    if (!HasTransform("Scale", t)) return {};
    return Adopt(ScaleCore(t, {end, end, end}, detail::kXYZ, duration));
}
Tween Tween::Scale(Transform* t, Vector3 end, float duration) {
    if (!HasTransform("Scale", t)) return {};
    return Adopt(ScaleCore(t, end, detail::kXYZ, duration));
}
Tween Tween::ScaleX(Transform* t, float end, float duration) {
    if (!HasTransform("ScaleX", t)) return {};
    return Adopt(ScaleCore(t, {end, 0, 0}, detail::kX, duration));
}
Tween Tween::ScaleY(Transform* t, float end, float duration) {
    if (!HasTransform("ScaleY", t)) return {};
    return Adopt(ScaleCore(t, {0, end, 0}, detail::kY, duration));
}
Tween Tween::ScaleZ(Transform* t, float end, float duration) {
    if (!HasTransform("ScaleZ", t)) return {};
    return Adopt(ScaleCore(t, {0, 0, end}, detail::kZ, duration));
}

// Works on the local position, unlike Move. The duration goes both to the curve, as given, and to
// the core, clamped.
Tween Tween::PunchPosition(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity,
                           bool snapping) {
    if (!HasTransform("PunchPosition", t)) return {};
    return Adopt(CurveCore(t, std::make_unique<detail::PunchCurve>(punch, duration, vibrato, elasticity), duration,
                           snapping, true));
}
// Needs the rotation version of the curve tweener, since the curve yields Euler offsets that must
// be combined with the start rotation.
Tween Tween::PunchRotation(Transform* t, Vector3 punchEuler, float duration, int vibrato, float elasticity) {
    if (!HasTransform("PunchRotation", t)) return {};
    auto core = std::make_shared<detail::RotationCurveTweener>(
        detail::RotationOf(t, true), detail::SetRotationOf(t, true),
        std::make_unique<detail::PunchCurve>(punchEuler, duration, vibrato, elasticity));
    return Adopt(OnTransform(t, std::move(core), duration));
}
// Built without CurveCore, which can only reach positions.
Tween Tween::PunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    if (!HasTransform("PunchScale", t)) return {};
    auto core = std::make_shared<detail::CurveTweener>(
        detail::ScaleOf(t), detail::SetScaleOf(t),
        std::make_unique<detail::PunchCurve>(punch, duration, vibrato, elasticity));
    return Adopt(OnTransform(t, std::move(core), duration));
}

Tween Tween::ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                           bool snapping, bool fadeOut, ShakeRandomness mode) {
    if (!HasTransform("ShakePosition", t)) return {};
    return Adopt(CurveCore(
        t, std::make_unique<detail::ShakeCurve>(strength, duration, vibrato, randomness, fadeOut, mode), duration,
        snapping, true));
}
// Spreads one strength over the three axes and leaves the target check and registration to the
// vector overload.
Tween Tween::ShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                           bool snapping, bool fadeOut, ShakeRandomness mode) {
    return ShakePosition(t, duration, Vector3(strength, strength, strength), vibrato, randomness, snapping, fadeOut,
                         mode);
}
Tween Tween::ShakeRotation(Transform* t, float duration, Vector3 strengthEuler, int vibrato, float randomness,
                           bool fadeOut, ShakeRandomness mode) {
    if (!HasTransform("ShakeRotation", t)) return {};
    auto core = std::make_shared<detail::RotationCurveTweener>(
        detail::RotationOf(t, true), detail::SetRotationOf(t, true),
        std::make_unique<detail::ShakeCurve>(strengthEuler, duration, vibrato, randomness, fadeOut, mode));
    return Adopt(OnTransform(t, std::move(core), duration));
}
Tween Tween::ShakeRotation(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut,
                           ShakeRandomness mode) {
    return ShakeRotation(t, duration, Vector3(strength, strength, strength), vibrato, randomness, fadeOut, mode);
}

// World positions here and local ones in LocalJump; the curve itself is the same for both.
Tween Tween::Jump(Transform* t, Vector3 end, float power, int jumps, float duration, bool snapping) {
    if (!HasTransform("Jump", t)) return {};
    return Adopt(CurveCore(t, std::make_unique<detail::JumpCurve>(end, power, jumps), duration, snapping, false));
}
Tween Tween::LocalJump(Transform* t, Vector3 end, float power, int jumps, float duration, bool snapping) {
    if (!HasTransform("LocalJump", t)) return {};
    return Adopt(CurveCore(t, std::make_unique<detail::JumpCurve>(end, power, jumps), duration, snapping, true));
}

// The waypoints are moved into the curve, which the tweener then owns. Path points are not snapped
// unless SetSnapping is called afterwards.
Tween Tween::Path(Transform* t, std::vector<Vector3> waypoints, float duration, PathType type, int resolution) {
    if (!HasTransform("Path", t)) return {};
    return Adopt(CurveCore(t, std::make_unique<detail::PathCurve>(std::move(waypoints), type, resolution), duration,
                           false, false));
}
Tween Tween::LocalPath(Transform* t, std::vector<Vector3> waypoints, float duration, PathType type, int resolution) {
    if (!HasTransform("LocalPath", t)) return {};
    return Adopt(CurveCore(t, std::make_unique<detail::PathCurve>(std::move(waypoints), type, resolution), duration,
                           false, true));
}

// ---- sequences ----

Sequence Sequence::Create() {
    // Registered like any tween. If Adopt fails, the core is null and the sequence is an empty
    // handle whose editing methods return at once.
    Tween t = Adopt(std::make_shared<detail::SequenceCore>());
    return Sequence(t._core);
}

// The shared path for Append, Join, Insert and Prepend. Checks come first, so a refused tween
// leaves the sequence as it was; then the child is made finite and measured, and last it is
// placed.
Sequence& Sequence::Put(Where where, float at, const Tween& tween) {
    // Indexed by the value of Where, so the names must stay in the order of that enum.
    static constexpr const char* kNames[] = {"Append", "Join", "Insert", "Prepend"};
    const char* what = kNames[static_cast<int>(where)];
    if (!_core) return *this;
    // An unchecked cast: it relies on a Sequence handle holding a SequenceCore, which is what
    // Create makes.
    auto* seq = static_cast<detail::SequenceCore*>(_core.get());
    if (!seq->CanEdit(what)) return *this;
    const std::shared_ptr<TweenCore>& child = tween._core;
    if (!child) {
        Log::Error("Sequence.{}: the tween is empty (never made or already gone); nothing was added.", what);
        return *this;
    }
    // A sequence inside itself would own itself and have no definite length.
    if (child.get() == seq) {
        Log::Error("Sequence.{}: a sequence cannot hold itself.", what);
        return *this;
    }
    // The sequence places the child by its full length from a fresh state, so the child must be
    // alive, belong to no other sequence and not have run yet.
    if (!child->alive || child->nested() || !child->untouched()) {
        Log::Error("Sequence.{}: the tween has already run, ended or joined another sequence; add tweens as they "
                   "are made.",
                   what);
        return *this;
    }
    if (child->infinite()) {
        Log::Warning("Sequence.{}: an endless tween plays its loop once inside a sequence.", what);
        // Without this the child's full length would not be finite, and nothing could be placed
        // after it. It has to happen before FullDuration is asked for.
        child->loops = 1;
    }
    // Must come before placing, since the length of the child is needed and a speed-based child
    // still holds a speed.
    child->ResolveSpeedDuration();
    // With a length of 3 and a last position of 2, Append places at 3, Join at 2, and Insert at
    // the given time but not below 0. The passed time is ignored except for Insert.
    switch (where) {
        case Where::Append: at = seq->length; break;
        case Where::Join: at = seq->lastPosition; break;
        case Where::Insert: at = NonNegative(at); break;
        case Where::Prepend:
            // What is already there moves back by the child's length before the child is added, so
            // the child itself is not shifted.
            seq->Shift(child->FullDuration());
            at = 0.0f;
            break;
    }
    seq->Add(at, child);
    return *this;
}

// The 0 passed by Append, Join and Prepend is a filler that Put replaces.
Sequence& Sequence::Append(const Tween& tween) { return Put(Where::Append, 0.0f, tween); }
Sequence& Sequence::Join(const Tween& tween) { return Put(Where::Join, 0.0f, tween); }
Sequence& Sequence::Insert(float at, const Tween& tween) { return Put(Where::Insert, at, tween); }
Sequence& Sequence::Prepend(const Tween& tween) { return Put(Where::Prepend, 0.0f, tween); }

Sequence& Sequence::AppendInterval(float seconds) {
    if (!_core) return *this;
    auto* seq = static_cast<detail::SequenceCore*>(_core.get());
    if (!seq->CanEdit("AppendInterval")) return *this;
    // Taken before the length grows, so a following Join starts together with the pause. With a
    // length of 3 and a pause of 2, the last position becomes 3 and the length 5.
    seq->lastPosition = seq->length;
    seq->length += NonNegative(seconds);
    // The duration of a sequence is kept equal to its length, so both must change together.
    seq->duration = seq->length;
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (!_core) return *this;
    auto* seq = static_cast<detail::SequenceCore*>(_core.get());
    if (!seq->CanEdit("PrependInterval")) return *this;
    seq->Shift(NonNegative(seconds));
    // A following Join starts at 0, alongside the new pause. Set after Shift so that this value
    // stands.
    seq->lastPosition = 0.0f;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn, const Object* owner) {
    if (!_core) return *this;
    auto* seq = static_cast<detail::SequenceCore*>(_core.get());
    if (!seq->CanEdit("AppendCallback")) return *this;
    // Placed at the current end, so it belongs after what has been added so far. Intervals
    // appended later do not move it.
    seq->AddCallback(seq->length, detail::MakeCallback(std::move(fn), owner));
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn, const Object* owner) {
    if (!_core) return *this;
    auto* seq = static_cast<detail::SequenceCore*>(_core.get());
    if (!seq->CanEdit("InsertCallback")) return *this;
    // A negative time becomes 0, as with Insert.
    seq->AddCallback(NonNegative(at), detail::MakeCallback(std::move(fn), owner));
    return *this;
}

}  // namespace engine
