/*
 * Turns one canvas graphic into textured triangles in a Batch. AddGraphic picks AddImage or
 * AddText by the graphic's type, and both follow the same path: set the batch state (mask and
 * texture) first, then add triangles whose corners went through MakeVertex. The UiSpace decides
 * how positions and masks are expressed, while the texture cache or glyph atlas supplies the
 * texture id and UVs.
 */
#include "desktop/ui_geometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace desktop {

namespace {

// An unmasked item keeps the default state. Scissor edges are rounded outward so that partly
// covered pixels stay: 10.4 to 20.2 across gives x 10 and width 21 - 10 = 11. The max with 0 turns
// an inside-out rectangle into an empty one, as a scissor may not have a negative size.
BatchState ClipState(const engine::UIDrawItem& item, const UiSpace& space) {
    BatchState s;
    if (!item.clipped) return s;
    const engine::Rect& r = item.clipRect;
    if (space.overlay) {
        s.scissor = true;
        s.scissorX = static_cast<int>(std::floor(r.xMin()));
        s.scissorY = static_cast<int>(std::floor(r.yMin()));
        s.scissorWidth = std::max(0, static_cast<int>(std::ceil(r.xMax())) - s.scissorX);
        s.scissorHeight = std::max(0, static_cast<int>(std::ceil(r.yMax())) - s.scissorY);
    } else {
        s.clip = true;
        s.clipRect = r;
    }
    return s;
}

// The last member is the point in the units of the item's clip rectangle: plain x and y for an
// overlay, the world point taken through worldToClip otherwise.
BatchVertex MakeVertex(const engine::Matrix4x4& localToWorld, const UiSpace& space, engine::Vector2 local,
                       engine::Vector2 uv, engine::Color color) {
    engine::Vector3 p = localToWorld.MultiplyPoint3x4({local.x, local.y, 0.0f});
    engine::Vector2 clip{p.x, p.y};
    if (space.overlay) {
        p.z = 0.0f;
    } else {
        const engine::Vector3 c = space.worldToClip.MultiplyPoint3x4(p);
        clip = {c.x, c.y};
    }
    return {p, uv, color, clip};
}

void AddImage(const engine::Image& image, const engine::UIDrawItem& item, const UiSpace& space,
              TextureCache& textures, Batch& batch) {
    // Kept per thread so its memory is reused from image to image. Nothing here empties it, so
    // BuildMesh has to replace the old contents.
    static thread_local std::vector<engine::UIVertex> mesh;
    image.BuildMesh(mesh);
    if (mesh.empty()) return;
    const engine::Sprite* sprite = image.sprite().get();
    const Texture& tex = sprite && !sprite->texture.empty() ? textures.Get(sprite->texture) : textures.White();
    // Sprite UVs run over the sprite's rectangle; an empty rectangle is the whole image.
    engine::Rect uvRect(0, 0, 1, 1);
    // The sprite's rectangle is in pixels of its own image, so it is not applied to the white
    // texture. With a 128-pixel-wide texture, x 32 and width 64 become u from 0.25 to 0.75.
    if (sprite && sprite->rect.width > 0.0f && sprite->rect.height > 0.0f && tex.id != textures.White().id) {
        const float w = static_cast<float>(tex.width), h = static_cast<float>(tex.height);
        uvRect = {sprite->rect.x / w, sprite->rect.y / h, sprite->rect.width / w, sprite->rect.height / h};
    }
    BatchState state = ClipState(item, space);
    state.texture = tex.id;
    batch.SetState(state);
    const engine::Matrix4x4& m = image.transform()->localToWorldMatrix();
    // Three vertices make a triangle; an incomplete group at the end is dropped.
    for (size_t i = 0; i + 2 < mesh.size(); i += 3) {
        BatchVertex v[3];
        for (int k = 0; k < 3; ++k) {
            const engine::UIVertex& u = mesh[i + static_cast<size_t>(k)];
            const engine::Vector2 uv{uvRect.x + u.uv.x * uvRect.width, uvRect.y + u.uv.y * uvRect.height};
            v[k] = MakeVertex(m, space, u.position, uv, item.color);
        }
        batch.AddTriangle(v[0], v[1], v[2]);
    }
}

void AddText(const engine::Text& text, const engine::UIDrawItem& item, const UiSpace& space, GlyphAtlas& glyphs,
             Batch& batch) {
    const engine::TextLayout& layout = text.layout();
    if (layout.glyphs.empty() || layout.fontSize <= 0.0f) return;
    const auto font = text.fontFace();
    if (!font || font->isFallback()) return;  // no face file to draw from
    // A mirrored text has a negative scale, but its glyphs still need a positive size.
    const float unitsToPixels = std::fabs(text.transform()->lossyScale().y) * space.pixelsPerWorldUnit;
    const int px = GlyphPixelSize(layout.fontSize, unitsToPixels);
    // Scales the raster back to the layout's size, whatever px was rounded or capped to. Font size
    // 40 at 0.5 pixels per unit gives px 20 and toLocal 2, so a glyph 10 pixels wide covers 20
    // units.
    const float toLocal = layout.fontSize / static_cast<float>(px);  // text units per raster pixel
    const engine::Matrix4x4& m = text.transform()->localToWorldMatrix();
    const BatchState clip = ClipState(item, space);
    for (const engine::TextGlyph& g : layout.glyphs) {
        const GlyphImage* img = glyphs.Get(font->path(), g.glyphIndex, px);
        // Positions come from the layout, so skipping one glyph does not shift the others.
        if (!img) continue;
        BatchState state = clip;
        state.texture = img->texture;
        state.alphaOnly = true;
        // Set for each glyph, since neighbours may lie in different atlas textures.
        batch.SetState(state);
        const float x0 = g.position.x + static_cast<float>(img->left) * toLocal;
        const float x1 = x0 + static_cast<float>(img->width) * toLocal;
        // `top` counts up from the baseline and the height down from there: top 15, height 20 and
        // toLocal 2 put the quad from 10 units below the baseline to 30 above.
        const float y1 = g.position.y + static_cast<float>(img->top) * toLocal;
        const float y0 = y1 - static_cast<float>(img->height) * toLocal;
        const engine::Vector2 t0 = img->uvTopLeft, t1 = img->uvBottomRight;
        batch.AddQuad(MakeVertex(m, space, {x0, y0}, {t0.x, t1.y}, item.color),
                      MakeVertex(m, space, {x0, y1}, {t0.x, t0.y}, item.color),
                      MakeVertex(m, space, {x1, y1}, {t1.x, t0.y}, item.color),
                      MakeVertex(m, space, {x1, y0}, {t1.x, t1.y}, item.color));
    }
}

}  // namespace

int GlyphPixelSize(float fontSize, float unitsToPixels) {
    const float px = fontSize * unitsToPixels;
    // NaN would pass the `< 1` test, hence the separate check. The result is at least 1, which
    // AddText relies on when it divides by it.
    if (!std::isfinite(px) || px < 1.0f) return 1;
    return static_cast<int>(std::lround(std::min(px, 256.0f)));
}

void AddGraphic(const engine::UIDrawItem& item, const UiSpace& space, TextureCache& textures, GlyphAtlas& glyphs,
                Batch& batch) {
    const engine::Graphic* g = item.graphic.get();
    // A fully transparent graphic adds nothing, and neither does one that is not an image or a
    // text.
    if (!g || item.color.a <= 0.0f) return;
    if (const auto* image = dynamic_cast<const engine::Image*>(g)) AddImage(*image, item, space, textures, batch);
    else if (const auto* text = dynamic_cast<const engine::Text*>(g)) AddText(*text, item, space, glyphs, batch);
}

}  // namespace desktop
