/*
 * Draws a frame in two layers: the cameras' 3D image, possibly into a buffer of another size that
 * is then stretched onto the target, and the screen-space canvases directly at full size, so text
 * stays sharp at a low render scale. The glyph atlas must be given its chance to start afresh
 * before either layer asks for glyphs. Both layers share the programs, textures and glyphs owned
 * here.
 */
#include "desktop/frame_renderer.h"

#include <cmath>

#include "desktop/ui_geometry.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_quality.h"
#include "engine/ui/ui_system.h"

namespace desktop {

std::unique_ptr<FrameRenderer> FrameRenderer::Create(std::string& error) {
    auto programs = Programs::Build(error);
    if (!programs) return nullptr;
    std::unique_ptr<FrameRenderer> r(new FrameRenderer());
    // The programs move to their final heap address before the scene renderer is given a reference
    // to them.
    r->_programs = std::make_unique<Programs>(std::move(*programs));
    r->_scene = std::make_unique<SceneRenderer>(*r->_programs, r->_meshes, r->_textures, r->_glyphs);
    return r;
}

void FrameRenderer::Render(GLuint framebuffer, int width, int height) {
    // This can delete atlas textures, so it has to run before any draw of this frame picks up a
    // glyph's texture name.
    _glyphs.BeginFrame();
    const std::vector<engine::Camera*> cameras = engine::Camera::allCameras();

    // The 3D image, smaller than the screen when the render scale says so.
    const float scale = engine::RenderQuality::renderScale();
    GLuint sceneBuffer = framebuffer;
    int sceneWidth = width, sceneHeight = height;
    if (std::fabs(scale - 1.0f) > 1e-3f && !cameras.empty()) {
        // A 1280 x 720 target at scale 0.5 gives 640 x 360; the lower bound of 1 keeps a tiny
        // target from rounding down to an empty buffer.
        sceneWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
        sceneHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
        std::string error;
        if (_scaled.Resize(sceneWidth, sceneHeight, error)) {
            sceneBuffer = _scaled.framebuffer();
        } else {
            engine::Log::Error("Render scale {} ignored: {}.", scale, error);
            sceneWidth = width;
            sceneHeight = height;
        }
    }

    glBindFramebuffer(GL_FRAMEBUFFER, sceneBuffer);
    glViewport(0, 0, sceneWidth, sceneHeight);
    // Clears obey the scissor box and the depth mask, so state left by earlier drawing could
    // otherwise keep part of the old image or depth.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const engine::Color bg = cameras.empty() ? engine::Color::black() : cameras.front()->backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (size_t i = 0; i < cameras.size(); ++i) {
        // Later cameras keep the colours drawn so far but start with empty depth, so they draw
        // over the earlier ones whatever the distances.
        if (i > 0) glClear(GL_DEPTH_BUFFER_BIT);
        _scene->Render(*cameras[i], sceneHeight);
    }
    if (sceneBuffer != framebuffer) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneBuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
        // Only colour is copied: the canvases do not test depth, and GL does not allow linear
        // filtering for a depth blit.
        glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    DrawOverlayCanvases(width, height);
}

void FrameRenderer::DrawOverlayCanvases(int width, int height) {
    engine::Engine& e = engine::Engine::Current();
    const std::vector<engine::UIDrawItem> items = e.System<engine::UISystem>().DrawList(engine::RenderMode::ScreenSpaceOverlay);
    if (items.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5
    // = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const UiSpace space;  // screen pixels
    for (const engine::UIDrawItem& item : items) AddGraphic(item, space, _textures, _glyphs, _ui);
    ShaderProgram& p = _programs->batch;
    p.Use();
    p.Set("uViewProjection", engine::Matrix4x4::Ortho(0.0f, static_cast<float>(width), 0.0f,
                                                      static_cast<float>(height), -1.0f, 1.0f));
    // Uniforms keep their values between draws, so the bend is set to zero here to keep the
    // canvases flat.
    p.Set("uBend", 0.0f);
    p.Set("uBendPivot", engine::Vector3());
    _ui.Flush(p);
}

}  // namespace desktop
