/*
 * Registers the mask component and ensures its object has a rectangle.
 */
#include "engine/ui/rect_mask.h"

#include "engine/core/type_info.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectMask);

void RectMask::Awake() { RequireRectTransform(gameObject()); }

}  // namespace engine
