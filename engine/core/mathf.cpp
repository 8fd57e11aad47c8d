/*
 * Holds the spring step behind the damping helpers and the searches for powers of two. None of it
 * keeps state; the caller stores the spring's velocity.
 */
#include "engine/core/mathf.h"

namespace engine {

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limits the distance the spring sees, which caps its speed; an infinite maxSpeed leaves it
    // alone.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        currentVelocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

// Rounds up, so 5 gives 8. The result stops at 1 << 30, because another shift would overflow int.
int Mathf::NextPowerOfTwo(int v) {
    if (v <= 0) return 0;
    int p = 1;
    while (p < v && p < (1 << 30)) p <<= 1;
    return p;
}

int Mathf::ClosestPowerOfTwo(int v) {
    if (v <= 0) return 0;
    const int next = NextPowerOfTwo(v);
    const int prev = next >> 1;
    // Ties go up: 6 gives 8, while 5 gives 4.
    return (next - v) <= (v - prev) ? next : prev;
}

}  // namespace engine
