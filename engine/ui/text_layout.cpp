/*
 * Turns UTF-8 text into positioned glyphs. The text is decoded, BreakLines splits it into lines
 * with x offsets from each line's start, and Layout then drops lines that do not fit, aligns the
 * rest and moves them into the rectangle's space. The two preferred-size methods use the same line
 * breaking, so their measurements agree with what Layout places. Nothing is kept between calls.
 */
#include "engine/ui/text_layout.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kFit = 1e-3f;  // slack for float sums when a word just fits

struct PlacedChar {
    char32_t c;
    float x;  // pen x from the line start
    float advance;
};

struct RawLine {
    std::vector<PlacedChar> chars;
    float width = 0.0f;
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// Breaks text into lines of placed characters; widths in pixels. Spaces at a wrap are dropped; spaces
// at the start of a paragraph are kept.
std::vector<RawLine> BreakLines(const Font& font, const std::u32string& text, float size, bool wrap, float maxWidth) {
    std::vector<RawLine> lines;
    // A width of zero or less gives nothing to wrap to: keep lines whole rather than one character each.
    const bool wrapping = wrap && maxWidth > 0.0f;
    const float limit = maxWidth + kFit;
    // Font metrics are multiplied by the font size to get pixels.
    const float space = font.Advance(U' ') * size;
    size_t i = 0;
    const size_t n = text.size();
    // One turn per paragraph, each ending with a pushed line. Empty text therefore gives one empty
    // line, and "a\n" gives two lines.
    while (true) {
        size_t end = i;
        while (end < n && text[end] != U'\n') ++end;

        RawLine line;
        // Spaces are held here until a word follows, so trailing ones never add to a line's width.
        float pendingSpace = 0.0f;
        bool lineHasWord = false;
        bool firstLine = true;
        auto newLine = [&]() {
            lines.push_back(std::move(line));
            // The line was moved from, so it needs a fresh value before reuse.
            line = RawLine();
            pendingSpace = 0.0f;
            lineHasWord = false;
            firstLine = false;
        };
        // Puts characters [from, to) of a word on the line, starting at `at`. Subtracting the
        // first one's x lets a piece from the middle of a word start there too: with offsets 0,
        // 10, 20 and advances of 10, placing the third at 0 gives x 0 and width 10. The range must
        // not be empty.
        auto place = [&](const std::vector<PlacedChar>& word, size_t from, size_t to, float at) {
            const float origin = word[from].x;
            for (size_t c = from; c < to; ++c) line.chars.push_back({word[c].c, at + word[c].x - origin, word[c].advance});
            line.width = at + (word[to - 1].x - origin) + word[to - 1].advance;
            pendingSpace = 0.0f;
            lineHasWord = true;
        };

        size_t j = i;
        while (j < end) {
            // Carriage returns are skipped, so "\r\n" breaks just like "\n".
            if (text[j] == U'\r') {
                ++j;
                continue;
            }
            if (IsSpace(text[j])) {
                pendingSpace += space;
                ++j;
                continue;
            }
            std::vector<PlacedChar> word;
            float w = 0.0f;
            char32_t prev = 0;
            size_t k = j;
            for (; k < end && !IsSpace(text[k]); ++k) {
                if (text[k] == U'\r') continue;
                // The previous character is reset for each word, so kerning does not reach across
                // spaces.
                if (prev) w += font.Kerning(prev, text[k]) * size;
                const float adv = font.Advance(text[k]) * size;
                word.push_back({text[k], w, adv});
                w += adv;
                prev = text[k];
            }
            j = k;
            if (word.empty()) continue;
            // After a word at width 50 with 5 of held space, the next starts at 55. The first word
            // of a paragraph starts after its indent.
            const float at = lineHasWord ? line.width + pendingSpace : (firstLine ? pendingSpace : 0.0f);
            if (!wrapping || at + w <= limit) {
                place(word, 0, word.size(), at);
                continue;
            }
            if (lineHasWord) newLine();
            // The word is tried again from 0. With a limit of 50, an indent of 20 and a word of
            // 40, the sum 60 is too wide, but the word fits once the indent is dropped; no empty
            // line is pushed, as the line had no word yet.
            if (w <= limit) {
                place(word, 0, word.size(), 0.0f);
                continue;
            }
            // Wider than a whole line: break between characters, at least one per line.
            size_t c = 0;
            while (c < word.size()) {
                const size_t from = c;
                ++c;
                while (c < word.size() && word[c].x - word[from].x + word[c].advance <= limit) ++c;
                place(word, from, c, 0.0f);
                // The last piece leaves its line open, so the next word can follow on it.
                if (c < word.size()) newLine();
            }
        }
        lines.push_back(std::move(line));
        if (end >= n) break;
        i = end + 1;
    }
    return lines;
}

}  // namespace

std::u32string TextGenerator::DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        // Plain char may be signed, which would make bytes from 0x80 up negative and spoil the
        // tests below.
        const auto b0 = static_cast<unsigned char>(s[i]);
        char32_t cp = 0;
        size_t len = 0;
        if (b0 < 0x80) {
            cp = b0;
            len = 1;
        } else if ((b0 & 0xE0) == 0xC0) {
            cp = b0 & 0x1F;
            len = 2;
        } else if ((b0 & 0xF0) == 0xE0) {
            cp = b0 & 0x0F;
            len = 3;
        } else if ((b0 & 0xF8) == 0xF0) {
            cp = b0 & 0x07;
            len = 4;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // A sequence cut short by the end of the text fails here, before its absent bytes are
        // read.
        bool ok = i + len <= s.size();
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 =
        // 0xE9.
        for (size_t k = 1; ok && k < len; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        // kMin is indexed by sequence length. C0 AF decodes to 0x2F, below the two-byte minimum of
        // 0x80, so it is refused.
        if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            // Step over one byte only, so a valid character after a broken lead byte survives: C3
            // 41 gives U+FFFD, then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

TextLayout TextGenerator::Layout(const Font& font, std::string_view text, const Rect& rect, const TextSettings& s) {
    TextLayout out;
    out.fontSize = s.fontSize;
    out.lineHeight = font.lineHeight() * s.fontSize * s.lineSpacing;
    const std::u32string chars = DecodeUtf8(text);
    std::vector<RawLine> lines = BreakLines(font, chars, s.fontSize, s.wrap, rect.width);
    if (s.truncate && out.lineHeight > 0.0f) {
        // Only whole lines count: a height of 50 with lines of 20 gives 2. The slack keeps a
        // quotient such as 2.9999 from losing a line that fits.
        const auto fit = static_cast<size_t>(std::floor(rect.height / out.lineHeight + kFit));
        const size_t keep = fit < 1 ? 1 : fit;
        if (lines.size() > keep) {
            lines.resize(keep);
            out.truncated = true;
        }
    }
    // Relies on TextAnchor being numbered in rows of three, upper row first and left to right: 4
    // gives 0.5 both ways.
    const int a = static_cast<int>(s.alignment);
    const float hAlign = static_cast<float>(a % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
    const float vAlign = static_cast<float>(a / 3) * 0.5f;  // 0 upper, 0.5 middle, 1 lower
    out.height = out.lineHeight * static_cast<float>(lines.size());
    // Local y grows upwards. In a rectangle from 0 to 100, a middle-aligned block 20 high has its
    // top at 100 - 80 * 0.5 = 60. A block taller than the rectangle makes the difference negative
    // and sticks out at both ends when centred.
    const float top = rect.y + rect.height - (rect.height - out.height) * vAlign;
    for (size_t li = 0; li < lines.size(); ++li) {
        const RawLine& raw = lines[li];
        TextLine line;
        line.firstGlyph = out.glyphs.size();
        line.width = raw.width;
        line.left = rect.x + (rect.width - raw.width) * hAlign;
        // The baseline lies one ascender below the line's top, and line spacing changes only the
        // step between lines.
        line.baseline = top - font.ascender() * s.fontSize - out.lineHeight * static_cast<float>(li);
        for (const PlacedChar& pc : raw.chars) {
            out.glyphs.push_back({pc.c, font.GlyphIndex(pc.c), {line.left + pc.x, line.baseline}, pc.advance});
        }
        line.glyphCount = out.glyphs.size() - line.firstGlyph;
        out.width = Mathf::Max(out.width, raw.width);
        out.lines.push_back(line);
    }
    return out;
}

float TextGenerator::PreferredWidth(const Font& font, std::string_view text, const TextSettings& s) {
    float w = 0.0f;
    for (const RawLine& l : BreakLines(font, DecodeUtf8(text), s.fontSize, false, 0.0f)) w = Mathf::Max(w, l.width);
    return w;
}

float TextGenerator::PreferredHeight(const Font& font, std::string_view text, float width, const TextSettings& s) {
    // Lines are counted before any truncation, so the result is the height the whole text needs.
    const size_t lines = BreakLines(font, DecodeUtf8(text), s.fontSize, s.wrap, width).size();
    return font.lineHeight() * s.fontSize * s.lineSpacing * static_cast<float>(lines);
}

}  // namespace engine
