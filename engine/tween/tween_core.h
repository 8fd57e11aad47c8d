#pragma once

// The inside of tweens and sequences. Game code uses tween.h; this is for the tween files and their
// tests.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine::detail {

class SequenceCore;

// A callback and the object whose destruction cancels it (none: always runs).
struct TweenCallback {
    // Shared so that a callback that replaces or ends its own tween keeps running safely.
    std::shared_ptr<const std::function<void()>> fn;
    std::shared_ptr<Liveness> owner;
    bool bound = false;

    explicit operator bool() const { return static_cast<bool>(fn); }
    bool OwnerAlive() const { return !bound || owner->object != nullptr; }
};

// The callbacks of a tween, kept apart so that tweens without any stay small.
struct TweenCallbacks {
    TweenCallback start, update, stepComplete, complete, kill;
};

// One tween or sequence. The manager owns root tweens; a sequence owns the tweens put into it.
// Handles share ownership, so a handle kept past the tween's end still reads safely.
class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    virtual ~TweenCore() = default;

    // ---- configuration ----
    float delay = 0.0f;
    float duration = 0.0f;  // one loop; for speed-based tweens the speed until the tween starts
    int loops = 1;          // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Unset;
    EaseParams easeParams;
    bool ignoreTimeScale = false;
    bool relative = false;
    bool speedBased = false;
    bool snapping = false;
    std::shared_ptr<Liveness> target;  // empty: the tween is tied to no object
    std::unique_ptr<TweenCallbacks> callbacks;  // made when the first one is set
    TweenCallbacks& Callbacks() {
        if (!callbacks) callbacks = std::make_unique<TweenCallbacks>();
        return *callbacks;
    }

    // ---- state ----
    bool alive = true;     // false once killed (completion kills a root tween)
    bool started = false;  // the delay is over and the start values were read
    bool complete = false;
    SequenceCore* parent = nullptr;  // the sequence that owns it, if any

    bool nested() const { return parent != nullptr; }
    // Never advanced: it can still go into a sequence.
    bool untouched() const { return !started && _delayElapsed == 0.0f && _elapsed == 0.0f; }
    int completedLoops() const { return _completedLoops; }
    bool infinite() const { return loops < 0; }
    // Delay plus every loop (infinite loops count once: the time line of a sequence).
    float FullDuration() const;
    // The tween at the top of its sequence chain.
    TweenCore* Root();

    // The object's liveness is still there (true for a tween without target). A sequence checks
    // every tween in it.
    virtual bool TargetsAlive() const;
    // True when this tween, or one inside it, is tied to `key`.
    virtual bool HasTarget(const Liveness* key) const;
    // Measures a speed-based tween now, so a sequence can place it on its time line.
    virtual void ResolveSpeedDuration() {}

    // A root tween's frame: `dt` of its own clock.
    void Advance(float dt);
    // Inside a sequence: the time since the tween's place on the time line began, delay included.
    void SeekLocal(float localTime);
    // Jumps to the end and runs the completion once. Nothing for endless tweens.
    void Complete();
    // Ends the tween; the completing form jumps to the end first. Runs OnKill.
    void Kill(bool completeFirst);
    // The target went away: stop where it is, no completion.
    void KillSilently();

protected:
    // Reads the start values (and the duration of a speed-based tween). False when the target is gone.
    virtual bool Startup() = 0;
    // Shows loop `loop` at linear progress `u` in [0, 1] of that loop; `backwards` when yoyo plays it
    // in reverse.
    virtual void Render(int loop, float u, bool backwards) = 0;
    // Loop `loop` ends on the way to a later loop (a sequence runs what is left of it). False when a
    // callback ended or moved the tween.
    virtual bool EndLoop(int /*loop*/) { return true; }
    // Loop `loop` begins after an earlier one ended.
    virtual void BeginLoop(int /*loop*/) {}
    // Back to the start values without callbacks (a sequence around it restarts).
    virtual void Rewind();
    // An enclosing sequence began another incremental loop: play again from the top, adding the
    // change once more.
    virtual void AddParentIncrement();
    // Marks this tween and everything inside it dead, then runs the OnKill callbacks.
    virtual void MarkDead();
    virtual void RunKillCallbacks();
    // The ease applied to linear progress u.
    float Eased(float u) const { return Evaluate(ease, u, easeParams); }
    // Loops added by incremental looping of enclosing sequences.
    int parentIncrements = 0;
    // False when a callback ended or moved the tween (stop what the caller was doing).
    bool Unchanged(uint64_t generation) const { return alive && generation == _generation; }
    bool Fire(const TweenCallback& cb, uint64_t generation);
    bool Fire(TweenCallback TweenCallbacks::*which, uint64_t generation) {
        if (!callbacks) return Unchanged(generation);
        return Fire((*callbacks).*which, generation);
    }
    bool EnsureStarted();
    // Moves to `elapsed` seconds past the delay, firing the loop and completion callbacks.
    void GotoElapsed(float elapsed);

    float _delayElapsed = 0.0f;
    float _elapsed = 0.0f;
    int _completedLoops = 0;
    uint64_t _generation = 0;
    friend class SequenceCore;
};

// A time line of tweens and callbacks.
class SequenceCore final : public TweenCore {
public:
    SequenceCore();

    struct Item {
        float at = 0.0f;
        std::shared_ptr<TweenCore> tween;  // null for a callback
        TweenCallback callback;
    };
    // False (with an error logged) when the sequence can no longer change.
    bool CanEdit(const char* what) const;
    void Add(float at, std::shared_ptr<TweenCore> tween);
    void AddCallback(float at, TweenCallback cb);
    void Shift(float by);
    float length = 0.0f;        // the time line's length (one loop)
    float lastPosition = 0.0f;  // where the last tween, callback or interval went: Join's place

    bool TargetsAlive() const override;
    bool HasTarget(const Liveness* key) const override;

protected:
    bool Startup() override { return true; }
    void Render(int loop, float u, bool backwards) override;
    bool EndLoop(int loop) override;
    void BeginLoop(int loop) override;
    void Rewind() override;
    void AddParentIncrement() override;
    void MarkDead() override;
    void RunKillCallbacks() override;

private:
    // Moves the play head to `to`, running what lies between in time order (reverse order when
    // moving back). False when a callback ended or moved the sequence.
    bool MoveHead(float to);
    // Moves the tweens among the first `count` items that have begun by `t` to `t`.
    bool SeekForward(float t, size_t count, uint64_t gen);
    // Moves the tweens back to `t` before the callback at index `callback` runs (all at the end).
    bool SeekBackward(float t, size_t callback, uint64_t gen);
    std::vector<Item> _items;  // sorted by `at`, then by the order they were added
    float _head = -1.0f;       // before the start: callbacks at 0 still run
};

}  // namespace engine::detail
