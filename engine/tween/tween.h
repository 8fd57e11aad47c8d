#pragma once

// Tweens: values that move over time with an ease, bound to the object they animate.
//
//     engine::Tween::PunchScale(transform(), {0.2f, 0.2f, 0.2f}, 0.3f)
//         .SetEase(engine::Ease::OutBack)
//         .OnComplete(this, &UnlockPad::Open);
//
// The rules game code relies on:
// - Tweens advance once per frame after every Update and the waiting routines, in creation order.
//   A tween made during a frame's updates advances in that frame; one made by a tween callback waits
//   for the next frame.
// - The start value is read when the tween first runs, that is after its delay: a tween made now
//   starts from wherever the value stands when it begins.
// - Completion sets the exact end value (for a yoyo with an even loop count, the exact start).
// - `Kill(false)` leaves the value where it is and runs no OnComplete; `Kill(true)` and `Complete`
//   jump to the end and run OnComplete once. An endless tween cannot complete: both leave it where
//   it stands (Kill still ends it).
// - A tween keeps running while its target's object is inactive, and is dropped silently (no
//   OnComplete, no error; OnKill runs) when its target is destroyed. A sequence is dropped when
//   any tween in it loses its target.
// - Callbacks are bound to an object, as (object, member function) or (lambda, owner); a callback
//   whose object is gone is skipped. Callbacks may kill, complete or create tweens.
// - Tweens use scaled time unless told to ignore the time scale; those keep running while the time
//   scale is 0.
// - A handle names the tween without keeping it running: copying it is cheap, and once the tween
//   has ended every call on it does nothing. An empty handle behaves the same.
// - A tween put into a sequence belongs to the sequence: control it through the sequence.

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector.h"
#include "engine/tween/ease.h"

namespace engine {

class Transform;

namespace detail {
class TweenCore;
}  // namespace detail

enum class LoopType {
    Restart,      // every loop plays from the start again
    Yoyo,         // every other loop plays backwards
    Incremental,  // every loop goes on from where the last ended (adds the change again)
};

enum class RotateMode {
    Shortest,   // the short way round to the end orientation
    Beyond360,  // turns through the Euler angles as given, so 360 is a full turn
};

// How a shake picks its directions. Full: every swing is a reversal of the previous one turned by up
// to `randomness` degrees. Harmonic: swings come in exact out-and-back pairs, only every other one is
// turned, so the motion stays balanced about the rest pose.
enum class ShakeRandomness { Full, Harmonic };

enum class PathType { Linear, CatmullRom };

// What the generic shortcuts need of a target type (images, texts, sprites, materials, canvas
// groups, rect transforms).
template <class T>
concept ColorTarget = requires(T& t, const T& c, Color col) {
    { c.color() } -> std::convertible_to<Color>;
    t.SetColor(col);
};
template <class T>
concept AlphaTarget = requires(T& t, const T& c, float a) {
    { c.alpha() } -> std::convertible_to<float>;
    t.SetAlpha(a);
};
template <class T>
concept FillTarget = requires(T& t, const T& c, float f) {
    { c.fillAmount() } -> std::convertible_to<float>;
    t.SetFillAmount(f);
};
template <class T>
concept AnchoredPositionTarget = requires(T& t, const T& c, Vector2 p) {
    { c.anchoredPosition() } -> std::convertible_to<Vector2>;
    t.SetAnchoredPosition(p);
};

class Tween {
public:
    Tween() = default;

    // ---- configuration: set before the tween first runs and before it goes into a sequence ----
    Tween& SetEase(Ease ease);
    // Back: the overshoot (default 1.70158); Elastic: the amplitude.
    Tween& SetEase(Ease ease, float overshootOrAmplitude);
    // Elastic: amplitude and period.
    Tween& SetEase(Ease ease, float amplitude, float period);
    Tween& SetDelay(float seconds);
    // loops: -1 for forever. Inside a sequence an endless tween plays once. Punches, shakes, jumps
    // and paths restart each loop whatever the type asks.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs on unscaled time: unaffected by the time scale, also while it is 0. Inside a sequence the
    // sequence's clock counts.
    Tween& SetIgnoreTimeScale(bool ignore = true);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // The duration given is a speed (units or degrees per second); the duration follows from the
    // distance when the tween starts (inside a sequence: when the tween is put in).
    Tween& SetSpeedBased(bool speedBased = true);
    // Whole units only (pixel-exact UI moves).
    Tween& SetSnapping(bool snapping = true);
    // Ties the tween to an object: it ends with it, and KillTweensOf(object) finds it.
    Tween& SetTarget(const Object* target);

    // ---- callbacks ----
    // OnStart: when it first runs (after the delay). OnUpdate: every frame it moved, after the value
    // was set. OnStepComplete: when a loop ends. OnComplete: at the end. OnKill: when it goes, for
    // whatever reason.
    template <class T, class R>
        requires std::is_base_of_v<R, T>
    Tween& OnStart(T* target, void (R::*method)()) {
        return SetCallback(Slot::Start, Bind(target, method), ObjectOf(target));
    }
    Tween& OnStart(std::function<void()> fn, const Object* owner) {
        return SetCallback(Slot::Start, std::move(fn), owner);
    }
    template <class T, class R>
        requires std::is_base_of_v<R, T>
    Tween& OnUpdate(T* target, void (R::*method)()) {
        return SetCallback(Slot::Update, Bind(target, method), ObjectOf(target));
    }
    Tween& OnUpdate(std::function<void()> fn, const Object* owner) {
        return SetCallback(Slot::Update, std::move(fn), owner);
    }
    template <class T, class R>
        requires std::is_base_of_v<R, T>
    Tween& OnStepComplete(T* target, void (R::*method)()) {
        return SetCallback(Slot::StepComplete, Bind(target, method), ObjectOf(target));
    }
    Tween& OnStepComplete(std::function<void()> fn, const Object* owner) {
        return SetCallback(Slot::StepComplete, std::move(fn), owner);
    }
    template <class T, class R>
        requires std::is_base_of_v<R, T>
    Tween& OnComplete(T* target, void (R::*method)()) {
        return SetCallback(Slot::Complete, Bind(target, method), ObjectOf(target));
    }
    Tween& OnComplete(std::function<void()> fn, const Object* owner) {
        return SetCallback(Slot::Complete, std::move(fn), owner);
    }
    template <class T, class R>
        requires std::is_base_of_v<R, T>
    Tween& OnKill(T* target, void (R::*method)()) {
        return SetCallback(Slot::Kill, Bind(target, method), ObjectOf(target));
    }
    Tween& OnKill(std::function<void()> fn, const Object* owner) {
        return SetCallback(Slot::Kill, std::move(fn), owner);
    }

    // ---- control ----
    void Kill(bool complete = false);
    void Complete();
    // Not killed and not finished (also true while it waits out its delay).
    bool IsPlaying() const;
    // Not killed yet.
    bool IsActive() const;
    bool IsComplete() const;
    // One loop's duration (for a speed-based tween, known once it started), or every loop and the
    // delay; -1 for endless loops.
    float Duration(bool includeLoopsAndDelay = false) const;
    int CompletedLoops() const;
    explicit operator bool() const { return IsActive(); }

    // ---- value tweens: a getter and a setter ----
    // `owner` is the object the getter and setter reach into: the tween ends with it, and
    // KillTweensOf(owner) finds it. Null only when they reach nothing that can be destroyed.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
                    const Object* owner);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                    float duration, const Object* owner);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                    float duration, const Object* owner);
    static Tween To(std::function<Vector4()> getter, std::function<void(Vector4)> setter, Vector4 end,
                    float duration, const Object* owner);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration,
                    const Object* owner);
    // A float from `from` to `to` handed to `onValue` every frame (shader properties, counters); it
    // ends with `owner`, and KillTweensOf(owner) finds it.
    static Tween Value(float from, float to, float duration, std::function<void(float)> onValue,
                       const Object* owner);

    // A call after `delay` seconds (scaled time unless SetIgnoreTimeScale); it ends with `owner`.
    static Tween DelayedCall(float delay, std::function<void()> fn, const Object* owner);
    template <class T, class R>
        requires std::is_base_of_v<R, T>
    static Tween DelayedCall(float delay, T* target, void (R::*method)()) {
        return DelayedCall(delay, Bind(target, method), ObjectOf(target));
    }

    // ---- transforms ----
    static Tween Move(Transform* t, Vector3 end, float duration, bool snapping = false);
    static Tween MoveX(Transform* t, float end, float duration, bool snapping = false);
    static Tween MoveY(Transform* t, float end, float duration, bool snapping = false);
    static Tween MoveZ(Transform* t, float end, float duration, bool snapping = false);
    // Only x and z; the height stays free for other tweens.
    static Tween MoveXZ(Transform* t, Vector3 end, float duration, bool snapping = false);
    static Tween LocalMove(Transform* t, Vector3 end, float duration, bool snapping = false);
    static Tween LocalMoveX(Transform* t, float end, float duration, bool snapping = false);
    static Tween LocalMoveY(Transform* t, float end, float duration, bool snapping = false);
    static Tween LocalMoveZ(Transform* t, float end, float duration, bool snapping = false);
    // World rotation to Euler angles in degrees.
    static Tween Rotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Shortest);
    static Tween Rotate(Transform* t, Quaternion end, float duration);
    static Tween LocalRotate(Transform* t, Vector3 endEuler, float duration,
                             RotateMode mode = RotateMode::Shortest);
    static Tween LocalRotate(Transform* t, Quaternion end, float duration);
    // Local scale.
    static Tween Scale(Transform* t, float end, float duration);
    static Tween Scale(Transform* t, Vector3 end, float duration);
    static Tween ScaleX(Transform* t, float end, float duration);
    static Tween ScaleY(Transform* t, float end, float duration);
    static Tween ScaleZ(Transform* t, float end, float duration);

    // Punches swing the local value out by `punch` and back, then ever smaller the other way,
    // ending at rest. vibrato: swings per second (0 still gives one out-and-back); elasticity 0..1:
    // how far the swings go past the rest (0: never).
    static Tween PunchPosition(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f,
                               bool snapping = false);
    static Tween PunchRotation(Transform* t, Vector3 punchEuler, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    static Tween PunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);

    // Shakes jolt the local value in random directions, at most `strength` along each axis, and end
    // at rest. vibrato: jolts per second; randomness: degrees (0..180) a jolt may turn away from a
    // straight reversal; fadeOut: the jolts shrink to nothing. The directions are drawn from the
    // shared random generator when the shake is made.
    static Tween ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool snapping = false, bool fadeOut = true,
                               ShakeRandomness mode = ShakeRandomness::Full);
    static Tween ShakePosition(Transform* t, float duration, float strength = 1.0f, int vibrato = 10,
                               float randomness = 90.0f, bool snapping = false, bool fadeOut = true,
                               ShakeRandomness mode = ShakeRandomness::Full);
    static Tween ShakeRotation(Transform* t, float duration, Vector3 strengthEuler, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true,
                               ShakeRandomness mode = ShakeRandomness::Full);
    static Tween ShakeRotation(Transform* t, float duration, float strength = 90.0f, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true,
                               ShakeRandomness mode = ShakeRandomness::Full);

    // Hops to `end` (world position) in `jumps` arcs of height `power`; the ease paces the ground
    // travel, the arcs keep even time.
    static Tween Jump(Transform* t, Vector3 end, float power, int jumps, float duration, bool snapping = false);
    static Tween LocalJump(Transform* t, Vector3 end, float power, int jumps, float duration,
                           bool snapping = false);

    // Runs from the current position through the waypoints at an even speed; `resolution` samples per
    // segment measure the curve.
    static Tween Path(Transform* t, std::vector<Vector3> waypoints, float duration,
                      PathType type = PathType::CatmullRom, int resolution = 10);
    static Tween LocalPath(Transform* t, std::vector<Vector3> waypoints, float duration,
                           PathType type = PathType::CatmullRom, int resolution = 10);

    // ---- colours, alphas, fills, anchored positions of any type with the accessors ----
    // A target that is not itself an object (a material owned by a renderer) names the object whose
    // destruction ends the tween as `owner`.
    template <ColorTarget T>
    static Tween ToColor(T* target, Color end, float duration, const Object* owner = nullptr) {
        const Object* life = LifeOf(target, owner, "ToColor");
        if (!life) return {};
        return To(std::function<Color()>([target] { return target->color(); }),
                  std::function<void(Color)>([target](Color c) { target->SetColor(c); }), end, duration, life);
    }
    // The alpha of a canvas group (alpha()), or of a colour (color().a) for the rest.
    template <class T>
        requires AlphaTarget<T> || ColorTarget<T>
    static Tween Fade(T* target, float endAlpha, float duration, const Object* owner = nullptr) {
        const Object* life = LifeOf(target, owner, "Fade");
        if (!life) return {};
        if constexpr (AlphaTarget<T>) {
            return To(std::function<float()>([target] { return target->alpha(); }),
                      std::function<void(float)>([target](float a) { target->SetAlpha(a); }), endAlpha, duration,
                      life);
        } else {
            return FadeColor([target] { return target->color(); }, [target](Color c) { target->SetColor(c); },
                             endAlpha, duration)
                .SetTarget(life);
        }
    }
    template <FillTarget T>
    static Tween FillAmount(T* target, float end, float duration, const Object* owner = nullptr) {
        const Object* life = LifeOf(target, owner, "FillAmount");
        if (!life) return {};
        return To(std::function<float()>([target] { return target->fillAmount(); }),
                  std::function<void(float)>([target](float f) { target->SetFillAmount(f); }), end, duration, life);
    }
    template <AnchoredPositionTarget T>
    static Tween AnchorPos(T* target, Vector2 end, float duration, bool snapping = false,
                           const Object* owner = nullptr) {
        return AnchoredAxes(target, owner, "AnchorPos", Vector3(end.x, end.y, 0.0f), 0b011, duration, snapping);
    }
    template <AnchoredPositionTarget T>
    static Tween AnchorPosX(T* target, float end, float duration, bool snapping = false,
                            const Object* owner = nullptr) {
        return AnchoredAxes(target, owner, "AnchorPosX", Vector3(end, 0.0f, 0.0f), 0b001, duration, snapping);
    }
    template <AnchoredPositionTarget T>
    static Tween AnchorPosY(T* target, float end, float duration, bool snapping = false,
                            const Object* owner = nullptr) {
        return AnchoredAxes(target, owner, "AnchorPosY", Vector3(0.0f, end, 0.0f), 0b010, duration, snapping);
    }

    // Ends every tween tied to `target` (and every sequence holding one); returns how many. Tweens of
    // other targets run on.
    static int KillTweensOf(const Object* target, bool complete = false);

protected:
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : _core(std::move(core)) {}
    friend class Sequence;
    std::shared_ptr<detail::TweenCore> _core;

private:
    enum class Slot { Start, Update, StepComplete, Complete, Kill };
    Tween& SetCallback(Slot slot, std::function<void()> fn, const Object* owner);

    template <class T, class R>
    static std::function<void()> Bind(T* target, void (R::*method)()) {
        if (!target) return {};
        R* r = static_cast<R*>(target);
        return [r, method] { (r->*method)(); };
    }
    template <class U>
    static const Object* ObjectOf(U* p) {
        if constexpr (std::is_base_of_v<Object, U>) {
            return p;
        } else if constexpr (std::is_polymorphic_v<U>) {
            return p ? dynamic_cast<const Object*>(p) : nullptr;
        } else {
            return nullptr;
        }
    }
    // The object whose end ends a shortcut's tween: the owner, else the target itself. Null (and
    // an error logged) when there is none.
    template <class T>
    static const Object* LifeOf(T* target, const Object* owner, const char* what) {
        const Object* life = target ? (owner ? owner : ObjectOf(target)) : nullptr;
        if (!life) ReportMissingTarget(what, target == nullptr);
        return life;
    }
    template <AnchoredPositionTarget T>
    static Tween AnchoredAxes(T* target, const Object* owner, const char* what, Vector3 end, int axes,
                              float duration, bool snapping) {
        const Object* life = LifeOf(target, owner, what);
        if (!life) return {};
        return Axes(std::function<Vector3()>([target] { return Vector3(target->anchoredPosition()); }),
                    std::function<void(Vector3)>(
                        [target](Vector3 v) { target->SetAnchoredPosition(Vector2(v.x, v.y)); }),
                    end, axes, duration)
            .SetTarget(life)
            .SetSnapping(snapping);
    }
    // A vector tween of the masked axes only (bit 0: x, 1: y, 2: z); the others stay free.
    static Tween Axes(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, int axes,
                      float duration);
    static Tween FadeColor(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                           float duration);
    static void ReportMissingTarget(const char* what, bool targetMissing);
    // Hands a new tween to the manager; an empty handle (and an error) without an engine.
    static Tween Adopt(std::shared_ptr<detail::TweenCore> core);
};

// A time line of tweens and callbacks, itself a tween (ease, loops, delay, callbacks, kill). Build it
// in the call that makes it; it cannot change once it runs or once it is put in another sequence.
// Its own ease (Linear unless set) paces the whole time line.
// - A tween in it starts (reads its start value) when the play head reaches it, so a move appended
//   after another move starts where the first one ended.
// - However far one frame moves the play head, each callback passed runs once, in time order, after
//   the tweens before it have reached its time. Completing the sequence runs the callbacks still
//   ahead, in order, before OnComplete.
// - Yoyo loops play the line backwards, callbacks included; restart loops put every tween back to its
//   start; incremental loops let every tween go on by its own change once more.
class Sequence : public Tween {
public:
    Sequence() = default;
    static Sequence Create();

    // After everything so far.
    Sequence& Append(const Tween& tween);
    // At the same time as the last tween, callback or interval added.
    Sequence& Join(const Tween& tween);
    // At `at` seconds from the start.
    Sequence& Insert(float at, const Tween& tween);
    // Before everything so far (which moves back by the tween's length).
    Sequence& Prepend(const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn, const Object* owner);
    template <class T, class R>
        requires std::is_base_of_v<R, T>
    Sequence& AppendCallback(T* target, void (R::*method)()) {
        return AppendCallback(Bind(target, method), ObjectOf(target));
    }
    Sequence& InsertCallback(float at, std::function<void()> fn, const Object* owner);
    template <class T, class R>
        requires std::is_base_of_v<R, T>
    Sequence& InsertCallback(float at, T* target, void (R::*method)()) {
        return InsertCallback(at, Bind(target, method), ObjectOf(target));
    }

    // The configuration of Tween, keeping the sequence type for chaining.
    Sequence& SetEase(Ease ease) { Tween::SetEase(ease); return *this; }
    Sequence& SetEase(Ease ease, float overshootOrAmplitude) {
        Tween::SetEase(ease, overshootOrAmplitude);
        return *this;
    }
    Sequence& SetEase(Ease ease, float amplitude, float period) {
        Tween::SetEase(ease, amplitude, period);
        return *this;
    }
    Sequence& SetDelay(float seconds) { Tween::SetDelay(seconds); return *this; }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { Tween::SetLoops(loops, type); return *this; }
    Sequence& SetIgnoreTimeScale(bool ignore = true) { Tween::SetIgnoreTimeScale(ignore); return *this; }
    Sequence& SetTarget(const Object* target) { Tween::SetTarget(target); return *this; }
    template <class... A>
    Sequence& OnStart(A&&... a) { Tween::OnStart(std::forward<A>(a)...); return *this; }
    template <class... A>
    Sequence& OnUpdate(A&&... a) { Tween::OnUpdate(std::forward<A>(a)...); return *this; }
    template <class... A>
    Sequence& OnStepComplete(A&&... a) { Tween::OnStepComplete(std::forward<A>(a)...); return *this; }
    template <class... A>
    Sequence& OnComplete(A&&... a) { Tween::OnComplete(std::forward<A>(a)...); return *this; }
    template <class... A>
    Sequence& OnKill(A&&... a) { Tween::OnKill(std::forward<A>(a)...); return *this; }

private:
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
    enum class Where { Append, Join, Insert, Prepend };
    Sequence& Put(Where where, float at, const Tween& tween);
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::LoopType, {engine::LoopType::Restart, "Restart"}, {engine::LoopType::Yoyo, "Yoyo"},
                  {engine::LoopType::Incremental, "Incremental"});
ENGINE_ENUM_NAMES(engine::RotateMode, {engine::RotateMode::Shortest, "Shortest"},
                  {engine::RotateMode::Beyond360, "Beyond360"});
ENGINE_ENUM_NAMES(engine::ShakeRandomness, {engine::ShakeRandomness::Full, "Full"},
                  {engine::ShakeRandomness::Harmonic, "Harmonic"});
ENGINE_ENUM_NAMES(engine::PathType, {engine::PathType::Linear, "Linear"},
                  {engine::PathType::CatmullRom, "CatmullRom"});
