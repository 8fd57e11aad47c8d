/*
 * Sets the trigger size at once and eases the plate's scale over 0.1 seconds, stopping the
 * previous tween so two never compete.
 */
#include "world/unlock/resize_unlock_area.h"

#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(ResizeUnlockArea);

void ResizeUnlockArea::Resize(int requirementLeft) {
    _resizeTween.Kill();
    const float n = static_cast<float>(requirementLeft);
    if (auto* box = boxCollider.get()) box->SetSize(colliderStart + colliderIncrease * n);
    if (auto* bg = background.get()) _resizeTween = engine::Tween::Scale(bg, backgroundStart + backgroundIncrease * n, 0.1f);
}
