/*
 * Turns a pair of GLSL sources into a linked program and writes its uniforms by name. Build runs
 * each stage through Compile, links the two, and on failure puts the stage and InfoLog's text in
 * the caller's error string. The setters look names up through Location's cache and then call
 * glUniform, which writes to the program currently in use, so Use() has to come before them.
 */
#include "desktop/shader_program.h"

#include <vector>

namespace desktop {

namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The length counts the closing zero byte, so 1 means an empty log just as 0 does.
    if (length <= 1) return "no log";
    std::vector<char> text(static_cast<size_t>(length));
    if (program) glGetProgramInfoLog(object, length, nullptr, text.data());
    else glGetShaderInfoLog(object, length, nullptr, text.data());
    std::string s(text.data());
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

GLuint Compile(GLenum stage, const char* text, std::string& log) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        log = InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

std::optional<ShaderProgram> ShaderProgram::Build(const ShaderSource& source, std::string& error) {
    std::string log;
    const GLuint vs = Compile(GL_VERTEX_SHADER, source.vertex, log);
    if (!vs) {
        error = std::string("the ") + source.name + " vertex shader does not compile: " + log;
        return std::nullopt;
    }
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, source.fragment, log);
    if (!fs) {
        // No program holds the vertex shader yet, so it has to be released by hand.
        glDeleteShader(vs);
        error = std::string("the ") + source.name + " fragment shader does not compile: " + log;
        return std::nullopt;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is merely marked for deletion and goes away with the program, so neither
    // exit below has to clean up the stages.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = std::string("the ") + source.name + " shaders do not link: " + InfoLog(program, true);
        glDeleteProgram(program);
        return std::nullopt;
    }
    ShaderProgram p;
    p._program = GlProgramName(program);
    return p;
}

GLint ShaderProgram::Location(const char* name) {
    auto it = _locations.find(name);
    // A missing uniform gives -1, which is cached too, so the driver is asked once per name.
    if (it == _locations.end()) it = _locations.emplace(name, glGetUniformLocation(_program.id(), name)).first;
    return it->second;
}

void ShaderProgram::Set(const char* name, int value) {
    if (const GLint l = Location(name); l >= 0) glUniform1i(l, value);
}
void ShaderProgram::Set(const char* name, float value) {
    if (const GLint l = Location(name); l >= 0) glUniform1f(l, value);
}
void ShaderProgram::Set(const char* name, engine::Vector2 v) {
    if (const GLint l = Location(name); l >= 0) glUniform2f(l, v.x, v.y);
}
void ShaderProgram::Set(const char* name, engine::Vector3 v) {
    if (const GLint l = Location(name); l >= 0) glUniform3f(l, v.x, v.y, v.z);
}
void ShaderProgram::Set(const char* name, engine::Vector4 v) {
    if (const GLint l = Location(name); l >= 0) glUniform4f(l, v.x, v.y, v.z, v.w);
}
void ShaderProgram::Set(const char* name, engine::Color c) {
    if (const GLint l = Location(name); l >= 0) glUniform4f(l, c.r, c.g, c.b, c.a);
}
void ShaderProgram::Set(const char* name, const engine::Matrix4x4& m) {
    if (const GLint l = Location(name); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, m.m);
}
void ShaderProgram::SetMatrix3(const char* name, const engine::Matrix4x4& m) {
    const GLint l = Location(name);
    if (l < 0) return;
    // The matrix is stored column by column, four floats each. Skipping the fourth float of each
    // column and the whole last column leaves rotation and scale; the translation in elements 12
    // to 14 is dropped.
    const float m3[9] = {m.m[0], m.m[1], m.m[2], m.m[4], m.m[5], m.m[6], m.m[8], m.m[9], m.m[10]};
    glUniformMatrix3fv(l, 1, GL_FALSE, m3);
}

}  // namespace desktop
