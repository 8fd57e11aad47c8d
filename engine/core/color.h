/*
 * Defines a float colour and a byte colour that convert into each other implicitly. Float
 * arithmetic works channel by channel, alpha included, and does not clamp; values are limited to
 * [0, 1] only on the way to bytes. Each struct takes the other in a constructor, so those
 * constructors are defined below, once both types are complete.
 */
#pragma once

#include <cstdint>

#include "engine/core/mathf.h"
#include "engine/core/vector.h"

namespace engine {

// Declared ahead because Color's converting constructor names it.
struct Color32;

// A colour of four floats in [0, 1] (values outside are kept, as for HDR tints).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // Alpha starts at 1, so a default Color is opaque black and not clear.
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    Color(const Color32& c);  // NOLINT: implicit, as in the engine the game knows

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    // Holds t within [0, 1]. LerpUnclamped goes past the ends instead: from 0 to 1 with t = 1.5 it
    // gives 1.5.
    static Color Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Color LerpUnclamped(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    Vector4 ToVector4() const { return {r, g, b, a}; }
    // Parses "#RRGGBB" or "#RRGGBBAA" (the leading # optional); false for anything else.
    static bool TryParseHtml(const char* text, Color& out);
};

inline Color operator+(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline Color operator-(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
// Alpha is scaled too: white times 0.5 is half-transparent grey. Use WithAlpha afterwards to keep
// the opacity.
inline Color operator*(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
inline Color operator*(float s, Color a) { return a * s; }
inline Color operator/(Color a, float s) { return {a.r / s, a.g / s, a.b / s, a.a / s}; }
// Equality follows Vector4's rule for comparing the four channels.
inline bool operator==(Color a, Color b) {
    return Vector4(a.r, a.g, a.b, a.a) == Vector4(b.r, b.g, b.b, b.a);
}
inline bool operator!=(Color a, Color b) { return !(a == b); }

// A colour of four bytes.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    Color32(const Color& c);  // NOLINT

    static Color32 Lerp(Color32 a, Color32 b, float t);
    friend bool operator==(Color32 a, Color32 b) = default;
};

inline Color::Color(const Color32& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

inline uint8_t ColorChannelToByte(float v) {
    return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f));
}

inline Color32::Color32(const Color& c)
    : r(ColorChannelToByte(c.r)), g(ColorChannelToByte(c.g)), b(ColorChannelToByte(c.b)), a(ColorChannelToByte(c.a)) {}

inline Color32 Color32::Lerp(Color32 x, Color32 y, float t) {
    t = Mathf::Clamp01(t);
    // The bytes are promoted to int, so q - p may be negative: 200 to 100 at 0.5 gives 150. The
    // cast cuts off the fraction, so 0 to 255 at 0.5 gives 127.
    auto ch = [t](uint8_t p, uint8_t q) { return static_cast<uint8_t>(p + (q - p) * t); };
    return {ch(x.r, y.r), ch(x.g, y.g), ch(x.b, y.b), ch(x.a, y.a)};
}

}  // namespace engine
