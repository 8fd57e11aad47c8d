/*
 * Registers the Sprite record under the name "Sprite".
 */
#include "engine/render/sprite.h"

namespace engine {

ENGINE_REGISTER_RECORD(Sprite, "Sprite");

}  // namespace engine
