/*
 * Answers random draws from queues filled by a test and passes to a seeded generator once the
 * matching queue is empty. Float draws share one queue and the three vector draws share another,
 * so the order of calls decides which draw gets which value. A draw is logged before it is
 * answered, whichever source answers it.
 */
#include "engine/testing/scripted_random.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine::testing {

// _previous is the last member declared, so the generator and the queues exist before this object
// becomes the shared source.
ScriptedRandom::ScriptedRandom(int seed) : _fallback(seed), _previous(Random::SetSource(this)) {}

// Nested instances must be destroyed in reverse order of creation, or the source put back would be
// one that is already gone.
ScriptedRandom::~ScriptedRandom() { Random::SetSource(_previous); }

float ScriptedRandom::Range(float min, float max) {
    _draws.push_back(fmt::format("Range({},{})", min, max));
    if (!_floats.empty()) {
        const float v = _floats.front();
        _floats.pop_front();
        // std::clamp needs its low bound first, so reversed arguments are sorted: Range(5,2) with
        // 7 queued gives 5.
        return std::clamp(v, std::min(min, max), std::max(min, max));
    }
    return _fallback.Range(min, max);
}

int ScriptedRandom::Range(int min, int max) {
    _draws.push_back(fmt::format("Range({},{})", min, max));
    if (!_ints.empty()) {
        const int v = _ints.front();
        _ints.pop_front();
        // The upper bound is exclusive, so Range(0,10) with 10 queued gives 9. Equal bounds return
        // min but still use up the queued value; reversed bounds keep min and exclude max, so
        // Range(5,2) yields 3 to 5.
        if (min == max) return min;
        if (min < max) return std::clamp(v, min, max - 1);
        return std::clamp(v, max + 1, min);
    }
    return _fallback.Range(min, max);
}

float ScriptedRandom::Value() {
    _draws.push_back("Value");
    if (!_floats.empty()) {
        const float v = _floats.front();
        _floats.pop_front();
        return std::clamp(v, 0.0f, 1.0f);
    }
    return _fallback.Value();
}

Vector3 ScriptedRandom::InsideUnitSphere() {
    _draws.push_back("InsideUnitSphere");
    if (!_vectors.empty()) {
        const Vector3 v = _vectors.front();
        _vectors.pop_front();
        return v;
    }
    return _fallback.InsideUnitSphere();
}

Vector2 ScriptedRandom::InsideUnitCircle() {
    _draws.push_back("InsideUnitCircle");
    if (!_vectors.empty()) {
        const Vector3 v = _vectors.front();
        _vectors.pop_front();
        // Takes its point from the same queue as the sphere draws and drops z.
        return {v.x, v.y};
    }
    return _fallback.InsideUnitCircle();
}

Vector3 ScriptedRandom::OnUnitSphere() {
    _draws.push_back("OnUnitSphere");
    if (!_vectors.empty()) {
        const Vector3 v = _vectors.front();
        _vectors.pop_front();
        return v;
    }
    return _fallback.OnUnitSphere();
}

void ScriptedRandom::InitState(int seed) {
    _draws.push_back(fmt::format("InitState({})", seed));
    // Reseeds the generator alone; values still queued are answered first.
    _fallback.InitState(seed);
}

}  // namespace engine::testing
