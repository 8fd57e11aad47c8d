#include "engine/render/primitive_mesh.h"

#include <array>
#include <cmath>

#include "engine/core/mathf.h"

namespace engine {

namespace {

constexpr int kSegments = 24;  // around the Y axis
constexpr int kRings = 12;     // pole to pole on a sphere

class Builder {
public:
    uint32_t Vertex(Vector3 p, Vector3 n) {
        _m.vertices.push_back(p);
        _m.normals.push_back(n.normalized());
        return static_cast<uint32_t>(_m.vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) { _m.indices.insert(_m.indices.end(), {a, b, c}); }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {  // a b c d counter-clockwise
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    MeshData Finish() {
        if (!_m.vertices.empty()) {
            Vector3 mn = _m.vertices[0], mx = _m.vertices[0];
            for (const Vector3& v : _m.vertices) {
                mn = Vector3::Min(mn, v);
                mx = Vector3::Max(mx, v);
            }
            _m.bounds.SetMinMax(mn, mx);
        }
        return std::move(_m);
    }

    // A flat disc facing up (+1) or down (-1) at height y.
    void Cap(float y, float radius, float facing) {
        const Vector3 n(0, facing, 0);
        const uint32_t centre = Vertex({0, y, 0}, n);
        uint32_t prev = 0;
        for (int i = 0; i <= kSegments; ++i) {
            const uint32_t v = Vertex(Ring(i, radius, y), n);
            if (i > 0) {
                if (facing > 0) Triangle(centre, v, prev);
                else Triangle(centre, prev, v);
            }
            prev = v;
        }
    }

    // Side wall between two rings (bottom y0 radius r0, top y1 radius r1).
    void Wall(float y0, float r0, float y1, float r1) {
        const float slope = (r0 - r1) / (y1 - y0);  // outward normal leans up when narrowing
        uint32_t pb = 0, pt = 0;
        for (int i = 0; i <= kSegments; ++i) {
            const Vector3 dir = Ring(i, 1.0f, 0.0f);
            const Vector3 n(dir.x, slope, dir.z);
            const uint32_t b = Vertex(Ring(i, r0, y0), n);
            const uint32_t t = Vertex(Ring(i, r1, y1), n);
            if (i > 0) Quad(pb, pt, t, b);
            pb = b;
            pt = t;
        }
    }

    // Rings ring0 to ring1 of a sphere cut into `rings` from the bottom pole up, centred at height cy.
    void Band(float radius, float cy, int ring0, int ring1, int rings) {
        for (int r = ring0; r < ring1; ++r) {
            const float a0 = -Mathf::PI / 2 + Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);
            const float a1 = -Mathf::PI / 2 + Mathf::PI * static_cast<float>(r + 1) / static_cast<float>(rings);
            uint32_t pb = 0, pt = 0;
            for (int i = 0; i <= kSegments; ++i) {
                const Vector3 dir = Ring(i, 1.0f, 0.0f);
                const Vector3 n0(dir.x * std::cos(a0), std::sin(a0), dir.z * std::cos(a0));
                const Vector3 n1(dir.x * std::cos(a1), std::sin(a1), dir.z * std::cos(a1));
                const uint32_t b = Vertex(n0 * radius + Vector3(0, cy, 0), n0);
                const uint32_t t = Vertex(n1 * radius + Vector3(0, cy, 0), n1);
                if (i > 0) Quad(pb, pt, t, b);
                pb = b;
                pt = t;
            }
        }
    }

    // Point i of a ring, turning from +Z towards -X, so that quads (b, t, t', b') face out.
    static Vector3 Ring(int i, float radius, float y) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(i % kSegments) / static_cast<float>(kSegments);
        return {-std::sin(a) * radius, y, std::cos(a) * radius};
    }

private:
    MeshData _m;
};

MeshData BuildBox() {
    Builder b;
    // Each face: normal, then two in-face axes u and v with u x v = normal.
    const std::array<std::array<Vector3, 3>, 6> faces = {{
        {Vector3(1, 0, 0), Vector3(0, 0, -1), Vector3(0, 1, 0)},
        {Vector3(-1, 0, 0), Vector3(0, 0, 1), Vector3(0, 1, 0)},
        {Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(0, 0, -1)},
        {Vector3(0, -1, 0), Vector3(1, 0, 0), Vector3(0, 0, 1)},
        {Vector3(0, 0, 1), Vector3(1, 0, 0), Vector3(0, 1, 0)},
        {Vector3(0, 0, -1), Vector3(-1, 0, 0), Vector3(0, 1, 0)},
    }};
    for (const auto& f : faces) {
        const Vector3 n = f[0], u = f[1] * 0.5f, v = f[2] * 0.5f, c = n * 0.5f;
        b.Quad(b.Vertex(c - u - v, n), b.Vertex(c + u - v, n), b.Vertex(c + u + v, n), b.Vertex(c - u + v, n));
    }
    return b.Finish();
}

MeshData BuildSphere() {
    Builder b;
    b.Band(0.5f, 0.0f, 0, kRings, kRings);
    return b.Finish();
}

MeshData BuildCylinder() {
    Builder b;
    b.Wall(-1.0f, 0.5f, 1.0f, 0.5f);
    b.Cap(1.0f, 0.5f, 1.0f);
    b.Cap(-1.0f, 0.5f, -1.0f);
    return b.Finish();
}

MeshData BuildCapsule() {
    Builder b;
    b.Band(0.5f, -0.5f, 0, kRings / 2, kRings);       // bottom hemisphere
    b.Wall(-0.5f, 0.5f, 0.5f, 0.5f);
    b.Band(0.5f, 0.5f, kRings / 2, kRings, kRings);   // top hemisphere
    return b.Finish();
}

MeshData BuildPlane() {
    Builder b;
    const Vector3 n = Vector3::up();
    b.Quad(b.Vertex({-5, 0, -5}, n), b.Vertex({-5, 0, 5}, n), b.Vertex({5, 0, 5}, n), b.Vertex({5, 0, -5}, n));
    return b.Finish();
}

MeshData BuildDisc() {
    Builder b;
    b.Cap(0.0f, 0.5f, 1.0f);
    return b.Finish();
}

MeshData BuildCone() {
    Builder b;
    b.Wall(-0.5f, 0.5f, 0.5f, 0.0f);
    b.Cap(-0.5f, 0.5f, -1.0f);
    return b.Finish();
}

}  // namespace

const MeshData& PrimitiveMeshData(PrimitiveMesh mesh) {
    static const std::array<MeshData, 7> all = {BuildBox(),   BuildSphere(), BuildCylinder(), BuildCapsule(),
                                                BuildPlane(), BuildDisc(),   BuildCone()};
    const auto i = static_cast<size_t>(mesh);
    return all[i < all.size() ? i : 0];
}

}  // namespace engine
