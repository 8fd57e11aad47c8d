/*
 * Pins the XML form of the level-order record from both sides: a fixed text is read and compared
 * with a record built in code, and the same record is written and compared with a fixed string.
 * FixtureRecord is the value shared by the reading, writing and round-trip tests, so a change to
 * it has to be matched in both texts. The other tests feed short hand-made documents to
 * Deserialize, to hold what it tolerates and which message a bad value gives.
 */
#include "framework/levels/xml_serialization_utility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/testing/level_fixture.h"

namespace {

using Brindle::LevelManager::LevelOrderIndex;
using Brindle::LevelManager::XmlSerializationUtility;
using Brindle::testing::Order;
using Brindle::testing::Rec;
using R = Brindle::LevelManager::LevelManagerSaveData;

// The record as written by the game: declared UTF-16, the bytes UTF-8 ("β" is CE B2), and the
// namespace declarations, spacing and empty-element forms other writers of this format use.
const char* const kStoredFixture =
    "<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n"
    "<LevelManagerSaveData xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\r\n"
    "  <isFirstPlay>false</isFirstPlay>\r\n"
    "  <lastLevelID>4</lastLevelID>\r\n"
    "  <previousLevelID>2</previousLevelID>\r\n"
    "  <lastRandomLevelID>-1</lastRandomLevelID>\r\n"
    "  <levelCounter>7</levelCounter>\r\n"
    "  <newOrOrderChangedLevels>\r\n"
    "    <int>5</int>\r\n"
    "    <int>6</int>\r\n"
    "  </newOrOrderChangedLevels>\r\n"
    "  <levelOrder>\r\n"
    "    <LevelOrderIndex>\r\n"
    "      <LevelID>2</LevelID>\r\n"
    "      <LevelName>Kepler-\xce\xb2</LevelName>\r\n"
    "    </LevelOrderIndex>\r\n"
    "    <LevelOrderIndex>\r\n"
    "      <LevelID>4</LevelID>\r\n"
    "    </LevelOrderIndex>\r\n"
    "    <LevelOrderIndex>\r\n"
    "      <LevelID>5</LevelID>\r\n"
    "      <LevelName />\r\n"
    "    </LevelOrderIndex>\r\n"
    "  </levelOrder>\r\n"
    "  <completedLevels>\r\n"
    "    <int>2</int>\r\n"
    "    <int>4</int>\r\n"
    "  </completedLevels>\r\n"
    "</LevelManagerSaveData>";

// Has to describe the same values as kStoredFixture. It does not set isFirstPlay or the last
// random level, so it relies on Rec() starting with false and -1, as in the text. {4} leaves the
// name unset and {5, ""} sets an empty one; the two must stay distinct.
R FixtureRecord() {
    return Rec()
        .Last(4)
        .Prev(2)
        .Counter(7)
        .Queue({5, 6})
        .Order({{2, "Kepler-\xce\xb2"}, {4}, {5, ""}})
        .Completed({2, 4});
}

TEST(LevelRecordXml, ReadsTheStoredFormat) {
    const auto record = XmlSerializationUtility::Deserialize(kStoredFixture);
    ASSERT_TRUE(record) << record.error();
    EXPECT_EQ(*record, FixtureRecord());
    EXPECT_FALSE(record->levelOrder[1].LevelName.has_value()) << "no element: no name";
    EXPECT_EQ(record->levelOrder[2].LevelName, std::string()) << "an empty element: an empty name";
}

TEST(LevelRecordXml, WritesTheStoredFormat) {
    // What stored records look like; a change here makes records written before unreadable.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
        "<LevelManagerSaveData>\n"
        "  <isFirstPlay>false</isFirstPlay>\n"
        "  <lastLevelID>4</lastLevelID>\n"
        "  <previousLevelID>2</previousLevelID>\n"
        "  <lastRandomLevelID>-1</lastRandomLevelID>\n"
        "  <levelCounter>7</levelCounter>\n"
        "  <newOrOrderChangedLevels>\n"
        "    <int>5</int>\n"
        "    <int>6</int>\n"
        "  </newOrOrderChangedLevels>\n"
        "  <levelOrder>\n"
        "    <LevelOrderIndex>\n"
        "      <LevelID>2</LevelID>\n"
        "      <LevelName>Kepler-\xce\xb2</LevelName>\n"
        "    </LevelOrderIndex>\n"
        "    <LevelOrderIndex>\n"
        "      <LevelID>4</LevelID>\n"
        "    </LevelOrderIndex>\n"
        "    <LevelOrderIndex>\n"
        "      <LevelID>5</LevelID>\n"
        "      <LevelName />\n"
        "    </LevelOrderIndex>\n"
        "  </levelOrder>\n"
        "  <completedLevels>\n"
        "    <int>2</int>\n"
        "    <int>4</int>\n"
        "  </completedLevels>\n"
        "</LevelManagerSaveData>\n";
    // Compared as a whole string, so indentation and line ends count too: the writer uses \n and
    // ends with one, while the text read above has \r\n and no final line end. An unset name gets
    // no element, an empty one gets <LevelName />.
    EXPECT_EQ(XmlSerializationUtility::Serialize(FixtureRecord()), expected);
}

TEST(LevelRecordXml, RoundTrips) {
    // The first name has to be escaped to survive as element text. The second survives if the
    // blanks around a name are kept, although blanks around a number are dropped.
    R withText = Rec().Random(3).Order({{1, "a<b & \"c\""}, {-2, " spaced "}});
    withText.levelOrderText = "1_a,2";
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int, so its
    // negation would not be an int constant.
    const std::vector<std::pair<const char*, R>> cases = {
        {"defaults", R{}},
        {"the stored fixture", FixtureRecord()},
        {"markup in names and the order text", withText},
        {"extreme ids", Rec().Last(2147483647).Prev(-2147483647 - 1).Queue({0, -1}).Completed({2147483647})},
    };
    for (const auto& [name, record] : cases) {
        SCOPED_TRACE(name);
        // A mistake made the same way in writing and reading cancels out here; the tests against
        // fixed texts are the ones that catch it.
        const auto back = XmlSerializationUtility::Deserialize(XmlSerializationUtility::Serialize(record));
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(*back, record);
    }
}

TEST(LevelRecordXml, ReadsElementsInAnyOrderAndSkipsWhatItDoesNotKnow) {
    // There is no XML declaration, so none is required. The unknown <comment> inside the id list
    // is passed over without becoming an id, blanks and line breaks around a number are dropped,
    // and 0 is accepted as false.
    const auto record = XmlSerializationUtility::Deserialize(
        "<LevelManagerSaveData>"
        "<completedLevels><int> 3 </int><comment>x</comment></completedLevels>"
        "<futureField>7</futureField>"
        "<lastLevelID>\n  3\n</lastLevelID>"
        "<isFirstPlay>0</isFirstPlay>"
        "</LevelManagerSaveData>");
    ASSERT_TRUE(record) << record.error();
    EXPECT_EQ(*record, R(Rec().Last(3).Completed({3}))) << "missing fields keep their defaults";
}

TEST(LevelRecordXml, ADamagedRecordIsAnErrorThatSaysWhere) {
    // List positions in the messages count from 0, so the bad second <int> is int[1]. 99999999999
    // is above 2147483647 and has to fail rather than wrap, and an empty <LevelID/> is an error,
    // not 0.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"<LevelManagerSaveData><lastLevelID>three</lastLevelID></LevelManagerSaveData>",
         "lastLevelID: expected an integer, got \"three\""},
        {"<LevelManagerSaveData><levelCounter>99999999999</levelCounter></LevelManagerSaveData>",
         "levelCounter: expected an integer"},
        {"<LevelManagerSaveData><isFirstPlay>yes</isFirstPlay></LevelManagerSaveData>",
         "isFirstPlay: expected true or false, got \"yes\""},
        {"<LevelManagerSaveData><completedLevels><int>1</int><int>x</int></completedLevels></LevelManagerSaveData>",
         "completedLevels/int[1]: expected an integer"},
        {"<LevelManagerSaveData><levelOrder><LevelOrderIndex><LevelID/></LevelOrderIndex></levelOrder>"
         "</LevelManagerSaveData>",
         "levelOrder/LevelOrderIndex[0]/LevelID: expected an integer"},
        {"<PlayerSaveData><lastLevelID>1</lastLevelID></PlayerSaveData>", "not a <LevelManagerSaveData>"},
        {"<LevelManagerSaveData><lastLevelID>1</lastLevelID>", "XML at line 1"},
        {"", "XML at line 1, column 1: No document element"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        const auto record = XmlSerializationUtility::Deserialize(text);
        ASSERT_FALSE(record);
        // Each expected text is a piece of the message, so wording around it may change without
        // failing the test.
        EXPECT_NE(record.error().find(message), std::string::npos) << record.error();
    }
}

}  // namespace
