/*
 * Plays tweens and time lines by jumping to a point in time and showing the value there. A root
 * tween gets time through Advance, a nested one through SeekLocal; both take off the delay, start
 * the tween once and hand over to GotoElapsed, which ends loops, renders and fires callbacks. A
 * sequence is itself a tween whose progress places a play head, and MoveHead passes that time on
 * to its items. A callback may kill or move the tween that fired it, so GotoElapsed takes a new
 * generation number each time and stops when Unchanged turns false.
 */
#include "engine/tween/tween_core.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/mathf.h"

namespace engine::detail {

// ---- tween ----

float TweenCore::FullDuration() const { return delay + duration * static_cast<float>(infinite() ? 1 : loops); }

TweenCore* TweenCore::Root() {
    TweenCore* t = this;
    while (t->parent) t = t->parent;
    return t;
}

bool TweenCore::TargetsAlive() const { return !target || target->object != nullptr; }

bool TweenCore::HasTarget(const Liveness* key) const { return target && target.get() == key; }

// A missing callback, or one whose owner is gone, is skipped and does not stop the caller: the
// result tells only whether the tween is still alive and unmoved.
bool TweenCore::Fire(const TweenCallback& cb, uint64_t generation) {
    if (cb && cb.OwnerAlive()) {
        const std::shared_ptr<const std::function<void()>> fn = cb.fn;  // survives being replaced
        (*fn)();
    }
    return Unchanged(generation);
}

bool TweenCore::EnsureStarted() {
    if (started) return alive;
    if (!TargetsAlive()) {
        Root()->KillSilently();
        return false;
    }
    if (!Startup()) return false;
    // Set before the start callback, so a Complete or Kill called from it does not start the tween
    // a second time.
    started = true;
    return Fire(&TweenCallbacks::start, _generation);
}

void TweenCore::Advance(float dt) {
    if (!alive || complete) return;
    if (!TargetsAlive()) {
        KillSilently();
        return;
    }
    if (_delayElapsed < delay) {
        _delayElapsed += dt;
        if (_delayElapsed < delay) return;
        // Carry the surplus past the delay into the tween: with a delay of 0.5, 0.4 waited and dt
        // 0.25, the tween starts at 0.15.
        dt = _delayElapsed - delay;
    }
    if (!started && !EnsureStarted()) return;
    GotoElapsed(_elapsed + dt);
}

void TweenCore::SeekLocal(float localTime) {
    if (!alive) return;
    if (!started) {
        if (localTime < delay) return;
        if (!EnsureStarted()) return;
    }
    GotoElapsed(Mathf::Max(0.0f, localTime - delay));
}

void TweenCore::GotoElapsed(float t) {
    const uint64_t gen = ++_generation;
    const int total = infinite() ? -1 : loops;
    int goal;  // completed loops once there
    int loop;
    float u;
    bool finishing = false;
    if (duration <= 0.0f) {
        // Instant: a finite tween is done at once; an endless one ends a loop per step.
        if (total > 0) {
            finishing = true;
            goal = total;
        } else {
            goal = _completedLoops + 1;
        }
        loop = goal - 1;
        u = 1.0f;
    } else if (total > 0 && t >= duration * static_cast<float>(total)) {
        finishing = true;
        t = duration * static_cast<float>(total);
        goal = total;
        loop = total - 1;
        u = 1.0f;
    } else if (t < duration) {
        goal = 0;  // the usual case: inside the first loop
        loop = 0;
        u = t > 0.0f ? t / duration : 0.0f;
    } else {
        // With a duration of 2 and t at 5, two loops are done, loop 2 is showing and u is (5 - 4)
        // / 2 = 0.5.
        goal = static_cast<int>(std::floor(t / duration));
        loop = goal;
        u = Mathf::Clamp01((t - static_cast<float>(loop) * duration) / duration);
    }
    if (finishing && complete) return;  // already showing the end
    // Set before the callbacks below, since Kill(true) from one of them relies on it to leave the
    // ending to this call.
    complete = finishing;
    _elapsed = t;

    // Loops that end on the way (the last one of a finishing move ends below, after the update).
    const int last = finishing ? goal - 1 : goal;
    // A step can cross several loops. Going straight to the end of 3 loops, two end here and the
    // third after Render; the count goes up before each stepComplete, so the callback reads the
    // new number.
    while (_completedLoops < last) {
        if (!EndLoop(_completedLoops)) return;
        ++_completedLoops;
        if (!Fire(&TweenCallbacks::stepComplete, gen)) return;
        BeginLoop(_completedLoops);
        if (!Unchanged(gen)) return;
    }
    if (_completedLoops > last) _completedLoops = last;  // moved back (inside a sequence)

    // A callback fired above may have destroyed the object, so look again right before Render.
    if (target && !target->object) {
        Root()->KillSilently();
        return;
    }
    Render(loop, u, loopType == LoopType::Yoyo && (loop % 2) == 1);
    if (!Unchanged(gen)) return;
    if (!Fire(&TweenCallbacks::update, gen)) return;
    if (!finishing) return;
    _completedLoops = goal;
    if (!Fire(&TweenCallbacks::stepComplete, gen)) return;
    if (!Fire(&TweenCallbacks::complete, gen)) return;
    // A nested tween stays alive when complete, so that its sequence can rewind it or move it
    // back; a root tween is finished for good.
    if (!nested()) {
        MarkDead();
        RunKillCallbacks();
    }
}

void TweenCore::Rewind() {
    if (!started) return;
    _elapsed = 0.0f;
    _completedLoops = 0;
    complete = false;
    if (TargetsAlive()) Render(0, 0.0f, false);
}

void TweenCore::AddParentIncrement() {
    ++parentIncrements;
    _elapsed = 0.0f;
    _completedLoops = 0;
    complete = false;
}

void TweenCore::Complete() {
    if (!alive || complete || nested() || infinite()) return;
    if (!TargetsAlive()) {
        KillSilently();
        return;
    }
    if (!started && !EnsureStarted()) return;
    GotoElapsed(duration * static_cast<float>(loops));
}

void TweenCore::Kill(bool completeFirst) {
    if (!alive || nested()) return;
    if (completeFirst) {
        // Asked from a callback of its own completion: that completion ends it.
        if (complete) return;
        // Does nothing for an endless tween, which is then still alive and ends below without
        // completion callbacks.
        Complete();
        if (!alive) return;
    }
    MarkDead();
    RunKillCallbacks();
}

void TweenCore::KillSilently() {
    if (!alive) return;
    MarkDead();
    RunKillCallbacks();
}

void TweenCore::MarkDead() { alive = false; }

void TweenCore::RunKillCallbacks() {
    if (!callbacks) return;
    // Copied first, because the reset below destroys the original; with callbacks gone, a second
    // call finds nothing to run.
    const TweenCallback cb = callbacks->kill;
    // Nothing else runs on a dead tween: let the captures go now.
    callbacks.reset();
    if (cb && cb.OwnerAlive()) (*cb.fn)();
}

// ---- sequence ----

SequenceCore::SequenceCore() { ease = Ease::Linear; }

bool SequenceCore::CanEdit(const char* what) const {
    if (!alive) return false;
    if (started || _delayElapsed > 0.0f || _elapsed > 0.0f) {
        Log::Error("Sequence.{}: the sequence has already started; build it before it runs.", what);
        return false;
    }
    if (nested()) {
        Log::Error("Sequence.{}: the sequence is inside another sequence and can no longer change.", what);
        return false;
    }
    return true;
}

void SequenceCore::Add(float at, std::shared_ptr<TweenCore> tween) {
    tween->parent = this;
    // Must come before the move below empties tween. Later changes to the tween do not update
    // length. Placed at 1 with a delay of 0.5 and 2 loops of 2, it ends at 5.5.
    const float end = at + tween->FullDuration();
    Item item;
    item.at = at;
    item.tween = std::move(tween);
    // After every item at the same time: ties run in the order they were added.
    auto pos = std::upper_bound(_items.begin(), _items.end(), at, [](float a, const Item& i) { return a < i.at; });
    _items.insert(pos, std::move(item));
    length = Mathf::Max(length, end);
    // The base class keeps time by duration while Render scales by length, so the two must stay
    // equal.
    duration = length;
    lastPosition = at;
}

void SequenceCore::AddCallback(float at, TweenCallback cb) {
    Item item;
    item.at = at;
    item.callback = std::move(cb);
    auto pos = std::upper_bound(_items.begin(), _items.end(), at, [](float a, const Item& i) { return a < i.at; });
    _items.insert(pos, std::move(item));
    length = Mathf::Max(length, at);
    duration = length;
    lastPosition = at;
}

void SequenceCore::Shift(float by) {
    for (Item& i : _items) i.at += by;
    length += by;
    duration = length;
}

bool SequenceCore::TargetsAlive() const {
    if (!TweenCore::TargetsAlive()) return false;
    for (const Item& i : _items)
        if (i.tween && !i.tween->TargetsAlive()) return false;
    return true;
}

bool SequenceCore::HasTarget(const Liveness* key) const {
    if (TweenCore::HasTarget(key)) return true;
    for (const Item& i : _items)
        if (i.tween && i.tween->HasTarget(key)) return true;
    return false;
}

void SequenceCore::Render(int /*loop*/, float u, bool backwards) {
    // Clamped because an ease may go past 0 or 1 and the head must stay on the time line. A length
    // of 4 at u = 0.25, linear and backwards, gives 3.
    const float p = Mathf::Clamp01(Eased(backwards ? 1.0f - u : u)) * length;
    MoveHead(p);
}

// Finishes the loop before the next one begins, so a callback at 1.9 of a length of 2 still runs
// when a step goes from 1.8 to 2.3.
bool SequenceCore::EndLoop(int loop) {
    const bool backwards = loopType == LoopType::Yoyo && (loop % 2) == 1;
    return MoveHead(backwards ? 0.0f : length);
}

void SequenceCore::BeginLoop(int /*loop*/) {
    if (loopType == LoopType::Yoyo) return;  // the head turns round where it is
    if (loopType == LoopType::Incremental) {
        for (Item& i : _items)
            if (i.tween) i.tween->AddParentIncrement();
    } else {
        // Last to first: when several tweens drive the same property, the earliest is rewound last
        // and its start value is the one left showing.
        for (size_t k = _items.size(); k-- > 0;)
            if (_items[k].tween) _items[k].tween->Rewind();
    }
    _head = -1.0f;  // callbacks at the start run again
}

void SequenceCore::Rewind() {
    for (size_t k = _items.size(); k-- > 0;)
        if (_items[k].tween) _items[k].tween->Rewind();
    _head = -1.0f;
    _elapsed = 0.0f;
    _completedLoops = 0;
    complete = false;
}

void SequenceCore::AddParentIncrement() {
    for (Item& i : _items)
        if (i.tween) i.tween->AddParentIncrement();
    _head = -1.0f;
    _elapsed = 0.0f;
    _completedLoops = 0;
    complete = false;
}

void SequenceCore::RunKillCallbacks() {
    TweenCore::RunKillCallbacks();
    for (Item& i : _items) {
        if (i.tween) i.tween->RunKillCallbacks();
        i.callback = {};
    }
}

void SequenceCore::MarkDead() {
    alive = false;
    for (Item& i : _items)
        if (i.tween) i.tween->MarkDead();
}

bool SequenceCore::MoveHead(float to) {
    const uint64_t gen = _generation;
    const float from = _head;
    const size_t n = _items.size();
    // Each callback passed on the way runs once, after the tweens before it reached its time.
    if (to >= from) {
        for (size_t k = 0; k < n && _items[k].at <= to; ++k) {
            const Item& it = _items[k];
            // A callback at the head's old place has already run, so it must lie strictly past it;
            // the initial head of -1 lets one at 0 through.
            if (it.tween || !(it.at > from)) continue;
            if (!SeekForward(it.at, k, gen)) return false;
            _head = it.at;  // a callback that completes the sequence goes on from here
            if (!Fire(it.callback, gen)) return false;
        }
        if (!SeekForward(to, n, gen)) return false;
    } else {
        for (size_t k = n; k-- > 0;) {
            const Item& it = _items[k];
            // Going back, the range includes the target and leaves out the old place: from 2 to 1
            // a callback at 1 runs and one at 2 does not.
            if (it.tween || !(it.at >= to && it.at < from)) continue;
            if (!SeekBackward(it.at, k, gen)) return false;
            _head = it.at;
            if (!Fire(it.callback, gen)) return false;
        }
        if (!SeekBackward(to, n, gen)) return false;
    }
    _head = to;
    return true;
}

bool SequenceCore::SeekForward(float t, size_t count, uint64_t gen) {
    for (size_t i = 0; i < count; ++i) {
        const Item& it = _items[i];
        if (it.at > t) break;
        if (!it.tween || it.tween->complete) continue;  // a finished piece stays at its end
        it.tween->SeekLocal(t - it.at);
        if (!Unchanged(gen)) return false;
    }
    return true;
}

bool SequenceCore::SeekBackward(float t, size_t callback, uint64_t gen) {
    for (size_t i = _items.size(); i-- > 0;) {
        const Item& it = _items[i];
        if (!it.tween) continue;
        // Going back, a piece that starts with the callback but was added before it comes after it.
        if (i < callback && it.at >= t) continue;
        TweenCore& c = *it.tween;
        if (!c.started) continue;
        if (c.complete && t >= it.at + c.FullDuration()) continue;  // still at its end
        if (c._elapsed == 0.0f && t <= it.at + c.delay) continue;     // already at its start
        c.SeekLocal(Mathf::Max(0.0f, t - it.at));
        if (!Unchanged(gen)) return false;
    }
    return true;
}

}  // namespace engine::detail
