/*
 * Runs an endless up-and-down tween on the object's anchored y while enabled, and kills it on
 * disable.
 */
#include "interface/panels/planet_map/saga_map_location_indicator.h"

#include "engine/core/type_info.h"
#include "engine/ui/rect_transform.h"

ENGINE_REGISTER_COMPONENT(SagaMapLocationIndicator);

bool SagaMapLocationIndicator::IsBobbing() const { return _bobTween.IsPlaying(); }

void SagaMapLocationIndicator::OnEnable() {
    _bobTween.Kill();
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    // The range starts from the y found on enabling: by default 100 rises to 130 in five seconds,
    // then returns.
    _bobTween = engine::Tween::AnchorPosY(rect, rect->anchoredPosition().y + movement, duration)
                    .SetEase(engine::Ease::InOutSine)
                    .SetLoops(-1, engine::LoopType::Yoyo);
}

void SagaMapLocationIndicator::OnDisable() { _bobTween.Kill(); }
