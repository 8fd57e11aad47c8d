#pragma once

#include <memory>

#include "devtools/prototypes/pixel_texture.h"
#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"

namespace engine {
class Material;
}

// A ground the developer paints blood on with the left button and cleans with the right one, through
// a working copy of its dirt mask that its material shows as "_DirtMask".
class CleanableGround : public engine::Component {
public:
    static constexpr const char* kMaskProperty = "_DirtMask";

    engine::AssetRef<PixelTexture> dirtMaskBase;
    engine::AssetRef<PixelTexture> dirtBrush;
    engine::AssetRef<PixelTexture> cleanBrush;

    static void Describe(engine::Settings<CleanableGround>& s) {
        s.Field("dirtMaskBase", &CleanableGround::dirtMaskBase);
        s.Field("dirtBrush", &CleanableGround::dirtBrush);
        s.Field("cleanBrush", &CleanableGround::cleanBrush);
    }

    // Paints one brush at texture coordinate (u, v) of the mask: blood, or cleaning. Brush pixels that
    // fall outside the mask are left out.
    static void Paint(PixelTexture& mask, const PixelTexture& brush, engine::Vector2 uv, bool blood);
    // The texture coordinate of a point on the object: its local x and z across the mesh's extent.
    engine::Vector2 TextureCoordinate(engine::Vector3 worldPoint) const;

    // The working mask (null before the ground wakes).
    PixelTexture* mask() const { return _dirtMask.get(); }
    // Paints at a texture coordinate as a click would, and applies the mask.
    void PaintAt(engine::Vector2 uv, bool blood);

    void Awake() override;
    void Update() override;

private:
    bool PointerHit(engine::Vector2& uv) const;

    engine::Material* _mat = nullptr;
    std::shared_ptr<PixelTexture> _dirtMask;
};
