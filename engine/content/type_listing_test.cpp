/*
 * Checks the text of the type listing by parsing it back into rows of columns and comparing them
 * with the settings of known test types. SettingsOf does the parsing and relies on the listing's
 * layout: headings start in the first column, settings are indented by two spaces, and columns are
 * at least two spaces apart.
 */
#include "engine/content/type_listing.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/content/content_test_types.h"

namespace engine {
namespace {

// The setting lines ("name kind default", split on runs of spaces) listed under a type's heading.
std::vector<std::vector<std::string>> SettingsOf(const std::string& listing, const std::string& type) {
    std::istringstream in(listing);
    std::string line;
    bool inside = false;
    std::vector<std::vector<std::string>> out;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] != ' ') {
            // The whole heading must match, so a suffix such as "(execution order -100)" has to be
            // part of `type`.
            inside = line == type;
            continue;
        }
        // Skips the blank lines between types as well as the settings of other types.
        if (!inside || line.size() < 2) continue;
        std::vector<std::string> cols;
        size_t at = 2;
        while (at < line.size()) {
            // Only a double space ends a column, so "enum {Idle, Run}" and "[1, 2, 3]" stay in one
            // piece despite their single spaces.
            const size_t gap = line.find("  ", at);
            cols.push_back(line.substr(at, gap == std::string::npos ? std::string::npos : gap - at));
            if (gap == std::string::npos) break;
            // If only spaces remain, this gives npos and the loop ends without adding an empty
            // column.
            at = line.find_first_not_of(' ', gap);
        }
        out.push_back(cols);
    }
    return out;
}

using Row = std::vector<std::string>;

TEST(TypeListing, ShowsEverySettingWithItsKindAndDefault) {
    const std::string listing = ListRegisteredTypes();
    EXPECT_EQ(SettingsOf(listing, "Tuned"),
              (std::vector<Row>{{"speed", "float", "2.5"},
                                {"count", "int", "3"},
                                {"loud", "bool", "true"},
                                {"label", "string", "\"tuned\""},
                                {"mode", "enum {Idle, Run}", "\"Run\""},
                                {"offset", "Vector3", "[1, 2, 3]"},
                                {"steps", "list<int>", "[1, 2]"},
                                {"weights", "map<float>", "{\"a\": 0.5}"},
                                {"cost", "record contenttest::Cost", "{\"amount\": 1, \"resource\": \"Iron\"}"}}));
    EXPECT_EQ(SettingsOf(listing, "Linker")[0], (Row{"target", "ref GameObject", "null"}));
    EXPECT_EQ(SettingsOf(listing, "Linker")[1], (Row{"tuned", "ref Tuned", "null"}));
    EXPECT_EQ(SettingsOf(listing, "Linker")[5], (Row{"upgrade", "asset Test.Upgrade", "null"}));
    EXPECT_EQ(SettingsOf(listing, "EarlyRecorder (execution order -100)"), (std::vector<Row>{{"label", "string", "\"r\""}}));
    // The placeholder line holds a single space, so it comes back as one column.
    EXPECT_EQ(SettingsOf(listing, "Transform"), (std::vector<Row>{{"(no settings)"}}));
    // Data asset types, with inherited settings first.
    EXPECT_EQ(SettingsOf(listing, "Test.Burst"), (std::vector<Row>{{"at", "ref Transform", "null"}, {"count", "int", "1"}}));
    // The newlines on both sides make the search hit the heading itself and not a mention such as
    // "ref Tuned".
    EXPECT_LT(listing.find("\nTuned\n"), listing.find("Data asset types"));
    EXPECT_GT(listing.find("\nTest.Upgrade\n"), listing.find("Data asset types"));
}

}  // namespace
}  // namespace engine
