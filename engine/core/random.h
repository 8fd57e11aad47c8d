#pragma once

#include <cstdint>

#include "engine/core/quaternion.h"
#include "engine/core/vector.h"

namespace engine {

// The full state of the shared generator, to save and restore a sequence.
struct RandomState {
    uint32_t s0 = 0;
    uint32_t s1 = 0;
    uint32_t s2 = 0;
    uint32_t s3 = 0;
    friend bool operator==(const RandomState&, const RandomState&) = default;
};

// Where random draws come from. The game has one shared source; every draw advances it, so the number
// and order of draws is part of an operation's behaviour. Tests replace it with a scripted one.
class IRandomSource {
public:
    virtual ~IRandomSource() = default;
    // Uniform in [min, max], both ends possible; min above max draws within [max, min].
    virtual float Range(float min, float max) = 0;
    // Uniform in [min, max) ; equal bounds give min; min above max draws within (max, min].
    virtual int Range(int min, int max) = 0;
    // Uniform in [0, 1], both ends possible.
    virtual float Value() = 0;
    virtual Vector3 InsideUnitSphere() = 0;
    virtual Vector2 InsideUnitCircle() = 0;
    virtual Vector3 OnUnitSphere() = 0;
    virtual void InitState(int seed) = 0;
    virtual RandomState GetState() const = 0;
    virtual void SetState(const RandomState& state) = 0;
};

// The default source: xorshift128, seeded like the engine the game was written for.
class XorShiftRandom final : public IRandomSource {
public:
    explicit XorShiftRandom(int seed = 0) { InitState(seed); }
    float Range(float min, float max) override;
    int Range(int min, int max) override;
    float Value() override;
    Vector3 InsideUnitSphere() override;
    Vector2 InsideUnitCircle() override;
    Vector3 OnUnitSphere() override;
    void InitState(int seed) override;
    RandomState GetState() const override { return _state; }
    void SetState(const RandomState& state) override { _state = state; }

    uint32_t NextUInt();

private:
    RandomState _state;
};

// The shared generator.
class Random {
public:
    static float Range(float min, float max) { return Source().Range(min, max); }
    static int Range(int min, int max) { return Source().Range(min, max); }
    static float value() { return Source().Value(); }
    static Vector3 insideUnitSphere() { return Source().InsideUnitSphere(); }
    static Vector2 insideUnitCircle() { return Source().InsideUnitCircle(); }
    static Vector3 onUnitSphere() { return Source().OnUnitSphere(); }
    static void InitState(int seed) { Source().InitState(seed); }
    static RandomState state() { return Source().GetState(); }
    static void SetState(const RandomState& s) { Source().SetState(s); }

    static IRandomSource& Source();
    // Replaces the shared source (null restores the default one); returns the previous source.
    static IRandomSource* SetSource(IRandomSource* source);
};

}  // namespace engine
