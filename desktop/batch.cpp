/*
 * Collects triangles into one vertex list and, beside it, a list of draws, each a run of
 * consecutive vertices that share a state. The state set last applies to the triangles added after
 * it, and quads pass through the same path as two triangles. Flush uploads all the vertices at
 * once, replays the draws in the order they were added and empties both lists, while the current
 * state and the GL objects stay for the next round.
 */
#include "desktop/batch.h"

#include <cstddef>

namespace desktop {

void Batch::SetState(const BatchState& state) { _state = state; }

void Batch::AddTriangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c) {
    // Compares with the last draw alone, so states A, B, A make three draws and the drawing order
    // is kept. A new draw must record the vertex count before the insertion below, as that is its
    // first vertex.
    if (_draws.empty() || !(_draws.back().state == _state))
        _draws.push_back({_state, static_cast<GLint>(_vertices.size()), 0});
    _vertices.insert(_vertices.end(), {a, b, c});
    _draws.back().count += 3;
}

void Batch::AddQuad(const BatchVertex& bl, const BatchVertex& tl, const BatchVertex& tr, const BatchVertex& br) {
    AddTriangle(bl, tl, tr);
    AddTriangle(bl, tr, br);
}

void Batch::Flush(ShaderProgram& program) {
    if (_vertices.empty()) {
        _draws.clear();
        return;
    }
    // The vertex array remembers the attribute layout, so this runs once. The buffer must be bound
    // before the pointers are set, because each pointer captures the buffer bound at that moment.
    if (!_vertexArray) {
        _vertexArray = MakeVertexArray();
        _buffer = MakeBuffer();
        glBindVertexArray(_vertexArray.id());
        glBindBuffer(GL_ARRAY_BUFFER, _buffer.id());
        const GLsizei stride = sizeof(BatchVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, clip)));
    }
    glBindVertexArray(_vertexArray.id());
    glBindBuffer(GL_ARRAY_BUFFER, _buffer.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(BatchVertex)), _vertices.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    program.Set("uTexture", 0);
    for (const Draw& d : _draws) {
        const BatchState& s = d.state;
        glBindTexture(GL_TEXTURE_2D, s.texture);
        program.Set("uAlphaOnly", s.alphaOnly ? 1 : 0);
        program.Set("uRound", s.round ? 1 : 0);
        program.Set("uClip", s.clip ? 1 : 0);
        if (s.clip)
            program.Set("uClipRect", engine::Vector4(s.clipRect.xMin(), s.clipRect.yMin(), s.clipRect.xMax(),
                                                     s.clipRect.yMax()));
        // The scissor test is GL state that outlives a draw call, so each draw switches it
        // explicitly on or off.
        if (s.scissor) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(s.scissorX, s.scissorY, s.scissorWidth, s.scissorHeight);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawArrays(GL_TRIANGLES, d.first, d.count);
    }
    glDisable(GL_SCISSOR_TEST);
    _vertices.clear();
    _draws.clear();
}

}  // namespace desktop
