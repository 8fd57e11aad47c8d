#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// A small bar of the dome's growth. Nothing refreshes it on its own; UpdateBar shows a fill.
class DomeSizeProgressBar : public engine::Component {
public:
    engine::Ref<engine::Image> progressBarFiller;
    engine::Ref<engine::Text> percentageText;

    static void Describe(engine::Settings<DomeSizeProgressBar>& s) {
        s.Field("progressBarFiller", &DomeSizeProgressBar::progressBarFiller);
        s.Field("percentageText", &DomeSizeProgressBar::percentageText);
    }

    // Fill and "%{0}" with the fill in whole percent, cut toward zero.
    void UpdateBar(float fill);
};
