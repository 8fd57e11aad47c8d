#pragma once

#include <memory>
#include <string>

#include "desktop/batch.h"
#include "desktop/glyph_atlas.h"
#include "desktop/mesh_cache.h"
#include "desktop/programs.h"
#include "desktop/render_target.h"
#include "desktop/scene_renderer.h"
#include "desktop/texture_cache.h"

namespace desktop {

// Draws one frame of the current engine: every enabled camera in rising depth (the first clears to
// its background colour), the 3D image at the quality level's render scale, then the screen-space
// canvases in sort order at full size. Needs a current OpenGL 3.3 core context for its whole life.
class FrameRenderer {
public:
    // Null, with the reason, when the programs do not build.
    static std::unique_ptr<FrameRenderer> Create(std::string& error);

    // Draws into `framebuffer` (0 is the window) of width x height pixels, the screen's size.
    void Render(GLuint framebuffer, int width, int height);

    SceneRenderer& scene() { return *_scene; }
    GlyphAtlas& glyphs() { return _glyphs; }

private:
    FrameRenderer() = default;
    void DrawOverlayCanvases(int width, int height);

    std::unique_ptr<Programs> _programs;
    MeshCache _meshes;
    TextureCache _textures;
    GlyphAtlas _glyphs;
    std::unique_ptr<SceneRenderer> _scene;
    Batch _ui;
    RenderTarget _scaled;
};

}  // namespace desktop
