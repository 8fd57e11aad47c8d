/*
 * Turns a start value and the progress of a tween into the value to show for punches, shakes,
 * jumps and paths. Constructors fix what does not depend on the start, including the random
 * directions of a shake; Begin then works out the end point of a jump and the points and lengths
 * of a path, for At to read. At changes no state, so moments can be asked for in any order, and at
 * full progress each curve returns its exact resting or end value instead of computing it.
 */
#include "engine/tween/tween_curves.h"

#include <algorithm>
#include <cmath>

#include "engine/core/quaternion.h"
#include "engine/core/random.h"

namespace engine::detail {

namespace {

// vibrato counts swings per second: 10 over 0.5 seconds gives 5. At least one is kept, which also
// protects the divisions by this count.
int SwingCount(float duration, int vibrato) {
    const float n = static_cast<float>(vibrato) * Mathf::Max(0.0f, duration);
    return Mathf::Max(1, Mathf::RoundToInt(n));
}

// up gives no usable cross product when dir is parallel to it; right is then at a right angle to
// dir.
Vector3 AnyPerpendicular(Vector3 dir) {
    Vector3 p = Vector3::Cross(dir, Vector3::up());
    if (p.sqrMagnitude() < 1e-6f) p = Vector3::Cross(dir, Vector3::right());
    return p.normalized();
}

}  // namespace

// ---- punch ----

PunchCurve::PunchCurve(Vector3 punch, float duration, int vibrato, float elasticity)
    : _punch(punch), _swings(SwingCount(duration, vibrato)), _elasticity(Mathf::Clamp01(elasticity)) {}

Vector3 PunchCurve::At(Vector3 start, float e, float /*u*/) const {
    e = Mathf::Clamp01(e);
    // The exact start, since the sine at the end of the last swing may leave a rounding error.
    if (e >= 1.0f) return start;
    // Swing i is a half sine; odd swings go the other way, scaled by the elasticity; each swing is
    // smaller than the last by an even step.
    const float x = e * static_cast<float>(_swings);
    // With 4 swings, e = 0.625 gives x = 2.5: swing 2 at its peak, side 1, envelope 2/4, so half
    // the punch.
    const int i = Mathf::Min(static_cast<int>(x), _swings - 1);
    const float phase = x - static_cast<float>(i);
    const float wave = std::sin(Mathf::PI * phase);
    const float side = (i % 2 == 0) ? 1.0f : -_elasticity;
    const float envelope = static_cast<float>(_swings - i) / static_cast<float>(_swings);
    return start + _punch * (side * envelope * wave);
}

// ---- shake ----

ShakeCurve::ShakeCurve(Vector3 strength, float duration, int vibrato, float randomness, bool fadeOut,
                       ShakeRandomness mode) {
    const int count = SwingCount(duration, vibrato);
    const float spread = Mathf::Clamp(randomness, 0.0f, 180.0f);
    Vector3 dir = Random::onUnitSphere().normalized();
    if (dir.sqrMagnitude() == 0.0f) dir = Vector3::up();
    _offsets.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            dir = -dir;
            // Harmonic shakes go out and straight back in pairs; only the first of a pair turns.
            const bool turn = mode == ShakeRandomness::Full || (i % 2) == 0;
            if (turn) {
                const float roll = Random::Range(0.0f, 360.0f);
                const float angle = Random::Range(-spread, spread);
                // The axis is a direction at right angles to dir, picked by the roll, so the turn
                // of angle leans the jolt away from a straight reversal by at most spread degrees.
                const Vector3 axis = Quaternion::AngleAxis(roll, dir) * AnyPerpendicular(dir);
                dir = (Quaternion::AngleAxis(angle, axis) * dir).normalized();
            }
        }
        const float amplitude =
            fadeOut ? static_cast<float>(count - i) / static_cast<float>(count) : 1.0f;
        _offsets.push_back(Vector3::Scale(dir, strength) * amplitude);
    }
}

Vector3 ShakeCurve::At(Vector3 start, float e, float /*u*/) const {
    e = Mathf::Clamp01(e);
    if (e >= 1.0f || _offsets.empty()) return start;
    // Legs: rest -> jolt 1 -> ... -> jolt n -> rest, each the same time.
    const int legs = static_cast<int>(_offsets.size()) + 1;
    // Two jolts make 3 legs: e = 0.5 gives x = 1.5, halfway from jolt 1 to jolt 2.
    const float x = e * static_cast<float>(legs);
    const int i = Mathf::Min(static_cast<int>(x), legs - 1);
    const float f = x - static_cast<float>(i);
    const Vector3 a = i == 0 ? Vector3::zero() : _offsets[static_cast<size_t>(i - 1)];
    const Vector3 b = i == legs - 1 ? Vector3::zero() : _offsets[static_cast<size_t>(i)];
    return start + Vector3::LerpUnclamped(a, b, f);
}

// ---- jump ----

JumpCurve::JumpCurve(Vector3 end, float power, int jumps)
    : _given(end), _end(end), _power(power), _jumps(Mathf::Max(1, jumps)) {}

void JumpCurve::Begin(Vector3 start, bool relative) { _end = relative ? start + _given : _given; }

Vector3 JumpCurve::At(Vector3 start, float e, float u) const {
    if (u >= 1.0f && e >= 1.0f) return _end;
    Vector3 p = Vector3::LerpUnclamped(start, _end, e);
    // Hops follow linear progress while the ground distance follows the ease. 4f(1 - f) is 0 at
    // both ends of a hop and 1 in the middle: 2 jumps at u = 0.25 give f = 0.5 and the full power.
    const float x = Mathf::Clamp01(u) * static_cast<float>(_jumps);
    float f = x - std::floor(x);
    if (u >= 1.0f) f = 0.0f;
    p.y += _power * 4.0f * f * (1.0f - f);
    return p;
}

// ---- path ----

PathCurve::PathCurve(std::vector<Vector3> waypoints, PathType type, int resolution)
    : _given(std::move(waypoints)), _type(type), _resolution(Mathf::Max(1, resolution)) {}

void PathCurve::Begin(Vector3 start, bool relative) {
    _points.clear();
    _points.push_back(start);
    for (const Vector3& w : _given) _points.push_back(relative ? start + w : w);
    _lengths.clear();
    _lengths.push_back(0.0f);
    const int segments = static_cast<int>(_points.size()) - 1;
    Vector3 prev = _points.front();
    for (int s = 0; s < segments; ++s) {
        for (int k = 1; k <= _resolution; ++k) {
            const Vector3 p = Point(s, static_cast<float>(k) / static_cast<float>(_resolution));
            // Straight distances between samples add up to the length; _lengths ends with segments
            // * resolution + 1 entries, the first 0.
            _lengths.push_back(_lengths.back() + Vector3::Distance(prev, p));
            prev = p;
        }
    }
    _length = _lengths.back();
}

Vector3 PathCurve::Point(int segment, float s) const {
    const int last = static_cast<int>(_points.size()) - 1;
    const Vector3 p1 = _points[static_cast<size_t>(segment)];
    const Vector3 p2 = _points[static_cast<size_t>(segment + 1)];
    if (_type == PathType::Linear) return Vector3::LerpUnclamped(p1, p2, s);
    // Catmull-Rom; the end points stand in for the missing neighbours.
    const Vector3 p0 = _points[static_cast<size_t>(Mathf::Max(segment - 1, 0))];
    const Vector3 p3 = _points[static_cast<size_t>(Mathf::Min(segment + 2, last))];
    const float s2 = s * s;
    const float s3 = s2 * s;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * s + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * s2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * s3);
}

Vector3 PathCurve::PointAt(float g) const {
    const int segments = static_cast<int>(_points.size()) - 1;
    // g = segments falls into the last segment with s = 1 instead of reading past the points.
    const int s = Mathf::Clamp(static_cast<int>(std::floor(g)), 0, segments - 1);
    return Point(s, g - static_cast<float>(s));
}

Vector3 PathCurve::At(Vector3 start, float e, float /*u*/) const {
    if (_points.size() < 2) return start;
    e = Mathf::Clamp01(e);
    if (e >= 1.0f) return _points.back();
    if (_length <= 0.0f) return _points.front();
    // Even speed: find the sample pair around the distance covered and the curve parameter there.
    const float d = e * _length;
    const auto it = std::lower_bound(_lengths.begin(), _lengths.end(), d);
    // k is at least 1 so that a sample lies before it. With lengths 0, 1, 3 and d = 2, k is 2, f
    // is 0.5 and g is 1.5 samples, divided by the resolution to count in segments.
    const size_t k = static_cast<size_t>(Mathf::Max(1, static_cast<int>(it - _lengths.begin())));
    const float a = _lengths[k - 1];
    const float b = _lengths[std::min(k, _lengths.size() - 1)];
    const float f = b > a ? (d - a) / (b - a) : 0.0f;
    const float g = (static_cast<float>(k - 1) + f) / static_cast<float>(_resolution);
    return PointAt(g);
}

}  // namespace engine::detail
