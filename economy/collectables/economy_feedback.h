#pragma once

// The small touches the economy asks of the platform layer.
namespace EconomyFeedback {
// A light haptic tap for a pickup the player took.
void PickupCollected();
}
