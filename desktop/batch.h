#pragma once

#include <vector>

#include "desktop/gl_objects.h"
#include "desktop/shader_program.h"
#include "engine/core/color.h"
#include "engine/core/geometry.h"
#include "engine/core/vector.h"

namespace desktop {

// A corner of a batched triangle. `clip` is the point in the space of its clip rectangle (the root
// canvas's units for world-space canvases).
struct BatchVertex {
    engine::Vector3 position;
    engine::Vector2 uv;
    engine::Color color;
    engine::Vector2 clip;
};

// How a run of triangles is drawn; a change starts a new draw call.
struct BatchState {
    GLuint texture = 0;
    bool alphaOnly = false;  // the texture is glyph coverage
    bool round = false;      // soft round particles
    bool clip = false;       // discard outside clipRect (in `clip` coordinates)
    engine::Rect clipRect;
    bool scissor = false;  // screen pixels, y up
    int scissorX = 0, scissorY = 0, scissorWidth = 0, scissorHeight = 0;

    bool operator==(const BatchState&) const = default;
};

// Triangles gathered in drawing order and sent to the GPU in one buffer with the batch program.
class Batch {
public:
    void SetState(const BatchState& state);
    void AddTriangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c);
    // Corners bottom-left, top-left, top-right, bottom-right.
    void AddQuad(const BatchVertex& bl, const BatchVertex& tl, const BatchVertex& tr, const BatchVertex& br);
    bool empty() const { return _vertices.empty(); }
    size_t drawCount() const { return _draws.size(); }

    // Draws what was gathered with `program` (in use, its matrices and bend set), then empties.
    // Leaves the scissor test off.
    void Flush(ShaderProgram& program);

private:
    struct Draw {
        BatchState state;
        GLint first = 0;
        GLsizei count = 0;
    };
    std::vector<BatchVertex> _vertices;
    std::vector<Draw> _draws;
    BatchState _state;
    GlVertexArray _vertexArray;
    GlBuffer _buffer;
};

}  // namespace desktop
