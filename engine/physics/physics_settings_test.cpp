/*
 * Checks that physics settings are read from JSON, that faults are reported with their place, and
 * that layer names and masks follow the settings in force. The first test reads the project's own
 * settings file, so a change to that content can fail it. The others feed JSON text or small files
 * written to the fixture's data directory, and read the outcome from the returned values, the
 * error text or the captured log.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

// Where the content tree is looked up: the directory named by the environment variable, else the
// working directory.
std::string SourceDir() {
    const char* dir = std::getenv("OXYDOME_SOURCE_DIR");
    return dir ? dir : ".";
}

class PhysicsSettingsTest : public testing::EngineTest {};

TEST_F(PhysicsSettingsTest, TheProjectFileLoadsWithEveryLayerCollidingAndTheEngineLayersNamed) {
    const auto s = PhysicsSettings::Load(SourceDir() + "/content/project/physics.json");
    ASSERT_TRUE(s) << ::testing::PrintToString(log.Messages());
    EXPECT_EQ(s->NameToLayer("Default"), 0);
    EXPECT_EQ(s->NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(s->NameToLayer("UI"), 5);
    EXPECT_EQ(s->NameToLayer(""), -1) << "unnamed layers are not found by an empty name";
    // All 32 by 32 ordered pairs are tried, so a single cleared bit on either side of the diagonal
    // fails the test.
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b) ASSERT_TRUE(s->LayersCollide(a, b)) << a << ", " << b;
    EXPECT_EQ(s->gravity, Vector3(0, -9.81f, 0));
    EXPECT_TRUE(s->queriesHitTriggers);
}

TEST_F(PhysicsSettingsTest, IgnoredPairsMakeASymmetricMatrix) {
    std::string error;
    // The pairs mix three forms: two names, two numbers and a layer with itself. Layer 7 has no
    // name in this list, which shows that a number is enough.
    const auto s = PhysicsSettings::FromJson(Json::parse(R"({
        "layers": ["Default", "Player", "Enemy"],
        "ignoredCollisions": [["Player", "Enemy"], [0, 7], ["Enemy", "Enemy"]],
        "gravity": [0, -20, 0],
        "queriesHitTriggers": false
    })"),
                                             error);
    ASSERT_TRUE(s) << error;
    EXPECT_FALSE(s->LayersCollide(1, 2));
    EXPECT_FALSE(s->LayersCollide(2, 1));
    EXPECT_FALSE(s->LayersCollide(0, 7));
    EXPECT_FALSE(s->LayersCollide(7, 0));
    EXPECT_FALSE(s->LayersCollide(2, 2));
    // Clearing (1, 2) and (2, 2) must leave the neighbouring bits (1, 1) and (0, 1) set.
    EXPECT_TRUE(s->LayersCollide(1, 1));
    EXPECT_TRUE(s->LayersCollide(0, 1));
    EXPECT_EQ(s->NameToLayer("UI"), -1) << "a listed layer table replaces the engine's names";
    EXPECT_EQ(s->gravity, Vector3(0, -20, 0));
    EXPECT_FALSE(s->queriesHitTriggers);
}

TEST_F(PhysicsSettingsTest, FaultsNameWhereAndWhat) {
    // Each case pairs a JSON text with a piece of the message it must give. The piece starts with
    // the JSON pointer, so "/layers/1" checks the place as well as the wording; it is searched for
    // rather than compared whole, since the message may go on after it.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"([1, 2])", "/: expected an object of physics settings"},
        {R"({"layer": []})", "/layer: expected one of"},
        {R"({"gravity": [0, 1]})", "/gravity: expected Vector3"},
        {R"({"queriesHitTriggers": "yes"})", "/queriesHitTriggers: expected a bool"},
        {R"({"layers": "Default"})", "/layers: expected a list of at most 32 layer names"},
        {R"({"layers": ["Default", 5]})", "/layers/1: expected a layer name (\"\" for none), got an integer 5"},
        {R"({"layers": ["A", "B", "A"]})", "/layers/2: expected a name no other layer has"},
        {R"({"ignoredCollisions": [["Default"]]})", "/ignoredCollisions/0: expected a pair of layers [a, b]"},
        {R"({"ignoredCollisions": [["Default", "Nope"]]})", "/ignoredCollisions/0/1: expected the name of a layer"},
        {R"({"ignoredCollisions": [[0, 32]]})", "/ignoredCollisions/0/1: expected a layer number from 0 to 31"},
        {R"({"ignoredCollisions": [[true, 1]]})", "/ignoredCollisions/0/0: expected a layer name or number"},
    };
    // Builds a list of L0 to L32, one name more than the 32 that fit.
    std::string layers33 = R"({"layers": [)";
    for (int i = 0; i < 33; ++i) layers33 += std::string(i ? "," : "") + "\"L" + std::to_string(i) + "\"";
    layers33 += "]}";
    for (const auto& [text, want] : cases) {
        std::string error;
        EXPECT_FALSE(PhysicsSettings::FromJson(Json::parse(text), error)) << text;
        EXPECT_NE(error.find(want), std::string::npos) << text << " gave: " << error;
    }
    std::string error;
    EXPECT_FALSE(PhysicsSettings::FromJson(Json::parse(layers33), error));
    EXPECT_NE(error.find("at most 32"), std::string::npos) << error;
}

TEST_F(PhysicsSettingsTest, AFileThatIsMissingOrBrokenIsReportedWithItsPath) {
    const std::string missing = dataDir() + "/none.json";
    EXPECT_FALSE(PhysicsSettings::Load(missing));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'" + missing + "' could not be read"));
    const std::string broken = dataDir() + "/broken.json";
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // Load opens it.
    std::ofstream(broken) << "{\"layers\": [";
    EXPECT_FALSE(PhysicsSettings::Load(broken));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'" + broken + "' are not valid JSON"));
    const std::string wrong = dataDir() + "/wrong.json";
    std::ofstream(wrong) << R"({"layers": [1]})";
    EXPECT_FALSE(PhysicsSettings::Load(wrong));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'" + wrong + "': /layers/0: expected a layer name"));
}

TEST_F(PhysicsSettingsTest, LayerNamesFollowTheAppliedSettings) {
    // Before anything is applied the default names are in force, with Water on layer 4.
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    EXPECT_EQ(LayerMask::GetMask({"Default", "Water"}), (1 << 0) | (1 << 4));
    std::string error;
    auto s = PhysicsSettings::FromJson(Json::parse(R"({"layers": ["Default", "", "", "Player", "Enemy"]})"), error);
    ASSERT_TRUE(s) << error;
    Physics::ApplySettings(*s);
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 4);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), -1);
    EXPECT_EQ(LayerMask::LayerToName(3), "Player");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    EXPECT_EQ(LayerMask::GetMask(std::vector<std::string>{"Player", "Enemy"}), (1 << 3) | (1 << 4));
    // The lookups so far, the out-of-range number included, must have logged nothing; the next
    // call logs on purpose.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(LayerMask::GetMask({"Player", "Plyer"}), 1 << 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no layer is named 'Plyer'"));
}

TEST_F(PhysicsSettingsTest, LayerMasksReadFromContentAsNumbersOrNames) {
    struct MaskCase {
        const char* json;
        bool ok;
        int value;
        const char* error;
    };
    // value is compared only when ok is true, error only when it is false. 4294967295 is the
    // largest unsigned 32-bit number and reads as -1; 8589934592 is 2^33 and does not fit. 1 | 16
    // is bits 0 and 4, Default and Water.
    const std::vector<MaskCase> cases = {
        {"2048", true, 2048, ""},
        {"-1", true, -1, ""},
        {"4294967295", true, -1, ""},
        {R"(["Default", "Water"])", true, 1 | 16, ""},
        {R"(["UI", 11])", true, (1 << 5) | (1 << 11), ""},
        {"[]", true, 0, ""},
        {R"(["Water", "Lava"])", false, 0, "/1: expected the name of a physics layer"},
        {"[32]", false, 0, "/0: expected a layer number from 0 to 31"},
        {"\"Water\"", false, 0, "expected a layer mask"},
        {"8589934592", false, 0, "expected a 32-bit layer mask"},
    };
    for (const MaskCase& c : cases) {
        LayerMask m;
        JsonReader r;
        const bool ok = FieldJson<LayerMask>::Read(m, Json::parse(c.json), r);
        EXPECT_EQ(ok, c.ok) << c.json;
        if (ok) {
            EXPECT_EQ(m.value, c.value) << c.json;
        } else {
            // The pointer is joined to the message so that one search covers both place and text.
            EXPECT_NE((r.errorPointer() + ": " + r.error()).find(c.error), std::string::npos)
                << c.json << " gave " << r.errorPointer() << ": " << r.error();
        }
    }
    JsonWriter w;
    EXPECT_EQ(FieldJson<LayerMask>::Write(LayerMask(2048), w), Json(2048));
}

}  // namespace
}  // namespace engine
