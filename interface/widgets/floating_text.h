#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"

namespace Brindle::UIManager::Utilities {

class FloatingText;

class FloatingTextAnim : public engine::Component {
public:
    static void Describe(engine::Settings<FloatingTextAnim>&) {}
    virtual void Animate(FloatingText* floatingText) = 0;
};

// Rises by yMovement while the text fades out.
class MoveUpAndFadeOut : public FloatingTextAnim {
public:
    float animDuration = 0.5f;
    float yMovement = 2.0f;

    static void Describe(engine::Settings<MoveUpAndFadeOut>& s) {
        s.Field("animDuration", &MoveUpAndFadeOut::animDuration);
        s.Field("yMovement", &MoveUpAndFadeOut::yMovement);
    }

    void Animate(FloatingText* floatingText) override;

private:
    engine::Sequence _animSequence;
};

// A pooled text that plays its animation when it appears and goes back to the pool after a while.
class FloatingText : public engine::Component {
public:
    engine::Ref<engine::Text> targetText;
    // 0 or less: stays until something despawns it.
    float despawnDuration = 0.0f;
    engine::Ref<FloatingTextAnim> initializationAnim;

    static void Describe(engine::Settings<FloatingText>& s) {
        s.Field("targetText", &FloatingText::targetText);
        s.Field("despawnDuration", &FloatingText::despawnDuration);
        s.Field("initializationAnim", &FloatingText::initializationAnim);
    }

    engine::Text* TargetText() const { return targetText.get(); }
    void SetText(const std::string& text, engine::Color color);
    void SetText(const std::string& text);
    void ResetAndDespawn();

    void OnEnable() override;
    void Update() override;

private:
    float _timer = 0.0f;
};

}  // namespace Brindle::UIManager::Utilities
