#pragma once

#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Brindle::UIManager::Utilities {

// A bar that fills to a value with a percentage counter beside it.
class ProgressBarFiller : public engine::Component {
public:
    engine::Ref<engine::Image> barBackgroundImage;
    engine::Ref<engine::Image> barFillerImage;
    engine::Ref<engine::Text> percentageText;
    float fillDuration = 1.0f;

    static void Describe(engine::Settings<ProgressBarFiller>& s) {
        s.Field("barBackgroundImage", &ProgressBarFiller::barBackgroundImage);
        s.Field("barFillerImage", &ProgressBarFiller::barFillerImage);
        s.Field("percentageText", &ProgressBarFiller::percentageText);
        s.Field("fillDuration", &ProgressBarFiller::fillDuration);
    }

    // The fill reached.
    engine::Event<float> FillCompleted;

    // Empty sprites keep the current ones.
    void InitializeBar(float initialValue, float finalValue, const engine::AssetRef<engine::Sprite>& backgroundSprite,
                       const engine::AssetRef<engine::Sprite>& fillerSprite);
    // A duration above 0 replaces fillDuration.
    void Fill(float duration = 0.0f);
    float GetCurrentFillValue(bool stop);
    void FillTest();

    // trunc(value * 100) followed by "%".
    static std::string Percentage(float value);

private:
    engine::Sequence _percentageFillSequence;
    engine::Tween _percentageCounterTween;
    float _valueToFill = 0.0f;
};

}  // namespace Brindle::UIManager::Utilities
