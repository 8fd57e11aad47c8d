#pragma once

#include <map>
#include <string>

#include "engine/core/color.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"

namespace engine {

// How a surface is drawn: the shader the window uses, a main colour and named shader properties
// ("_Radius", "_GrowAmount", "_ShockwaveProgress", ...). A data asset shared by every renderer that
// names it; a renderer that changes its look asks for its own copy (Renderer::material()).
//
// A property missing from the material reads as zero (or empty) and is added by its first Set.
// Names are per kind: a float and a vector may share a name without touching each other.
class Material {
public:
    Material() = default;
    explicit Material(std::string name, std::string shader = "Lit")
        : _name(std::move(name)), _shader(std::move(shader)) {}

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& shader() const { return _shader; }
    void SetShader(std::string shader) { _shader = std::move(shader); }

    // The main colour (the tint a colour tween or a fade changes).
    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }

    float GetFloat(const std::string& property) const;
    void SetFloat(const std::string& property, float value) { _floats[property] = value; }
    Vector4 GetVector(const std::string& property) const;
    void SetVector(const std::string& property, Vector4 value) { _vectors[property] = value; }
    Color GetColor(const std::string& property) const;
    void SetColor(const std::string& property, Color value) { _colors[property] = value; }
    // Texture properties name an image file under content/.
    std::string GetTexture(const std::string& property) const;
    void SetTexture(const std::string& property, std::string path) { _textures[property] = std::move(path); }

    bool HasFloat(const std::string& property) const { return _floats.count(property) != 0; }
    bool HasVector(const std::string& property) const { return _vectors.count(property) != 0; }
    bool HasColor(const std::string& property) const { return _colors.count(property) != 0; }
    bool HasTexture(const std::string& property) const { return _textures.count(property) != 0; }
    // Any kind of property by that name.
    bool HasProperty(const std::string& property) const;

    const std::map<std::string, float>& floats() const { return _floats; }
    const std::map<std::string, Vector4>& vectors() const { return _vectors; }
    const std::map<std::string, Color>& colors() const { return _colors; }
    const std::map<std::string, std::string>& textures() const { return _textures; }

    static void Describe(Settings<Material>& s) {
        s.Field("name", &Material::_name);
        s.Field("shader", &Material::_shader);
        s.Field("color", &Material::_color);
        s.Field("floats", &Material::_floats);
        s.Field("vectors", &Material::_vectors);
        s.Field("colors", &Material::_colors);
        s.Field("textures", &Material::_textures);
    }

private:
    std::string _name;
    std::string _shader = "Lit";
    Color _color = Color::white();
    std::map<std::string, float> _floats;
    std::map<std::string, Vector4> _vectors;
    std::map<std::string, Color> _colors;
    std::map<std::string, std::string> _textures;
};

}  // namespace engine
