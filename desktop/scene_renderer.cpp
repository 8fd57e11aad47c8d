/*
 * Draws one camera's view in stages that lean on each other's GL state. Render first stores the
 * bend, view-projection and handedness its helpers read, then walks the renderers once, drawing
 * opaque meshes on the spot and queueing the rest as Transparent entries. With depth writes off it
 * lays the fog, queues the world-space canvases, sorts the queue and plays it back. Quads gather
 * in the shared batch, which is flushed before a see-through mesh and once at the end, so the
 * sorted order holds on screen.
 */
#include "desktop/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "desktop/ui_geometry.h"
#include "engine/core/transform.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/ui_system.h"

namespace desktop {

namespace {

// Colours from this alpha up take the opaque path; 254/255 is about 0.996 and still blends.
constexpr float kOpaqueAlpha = 0.999f;

// Layer 3 is seen when bit 3 (value 8) of the mask is set. A layer outside 0 to 31 has no bit and
// counts as seen, which also keeps the shift within the 32-bit width.
bool Sees(const engine::Camera& camera, const engine::GameObject& go) {
    const int layer = go.layer();
    return layer < 0 || layer > 31 || ((static_cast<uint32_t>(camera.cullingMask) >> layer) & 1u) != 0;
}

// White is the neutral factor, so a renderer without a material keeps its own colour when the two
// are multiplied.
engine::Color MaterialColor(const engine::Renderer& r) {
    const engine::Material* m = r.sharedMaterial();
    return m ? m->color() : engine::Color::white();
}

// Determinant of the upper-left 3 x 3 part, leaving translation out. A negative sign means the
// matrix mirrors, as a scale of (-1, 1, 1) does.
float Determinant3(const engine::Matrix4x4& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

BatchVertex V(engine::Vector3 p, engine::Vector2 uv, engine::Color c) { return {p, uv, c, {}}; }

// A ribbon through `points`, facing the camera, `width(t)` wide and `color(t)` at fraction t of the
// way from the first point to the last.
template <class Width, class Tint>
void AddRibbon(Batch& batch, const std::vector<engine::Vector3>& points, const engine::Camera& camera, Width width,
               Tint color) {
    const size_t n = points.size();
    // One point has no direction, and n - 1 would be a zero divisor below.
    if (n < 2) return;
    const engine::Transform* eye = camera.transform();
    const engine::Vector3 eyePos = eye->position(), eyeForward = eye->forward();
    std::vector<engine::Vector3> left(n), right(n);
    for (size_t i = 0; i < n; ++i) {
        // The direction at a point runs from its previous to its next neighbour, which smooths
        // corners; the two ends have one neighbour and use their only segment.
        const engine::Vector3 tangent = (points[std::min(i + 1, n - 1)] - points[i == 0 ? 0 : i - 1]).normalized();
        // An orthographic camera looks along parallel rays, so every point shares one view
        // direction; in perspective it differs from point to point.
        const engine::Vector3 view = camera.orthographic ? -eyeForward : (eyePos - points[i]).normalized();
        engine::Vector3 side = engine::Vector3::Cross(tangent, view).normalized();
        // The cross product vanishes when the ribbon runs straight at the eye or neighbouring
        // points coincide; the camera's right keeps the width from collapsing.
        if (side.sqrMagnitude() == 0.0f) side = eye->right();
        // The fraction counts points, not length: four points sit at 0, 1/3, 2/3 and 1 however far
        // apart they are.
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        const engine::Vector3 half = side * (width(t) * 0.5f);
        left[i] = points[i] - half;
        right[i] = points[i] + half;
    }
    // Neighbouring quads share their edge points and the colour there, so the strip has no gaps or
    // colour steps.
    for (size_t i = 0; i + 1 < n; ++i) {
        const float t0 = static_cast<float>(i) / static_cast<float>(n - 1);
        const float t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
        batch.AddQuad(V(left[i], {0, 0}, color(t0)), V(left[i + 1], {0, 1}, color(t1)),
                      V(right[i + 1], {1, 1}, color(t1)), V(right[i], {1, 0}, color(t0)));
    }
}

}  // namespace

// One entry of the blended queue. It is filled by position in braces, so the field order matters
// to Render. A canvas has no renderer and instead names a run of indices into the world draw list,
// which must outlive the queue.
struct SceneRenderer::Transparent {
    enum class Kind { Mesh, Sprite, Particles, Line, Trail, Canvas };
    Kind kind;
    int order = 0;
    float distance = 0.0f;
    engine::Renderer* renderer = nullptr;
    engine::Color color;              // meshes
    size_t first = 0, count = 0;      // canvases: their run of the world draw list
};

// Orthographic: a half-height of 5 on 600 pixels gives 600 / 10 = 60 pixels a unit at any
// distance. Perspective: a 90 degree view at depth 10 spans 20 units, so 600 / 20 = 30. A view
// without a usable size or angle yields 1.
float PixelsPerWorldUnit(const engine::Camera& camera, engine::Vector3 point, int height) {
    const float h = static_cast<float>(height);
    if (camera.orthographic) return camera.orthographicSize > 0.0f ? h / (2.0f * camera.orthographicSize) : 1.0f;
    const engine::Transform* eye = camera.transform();
    // Depth is measured along the view direction and held at the near plane or beyond, so a point
    // beside or behind the eye gives no zero or negative scale.
    const float depth = std::max(engine::Vector3::Dot(point - eye->position(), eye->forward()), camera.nearClipPlane);
    const float tanHalf = std::tan(camera.fieldOfView * 0.5f * engine::Mathf::Deg2Rad);
    return tanHalf > 0.0f ? h / (2.0f * tanHalf * depth) : 1.0f;
}

// Sets only what differs from mesh to mesh. The mesh program must be in use with the frame's
// uniforms set, and _viewFlips must belong to the current camera.
void SceneRenderer::DrawMesh(const engine::MeshRenderer& r, const engine::Color& color, bool lit) {
    ShaderProgram& p = _programs.mesh;
    const engine::Matrix4x4& model = r.transform()->localToWorldMatrix();
    p.Set("uModel", model);
    // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2 turns
    // the normal direction (1, 1, 0) into (0.5, 1, 0).
    p.SetMatrix3("uNormalMatrix", model.inverse().transpose());
    p.Set("uColor", color);
    p.Set("uLit", lit ? 1 : 0);
    // The camera's view flips handedness, and a mirrored transform turns the triangles round again.
    glFrontFace((Determinant3(model) < 0.0f) == _viewFlips ? GL_CCW : GL_CW);
    _meshes.Get(r.mesh).Draw();
}

// Finds or creates the texture kept for a volume and refreshes it when stale. The result points
// into _fog, so it holds only until the next call, which may erase or add entries. An upload binds
// to the active texture unit.
const SceneRenderer::FogTexture& SceneRenderer::FogTextureFor(engine::FogOfWarVolume& volume) {
    // Entries whose volume is gone are dropped first, so the list does not grow as volumes come
    // and go.
    std::erase_if(_fog, [](const FogTexture& f) { return !f.volume; });
    auto it = std::find_if(_fog.begin(), _fog.end(), [&](const FogTexture& f) { return f.volume.get() == &volume; });
    if (it == _fog.end()) {
        _fog.push_back({engine::Ref<engine::FogOfWarVolume>(&volume), MakeTexture(), 0, 0, 0, {}});
        it = _fog.end() - 1;
        it->revision = volume.revision() + 1;  // never matches: the first sight uploads
    }
    FogTexture& f = *it;
    const std::vector<uint8_t>& cells = volume.cells();
    const int w = volume.width(), h = volume.height();
    if (f.revision != volume.revision() || f.width != w || f.height != h || !(f.area == volume.area)) {
        glBindTexture(GL_TEXTURE_2D, f.texture.id());
        // Cells are single bytes in tightly packed rows; under GL's default alignment of 4, a row
        // 21 wide would be read as 24 bytes.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Rows run along X from the smallest Z: texture s is X and t is Z.
        if (w > 0 && h > 0 && cells.size() >= static_cast<size_t>(w) * static_cast<size_t>(h)) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, cells.data());
        } else {
            // Without enough cells for the stated size, one fogged texel covers the whole area,
            // and nothing is read past the end of the vector.
            const uint8_t fogged = engine::FogOfWarVolume::kFogged;
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &fogged);
        }
        // GL's default minifying filter expects mipmaps, which are not made here. Linear filtering
        // also softens the border between fogged and cleared cells.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Clamping stops the filter from mixing in cells from the opposite edge of the area.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Recorded for the one-texel case too, so the fallback is not uploaded again each frame.
        f.revision = volume.revision();
        f.width = w;
        f.height = h;
        f.area = volume.area;
    }
    return f;
}

// Relies on Render having turned blending on and depth writes off: the layer is hidden by nearer
// opaque meshes but hides nothing itself.
void SceneRenderer::DrawFog(const engine::Camera& camera) {
    const std::vector<engine::FogOfWarVolume*> volumes = engine::Engine::Current().FindObjectsOfType<engine::FogOfWarVolume>();
    if (volumes.empty()) return;
    ShaderProgram& p = _programs.fog;
    p.Use();
    p.Set("uViewProjection", _viewProjection);
    p.Set("uBend", _bend.amount);
    p.Set("uBendPivot", _bend.pivot);
    p.Set("uFog", 0);
    p.Set("uFogColor", fogColor);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_CULL_FACE);  // a flat layer, seen from either side
    for (engine::FogOfWarVolume* v : volumes) {
        // A volume tied to a camera shows in that camera alone; one without a camera shows in all
        // of them.
        if (const engine::Camera* only = v->camera().get(); only && only != &camera) continue;
        if (!Sees(camera, *v->gameObject())) continue;
        const engine::Rect a = v->area;
        // Written as a negated comparison so that a NaN size is skipped along with zero and
        // negative ones.
        if (!(a.width > 0.0f) || !(a.height > 0.0f)) continue;
        const FogTexture& tex = FogTextureFor(*v);
        // The split plane (10 x 10) stretched over the area at the volume's height.
        const float y = v->transform()->position().y;
        // The area's x and y are its smallest world X and Z, while the plane is centred: x = -10
        // with width 20 puts the centre at 0 and the scale at 2.
        const engine::Matrix4x4 model = engine::Matrix4x4::TRS(
            {a.x + a.width * 0.5f, y, a.y + a.height * 0.5f}, engine::Quaternion::identity(),
            {a.width / 10.0f, 1.0f, a.height / 10.0f});
        p.Set("uModel", model);
        p.Set("uArea", engine::Vector4(a.x, a.y, a.width, a.height));
        glBindTexture(GL_TEXTURE_2D, tex.texture.id());
        _meshes.Plane().Draw();
    }
}

// Turns one queued renderer into world-space quads in _batch; nothing is drawn until Render
// flushes. State is set before the quads that need it. Meshes and canvases add nothing here, as
// Render handles them itself.
void SceneRenderer::AddBatched(const Transparent& t, const engine::Camera& camera) {
    BatchState plain;
    plain.texture = _textures.White().id;
    switch (t.kind) {
        case Transparent::Kind::Mesh:
        case Transparent::Kind::Canvas: return;
        case Transparent::Kind::Sprite: {
            const auto& s = static_cast<const engine::SpriteRenderer&>(*t.renderer);
            const engine::Sprite* sprite = s.sprite().get();
            if (!sprite) return;
            const Texture& tex = sprite->texture.empty() ? _textures.White() : _textures.Get(sprite->texture);
            const float ppu = sprite->pixelsPerUnit > 0.0f ? sprite->pixelsPerUnit : 100.0f;
            // A rect without a positive width and height stands for the whole image, measured from
            // the loaded texture.
            const bool whole = !(sprite->rect.width > 0.0f && sprite->rect.height > 0.0f);
            const engine::Rect px = whole ? engine::Rect(0, 0, static_cast<float>(tex.width), static_cast<float>(tex.height))
                                          : sprite->rect;
            const float w = px.width / ppu, h = px.height / ppu;
            // The pivot is a fraction of the size that lands on the object's origin: 200 x 100
            // pixels at 100 a unit is 2 x 1, and a pivot of (0.5, 0.5) starts it at (-1, -0.5).
            const float x0 = -sprite->pivot.x * w, y0 = -sprite->pivot.y * h;
            float u0 = px.x / static_cast<float>(tex.width), u1 = (px.x + px.width) / static_cast<float>(tex.width);
            float v0 = px.y / static_cast<float>(tex.height), v1 = (px.y + px.height) / static_cast<float>(tex.height);
            // Flipping swaps texture coordinates and leaves the corners alone, so the sprite
            // mirrors within its own rectangle, even with an off-centre pivot.
            if (s.flipX) std::swap(u0, u1);
            if (s.flipY) std::swap(v0, v1);
            const engine::Transform* tr = s.transform();
            const engine::Color c = s.color() * MaterialColor(s);
            BatchState state = plain;
            state.texture = tex.id;
            _batch.SetState(state);
            _batch.AddQuad(V(tr->TransformPoint({x0, y0, 0}), {u0, v0}, c), V(tr->TransformPoint({x0, y0 + h, 0}), {u0, v1}, c),
                           V(tr->TransformPoint({x0 + w, y0 + h, 0}), {u1, v1}, c),
                           V(tr->TransformPoint({x0 + w, y0, 0}), {u1, v0}, c));
            return;
        }
        case Transparent::Kind::Particles: {
            const auto& ps = static_cast<const engine::ParticleSystem&>(*t.renderer);
            const engine::Transform* eye = camera.transform();
            const engine::Vector3 right = eye->right(), up = eye->up();
            const bool local = ps.simulationSpace == engine::ParticleSimulationSpace::Local;
            const engine::Color tint = MaterialColor(ps);
            BatchState state = plain;
            state.round = true;
            _batch.SetState(state);
            for (const engine::Particle& p : ps.particles()) {
                // Local particles follow their system's transform; the others already hold world
                // positions. The size is used as it is in both cases, without the transform's
                // scale.
                const engine::Vector3 c = local ? ps.transform()->TransformPoint(p.position) : p.position;
                const engine::Color col = ps.ColorOf(p) * tint;
                if (col.a <= 0.0f) continue;
                // Offsets along the camera's right and up make the quad face the screen; a size of
                // 2 reaches 1 unit each way.
                const engine::Vector3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
                _batch.AddQuad(V(c - r - u, {0, 0}, col), V(c - r + u, {0, 1}, col), V(c + r + u, {1, 1}, col),
                               V(c + r - u, {1, 0}, col));
            }
            return;
        }
        case Transparent::Kind::Line: {
            const auto& line = static_cast<const engine::LineRenderer&>(*t.renderer);
            std::vector<engine::Vector3> points = line.WorldPositions();
            // Repeating the first point adds the closing segment. Two points are left open, since
            // the way back would only cover the same segment.
            if (line.loop && points.size() > 2) points.push_back(points.front());
            _batch.SetState(plain);
            AddRibbon(_batch, points, camera, [&](float f) { return line.WidthAt(f); },
                      [&](float f) { return line.ColorAt(f); });
            return;
        }
        case Transparent::Kind::Trail: {
            const auto& trail = static_cast<const engine::TrailRenderer&>(*t.renderer);
            // Newest first, reaching to where the object is now.
            std::vector<engine::Vector3> points;
            const engine::Vector3 head = trail.transform()->position();
            const auto& pts = trail.points();
            // Skipped when the newest point is already there, since a repeated point would make a
            // segment of no length.
            if (!pts.empty() && trail.emitting && !(pts.back().position == head)) points.push_back(head);
            // Walked backwards so that fraction 0, with the start width and colour, falls at the
            // moving end.
            for (auto it = pts.rbegin(); it != pts.rend(); ++it) points.push_back(it->position);
            _batch.SetState(plain);
            AddRibbon(_batch, points, camera,
                      [&](float f) { return engine::Mathf::Lerp(trail.startWidth, trail.endWidth, f); },
                      [&](float f) { return engine::Color::Lerp(trail.startColor, trail.endColor, f); });
            return;
        }
    }
}

void SceneRenderer::Render(const engine::Camera& camera, int height) {
    _stats = {};
    engine::Engine& e = engine::Engine::Current();
    _bend = BendParameters::Current();
    _viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    // Kept for DrawMesh: with a flipping view, an ordinary model takes GL_CW as its front and a
    // mirrored one GL_CCW.
    _viewFlips = Determinant3(camera.worldToCameraMatrix()) < 0.0f;
    const auto planes = engine::GeometryUtility::CalculateFrustumPlanes(_viewProjection);
    const engine::Vector3 eyePos = camera.transform()->position();
    const engine::Vector3 eyeForward = camera.transform()->forward();
    // Distance along the view direction, not straight to the eye, so objects on a plane parallel
    // to the screen sort as equally far.
    auto depthOf = [&](engine::Vector3 p) { return engine::Vector3::Dot(p - eyePos, eyeForward); };

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    // Opaque meshes now; the rest waits for the blended part of the pass.
    ShaderProgram& mesh = _programs.mesh;
    mesh.Use();
    mesh.Set("uViewProjection", _viewProjection);
    mesh.Set("uBend", _bend.amount);
    mesh.Set("uBendPivot", _bend.pivot);
    mesh.Set("uLightDirection", lighting.towardsLight.normalized());
    mesh.Set("uLightColor", engine::Vector3(lighting.color.r, lighting.color.g, lighting.color.b));
    mesh.Set("uAmbient", engine::Vector3(lighting.ambient.r, lighting.ambient.g, lighting.ambient.b));

    std::vector<Transparent> blended;
    for (engine::Renderer* r : e.FindObjectsOfType<engine::Renderer>()) {
        if (!Sees(camera, *r->gameObject())) continue;
        if (auto* m = dynamic_cast<engine::MeshRenderer*>(r)) {
            // Tested with the bent bounds, because the bend can bring into view a mesh whose plain
            // bounds lie outside it.
            if (!engine::GeometryUtility::TestPlanesAABB(planes, BentBounds(m->bounds(), _bend))) {
                ++_stats.meshesCulled;
                continue;
            }
            ++_stats.meshesDrawn;
            const engine::Color c = MaterialColor(*m);
            if (c.a >= kOpaqueAlpha) {
                const engine::Material* mat = m->sharedMaterial();
                DrawMesh(*m, c, !mat || mat->shader() != "Unlit");
            } else {
                blended.push_back({Transparent::Kind::Mesh, m->sortingOrder, depthOf(m->bounds().center), m, c});
            }
            continue;
        }
        // Starts as a sprite; the branches below correct the kind, and a renderer of no known type
        // is not queued.
        Transparent t{Transparent::Kind::Sprite, r->sortingOrder, depthOf(r->transform()->position()), r, {}};
        if (auto* s = dynamic_cast<engine::SpriteRenderer*>(r)) {
            // A sprite of the whole image has a size only its texture knows: never culled.
            const engine::Vector2 size = s->size();
            if (size.x > 0.0f && size.y > 0.0f &&
                !engine::GeometryUtility::TestPlanesAABB(planes, BentBounds(s->bounds(), _bend)))
                continue;
        } else if (dynamic_cast<engine::ParticleSystem*>(r)) {
            t.kind = Transparent::Kind::Particles;
        } else if (dynamic_cast<engine::LineRenderer*>(r)) {
            t.kind = Transparent::Kind::Line;
        } else if (dynamic_cast<engine::TrailRenderer*>(r)) {
            t.kind = Transparent::Kind::Trail;
        } else {
            continue;
        }
        blended.push_back(t);
    }

    // The fog lies over the ground, under everything that blends.
    glEnable(GL_BLEND);
    // Alpha uses a factor of one so that coverage adds up: 0.5 over 1 gives 0.5 + 0.5 = 1, where
    // weighting by source alpha would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still tested against the opaque depth but write none, so a near one
    // cannot cut out another drawn later.
    glDepthMask(GL_FALSE);
    DrawFog(camera);

    // World-space canvases sort as one piece each, by their own sorting order.
    const std::vector<engine::UIDrawItem> worldUi = e.System<engine::UISystem>().DrawList(engine::RenderMode::WorldSpace);
    // Consecutive items of one canvas form a run: canvases A, A, B give the runs (0, 2) and (2,
    // 1). A run whose canvas is gone is stepped over.
    for (size_t i = 0; i < worldUi.size();) {
        engine::Canvas* root = worldUi[i].canvas.get();
        size_t j = i;
        while (j < worldUi.size() && worldUi[j].canvas.get() == root) ++j;
        if (root && Sees(camera, *root->gameObject())) {
            Transparent t{Transparent::Kind::Canvas, root->sortingOrder(), depthOf(root->transform()->position()),
                          nullptr, {}, i, j - i};
            blended.push_back(t);
        }
        i = j;
    }
    // Order wins over distance: order 0 at 20, then order 0 at 5, then order 1 at 30. Ties keep
    // their queueing order, which puts canvases after other renderers.
    std::stable_sort(blended.begin(), blended.end(), [](const Transparent& a, const Transparent& b) {
        return a.order != b.order ? a.order < b.order : a.distance > b.distance;
    });

    glDisable(GL_CULL_FACE);  // ribbons, particles and canvases are seen from both sides
    ShaderProgram& batch = _programs.batch;
    auto useBatch = [&] {
        batch.Use();
        batch.Set("uViewProjection", _viewProjection);
        batch.Set("uBend", _bend.amount);
        batch.Set("uBendPivot", _bend.pivot);
    };
    for (const Transparent& t : blended) {
        if (t.kind == Transparent::Kind::Mesh) {
            // Quads gathered so far sort before this mesh, so they must reach the framebuffer
            // first.
            if (!_batch.empty()) {
                useBatch();
                _batch.Flush(batch);
            }
            // The program keeps the uniforms set at the start of the pass, so switching back needs
            // no new values.
            mesh.Use();
            // Back faces of a see-through mesh would otherwise blend in with its front; the quads
            // that follow need culling off again.
            glEnable(GL_CULL_FACE);
            const engine::Material* mat = t.renderer->sharedMaterial();
            DrawMesh(static_cast<const engine::MeshRenderer&>(*t.renderer), t.color, !mat || mat->shader() != "Unlit");
            glDisable(GL_CULL_FACE);
        } else if (t.kind == Transparent::Kind::Canvas) {
            engine::Canvas* root = worldUi[t.first].canvas.get();
            UiSpace space;
            space.overlay = false;
            space.worldToClip = root->transform()->worldToLocalMatrix();
            // Taken once at the canvas origin, so all its graphics share one scale even when the
            // canvas is tilted.
            space.pixelsPerWorldUnit = PixelsPerWorldUnit(camera, root->transform()->position(), height);
            for (size_t k = t.first; k < t.first + t.count; ++k) AddGraphic(worldUi[k], space, _textures, _glyphs, _batch);
        } else {
            AddBatched(t, camera);
        }
    }
    if (!_batch.empty()) {
        useBatch();
        _batch.Flush(batch);
    }
    // A depth clear obeys this mask, so leaving it off would keep the next frame's clear from
    // working.
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
}

}  // namespace desktop
