#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/routines/routine.h"

namespace engine {

struct TimeState;
class RoutineScheduler;

// One started routine and what it waits for.
struct RoutineRecord {
    RoutineScheduler* scheduler = nullptr;
    uint64_t id = 0;
    Component* owner = nullptr;
    Routine::Handle handle;
    WaitKind wait = WaitKind::None;
    int64_t frame = 0;  // frame in which the wait began
    int frames = 0;
    double seconds = 0.0;
    double elapsed = 0.0;
    uint64_t fixedMark = 0;
    std::function<bool()> predicate;
    RoutineRecord* parent = nullptr;  // waiting for this one to finish
    RoutineRecord* child = nullptr;
    bool running = false;
    bool stopped = false;
    bool dead = false;
};

// Runs every component's waiting routines at their points in the frame.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& time) : _time(time) {}
    ~RoutineScheduler();

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);

    // After Update: frame, time and condition waits.
    void RunFrameWaits();
    // After each fixed step.
    void RunFixedWaits(uint64_t completedFixedSteps);

    size_t ActiveCount() const;
    size_t ActiveCount(const Component* owner) const;

    // Used by the awaitables.
    RoutineRecord* StartChild(RoutineRecord* parent, Routine::Handle child);
    const TimeState& time() const { return _time; }
    uint64_t completedFixedSteps() const { return _completedFixedSteps; }

private:
    RoutineRecord* Launch(Component* owner, Routine::Handle handle);
    void Resume(RoutineRecord* r);
    void Finish(RoutineRecord* r);
    void StopRecord(RoutineRecord* r);
    bool Ready(RoutineRecord* r, float dt, float unscaledDt);
    void Compact();

    const TimeState& _time;
    std::vector<std::unique_ptr<RoutineRecord>> _records;
    std::unordered_map<const Component*, std::vector<RoutineRecord*>> _byOwner;
    uint64_t _nextId = 0;
    uint64_t _completedFixedSteps = 0;
    size_t _dead = 0;
};

}  // namespace engine
