/*
 * Keeps pixel access within bounds: At gives a pointer only when the list matches the size, and
 * GetPixel answers with the fill otherwise.
 */
#include "devtools/prototypes/pixel_texture.h"

#include "engine/core/type_info.h"

ENGINE_REGISTER_RECORD(PixelTexture, "PixelTexture");

// A zero or negative side is stored as given, with an empty list.
PixelTexture::PixelTexture(int w, int h, engine::Color colour)
    : width(w), height(h), fill(colour), pixels(static_cast<size_t>(w > 0 && h > 0 ? w * h : 0), colour) {}

PixelTexture PixelTexture::Expanded() const {
    PixelTexture out(width, height, fill);
    if (pixels.size() == out.pixels.size()) out.pixels = pixels;
    return out;
}

engine::Color* PixelTexture::At(int x, int y) {
    if (!Contains(x, y) || pixels.size() != static_cast<size_t>(width * height)) return nullptr;
    // In a picture 4 wide, (1, 2) is index 9.
    return &pixels[static_cast<size_t>(y * width + x)];
}

const engine::Color* PixelTexture::At(int x, int y) const { return const_cast<PixelTexture*>(this)->At(x, y); }

engine::Color PixelTexture::GetPixel(int x, int y) const {
    const engine::Color* c = At(x, y);
    return c ? *c : fill;
}
