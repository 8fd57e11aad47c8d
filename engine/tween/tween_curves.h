#pragma once

// The shapes of punches, shakes, jumps and paths: a value for each moment of the tween, worked out
// from the start value read when the tween begins.

#include <vector>

#include "engine/core/vector.h"
#include "engine/tween/tween.h"

namespace engine::detail {

class Curve {
public:
    virtual ~Curve() = default;
    // The tween starts from `start`.
    virtual void Begin(Vector3 start, bool relative) {
        (void)start;
        (void)relative;
    }
    // The value at eased progress `e` and linear progress `u` (both 1 at the end).
    virtual Vector3 At(Vector3 start, float e, float u) const = 0;
    // The distance the curve covers, for speed-based tweens.
    virtual float Length(Vector3 start) const {
        (void)start;
        return 0.0f;
    }
};

// Out to `punch`, then ever smaller swings, at rest at the end.
class PunchCurve final : public Curve {
public:
    PunchCurve(Vector3 punch, float duration, int vibrato, float elasticity);
    Vector3 At(Vector3 start, float e, float u) const override;
    int swings() const { return _swings; }

private:
    Vector3 _punch;
    int _swings;
    float _elasticity;
};

// Jolts through offsets drawn when it is made, at rest at the end.
class ShakeCurve final : public Curve {
public:
    ShakeCurve(Vector3 strength, float duration, int vibrato, float randomness, bool fadeOut, ShakeRandomness mode);
    Vector3 At(Vector3 start, float e, float u) const override;
    const std::vector<Vector3>& offsets() const { return _offsets; }

private:
    std::vector<Vector3> _offsets;
};

// Hops to an end point.
class JumpCurve final : public Curve {
public:
    JumpCurve(Vector3 end, float power, int jumps);
    void Begin(Vector3 start, bool relative) override;
    Vector3 At(Vector3 start, float e, float u) const override;
    float Length(Vector3 start) const override { return Vector3::Distance(start, _end); }

private:
    Vector3 _given;
    Vector3 _end;
    float _power;
    int _jumps;
};

// Through waypoints at an even speed.
class PathCurve final : public Curve {
public:
    PathCurve(std::vector<Vector3> waypoints, PathType type, int resolution);
    void Begin(Vector3 start, bool relative) override;
    Vector3 At(Vector3 start, float e, float u) const override;
    float Length(Vector3 /*start*/) const override { return _length; }

private:
    Vector3 Point(int segment, float s) const;
    Vector3 PointAt(float g) const;

    std::vector<Vector3> _given;
    PathType _type;
    int _resolution;
    std::vector<Vector3> _points;  // the start, then the waypoints
    std::vector<float> _lengths;   // running length at every sample
    float _length = 0.0f;
};

}  // namespace engine::detail
