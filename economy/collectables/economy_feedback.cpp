/*
 * PickupCollected has an empty body, so calling it does nothing.
 */
#include "economy/collectables/economy_feedback.h"

namespace EconomyFeedback {
void PickupCollected() {}
}
