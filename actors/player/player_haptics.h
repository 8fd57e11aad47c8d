#pragma once

// The player's haptic pulses: soft while stretching beyond the dome, medium on a throw back or a dome
// change.
namespace PlayerHaptics {
enum class Kind { Soft, Medium };
void Vibrate(Kind kind);
}  // namespace PlayerHaptics
