#pragma once

#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"

// How the world signs appear and go: showing fades in over 0.1 s at once; hiding waits 1 s, then fades
// out over 0.5 s. Either way the running fade is dropped first and the sign's object stays active.
struct SignFade {
    static constexpr float kShowDuration = 0.1f;
    static constexpr float kHideDelay = 1.0f;
    static constexpr float kHideDuration = 0.5f;

    // Starts the fade on `group` (nothing without one) and keeps it in `fade`.
    static void Apply(engine::CanvasGroup* group, engine::Tween& fade, bool show);
};
