/*
 * Checks that the declared encoding does not change how bytes are read, that written text parses
 * back to the same content, and that parse errors carry a position or pugixml's reason.
 */
#include "engine/serialization/xml.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Xml, ReadsUtf8BytesWhateverTheDeclarationSays) {
    // Stored records declare UTF-16 but hold UTF-8 bytes.
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<Record>\n  <name>Plan\xc3\xa8te</name>\n</Record>";
    // The bytes c3 a8 are one accented letter in UTF-8; taken as UTF-16 the text would not even
    // show a Record element.
    auto doc = ParseXml(text);
    ASSERT_TRUE(doc) << doc.error();
    EXPECT_STREQ((*doc)->child("Record").child("name").text().get(), "Plan\xc3\xa8te");
}

TEST(Xml, WritesTheDeclarationAskedForAndReadsItsOwnOutput) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Record");
    root.append_child("name").text().set("a < b & \"c\"");
    root.append_child("empty");
    const std::string text = WriteXml(doc, "utf-16");
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
              "<Record>\n"
              "  <name>a &lt; b &amp; \"c\"</name>\n"
              "  <empty />\n"
              "</Record>\n");
    auto back = ParseXml(text);
    ASSERT_TRUE(back) << back.error();
    EXPECT_STREQ((*back)->child("Record").child("name").text().get(), "a < b & \"c\"");
    // This also shows that parsing dropped the declaration: one left in the tree would be written
    // a second time.
    EXPECT_EQ(WriteXml(**back, "utf-16"), text);
    EXPECT_EQ(WriteXml(doc, "utf-8", ""),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?><Record><name>a &lt; b &amp; \"c\"</name><empty/></Record>");
}

TEST(Xml, BrokenTextSaysWhere) {
    struct Case {
        const char* text;
        const char* errorPart;
    };
    const std::vector<Case> cases = {
        {"<a>\n  <b>\n</a>", "line 3, column"},
        {"<a", "line 1, column"},
        {"", "No document element"},
    };
    for (const Case& c : cases) {
        auto doc = ParseXml(c.text);
        ASSERT_FALSE(doc) << c.text;
        EXPECT_NE(doc.error().find(c.errorPart), std::string::npos) << c.text << " -> " << doc.error();
    }
}

}  // namespace
}  // namespace engine
