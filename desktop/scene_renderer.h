#pragma once

#include <cstdint>
#include <vector>

#include "desktop/batch.h"
#include "desktop/bend.h"
#include "desktop/glyph_atlas.h"
#include "desktop/mesh_cache.h"
#include "desktop/programs.h"
#include "desktop/texture_cache.h"
#include "engine/render/camera.h"
#include "engine/render/fog_of_war.h"
#include "engine/render/mesh_renderer.h"

namespace desktop {

// The one light of the world: a sun from above the camera's left shoulder.
struct Lighting {
    engine::Vector3 towardsLight{-0.35f, 0.85f, -0.4f};
    engine::Color color{0.6f, 0.6f, 0.6f, 1.0f};
    engine::Color ambient{0.45f, 0.45f, 0.45f, 1.0f};
};

// The 3D pass for one camera: opaque meshes, then the fog of war over the ground, then everything
// that blends (see-through meshes, sprites, particles, lines, trails and world-space canvases) by
// sorting order and from far to near. Every point is bent by the curved world; culling tests
// renderer bounds grown by the bend against the camera's view.
class SceneRenderer {
public:
    SceneRenderer(Programs& programs, MeshCache& meshes, TextureCache& textures, GlyphAtlas& glyphs)
        : _programs(programs), _meshes(meshes), _textures(textures), _glyphs(glyphs) {}

    Lighting lighting;
    engine::Color fogColor{0.11f, 0.13f, 0.2f, 0.94f};

    // What the last Render call did with mesh renderers.
    struct Stats {
        int meshesDrawn = 0;
        int meshesCulled = 0;
    };
    const Stats& stats() const { return _stats; }

    // Draws into the bound framebuffer (its depth already cleared), `height` pixels high.
    void Render(const engine::Camera& camera, int height);

private:
    struct FogTexture {
        engine::Ref<engine::FogOfWarVolume> volume;
        GlTexture texture;
        uint64_t revision = 0;
        int width = 0, height = 0;
        engine::Rect area;
    };
    struct Transparent;

    void DrawMesh(const engine::MeshRenderer& r, const engine::Color& color, bool lit);
    void DrawFog(const engine::Camera& camera);
    const FogTexture& FogTextureFor(engine::FogOfWarVolume& volume);
    void AddBatched(const Transparent& t, const engine::Camera& camera);

    Programs& _programs;
    MeshCache& _meshes;
    TextureCache& _textures;
    GlyphAtlas& _glyphs;
    Batch _batch;
    std::vector<FogTexture> _fog;
    Stats _stats;
    BendParameters _bend;
    engine::Matrix4x4 _viewProjection;
    bool _viewFlips = true;
};

// Screen pixels per world unit at `point` seen by the camera on a screen `height` pixels high.
float PixelsPerWorldUnit(const engine::Camera& camera, engine::Vector3 point, int height);

}  // namespace desktop
