/*
 * Tests the save-record format with a small family of registered types. Records are written to
 * bytes and read back to compare values and run-time types, and hand-made bytes with a valid or
 * broken header probe the reader's errors. The helpers build either a full record or raw input
 * that the writer itself would not produce. Two types are left unregistered on purpose, to show
 * that the writer refuses what could not be read back.
 */
#include "engine/serialization/object_graph.h"

#include <gtest/gtest.h>

#include "engine/core/settings.h"
#include "engine/serialization/any_value.h"
#include "engine/testing/engine_fixture.h"

namespace graphtest {

struct Part {
    virtual ~Part() = default;
    int hits = 0;
    static void Describe(engine::Settings<Part>& s) { s.Field("hits", &Part::hits); }
};
// Adds fields to Part, so a Gear that was cut down to its base on the way would lose ratio and
// teeth and fail the checks.
struct Gear : Part {
    float ratio = 1.0f;
    std::vector<int> teeth;
    static void Describe(engine::Settings<Gear>& s) {
        s.Inherit<Part>();
        s.Field("ratio", &Gear::ratio);
        s.Field("teeth", &Gear::teeth);
    }
};
// Inherits the description of Part, so only its missing registration can make writing fail.
struct Unlisted : Part {};  // never registered

struct Pair {
    std::string Key;
    engine::AnyValue Value;
    static void Describe(engine::Settings<Pair>& s) {
        s.Field("Key", &Pair::Key);
        s.Field("Value", &Pair::Value);
    }
};

struct Crate {
    // The defaults here are not empty or zero, which makes a field that kept its default
    // distinguishable from one that was merely cleared.
    std::string label = "crate";
    int count = 5;
    std::shared_ptr<Part> part;
    std::vector<std::shared_ptr<Part>> parts;
    std::vector<Pair> values;
    static void Describe(engine::Settings<Crate>& s) {
        s.Field("label", &Crate::label);
        s.Field("count", &Crate::count);
        s.Field("part", &Crate::part);
        s.Field("parts", &Crate::parts);
        s.Field("values", &Crate::values);
    }
};

// Registered under a name although it cannot be constructed, so input can name a known type that
// the reader is unable to create.
struct Abstract {
    virtual ~Abstract() = default;
    virtual void Spin() = 0;
    static void Describe(engine::Settings<Abstract>&) {}
};

// Holds a reference to a scene object, the one kind of field here that a save record must refuse
// when it is set.
struct WithRef {
    engine::Ref<engine::GameObject> target;
    static void Describe(engine::Settings<WithRef>& s) { s.Field("target", &WithRef::target); }
};

// Describes its fields like the others but has no registration below, so it serves as a root
// record without a type name.
struct NotRegistered {
    int x = 0;
    static void Describe(engine::Settings<NotRegistered>& s) { s.Field("x", &NotRegistered::x); }
};

}  // namespace graphtest

// These names are what "$type" holds in the bytes, and the tests below spell them out, so a rename
// must be made in both places.
ENGINE_REGISTER_RECORD(graphtest::Part, "Graph.Part");
// Naming the base allows a Gear in a field of type Part and lets Read<Part> accept a stored Gear.
ENGINE_REGISTER_RECORD(graphtest::Gear, "Graph.Gear", graphtest::Part);
ENGINE_REGISTER_RECORD(graphtest::Pair, "Graph.Pair");
ENGINE_REGISTER_RECORD(graphtest::Crate, "Graph.Crate");
ENGINE_REGISTER_RECORD(graphtest::Abstract, "Graph.Abstract");
ENGINE_REGISTER_RECORD(graphtest::WithRef, "Graph.WithRef");

namespace engine {
namespace {

using namespace graphtest;

std::shared_ptr<Gear> MakeGear(int hits, float ratio) {
    auto g = std::make_shared<Gear>();
    g->hits = hits;
    g->ratio = ratio;
    g->teeth = {3, 1, 4};
    return g;
}

// Fills every field of Crate. The order of the values matters, because the round-trip test picks
// entries by index: 1 is the whole number, 2 the fraction, 6 the gear, 7 the list of pairs and 8
// the nested list.
Crate FullCrate() {
    Crate c;
    // The label ends in a three-byte UTF-8 character, so the test also covers text beyond ASCII.
    c.label = "dome \xe2\x9c\x93";
    c.count = -12;
    c.part = MakeGear(2, 0.5f);  // declared as the base
    // Mixes a plain base object, an empty pointer and a derived object, each of which must come
    // back in its place.
    c.parts = {std::make_shared<Part>(), nullptr, MakeGear(9, 3.0f)};
    c.values = {
        {"isUnlocked", AnyValue::From(true)},
        {"oxygenAmount", AnyValue::From(250)},
        {"progress", AnyValue::From(0.75f)},
        {"name", AnyValue::From("pad")},
        {"at", AnyValue::From(Vector3(1, 2, 3))},
        {"turn", AnyValue::From(Quaternion::Euler(0, 90, 0))},
        {"gear", AnyValue::From(std::shared_ptr<Part>(MakeGear(4, 2.0f)))},
        {"spent", AnyValue::From(std::vector<Pair>{{"Iron", AnyValue::From(3)}, {"Wood", AnyValue::From(7)}})},
        {"nested", AnyValue::From(std::vector<std::vector<int>>{{1, 2}, {}})},
        {"none", AnyValue()},
    };
    return c;
}

// Builds the header by hand and accepts any JSON, which lets tests feed the reader content that
// ObjectGraph::Write would not make.
Bytes WithHeader(const Json& j) {
    Bytes out(ObjectGraph::kMagic.begin(), ObjectGraph::kMagic.end());
    out.push_back(ObjectGraph::kVersion);
    Json::to_cbor(j, out);
    return out;
}

TEST(ObjectGraph, RecordsKeepTheirRunTimeTypesThroughBytes) {
    // Passes a plain object, so this takes the template branch that writes through a view and not
    // through a shared pointer.
    Result<Bytes> bytes = ObjectGraph::Write(FullCrate());
    ASSERT_TRUE(bytes) << bytes.error();
    Result<std::shared_ptr<Crate>> back = ObjectGraph::Read<Crate>(*bytes);
    ASSERT_TRUE(back) << back.error();
    const Crate& c = **back;
    EXPECT_EQ(c.label, "dome \xe2\x9c\x93");
    EXPECT_EQ(c.count, -12);

    auto* gear = dynamic_cast<Gear*>(c.part.get());
    ASSERT_NE(gear, nullptr) << "a field declared as the base keeps the derived type";
    EXPECT_EQ(gear->hits, 2);
    EXPECT_FLOAT_EQ(gear->ratio, 0.5f);
    EXPECT_EQ(gear->teeth, (std::vector<int>{3, 1, 4}));
    ASSERT_EQ(c.parts.size(), 3u);
    // Compares exact types: a dynamic_cast to Part would also succeed for a Gear and prove nothing
    // here.
    EXPECT_EQ(typeid(*c.parts[0]), typeid(Part));
    EXPECT_EQ(c.parts[1], nullptr);
    EXPECT_EQ(typeid(*c.parts[2]), typeid(Gear));

    // Guards the indexing below: the list of kinds has ten entries, and the loop reads that many
    // values.
    ASSERT_EQ(c.values.size(), 10u);
    const std::vector<AnyValue::Kind> kinds = {
        AnyValue::Kind::Bool,    AnyValue::Kind::Int,        AnyValue::Kind::Float,  AnyValue::Kind::String,
        AnyValue::Kind::Vector3, AnyValue::Kind::Quaternion, AnyValue::Kind::Record, AnyValue::Kind::List,
        AnyValue::Kind::List,    AnyValue::Kind::Empty};
    // A second call makes separate objects, so the gear values can only be equal if they are
    // compared by content and not by address.
    const Crate original = FullCrate();
    for (size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(c.values[i].Key, original.values[i].Key);
        EXPECT_EQ(c.values[i].Value.kind(), kinds[i]) << c.values[i].Key;
        EXPECT_TRUE(c.values[i].Value == original.values[i].Value) << c.values[i].Key;
    }
    EXPECT_EQ(c.values[1].Value.To<int>(), 250);
    // A stored value converts only to its own kind. Were 250 to read as a float, callers could no
    // longer tell the two apart.
    EXPECT_EQ(c.values[1].Value.To<float>(), std::nullopt) << "an int is not a float";
    EXPECT_EQ(c.values[2].Value.To<float>(), 0.75f);
    // The value was stored from a pointer to Part but is asked for as a Gear, which works because
    // the run-time type was kept.
    auto g = c.values[6].Value.To<std::shared_ptr<Gear>>();
    // Two checks in one: the conversion must succeed, and the pointer it yields must not be null.
    ASSERT_TRUE(g && *g);
    EXPECT_EQ((*g)->hits, 4);
    auto spent = c.values[7].Value.To<std::vector<Pair>>();
    ASSERT_TRUE(spent);
    ASSERT_EQ(spent->size(), 2u);
    EXPECT_EQ((*spent)[1].Key, "Wood");
    EXPECT_EQ((*spent)[1].Value.To<int>(), 7);
    EXPECT_EQ(c.values[8].Value.To<std::vector<std::vector<int>>>(), (std::vector<std::vector<int>>{{1, 2}, {}}));
}

TEST(ObjectGraph, ReadAsABaseGivesTheStoredTypeAndAnUnrelatedTypeFails) {
    // MakeGear returns a shared pointer, so this covers the branch of Write that the plain object
    // above does not.
    Result<Bytes> bytes = ObjectGraph::Write(MakeGear(1, 1.0f));
    ASSERT_TRUE(bytes);
    Result<std::shared_ptr<Part>> asBase = ObjectGraph::Read<Part>(*bytes);
    ASSERT_TRUE(asBase) << asBase.error();
    EXPECT_NE(dynamic_cast<Gear*>(asBase->get()), nullptr);
    Result<std::shared_ptr<Crate>> other = ObjectGraph::Read<Crate>(*bytes);
    ASSERT_FALSE(other);
    // The message names the stored type first and the requested one second, both by their
    // registered names.
    EXPECT_EQ(other.error(), "the stored record is a Graph.Gear, not a Graph.Crate");
}

TEST(ObjectGraph, OlderRecordsLoadNewerFormatsAreRefused) {
    // A key the record no longer declares is skipped; a key it gained keeps its default.
    Result<std::shared_ptr<Crate>> old =
        ObjectGraph::Read<Crate>(WithHeader({{"$type", "Graph.Crate"}, {"label", "old"}, {"removed", 1}}));
    ASSERT_TRUE(old) << old.error();
    EXPECT_EQ((*old)->label, "old");
    // The input has no count, so the 5 comes from the member's initializer.
    EXPECT_EQ((*old)->count, 5);

    Bytes newer = WithHeader({{"$type", "Graph.Crate"}});
    // Index 4 is the version byte, right behind the four magic bytes.
    newer[4] = ObjectGraph::kVersion + 1;
    Result<RecordPtr> r = ObjectGraph::Read(newer);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("newer than this game reads"), std::string::npos) << r.error();
}

// Takes ints so that cases can list byte values and characters together without a cast for each.
Bytes Raw(std::initializer_list<int> b) {
    Bytes out;
    for (int x : b) out.push_back(static_cast<uint8_t>(x));
    return out;
}

// Puts a valid header before raw CBOR bytes, so a case gets past the header check and fails in the
// decoder, which WithHeader cannot do with its well-formed CBOR.
Bytes Header(Bytes cbor) {
    Bytes out(ObjectGraph::kMagic.begin(), ObjectGraph::kMagic.end());
    out.push_back(ObjectGraph::kVersion);
    out.insert(out.end(), cbor.begin(), cbor.end());
    return out;
}

// The cases go from the header through the CBOR layer to types and fields. Each expected text
// belongs to the layer that should refuse the input, so a case caught too early or too late fails
// as well.
TEST(ObjectGraph, GarbageIsAnErrorNeverACrash) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* errorPart;
    };
    // In CBOR each 0x81 opens an array of one element, so the final 0x00 sits 20000 levels down.
    // The reader has to give up at its own bound instead of recursing that far.
    Bytes deep(20000, 0x81);  // arrays inside arrays, far deeper than any record
    deep.push_back(0x00);
    Bytes valid = WithHeader({{"$type", "Graph.Crate"}});
    // A complete, valid record plus one byte: only the rule that the input must end with the value
    // makes it fail.
    Bytes trailing = valid;
    trailing.push_back(0x00);
    const std::vector<Case> cases = {
        {"empty", {}, "no record header"},
        {"short header", Raw({'O', 'X', 'G'}), "no record header"},
        {"another magic", Raw({'O', 'X', 'G', 'S', 1, 0xa0}), "no record header"},
        {"format 0", Raw({'O', 'X', 'G', 'R', 0, 0xa0}), "format 0"},
        {"header only", Header({}), "not a save record"},
        {"trailing byte", trailing, "not a save record"},
        {"too deep", Header(deep), "nested deeper than"},
        {"huge declared array", Header(Raw({0x9b, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff})),
         "not a save record"},
        {"huge declared string", Header(Raw({0x7b, 0x7f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 'a'})),
         "not a save record"},
        {"a tag", Header(Raw({0xc1, 0x00})), "not a save record"},
        {"not an object", WithHeader(Json::array({1, 2})), "a record as"},
        {"no type", WithHeader({{"label", "x"}}), "\"$type\""},
        {"type not a string", WithHeader({{"$type", 7}}), "a record type name"},
        {"unknown type", WithHeader({{"$type", "Graph.Nothing"}}), "a registered record type"},
        {"abstract type", WithHeader({{"$type", "Graph.Abstract"}}), "abstract"},
        {"wrong kind", WithHeader({{"$type", "Graph.Crate"}, {"count", "five"}}), "at /count: expected an integer"},
        {"not UTF-8 where an int goes",
         WithHeader({{"$type", "Graph.Crate"}, {"count", std::string("\xff\xfe")}}), "at /count: expected an integer"},
        {"base field holding an unrelated record",
         WithHeader({{"$type", "Graph.Crate"}, {"part", {{"$type", "Graph.Pair"}}}}), "derived from"},
        {"any value of an unknown kind",
         WithHeader({{"$type", "Graph.Crate"}, {"values", {{{"Key", "k"}, {"Value", {{"long", 1}}}}}}}),
         "at /values/0/Value/long"},
        {"any value with two kinds",
         WithHeader({{"$type", "Graph.Crate"}, {"values", {{{"Value", {{"int", 1}, {"bool", true}}}}}}}),
         "at /values/0/Value"},
        {"any record of an unknown type",
         WithHeader({{"$type", "Graph.Crate"}, {"values", {{{"Value", {{"record", {{"$type", "X"}}}}}}}}}),
         "at /values/0/Value/record/$type"},
        {"int out of range", WithHeader({{"$type", "Graph.Crate"}, {"count", 1ll << 40}}), "in range"},
        {"reference to a scene object", WithHeader({{"$type", "Graph.WithRef"}, {"target", "a/b"}}),
         "references to scene objects"},
    };
    // Reads as a RecordPtr, without asking for a type, so the errors come from decoding and not
    // from a type mismatch afterwards.
    for (const Case& c : cases) {
        Result<RecordPtr> r = ObjectGraph::Read(c.bytes);
        EXPECT_FALSE(r) << c.name;
        EXPECT_NE(r.error().find(c.errorPart), std::string::npos) << c.name << " -> " << r.error();
    }
}

// Cuts of 0 to 4 bytes fail on the header. A cut of 5 leaves the header alone, and longer ones end
// inside the CBOR value, where the decoder must notice the missing bytes.
TEST(ObjectGraph, EveryCutOfARecordFails) {
    Result<Bytes> bytes = ObjectGraph::Write(FullCrate());
    ASSERT_TRUE(bytes);
    // Stops before the full size, since the uncut record is valid.
    for (size_t n = 0; n < bytes->size(); ++n) {
        // The span covers just the first n bytes of the original buffer, so nothing is copied for
        // each cut.
        Result<RecordPtr> r = ObjectGraph::Read(std::span<const uint8_t>(bytes->data(), n));
        EXPECT_FALSE(r) << "cut at " << n;
    }
}

// Writing fails as a whole instead of leaving out the part it cannot name, so a caller learns of
// the loss while the record is still in memory.
TEST(ObjectGraph, WhatCannotBeReadBackIsNotWritten) {
    struct Case {
        const char* name;
        RecordPtr record;
        const char* errorPart;
    };
    auto withUnlisted = std::make_shared<Crate>();
    // The crate itself is registered, so this shows that the check also reaches records held in
    // fields.
    withUnlisted->part = std::make_shared<Unlisted>();
    auto anyUnlisted = std::make_shared<Crate>();
    // The cast to the base hides the real type from AnyValue::From at compile time, so the error
    // naming Unlisted has to come from the run-time type.
    anyUnlisted->values = {{"x", AnyValue::From(std::shared_ptr<Part>(std::make_shared<Unlisted>()))}};
    const std::vector<Case> cases = {
        {"nothing", RecordPtr(), "no record"},
        {"unregistered root", RecordPtr::From(std::make_shared<NotRegistered>()), "NotRegistered is not a registered"},
        {"unregistered type in a base field", RecordPtr::From(withUnlisted), "Unlisted is not a registered"},
        {"unregistered record as any value", RecordPtr::From(anyUnlisted), "Unlisted is not a registered"},
    };
    for (const Case& c : cases) {
        Result<Bytes> r = ObjectGraph::Write(c.record);
        EXPECT_FALSE(r) << c.name;
        EXPECT_NE(r.error().find(c.errorPart), std::string::npos) << c.name << " -> " << r.error();
    }
}

using ObjectGraphRefs = testing::EngineTest;

// Creates a scene object, so it runs under the engine fixture, unlike the tests above.
TEST_F(ObjectGraphRefs, ReferencesToSceneObjectsAreNotWritten) {
    WithRef w;
    EXPECT_TRUE(ObjectGraph::Write(w)) << "an empty reference is nothing to lose";
    // Only the reference changes between the two writes, so the failure below can be due to
    // nothing else.
    w.target = GameObject::Create("target");
    Result<Bytes> r = ObjectGraph::Write(w);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("references to scene objects"), std::string::npos) << r.error();
}

}  // namespace
}  // namespace engine
