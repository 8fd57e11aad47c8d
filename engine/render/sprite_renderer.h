#pragma once

#include "engine/core/asset_ref.h"
#include "engine/core/color.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

// Draws a sprite in the world, in the object's XY plane, tinted by its colour (resource markers,
// billboards).
class SpriteRenderer : public Renderer {
public:
    bool flipX = false;
    bool flipY = false;

    static void Describe(Settings<SpriteRenderer>& s) {
        s.Inherit<Renderer>();
        s.Field("sprite", &SpriteRenderer::_sprite);
        s.Field("color", &SpriteRenderer::_color);
        s.Field("flipX", &SpriteRenderer::flipX);
        s.Field("flipY", &SpriteRenderer::flipY);
    }

    const AssetRef<Sprite>& sprite() const { return _sprite; }
    void SetSprite(AssetRef<Sprite> sprite) { _sprite = std::move(sprite); }
    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }

    // Size in world units before the transform's scale: the sprite's rect over its pixels per unit.
    // A sprite that uses its whole image (an empty rect) has a size only the window knows: zero here.
    Vector2 size() const;
    Bounds bounds() const override;

private:
    AssetRef<Sprite> _sprite;
    Color _color = Color::white();
};

}  // namespace engine
