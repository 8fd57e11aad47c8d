#include "actors/player/player_haptics.h"

namespace PlayerHaptics {
void Vibrate(Kind /*kind*/) {}
}  // namespace PlayerHaptics
