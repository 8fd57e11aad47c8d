#pragma once

#include "desktop/batch.h"
#include "desktop/glyph_atlas.h"
#include "desktop/texture_cache.h"
#include "engine/core/matrix4x4.h"
#include "engine/ui/ui_system.h"

namespace desktop {

// Where a canvas's graphics go.
struct UiSpace {
    // Overlay: positions are screen pixels (flattened to z = 0) and masks scissor. World space:
    // positions are world points and masks clip in the root canvas's units.
    bool overlay = true;
    engine::Matrix4x4 worldToClip;  // world to the root canvas's units (world-space canvases)
    // Screen pixels per world unit where the canvas is, for the size glyphs are drawn at.
    float pixelsPerWorldUnit = 1.0f;
};

// The glyph size in pixels for a font size seen at `unitsToPixels` screen pixels per text unit.
int GlyphPixelSize(float fontSize, float unitsToPixels);

// Appends the triangles of one graphic (an image or a text) in its draw colour.
void AddGraphic(const engine::UIDrawItem& item, const UiSpace& space, TextureCache& textures, GlyphAtlas& glyphs,
                Batch& batch);

}  // namespace desktop
