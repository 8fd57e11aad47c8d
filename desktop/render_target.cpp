/*
 * Owns an off-screen framebuffer and copies pixels back from the GPU. Resize builds new buffers
 * only when the size differs or no framebuffer is held, and leaves the window's framebuffer bound.
 * Read works on a framebuffer id passed in, so it serves the window as well as a target.
 */
#include "desktop/render_target.h"

#include <algorithm>

namespace desktop {

bool RenderTarget::Resize(int width, int height, std::string& error) {
    if (width < 1 || height < 1) {
        error = "a framebuffer of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
        return false;
    }
    // A failed attempt resets the framebuffer, so this shortcut cannot take a refused size for a
    // finished one; the next call tries again.
    if (_framebuffer && width == _width && height == _height) return true;
    GLuint ids[2] = {0, 0};
    GLuint fb = 0;
    glGenFramebuffers(1, &fb);
    glGenRenderbuffers(2, ids);
    // The members take the new ids before anything can fail, so the early return below leaves no
    // id without an owner.
    _framebuffer = GlFramebuffer(fb);
    _color = GlRenderbuffer(ids[0]);
    _depth = GlRenderbuffer(ids[1]);
    glBindRenderbuffer(GL_RENDERBUFFER, _color.id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth.id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color.id());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth.id());
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "the driver cannot make a " + std::to_string(width) + " x " + std::to_string(height) +
                " framebuffer (status " + std::to_string(status) + ")";
        _framebuffer.Reset();
        return false;
    }
    _width = width;
    _height = height;
    return true;
}

PixelImage RenderTarget::Read(GLuint source, int width, int height) {
    PixelImage img;
    img.width = width;
    img.height = height;
    // Each factor is widened before multiplying, so a large image is not limited by the range of
    // int.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows start at the bottom; images start at the top.
    img.rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int y = 0; y < height; ++y) {
        // Image row 0 takes the last GL row: with a height of 3, y = 0 reads row 2 and y = 2 reads
        // row 0.
        const uint8_t* src = rgba.data() + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4;
        uint8_t* dst = img.rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 3;
        for (int x = 0; x < width; ++x) {
            // Four bytes in, three out, dropping alpha: pixel 2 goes from bytes 8 to 10 into bytes
            // 6 to 8.
            dst[x * 3] = src[x * 4];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    return img;
}

}  // namespace desktop
