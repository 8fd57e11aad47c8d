/*
 * Starts coroutines, keeps a record for each, and resumes one when its wait is over. Start and
 * StartChild run a routine at once up to its first wait; the awaitables at the end reach its
 * record through the promise and note there what to wait for. RunFrameWaits and RunFixedWaits poll
 * the records and hand ready ones to Resume, which passes ended or stopped ones to Finish. Finish
 * may resume a waiting parent, so these calls nest. Dead records stay in _records until Compact,
 * the last act of RunFrameWaits, so record pointers and indices hold while routines run.
 */
#include "engine/routines/routine_scheduler.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

namespace {

// Sums of float frame times land a hair short of round waits; this much short still counts.
double Tolerance(double seconds) { return 1e-6 * std::max(1.0, seconds) + 1e-9; }

RoutineRecord* RecordOf(Routine::Handle h) { return h.promise().record; }

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto& r : _records) {
        // Frames are destroyed directly, since Finish would resume a parent that waits for its
        // child in the middle of teardown.
        if (!r->dead && r->handle) r->handle.destroy();
        r->dead = true;
    }
}

RoutineRecord* RoutineScheduler::Launch(Component* owner, Routine::Handle handle) {
    auto rec = std::make_unique<RoutineRecord>();
    rec->scheduler = this;
    rec->id = ++_nextId;
    rec->owner = owner;
    rec->handle = handle;
    handle.promise().record = rec.get();
    RoutineRecord* r = rec.get();
    _records.push_back(std::move(rec));
    _byOwner[owner].push_back(r);
    return r;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    RoutineRecord* r = Launch(owner, h);
    const uint64_t id = r->id;
    Resume(r);
    return RoutineHandle{id};
}

RoutineRecord* RoutineScheduler::StartChild(RoutineRecord* parent, Routine::Handle child) {
    RoutineRecord* r = Launch(parent->owner, child);
    Resume(r);
    // A child that ended in its first run had no parent link yet, so Finish did not resume the
    // parent; null tells the awaiter to carry on instead.
    return r->dead ? nullptr : r;
}

void RoutineScheduler::Resume(RoutineRecord* r) {
    // Cleared before the resume, because the next co_await inside it writes the new wait into the
    // same record.
    r->wait = WaitKind::None;
    r->predicate = nullptr;
    r->running = true;
    r->handle.resume();
    r->running = false;
    if (r->handle.done()) {
        if (auto ex = r->handle.promise().exception) {
            std::string what = "unknown exception";
            try {
                std::rethrow_exception(ex);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            const std::string owner = r->owner && r->owner->gameObject() ? r->owner->gameObject()->name() : "?";
            Log::Error("Routine on '{}' stopped by an exception: {}", owner, what);
        }
        Finish(r);
    } else if (r->stopped) {
        Finish(r);
    }
}

void RoutineScheduler::Finish(RoutineRecord* r) {
    if (r->dead) return;
    // Set before the frame is destroyed, so a stop that arrives from a destructor of the routine's
    // locals returns at once.
    r->dead = true;
    ++_dead;
    r->handle.destroy();
    r->handle = nullptr;
    auto it = _byOwner.find(r->owner);
    if (it != _byOwner.end()) {
        std::erase(it->second, r);
        if (it->second.empty()) _byOwner.erase(it);
    }
    // Both links are cut before the child stops, so its own Finish does not come back to this
    // record.
    if (RoutineRecord* c = r->child) {
        r->child = nullptr;
        c->parent = nullptr;
        StopRecord(c);
    }
    if (RoutineRecord* p = r->parent) {
        r->parent = nullptr;
        // Cleared before Resume, since the parent may await another child there and set this field
        // again.
        p->child = nullptr;
        if (!p->dead && !p->stopped && p->wait == WaitKind::Child) Resume(p);
    }
}

void RoutineScheduler::StopRecord(RoutineRecord* r) {
    if (r->dead) return;
    r->stopped = true;
    // A routine cannot be torn down while it runs; it ends at its next wait.
    if (!r->running) Finish(r);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (auto& r : _records) {
        if (r->id == handle.id) {
            StopRecord(r.get());
            return;
        }
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    auto it = _byOwner.find(owner);
    if (it == _byOwner.end()) return;
    // A copy, because Finish erases from the owner's vector and may drop its map entry.
    const std::vector<RoutineRecord*> records = it->second;
    // All are flagged before the first is finished, so that ending a child does not resume a
    // parent that is about to stop too.
    for (RoutineRecord* r : records) r->stopped = true;
    for (RoutineRecord* r : records) StopRecord(r);
}

// Adds the frame's time to timed waits, so call it once per frame for each record. For time and
// condition waits the starting frame does not count, so Seconds(0) ends on the next frame.
bool RoutineScheduler::Ready(RoutineRecord* r, float dt, float unscaledDt) {
    const int64_t now = _time.frameCount;
    switch (r->wait) {
        case WaitKind::Frames:
            return now >= r->frame + r->frames;
        case WaitKind::Seconds:
            if (now <= r->frame) return false;
            r->elapsed += dt;
            return r->elapsed + Tolerance(r->seconds) >= r->seconds;
        case WaitKind::SecondsRealtime:
            if (now <= r->frame) return false;
            r->elapsed += unscaledDt;
            return r->elapsed + Tolerance(r->seconds) >= r->seconds;
        case WaitKind::Until:
            return now > r->frame && (!r->predicate || r->predicate());
        default:
            return false;
    }
}

void RoutineScheduler::RunFrameWaits() {
    const float dt = _time.deltaTime;
    const float udt = _time.unscaledDeltaTime;
    // Taken once: routines started during the pass are appended past n and first polled in the
    // next pass.
    const size_t n = _records.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineRecord* r = _records[i].get();
        if (r->dead || r->running || r->stopped) continue;
        if (Ready(r, dt, udt)) Resume(r);
    }
    Compact();
}

void RoutineScheduler::RunFixedWaits(uint64_t completedFixedSteps) {
    // Stored before the resumes, so a routine that awaits FixedStep again in this pass marks this
    // step as past and waits for a later one.
    _completedFixedSteps = completedFixedSteps;
    const size_t n = _records.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineRecord* r = _records[i].get();
        if (r->dead || r->running || r->stopped) continue;
        if (r->wait == WaitKind::FixedStep && completedFixedSteps > r->fixedMark) Resume(r);
    }
}

void RoutineScheduler::Compact() {
    // Sweeping waits until at least half the records are dead: of 10, 4 dead stay (8 < 10) and 5
    // are erased.
    if (_dead == 0 || _dead * 2 < _records.size()) return;
    std::erase_if(_records, [](const std::unique_ptr<RoutineRecord>& r) { return r->dead; });
    _dead = 0;
}

size_t RoutineScheduler::ActiveCount() const {
    size_t n = 0;
    for (const auto& r : _records)
        if (!r->dead) ++n;
    return n;
}

size_t RoutineScheduler::ActiveCount(const Component* owner) const {
    auto it = _byOwner.find(owner);
    return it == _byOwner.end() ? 0 : it->second.size();
}

// Awaitables.

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    RoutineRecord* pr = RecordOf(parent);
    RoutineRecord* c = pr->scheduler->StartChild(pr, child);
    // The record has owned the child's frame since StartChild, and a child that already ended has
    // had it destroyed, so the awaiter gives up its handle.
    child = nullptr;
    if (!c) return false;  // finished in its first run: carry on
    pr->wait = WaitKind::Child;
    pr->child = c;
    c->parent = pr;
    return true;
}

void NextFrame::await_suspend(Routine::Handle h) const { Frames(1).await_suspend(h); }

void Frames::await_suspend(Routine::Handle h) const {
    RoutineRecord* r = RecordOf(h);
    r->wait = WaitKind::Frames;
    r->frame = r->scheduler->time().frameCount;
    r->frames = count;
}

void Seconds::await_suspend(Routine::Handle h) const {
    RoutineRecord* r = RecordOf(h);
    r->wait = WaitKind::Seconds;
    r->frame = r->scheduler->time().frameCount;
    r->seconds = seconds;
    r->elapsed = 0.0;
}

void SecondsRealtime::await_suspend(Routine::Handle h) const {
    RoutineRecord* r = RecordOf(h);
    r->wait = WaitKind::SecondsRealtime;
    r->frame = r->scheduler->time().frameCount;
    r->seconds = seconds;
    r->elapsed = 0.0;
}

void FixedStep::await_suspend(Routine::Handle h) const {
    RoutineRecord* r = RecordOf(h);
    r->wait = WaitKind::FixedStep;
    r->fixedMark = r->scheduler->completedFixedSteps();
}

void Until::await_suspend(Routine::Handle h) {
    RoutineRecord* r = RecordOf(h);
    r->wait = WaitKind::Until;
    r->frame = r->scheduler->time().frameCount;
    r->predicate = std::move(predicate);
}

void While::await_suspend(Routine::Handle h) {
    RoutineRecord* r = RecordOf(h);
    r->wait = WaitKind::Until;
    r->frame = r->scheduler->time().frameCount;
    // Shares the Until wait by negating the condition, so it ends on the first test that gives
    // false.
    r->predicate = [p = std::move(predicate)] { return !p(); };
}

}  // namespace engine
