#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "desktop/gl_objects.h"
#include "engine/core/color.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/vector.h"

namespace desktop {

// The two stages of one program, with a name for messages.
struct ShaderSource {
    const char* name;
    const char* vertex;
    const char* fragment;
};

// A linked GL program with its uniforms looked up by name once.
class ShaderProgram {
public:
    // Compiles and links; empty, with the stage and the driver's log in `error`, when either fails.
    static std::optional<ShaderProgram> Build(const ShaderSource& source, std::string& error);

    void Use() const { glUseProgram(_program.id()); }
    GLuint id() const { return _program.id(); }

    // A uniform the driver dropped (unused) is skipped quietly.
    void Set(const char* name, int value);
    void Set(const char* name, float value);
    void Set(const char* name, engine::Vector2 v);
    void Set(const char* name, engine::Vector3 v);
    void Set(const char* name, engine::Vector4 v);
    void Set(const char* name, engine::Color c);
    void Set(const char* name, const engine::Matrix4x4& m);
    // The upper 3 x 3 of `m`.
    void SetMatrix3(const char* name, const engine::Matrix4x4& m);

private:
    GLint Location(const char* name);

    GlProgramName _program;
    std::unordered_map<std::string, GLint> _locations;
};

}  // namespace desktop
