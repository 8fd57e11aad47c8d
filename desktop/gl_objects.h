/*
 * Ties the lifetime of GL names to C++ objects. A single move-only template takes the delete
 * function as its parameter, which makes buffers, textures and the rest distinct types that cannot
 * be assigned to each other. Zero stands for "owns nothing" throughout, and the Make functions
 * return a freshly generated name already wrapped.
 */
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <utility>

namespace desktop {

// Owns one GL name and deletes it with the given function; moves, never copies. Only valid while the
// context that made it is current.
template <void (*Delete)(GLuint)>
class GlName {
public:
    GlName() = default;
    explicit GlName(GLuint id) : _id(id) {}
    ~GlName() { Reset(); }
    // The source is left at 0, so its destructor deletes nothing and the name has one owner.
    GlName(GlName&& o) noexcept : _id(std::exchange(o._id, 0)) {}
    GlName& operator=(GlName&& o) noexcept {
        // Without this test a self-move would delete the object's own name and leave it empty.
        if (this != &o) {
            Reset();
            _id = std::exchange(o._id, 0);
        }
        return *this;
    }
    GlName(const GlName&) = delete;
    GlName& operator=(const GlName&) = delete;

    GLuint id() const { return _id; }
    explicit operator bool() const { return _id != 0; }
    // Can be called repeatedly, since the name is zeroed after the first delete.
    void Reset() {
        if (_id) Delete(_id);
        _id = 0;
    }

private:
    GLuint _id = 0;
};

namespace gl_detail {
// The plural GL delete calls take a count and an array, so these wrappers give them the one-name
// signature the template expects.
inline void DeleteBuffer(GLuint id) { glDeleteBuffers(1, &id); }
inline void DeleteVertexArray(GLuint id) { glDeleteVertexArrays(1, &id); }
inline void DeleteTexture(GLuint id) { glDeleteTextures(1, &id); }
inline void DeleteFramebuffer(GLuint id) { glDeleteFramebuffers(1, &id); }
inline void DeleteRenderbuffer(GLuint id) { glDeleteRenderbuffers(1, &id); }
inline void DeleteProgram(GLuint id) { glDeleteProgram(id); }
}  // namespace gl_detail

using GlBuffer = GlName<gl_detail::DeleteBuffer>;
using GlVertexArray = GlName<gl_detail::DeleteVertexArray>;
using GlTexture = GlName<gl_detail::DeleteTexture>;
using GlFramebuffer = GlName<gl_detail::DeleteFramebuffer>;
using GlRenderbuffer = GlName<gl_detail::DeleteRenderbuffer>;
using GlProgramName = GlName<gl_detail::DeleteProgram>;

inline GlBuffer MakeBuffer() {
    GLuint id = 0;
    glGenBuffers(1, &id);
    return GlBuffer(id);
}
inline GlVertexArray MakeVertexArray() {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    return GlVertexArray(id);
}
// The name becomes a texture object when it is first bound, so callers bind it before giving it
// storage.
inline GlTexture MakeTexture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    return GlTexture(id);
}

// Text for a GL error code ("GL_OUT_OF_MEMORY"), for messages.
std::string GlErrorName(GLenum error);

}  // namespace desktop
