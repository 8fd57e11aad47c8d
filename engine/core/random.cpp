/*
 * Implements the xorshift generator and the switch that selects the shared source. Every draw
 * comes down to NextUInt, which advances the state once, so changing how many draws a method makes
 * shifts all later results.
 */
#include "engine/core/random.h"

#include <cmath>

namespace engine {

void XorShiftRandom::InitState(int seed) {
    // The same seeding recurrence as the Mersenne twister's initialisation.
    _state.s0 = static_cast<uint32_t>(seed);
    // The added 1 keeps seed 0 from giving an all-zero state, which xorshift could never leave.
    _state.s1 = _state.s0 * 1812433253u + 1u;
    _state.s2 = _state.s1 * 1812433253u + 1u;
    _state.s3 = _state.s2 * 1812433253u + 1u;
}

uint32_t XorShiftRandom::NextUInt() {
    uint32_t t = _state.s0;
    t ^= t << 11;
    t ^= t >> 8;
    _state.s0 = _state.s1;
    _state.s1 = _state.s2;
    _state.s2 = _state.s3;
    _state.s3 = _state.s3 ^ (_state.s3 >> 19) ^ t;
    return _state.s3;
}

float XorShiftRandom::Value() {
    // 23 random bits over 2^23 - 1, so both 0 and 1 can come out.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f;
}

float XorShiftRandom::Range(float min, float max) {
    const float t = Value();
    return min + (max - min) * t;
}

int XorShiftRandom::Range(int min, int max) {
    // Equal bounds return without a draw, so the sequence does not advance.
    if (min == max) return min;
    const uint32_t n = NextUInt();
    if (min < max) {
        // The widest span does not fit in an int, hence the 64-bit arithmetic.
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
        return static_cast<int>(min + static_cast<int64_t>(n % span));
    }
    // Counts down from min: Range(5, 2) has span 3 and yields 5, 4 or 3.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(min) - max);
    return static_cast<int>(min - static_cast<int64_t>(n % span));
}

Vector3 XorShiftRandom::OnUnitSphere() {
    // A uniform height and a uniform angle cover the sphere's surface evenly.
    const float z = Range(-1.0f, 1.0f);
    const float phi = Range(0.0f, 2.0f * Mathf::PI);
    const float r = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

Vector3 XorShiftRandom::InsideUnitSphere() {
    const Vector3 dir = OnUnitSphere();
    // Volume grows with the cube of the radius, so a value of 0.125 maps to radius 0.5.
    return dir * std::cbrt(Value());
}

Vector2 XorShiftRandom::InsideUnitCircle() {
    // Area grows with the square of the radius, so 0.25 maps to 0.5.
    const float r = std::sqrt(Value());
    const float theta = Range(0.0f, 2.0f * Mathf::PI);
    return {r * std::cos(theta), r * std::sin(theta)};
}

namespace {

XorShiftRandom& DefaultSource() {
    static XorShiftRandom source(static_cast<int>(0x5eed));
    return source;
}

IRandomSource*& CurrentSource() {
    static IRandomSource* current = nullptr;
    return current;
}

}  // namespace

IRandomSource& Random::Source() {
    IRandomSource* s = CurrentSource();
    return s ? *s : DefaultSource();
}

IRandomSource* Random::SetSource(IRandomSource* source) {
    IRandomSource* previous = CurrentSource();
    // Only the pointer is kept, so the caller must keep the source alive while it is installed.
    CurrentSource() = source;
    return previous;
}

}  // namespace engine
