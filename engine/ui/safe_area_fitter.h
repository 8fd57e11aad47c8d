#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/settings.h"

namespace engine {

// Keeps its rectangle inside the screen's safe area (away from notches and rounded corners): its
// anchors become the safe area as fractions of the screen. Only the anchors change, so the rectangle
// should be a direct child of a full-screen canvas with zero offsets. It refits when the screen or the
// safe area changes.
class SafeAreaFitter : public Component {
public:
    static void Describe(Settings<SafeAreaFitter>&) {}

    void Fit();

    void Awake() override;
    void OnEnable() override { Fit(); }
    void LateUpdate() override;

private:
    uint64_t _fittedVersion = 0;
};

}  // namespace engine
