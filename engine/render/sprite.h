#pragma once

#include <string>

#include "engine/core/settings.h"
#include "engine/core/vector.h"

namespace engine {

// A picture cut from a texture: the image file, the part of it in pixels, the pivot and the borders
// that stay unscaled when the sprite is drawn sliced. A data asset; images and sprite renderers name it.
struct Sprite {
    std::string texture;                // image file under content/, e.g. "sprites/ui/coin.png"
    Rect rect;                          // pixels inside the texture; an empty rect means the whole image
    Vector2 pivot{0.5f, 0.5f};          // normalised inside the rect
    Vector4 border;                     // left, bottom, right, top in pixels, for sliced drawing
    float pixelsPerUnit = 100.0f;

    static void Describe(Settings<Sprite>& s) {
        s.Field("texture", &Sprite::texture);
        s.Field("rect", &Sprite::rect);
        s.Field("pivot", &Sprite::pivot);
        s.Field("border", &Sprite::border);
        s.Field("pixelsPerUnit", &Sprite::pixelsPerUnit);
    }
};

}  // namespace engine
