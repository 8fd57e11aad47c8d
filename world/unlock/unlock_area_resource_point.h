#pragma once

#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"

namespace Misc {

// One cost marker of a pad: the resource's icon and what is still to pay of it.
class UnlockAreaResourcePoint : public engine::Component {
public:
    engine::Ref<engine::Text> remainingAmountText;
    engine::Ref<engine::SpriteRenderer> resourceTypeRenderer;

    static void Describe(engine::Settings<UnlockAreaResourcePoint>& s) {
        s.Field("remainingAmountText", &UnlockAreaResourcePoint::remainingAmountText);
        s.Field("resourceTypeRenderer", &UnlockAreaResourcePoint::resourceTypeRenderer);
    }

    void SetRemainText(const std::string& text);
    void SetResourceSprite(engine::AssetRef<engine::Sprite> sprite);
    void SetVisibility(bool visible);
    // Slides the marker along the pad's row (local z).
    void MoveResourcePoint(float targetPos);
    // Flies a pickup up and onto the marker, then back to its pool; the first payment of a frame
    // also punches the marker and vibrates.
    void CreateResource(engine::GameObject* pickup, bool vibrateAndPunch);

    void Awake() override;

private:
    void Punch();

    engine::Ref<engine::Transform> _parent;
    engine::Tween _moveTween;
    engine::Tween _punchTween;
};

}  // namespace Misc
