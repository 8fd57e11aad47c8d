#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

// A font face read with FreeType, used to measure text. Metrics are in ems (multiply by the font size);
// they come from the font's design units, so they do not depend on a pixel size and the window, which
// draws with the same face, lays text out exactly as the headless engine measures it.
class Font {
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // The face at `path`, read once per path. Null (and an error naming the file) when it cannot be read.
    static std::shared_ptr<Font> Load(const std::string& path);
    // DejaVu Sans. When the file is missing, a stand-in with fixed metrics (logged once), so text still
    // measures and lays out.
    static std::shared_ptr<Font> Default();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const { return _path; }
    // True for the stand-in used when no font file could be read.
    bool isFallback() const { return _face == nullptr; }

    uint32_t GlyphIndex(char32_t c) const;
    // Horizontal advance of the character, in ems.
    float Advance(char32_t c) const;
    // Extra space between two characters (usually negative), in ems.
    float Kerning(char32_t left, char32_t right) const;
    float ascender() const { return _ascender; }    // above the baseline, positive
    float descender() const { return _descender; }  // below the baseline, negative
    float lineHeight() const { return _lineHeight; }

private:
    Font() = default;
    struct Face;

    std::string _path;
    std::unique_ptr<Face> _face;
    float _ascender = 0.93f;
    float _descender = -0.24f;
    float _lineHeight = 1.17f;
    bool _hasKerning = false;
    mutable std::unordered_map<char32_t, float> _advances;
    mutable std::unordered_map<uint64_t, float> _kerning;
};

}  // namespace engine
