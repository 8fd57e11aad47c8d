#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/settings.h"

// A small picture held as colours, row by row from the bottom (texture coordinate (0, 0) is the
// first pixel): dirt masks and their brushes. In content it is a size with one fill colour and,
// optionally, every pixel listed.
class PixelTexture {
public:
    int width = 0;
    int height = 0;
    engine::Color fill = engine::Color::white();
    // Empty, or width x height colours.
    std::vector<engine::Color> pixels;

    static void Describe(engine::Settings<PixelTexture>& s) {
        s.Field("width", &PixelTexture::width);
        s.Field("height", &PixelTexture::height);
        s.Field("fill", &PixelTexture::fill);
        s.Field("pixels", &PixelTexture::pixels);
    }

    PixelTexture() = default;
    PixelTexture(int w, int h, engine::Color colour);

    // A copy with every pixel listed (the fill used where the list is empty or of the wrong size).
    PixelTexture Expanded() const;
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Null outside the picture.
    engine::Color* At(int x, int y);
    const engine::Color* At(int x, int y) const;
    // The colour at (x, y); the fill where no pixel is listed.
    engine::Color GetPixel(int x, int y) const;
    // The count of applies (a view drawing it would upload it again).
    int applied() const { return _applied; }
    void Apply() { ++_applied; }

private:
    int _applied = 0;
};
