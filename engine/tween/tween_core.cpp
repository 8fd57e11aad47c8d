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
    started = true;
    return Fire(onStart, _generation);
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
    } else {
        goal = static_cast<int>(std::floor(t / duration));
        loop = goal;
        u = Mathf::Clamp01((t - static_cast<float>(loop) * duration) / duration);
    }
    if (finishing && complete) return;  // already showing the end
    complete = finishing;
    _elapsed = t;

    // Loops that end on the way (the last one of a finishing move ends below, after the update).
    const int last = finishing ? goal - 1 : goal;
    while (_completedLoops < last) {
        if (!EndLoop(_completedLoops)) return;
        ++_completedLoops;
        if (!Fire(onStepComplete, gen)) return;
        BeginLoop(_completedLoops);
        if (!Unchanged(gen)) return;
    }
    if (_completedLoops > last) _completedLoops = last;  // moved back (inside a sequence)

    if (target && !target->object) {
        Root()->KillSilently();
        return;
    }
    Render(loop, u, loopType == LoopType::Yoyo && (loop % 2) == 1);
    if (!Unchanged(gen)) return;
    if (!Fire(onUpdate, gen)) return;
    if (!finishing) return;
    _completedLoops = goal;
    if (!Fire(onStepComplete, gen)) return;
    if (!Fire(onComplete, gen)) return;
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
    const TweenCallback cb = onKill;
    // Nothing else runs on a dead tween: let the captures go now.
    onStart = onUpdate = onStepComplete = onComplete = onKill = {};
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
    const float end = at + tween->FullDuration();
    Item item;
    item.at = at;
    item.tween = std::move(tween);
    // After every item at the same time: ties run in the order they were added.
    auto pos = std::upper_bound(_items.begin(), _items.end(), at, [](float a, const Item& i) { return a < i.at; });
    _items.insert(pos, std::move(item));
    length = Mathf::Max(length, end);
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
    const float p = Mathf::Clamp01(Eased(backwards ? 1.0f - u : u)) * length;
    MoveHead(p);
}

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
    if (to >= from) {
        for (size_t k = 0; k < _items.size(); ++k) {
            Item& it = _items[k];
            if (it.at > to) break;
            if (!it.tween) {
                if (it.at > from) {
                    _head = it.at;  // a callback that completes the sequence goes on from here
                    if (!Fire(it.callback, gen)) return false;
                }
                continue;
            }
            TweenCore& c = *it.tween;
            if (c.complete && from >= it.at + c.FullDuration()) continue;
            // Keep the head behind this tween until it moved, so a completion from its callbacks
            // still reaches it.
            c.SeekLocal(to - it.at);
            if (!Unchanged(gen)) return false;
        }
    } else {
        for (size_t k = _items.size(); k-- > 0;) {
            Item& it = _items[k];
            if (!it.tween) {
                if (it.at >= to && it.at < from) {
                    _head = it.at;
                    if (!Fire(it.callback, gen)) return false;
                }
                continue;
            }
            TweenCore& c = *it.tween;
            if (!c.started) continue;
            if (c.complete && to >= it.at + c.FullDuration()) continue;
            c.SeekLocal(Mathf::Max(0.0f, to - it.at));
            if (!Unchanged(gen)) return false;
        }
    }
    _head = to;
    return true;
}

}  // namespace engine::detail
