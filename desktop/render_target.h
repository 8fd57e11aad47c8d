#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "desktop/gl_objects.h"

namespace desktop {

// Pixels read back from the GPU: rows from the top, three bytes (RGB) a pixel.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    // The pixel at x from the left and y from the top.
    const uint8_t* At(int x, int y) const { return rgb.data() + (static_cast<size_t>(y) * width + x) * 3; }
};

// An off-screen framebuffer with colour and depth, for screenshots and for drawing the 3D scene at a
// render scale before it is stretched over the window.
class RenderTarget {
public:
    // (Re)makes the buffers when the size changed; false, with the reason, when the driver refuses.
    bool Resize(int width, int height, std::string& error);
    GLuint framebuffer() const { return _framebuffer.id(); }
    int width() const { return _width; }
    int height() const { return _height; }

    // Reads the colour buffer of the framebuffer `source` (0 is the window) of width x height.
    static PixelImage Read(GLuint source, int width, int height);

private:
    GlFramebuffer _framebuffer;
    GlRenderbuffer _color;
    GlRenderbuffer _depth;
    int _width = 0;
    int _height = 0;
};

}  // namespace desktop
