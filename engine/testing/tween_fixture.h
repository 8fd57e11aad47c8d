#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/testing/engine_fixture.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace engine::testing {

// An engine per test stepped in frames of 1/64 s, so tween times land exactly on frames.
class TweenTest : public EngineTest {
protected:
    static constexpr float kFrame = 1.0f / 64.0f;

    // Runs whole frames covering `seconds`.
    void Advance(float seconds) { Step(static_cast<int>(std::lround(seconds / kFrame)), kFrame); }
    // Seconds of scaled time since the test began.
    static float Now() { return Time::time(); }
    size_t RunningTweens() { return engine().System<TweenManager>().ActiveCount(); }
};

// A component with plain values to tween and a journal of what happened to it.
class TweenProbe : public Component {
public:
    float value = 0.0f;
    std::vector<std::string> journal;

    void Mark(const std::string& what) { journal.push_back(what); }
    void Started() { Mark("start"); }
    void Updated() { Mark("update"); }
    void StepDone() { Mark("step"); }
    void Completed() { Mark("complete"); }
    void Killed() { Mark("kill"); }
    int Count(const std::string& what) const {
        int n = 0;
        for (const std::string& s : journal) n += s == what ? 1 : 0;
        return n;
    }
    // A linear float tween of `value`.
    Tween TweenValue(float end, float duration) {
        return Tween::To([this] { return value; }, [this](float v) { value = v; }, end, duration, this)
            .SetEase(Ease::Linear);
    }
};

}  // namespace engine::testing
