#pragma once

#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };
// Where a fill starts, per method (the value of fillOrigin).
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

// A corner of a drawn triangle: its place in the image object's local space and where it samples the
// sprite (0 to 1 across the sprite's rectangle, y up).
struct UIVertex {
    Vector2 position;
    Vector2 uv;
};

// A sprite (or a plain colour when it has none) over the object's rectangle: whole, sliced (the
// borders keep their size while the middle stretches), or filled part way (bars, round timers).
class Image : public Graphic {
public:
    const AssetRef<Sprite>& sprite() const { return _sprite; }
    void SetSprite(AssetRef<Sprite> s);
    ImageType type() const { return _type; }
    void SetType(ImageType t) { _type = t; }
    FillMethod fillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod m) { _fillMethod = m; }
    int fillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    bool fillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool v) { _fillClockwise = v; }
    // Between 0 and 1 (other values are clamped, NaN reads as 0).
    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);

    static void Describe(Settings<Image>& s) {
        s.Inherit<Graphic>();
        s.Field("sprite", &Image::_sprite);
        s.Field("type", &Image::_type);
        s.Field("fillMethod", &Image::_fillMethod);
        s.Field("fillOrigin", &Image::_fillOrigin);
        s.Field("fillClockwise", &Image::_fillClockwise);
        s.Field("fillAmount", &Image::_fillAmount);
    }

    // The sprite's size in canvas units (zero without a sprite or with a sprite of unknown size).
    Vector2 nativeSize() const;
    // Sizes the rectangle to the sprite.
    void SetNativeSize();
    // Triangles (three vertices each) covering what is drawn.
    void BuildMesh(std::vector<UIVertex>& out) const;

    float GetLayoutProperty(LayoutProperty property, int axis) const override;

    void Awake() override;

private:
    void AddQuad(std::vector<UIVertex>& out, Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1) const;
    void BuildSliced(std::vector<UIVertex>& out, const Rect& r) const;
    void BuildFilled(std::vector<UIVertex>& out, const Rect& r) const;
    float UnitsPerPixel() const;

    AssetRef<Sprite> _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    float _fillAmount = 1.0f;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ImageType, {engine::ImageType::Simple, "Simple"}, {engine::ImageType::Sliced, "Sliced"},
                  {engine::ImageType::Filled, "Filled"});
ENGINE_ENUM_NAMES(engine::FillMethod, {engine::FillMethod::Horizontal, "Horizontal"},
                  {engine::FillMethod::Vertical, "Vertical"}, {engine::FillMethod::Radial360, "Radial360"});
