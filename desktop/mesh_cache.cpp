/*
 * Prepares the primitive shapes for drawing. The first request for a shape takes its base mesh,
 * splits it by a level chosen per shape, interleaves positions with normals and uploads the
 * result; later requests return the stored mesh. Each vertex array remembers its buffers and
 * layout, so drawing needs only that one binding.
 */
#include "desktop/mesh_cache.h"

#include <map>
#include <utility>
#include <vector>

namespace desktop {

// Each level multiplies the triangles by four, so a plane of 2 triangles at 5 levels ends with 2 x
// 4^5 = 2048. Zero levels return a plain copy.
engine::MeshData Subdivide(const engine::MeshData& mesh, int levels) {
    engine::MeshData out = mesh;
    for (int level = 0; level < levels; ++level) {
        // The map is new for each level because splitting replaces the edges it was keyed by.
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> midpoints;
        auto midpoint = [&](uint32_t a, uint32_t b) {
            // Neighbouring triangles usually run along a shared edge in opposite directions;
            // ordering the pair makes (7, 3) and (3, 7) find the same midpoint, so the vertex is
            // shared and not doubled.
            const auto key = std::minmax(a, b);
            if (auto it = midpoints.find(key); it != midpoints.end()) return it->second;
            const uint32_t i = static_cast<uint32_t>(out.vertices.size());
            out.vertices.push_back((out.vertices[a] + out.vertices[b]) * 0.5f);
            out.normals.push_back((out.normals[a] + out.normals[b]).normalized());
            midpoints.emplace(key, i);
            return i;
        };
        std::vector<uint32_t> split;
        split.reserve(out.indices.size() * 4);
        for (size_t t = 0; t + 2 < out.indices.size(); t += 3) {
            const uint32_t a = out.indices[t], b = out.indices[t + 1], c = out.indices[t + 2];
            const uint32_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
            // Three corner triangles and the middle one, each listed in the winding of the
            // original so that face culling still sees the same front.
            split.insert(split.end(), {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca});
        }
        out.indices = std::move(split);
    }
    return out;
}

int SubdivisionLevels(engine::PrimitiveMesh mesh) {
    switch (mesh) {
        case engine::PrimitiveMesh::Plane: return 5;
        case engine::PrimitiveMesh::Disc: return 3;
        case engine::PrimitiveMesh::Box: return 2;
        case engine::PrimitiveMesh::Cylinder:
        case engine::PrimitiveMesh::Cone: return 1;
        case engine::PrimitiveMesh::Sphere:
        case engine::PrimitiveMesh::Capsule: return 0;
    }
    // Reached only by a value outside the enumerators, which is then not split.
    return 0;
}

void GpuMesh::Draw() const {
    glBindVertexArray(vertexArray.id());
    // The null pointer is an offset of zero into the index buffer recorded in the vertex array.
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
}

const GpuMesh& MeshCache::Get(engine::PrimitiveMesh mesh) {
    size_t slot = static_cast<size_t>(mesh);
    // A value outside the table falls back to the first primitive, and the upload below uses the
    // slot, so the cached mesh matches its place.
    if (slot >= _meshes.size()) slot = 0;
    if (_meshes[slot]) return *_meshes[slot];

    const engine::MeshData data =
        Subdivide(engine::PrimitiveMeshData(static_cast<engine::PrimitiveMesh>(slot)),
                  SubdivisionLevels(static_cast<engine::PrimitiveMesh>(slot)));
    std::vector<float> interleaved;
    interleaved.reserve(data.vertices.size() * 6);
    for (size_t i = 0; i < data.vertices.size(); ++i) {
        const engine::Vector3 p = data.vertices[i], n = data.normals[i];
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    auto m = std::make_unique<GpuMesh>();
    m->vertexArray = MakeVertexArray();
    m->vertices = MakeBuffer();
    m->indices = MakeBuffer();
    m->indexCount = static_cast<GLsizei>(data.indices.size());
    glBindVertexArray(m->vertexArray.id());
    glBindBuffer(GL_ARRAY_BUFFER, m->vertices.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_STATIC_DRAW);
    // The index buffer binding is stored in the bound vertex array, so this must happen between
    // binding that array and releasing it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->indices.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    // A vertex is six floats, 24 bytes, and its normal starts after the three position floats, at
    // byte 12.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    _meshes[slot] = std::move(m);
    return *_meshes[slot];
}

}  // namespace desktop
