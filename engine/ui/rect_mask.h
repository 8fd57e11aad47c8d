#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"

namespace engine {

// Clips everything below it to its rectangle: outside it nothing is drawn and the pointer hits
// nothing (the viewport of a scroll view). Masks inside masks clip to the overlap.
class RectMask : public Component {
public:
    static void Describe(Settings<RectMask>&) {}
    void Awake() override;
};

}  // namespace engine
