/*
 * Exercises the JSON readers and writers through small records that describe their fields as
 * settings do. The tests cover a full read with missing keys, a round trip, a table of bad values
 * with the expected error and pointer, and references that stay empty until assigned. The Shape
 * and Circle records are registered during static initialization, before a test runs.
 */
#include "engine/core/field_json.h"

#include <gtest/gtest.h>

#include "engine/core/settings.h"
#include "engine/testing/engine_fixture.h"

namespace jsontest {
// The gap means that the value of Large is not its position in the name table.
enum class Kind { Small = 0, Large = 2 };
// Distinct bits, so A and B combine to 3, a value without a name.
enum class Flags { None = 0, A = 1, B = 2 };
}  // namespace jsontest
// Used at global scope with qualified names. The order of the entries is the order in which error
// texts list them.
ENGINE_ENUM_NAMES(jsontest::Kind, {jsontest::Kind::Small, "Small"}, {jsontest::Kind::Large, "Large"});
ENGINE_ENUM_NAMES(jsontest::Flags, {jsontest::Flags::None, "None"}, {jsontest::Flags::A, "A"},
                  {jsontest::Flags::B, "B"});

namespace engine {
namespace {

using jsontest::Flags;
using jsontest::Kind;

// The default of 1 shows whether a missing "amount" is left alone.
struct Stage {
    int amount = 1;
    std::string label;
    static void Describe(Settings<Stage>& s) {
        s.Field("amount", &Stage::amount);
        s.Field("label", &Stage::label);
    }
};

// The virtual destructor makes the type polymorphic, which the run-time type lookup and the
// dynamic_cast in the tests need.
struct Shape {
    virtual ~Shape() = default;
    float scale = 1.0f;
    static void Describe(Settings<Shape>& s) { s.Field("scale", &Shape::scale); }
};
struct Circle : Shape {
    float radius = 0.5f;
    static void Describe(Settings<Circle>& s) {
        // Brings in Shape's fields; without it "scale" would be an unknown setting on a circle.
        s.Inherit<Shape>();
        s.Field("radius", &Circle::radius);
    }
};
ENGINE_REGISTER_RECORD(Shape, "Test.Shape");
// Naming Shape as a base is what allows a circle to be read into a shared_ptr<Shape>.
ENGINE_REGISTER_RECORD(Circle, "Test.Circle", Shape);

struct Everything {
    bool flag = false;
    int count = 3;
    // Narrow enough to test the range: 200 fits and 300 does not.
    uint8_t small = 0;
    float speed = 1.5f;
    std::string name = "x";
    Kind kind = Kind::Small;
    Flags flags = Flags::None;
    Vector3 offset;
    Quaternion turn;
    Color tint = Color::white();
    Bounds box;
    std::vector<Stage> stages;
    std::map<std::string, int> costs;
    std::map<Kind, float> byKind;
    std::optional<int> maybe;
    std::array<int, 2> pair{0, 0};
    std::shared_ptr<Shape> shape;
    std::vector<std::shared_ptr<Shape>> shapes;

    static void Describe(Settings<Everything>& s) {
        s.Field("flag", &Everything::flag);
        s.Field("count", &Everything::count);
        s.Field("small", &Everything::small);
        s.Field("speed", &Everything::speed);
        s.Field("name", &Everything::name);
        s.Field("kind", &Everything::kind);
        s.Field("flags", &Everything::flags);
        s.Field("offset", &Everything::offset);
        s.Field("turn", &Everything::turn);
        s.Field("tint", &Everything::tint);
        s.Field("box", &Everything::box);
        s.Field("stages", &Everything::stages);
        s.Field("costs", &Everything::costs);
        s.Field("byKind", &Everything::byKind);
        s.Field("maybe", &Everything::maybe);
        s.Field("pair", &Everything::pair);
        s.Field("shape", &Everything::shape);
        s.Field("shapes", &Everything::shapes);
    }
};

TEST(FieldJson, ReadsEveryKindAndKeepsDefaultsForMissingKeys) {
    // "count" and "name" are left out to test defaults, "speed" is an integer read into a float,
    // and flags 3 is A and B combined. The second stage has no "amount", and the first of the
    // shapes has no "$type".
    const Json j = Json::parse(R"({
        "flag": true, "small": 200, "speed": 2, "kind": "Large", "flags": 3,
        "offset": [1, 2, 3], "tint": "#FF000080", "box": {"center": [0, 1, 0], "size": [2, 2, 2]},
        "stages": [{"amount": 5, "label": "first"}, {"label": "second"}],
        "costs": {"Iron": 4}, "byKind": {"Small": 0.5}, "maybe": 7, "pair": [1, 2],
        "shape": {"$type": "Test.Circle", "radius": 2, "scale": 3},
        "shapes": [{"scale": 4}, null]
    })");
    Everything e;
    JsonReader r;
    ASSERT_TRUE(ReadFields(e, j, r)) << r.errorPointer() << ": " << r.error();
    EXPECT_TRUE(e.flag);
    EXPECT_EQ(e.count, 3);  // missing: default kept
    EXPECT_EQ(e.small, 200);
    EXPECT_FLOAT_EQ(e.speed, 2.0f);
    EXPECT_EQ(e.name, "x");
    EXPECT_EQ(e.kind, Kind::Large);
    EXPECT_EQ(static_cast<int>(e.flags), 3);  // a flag combination has no name
    EXPECT_EQ(e.offset, Vector3(1, 2, 3));
    // Compared as bytes: the last pair of hex digits, 80, is 128.
    EXPECT_EQ(Color32(e.tint), Color32(255, 0, 0, 128));
    // Half the size is (1, 1, 1), added to the center (0, 1, 0).
    EXPECT_EQ(e.box.max(), Vector3(1, 2, 1));
    ASSERT_EQ(e.stages.size(), 2u);
    // Missing in the second stage, so Stage's own default applies.
    EXPECT_EQ(e.stages[1].amount, 1);
    EXPECT_EQ(e.stages[1].label, "second");
    EXPECT_EQ(e.costs.at("Iron"), 4);
    EXPECT_FLOAT_EQ(e.byKind.at(Kind::Small), 0.5f);
    EXPECT_EQ(e.maybe, 7);
    auto* circle = dynamic_cast<Circle*>(e.shape.get());
    ASSERT_NE(circle, nullptr);  // the declared base keeps the run-time type
    EXPECT_FLOAT_EQ(circle->radius, 2.0f);
    EXPECT_FLOAT_EQ(circle->scale, 3.0f);
    ASSERT_EQ(e.shapes.size(), 2u);
    // Compares the exact type, so a derived shape would not pass: without "$type" the declared
    // type is created.
    EXPECT_EQ(typeid(*e.shapes[0]), typeid(Shape));
    EXPECT_EQ(e.shapes[1], nullptr);
}

TEST(FieldJson, WriteThenReadGivesTheSameValues) {
    Everything e;
    e.count = -4;
    e.kind = Kind::Large;
    e.flags = Flags::B;
    e.turn = Quaternion::Euler(0, 90, 0);
    e.stages = {{2, "a"}};
    e.byKind[Kind::Large] = 9.0f;
    auto c = std::make_shared<Circle>();
    c->radius = 7.0f;
    // Held through the base pointer, so the write has to find Circle from the run-time type.
    e.shape = c;
    JsonWriter w;
    const Json j = WriteFields(e, w);
    EXPECT_EQ(j["kind"], "Large");
    EXPECT_EQ(j["shape"]["$type"], "Test.Circle");
    Everything back;
    JsonReader r;
    ASSERT_TRUE(ReadFields(back, j, r)) << r.error();
    EXPECT_EQ(back.count, -4);
    EXPECT_EQ(back.flags, Flags::B);
    EXPECT_TRUE(back.turn == e.turn);
    EXPECT_EQ(back.stages[0].label, "a");
    EXPECT_FLOAT_EQ(back.byKind.at(Kind::Large), 9.0f);
    ASSERT_NE(dynamic_cast<Circle*>(back.shape.get()), nullptr);
    EXPECT_FLOAT_EQ(static_cast<Circle&>(*back.shape).radius, 7.0f);
    // Writing the copy again and comparing the whole JSON also covers fields not checked one by
    // one above.
    EXPECT_EQ(WriteFields(back, w), j);
}

// `errorPart` need only occur somewhere in the message, while the pointer must match exactly.
struct BadCase {
    const char* json;
    const char* pointer;
    const char* errorPart;
};

TEST(FieldJson, BadValuesNameWhereAndWhat) {
    // Each text holds a single mistake, since the reader keeps only its first failure. The
    // misspelt "amuont" stands for an unknown key, and the last case fails at the root, whose
    // pointer is empty.
    const std::vector<BadCase> cases = {
        {R"({"count": "three"})", "/count", "expected an integer, got a string"},
        {R"({"count": 1.5})", "/count", "expected an integer"},
        {R"({"small": 300})", "/small", "in range"},
        {R"({"flag": 1})", "/flag", "expected a bool"},
        {R"({"kind": "Huge"})", "/kind", "one of enum {Small, Large}"},
        {R"({"offset": [1, 2]})", "/offset", "Vector3 as [x, y, z]"},
        {R"({"offset": [1, "b", 3]})", "/offset/1", "a number"},
        {R"({"stages": [{"amount": 1}, {"amount": true}]})", "/stages/1/amount", "an integer"},
        {R"({"stages": [{"amuont": 1}]})", "/stages/0/amuont", "unknown setting \"amuont\""},
        {R"({"nope": 1})", "/nope", "unknown setting \"nope\""},
        {R"({"byKind": {"Medium": 1}})", "/byKind/Medium", "a valid key"},
        {R"({"pair": [1]})", "/pair", "a list of 2"},
        {R"({"shape": {"$type": "Test.Square"}})", "/shape/$type", "a registered record type"},
        {R"({"shape": {"$type": "Test.Circle", "radius": "big"}})", "/shape/radius", "a number"},
        {R"({"tint": "red"})", "/tint", "#RRGGBB"},
        {R"([1, 2])", "", "an object of settings"},
    };
    for (const BadCase& c : cases) {
        Everything e;
        // A new reader for each case, because an old one would still hold the previous error.
        JsonReader r;
        EXPECT_FALSE(ReadFields(e, Json::parse(c.json), r)) << c.json;
        EXPECT_EQ(r.errorPointer(), c.pointer) << c.json;
        EXPECT_NE(r.error().find(c.errorPart), std::string::npos) << c.json << " -> " << r.error();
    }
}

// Has a single reference and a list of them, so setters are tested on a field and on list
// elements.
struct Holder {
    Ref<GameObject> target;
    std::vector<Ref<Transform>> points;
    static void Describe(Settings<Holder>& s) {
        s.Field("target", &Holder::target);
        s.Field("points", &Holder::points);
    }
};

using FieldJsonRefs = testing::EngineTest;

TEST_F(FieldJsonRefs, ReferencesAreDeferredUntilTheLoaderResolvesThem) {
    GameObject* a = GameObject::Create("a");
    Holder h;
    JsonReader r;
    // The read succeeds without looking up "a"; the names are only stored.
    ASSERT_TRUE(ReadFields(h, Json::parse(R"({"target": "a", "points": ["a", "a"]})"), r));
    EXPECT_FALSE(h.target);
    // One for the target and one for each of the two points.
    ASSERT_EQ(r.pending().size(), 3u);
    // Looks up by pointer, so the test does not depend on the queue's order. A missing entry
    // throws, which fails the test.
    auto pending = [&r](const std::string& pointer) -> JsonReader::PendingRef& {
        for (auto& p : r.pending())
            if (p.pointer == pointer) return p;
        throw std::runtime_error("no pending reference at " + pointer);
    };
    EXPECT_EQ(pending("/points/0").expected, "Transform");
    // The setter writes straight into h, so h has to stay where it was when it was read.
    EXPECT_TRUE(pending("/target").assign(a));
    EXPECT_FALSE(pending("/points/0").assign(a));  // a game object is not a transform
    EXPECT_TRUE(pending("/points/1").assign(a->transform()));
    EXPECT_EQ(h.target.get(), a);
    EXPECT_EQ(h.points[1].get(), a->transform());
}

}  // namespace
}  // namespace engine
