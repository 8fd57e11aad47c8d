/*
 * Tests text decoding, line breaking, alignment, truncation and the Text component's measuring and
 * caching. Expected positions are computed from the default font's own metrics instead of fixed
 * pixel numbers, so the cases check how sizes relate. Layout cases call TextGenerator directly,
 * while component cases build a canvas and a rectangle first, because wrapping and preferred
 * height depend on the object's width.
 */
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/engine_fixture.h"
#include "engine/testing/pointer_script.h"

namespace engine {
namespace {

using testing::UiBuilder;

// Loads the default font before each test and offers two helpers: one measures a string unwrapped,
// the other turns a layout back into readable lines for comparison.
class TextTest : public testing::EngineTest {
protected:
    void SetUp() override {
        font = Font::Default();
        // A fatal failure in SetUp keeps the test body from running, so no case measures with the
        // fallback face.
        ASSERT_FALSE(font->isFallback()) << "DejaVu Sans is part of the build's packages";
    }
    float Width(const std::string& s, float size = 20.0f) {
        TextSettings st;
        st.fontSize = size;
        return TextGenerator::PreferredWidth(*font, s, st);
    }
    // The words of each laid-out line.
    static std::vector<std::string> Lines(const TextLayout& layout) {
        std::vector<std::string> out;
        for (const TextLine& l : layout.lines) {
            std::string s;
            float lastEnd = -1.0f;
            for (size_t i = l.firstGlyph; i < l.firstGlyph + l.glyphCount; ++i) {
                const TextGlyph& g = layout.glyphs[i];
                // Layouts list no whitespace, so a gap of over half a pixel between two glyphs is
                // read as a space. A run of several spaces comes back as one.
                if (lastEnd >= 0.0f && g.position.x > lastEnd + 0.5f) s += ' ';
                // The narrowing keeps only ASCII intact, which is enough for the strings used
                // here.
                s += static_cast<char>(g.character);
                lastEnd = g.position.x + g.advance;
            }
            out.push_back(s);
        }
        return out;
    }
    std::shared_ptr<Font> font;
};

TEST_F(TextTest, TheFontMeasuresWithItsOwnMetrics) {
    EXPECT_EQ(font->path(), Font::kDefaultPath);
    EXPECT_GT(font->Advance(U'M'), font->Advance(U'i'));
    EXPECT_GT(font->ascender(), 0.0f);
    EXPECT_LT(font->descender(), 0.0f);
    // The descender is negative, so subtracting it adds the depth below the baseline to the height
    // above it.
    EXPECT_GE(font->lineHeight(), font->ascender() - font->descender() - 1e-4f);
    // Widths scale with the size and add up along a line.
    EXPECT_NEAR(Width("Sell", 40), 2 * Width("Sell", 20), 1e-3f);
    // Holds only while the font has no kerning between two of these letters.
    EXPECT_NEAR(Width("iii"), 3 * font->Advance(U'i') * 20, 1e-3f);
    // The window draws with the same face, so its glyph indices match.
    EXPECT_NE(font->GlyphIndex(U'A'), 0u);
    // Compares pointers: loading the same path again must return the same shared face.
    EXPECT_EQ(Font::Load(Font::kDefaultPath), font);
}

TEST_F(TextTest, WrappingBreaksBetweenWordsAndInsideWordsTooLongForALine) {
    // Limits are built from measured words plus a small margin. Two extra pixels are too few for a
    // space and another word, and half a pixel is too little for the "e" of "Claimed", so each
    // break falls at a known place.
    const float word = Width("Claim");
    struct Case {
        const char* what;
        std::string text;
        float width;
        bool wrap;
        std::vector<std::string> lines;
    };
    const std::vector<Case> table = {
        {"fits", "Claim Claim", Width("Claim Claim") + 1, true, {"Claim Claim"}},
        {"one word per line", "Claim Claim Claim", word + 2, true, {"Claim", "Claim", "Claim"}},
        {"two then one", "Claim Claim Claim", Width("Claim Claim") + 2, true, {"Claim Claim", "Claim"}},
        {"spaces at a break are dropped", "Claim     Claim", word + 2, true, {"Claim", "Claim"}},
        {"newlines always break", "Sell\nSell All", 1000, true, {"Sell", "Sell All"}},
        {"a word wider than a line", "Claimed", Width("Claim") + 0.5f, true, {"Claim", "ed"}},
        {"no wrapping", "Claim Claim Claim", word + 2, false, {"Claim Claim Claim"}},
        {"no width to wrap to", "Claim Claim", 0, true, {"Claim Claim"}},
        {"empty", "", 100, true, {""}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        TextSettings s;
        s.fontSize = 20;
        s.wrap = c.wrap;
        // Truncation is off by default in TextSettings, so the rectangle's height cannot remove
        // lines here.
        const TextLayout layout = TextGenerator::Layout(*font, c.text, {0, 0, c.width, 1000}, s);
        EXPECT_EQ(Lines(layout), c.lines);
        // Lines that are not wrapped may run past the width, so the bound is checked only where
        // wrapping applies.
        if (c.wrap && c.width > 0) {
            for (const TextLine& l : layout.lines) EXPECT_LE(l.width, c.width + 1e-3f);
        }
    }
}

TEST_F(TextTest, AlignmentPlacesLinesInTheRectangle) {
    // Centred on the origin, with its left edge at -100, its right at 100 and its top at 50. A
    // centred line thus starts at -w / 2.
    const Rect rect{-100, -50, 200, 100};
    const float w = Width("Level 5");
    struct Case {
        TextAnchor alignment;
        float left;
        float top;  // where the block of one line starts, measured from the rectangle's top
    };
    TextSettings s;
    s.fontSize = 20;
    const float lineHeight = font->lineHeight() * 20;
    const std::vector<Case> table = {
        {TextAnchor::UpperLeft, -100, 0},
        {TextAnchor::MiddleCenter, -w / 2, (100 - lineHeight) / 2},
        {TextAnchor::LowerRight, 100 - w, 100 - lineHeight},
        {TextAnchor::UpperRight, 100 - w, 0},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        s.alignment = c.alignment;
        const TextLayout layout = TextGenerator::Layout(*font, "Level 5", rect, s);
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_NEAR(layout.lines[0].left, c.left, 1e-3f);
        // From the top edge at 50, go down to the block's start and then by one ascender to reach
        // the baseline.
        EXPECT_NEAR(layout.lines[0].baseline, 50 - c.top - font->ascender() * 20, 1e-3f);
        EXPECT_NEAR(layout.glyphs.front().position.x, c.left, 1e-3f);
    }
    // Each further line sits one line height lower.
    s.alignment = TextAnchor::UpperLeft;
    // The spacing multiplies the whole line height, so the step between baselines grows by half.
    s.lineSpacing = 1.5f;
    const TextLayout two = TextGenerator::Layout(*font, "a\nb", rect, s);
    EXPECT_NEAR(two.lines[0].baseline - two.lines[1].baseline, lineHeight * 1.5f, 1e-3f);
}

TEST_F(TextTest, TruncationDropsLinesThatDoNotFitButKeepsTheFirst) {
    TextSettings s;
    s.fontSize = 20;
    s.truncate = true;
    const float lineHeight = font->lineHeight() * 20;
    // Room for two and a half lines keeps two, as the half line does not count.
    const TextLayout two = TextGenerator::Layout(*font, "a\nb\nc", {0, 0, 100, lineHeight * 2.5f}, s);
    EXPECT_EQ(two.lines.size(), 2u);
    EXPECT_TRUE(two.truncated);
    // A height of 1 has room for no line at all, yet one must remain.
    const TextLayout one = TextGenerator::Layout(*font, "a\nb", {0, 0, 100, 1}, s);
    EXPECT_EQ(one.lines.size(), 1u);
    s.truncate = false;
    EXPECT_EQ(TextGenerator::Layout(*font, "a\nb\nc", {0, 0, 100, 1}, s).lines.size(), 3u);
}

TEST_F(TextTest, TheComponentMeasuresForLayoutAndCachesItsLayout) {
    Canvas* canvas = UiBuilder::MakeOverlayCanvas();
    // One unit wider than a single word, so the two words cannot share a line.
    RectTransform* rt = UiBuilder::MakeRect(canvas->transform(), "Label", {0, 0}, {Width("House") + 1, 100});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->SetFontSize(20);
    text->SetText("House House");
    EXPECT_NEAR(text->preferredWidth(), Width("House House"), 1e-3f);
    // Wrapped at its own width it needs two lines.
    EXPECT_NEAR(text->preferredHeight(), 2 * font->lineHeight() * 20, 1e-3f);
    const TextLayout& first = text->layout();
    EXPECT_EQ(first.lines.size(), 2u);
    // The reference points into the component, so after the resize below `first` shows the new
    // layout too.
    EXPECT_EQ(&text->layout(), &first);
    // No Text setter is called: the new rectangle alone makes the cached key differ.
    rt->SetSizeDelta({1000, 100});
    EXPECT_EQ(text->layout().lines.size(), 1u);

    // A refused size logs an error and leaves the earlier 20 in place.
    text->SetFontSize(-3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "font size must be above 0"));
    EXPECT_EQ(text->fontSize(), 20.0f);
}

TEST_F(TextTest, AMissingFontFileFallsBackToTheDefaultWithOneError) {
    Canvas* canvas = UiBuilder::MakeOverlayCanvas();
    auto* text = UiBuilder::MakeRect(canvas->transform(), "Label", {0, 0}, {300, 50})->gameObject()->AddComponent<Text>();
    // The font library lives for the whole process and names a missing file once: a path of its own
    // per run keeps this case's one error its own.
    static int run = 0;
    const std::string missing = "/nonexistent/fonts/Missing-" + std::to_string(++run) + ".ttf";
    text->SetFont(missing);
    text->SetText("Free");
    EXPECT_EQ(text->fontFace(), font);
    // No size was set, so the component's default of 14 applies.
    EXPECT_NEAR(text->preferredWidth(), Width("Free", 14), 1e-3f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, missing));

    // Asked for again, it falls back without saying it twice.
    auto* again = UiBuilder::MakeRect(canvas->transform(), "Again", {0, 0}, {300, 50})->gameObject()->AddComponent<Text>();
    // This component has its own face cache, so it asks the font library afresh; the unchanged
    // error count shows that the library remembers the failure.
    again->SetFont(missing);
    again->SetText("Free");
    EXPECT_EQ(again->fontFace(), font);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// Broken input gives one U+FFFD per byte in these cases, because the decoder moves on by a single
// byte after a failure. The surrogate's lead byte is refused first, then its two continuation
// bytes are refused as lead bytes, which makes three.
TEST_F(TextTest, Utf8Decoding) {
    const std::vector<std::pair<std::string, std::u32string>> table = {
        {"Lvl 5", U"Lvl 5"},
        {"caf\xC3\xA9", U"caf\u00E9"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x99\x82", U"\U0001F642"},
        {"a\xFFz", U"a\uFFFDz"},            // not a lead byte
        {"\xC3", U"\uFFFD"},                // cut short
        {"\xC0\xAF", U"\uFFFD\uFFFD"},      // an overlong slash
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
    };
    for (const auto& [in, out] : table) {
        SCOPED_TRACE(in);
        EXPECT_EQ(TextGenerator::DecodeUtf8(in), out);
    }
}

}  // namespace
}  // namespace engine
