/*
 * Maps an OpenGL error code to its constant's name by a plain switch, without querying or clearing
 * the context's error state.
 */
#include "desktop/gl_objects.h"

namespace desktop {

std::string GlErrorName(GLenum error) {
    switch (error) {
        case GL_NO_ERROR: return "GL_NO_ERROR";
        case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
        // Unlisted codes print in decimal, while GL headers list them in hex: 0x0507 gives "GL
        // error 1287".
        default: return "GL error " + std::to_string(error);
    }
}

}  // namespace desktop
