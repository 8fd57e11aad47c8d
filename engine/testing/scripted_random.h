#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/random.h"

namespace engine::testing {

// A random source for tests: answers from queued values (each clamped into the asked range), falls
// back to a seeded generator when the queue is empty, and records every draw in order, e.g.
// "Range(0,10)" or "InsideUnitSphere", so a test can check the number and order of draws.
// Installs itself as the shared source while it lives.
class ScriptedRandom : public IRandomSource {
public:
    explicit ScriptedRandom(int seed = 1);
    ~ScriptedRandom() override;
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    // The next float draws return these (Range(float) and Value take them as they are, clamped).
    void QueueFloats(std::vector<float> values) { _floats.insert(_floats.end(), values.begin(), values.end()); }
    void QueueInts(std::vector<int> values) { _ints.insert(_ints.end(), values.begin(), values.end()); }
    void QueueVectors(std::vector<Vector3> values) { _vectors.insert(_vectors.end(), values.begin(), values.end()); }

    const std::vector<std::string>& draws() const { return _draws; }
    void ClearDraws() { _draws.clear(); }

    float Range(float min, float max) override;
    int Range(int min, int max) override;
    float Value() override;
    Vector3 InsideUnitSphere() override;
    Vector2 InsideUnitCircle() override;
    Vector3 OnUnitSphere() override;
    void InitState(int seed) override;
    RandomState GetState() const override { return _fallback.GetState(); }
    void SetState(const RandomState& state) override { _fallback.SetState(state); }

private:
    XorShiftRandom _fallback;
    std::deque<float> _floats;
    std::deque<int> _ints;
    std::deque<Vector3> _vectors;
    std::vector<std::string> _draws;
    IRandomSource* _previous;
};

}  // namespace engine::testing
