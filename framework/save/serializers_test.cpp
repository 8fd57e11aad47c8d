/*
 * Checks the three record serializers against the same sample record and pins down where they
 * differ. Sample builds a record full of awkward values, a serializer turns it into text and back,
 * and ExpectSample compares the result field by field. The later tests fix the exact XML and JSON
 * layout, the error texts for broken input, and what happens when the type asked for is not the
 * type stored. The records at the top must be registered before a serializer can find them by type
 * or by name.
 */
#include <gtest/gtest.h>

#include "engine/core/settings.h"
#include "engine/serialization/any_value.h"
#include "framework/save/engine_json_serializer.h"
#include "framework/save/o_serializer.h"
#include "framework/save/xml_serializer.h"

namespace sertest {

// The virtual destructor also makes the type polymorphic, which the dynamic_cast in ExpectSample
// needs to tell a RocketStage from a plain Stage.
struct Stage {
    virtual ~Stage() = default;
    int index = 0;
    static void Describe(engine::Settings<Stage>& s) { s.Field("index", &Stage::index); }
};
struct RocketStage : Stage {
    float fuel = 1.0f;
    static void Describe(engine::Settings<RocketStage>& s) {
        // Brings in the base's settings, so index is described along with fuel.
        s.Inherit<Stage>();
        s.Field("fuel", &RocketStage::fuel);
    }
};
// Covers the kinds of value a setting can hold here: scalars, a list, a map with non-string keys,
// a pointer to a polymorphic record and a value of open type.
struct Record {
    std::string name = "x";
    int count = 0;
    bool done = false;
    std::vector<float> marks;
    std::map<int, std::string> byId;
    std::shared_ptr<Stage> stage;
    engine::AnyValue any;
    static void Describe(engine::Settings<Record>& s) {
        s.Field("name", &Record::name);
        s.Field("count", &Record::count);
        s.Field("done", &Record::done);
        s.Field("marks", &Record::marks);
        s.Field("byId", &Record::byId);
        s.Field("stage", &Record::stage);
        s.Field("any", &Record::any);
    }
};
// Has neither a base nor a setting name in common with Record, so reading a Record's text as Other
// is a real mismatch.
struct Other {
    int x = 0;
    static void Describe(engine::Settings<Other>& s) { s.Field("x", &Other::x); }
};

}  // namespace sertest

ENGINE_REGISTER_RECORD(sertest::Stage, "SerTest.Stage");
ENGINE_REGISTER_RECORD(sertest::RocketStage, "SerTest.RocketStage", sertest::Stage);
ENGINE_REGISTER_RECORD(sertest::Record, "SerTest.Record");
ENGINE_REGISTER_RECORD(sertest::Other, "SerTest.Other");

namespace Brindle::SaveManager::Utilities {
namespace {

using sertest::Other;
using sertest::Record;

// The values are picked to break careless text handling: spaces at both ends, XML markup
// characters, a two-byte UTF-8 letter, a negative number, an empty string as a map value, and a
// derived object behind a base pointer. The map keys 3 and 10 are not XML names, and they sort the
// other way round as text.
std::shared_ptr<Record> Sample() {
    auto r = std::make_shared<Record>();
    r->name = "  spaced <&> \xc3\xa8  ";
    r->count = -3;
    r->done = true;
    r->marks = {0.1f, 2.5f};
    r->byId = {{3, "three"}, {10, ""}};
    auto stage = std::make_shared<sertest::RocketStage>();
    stage->index = 2;
    stage->fuel = 0.3f;
    r->stage = stage;
    r->any = engine::AnyValue::From(std::vector<int>{1, 2});
    return r;
}

// Keep in step with Sample, since the expected values are repeated here by hand.
void ExpectSample(const Record& r) {
    EXPECT_EQ(r.name, "  spaced <&> \xc3\xa8  ");
    EXPECT_EQ(r.count, -3);
    EXPECT_TRUE(r.done);
    EXPECT_EQ(r.marks, (std::vector<float>{0.1f, 2.5f}));
    EXPECT_EQ(r.byId, (std::map<int, std::string>{{3, "three"}, {10, ""}}));
    auto* stage = dynamic_cast<sertest::RocketStage*>(r.stage.get());
    // Ends only this helper when the stage came back as null or as a plain Stage; the test that
    // called it goes on.
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->index, 2);
    EXPECT_FLOAT_EQ(stage->fuel, 0.3f);
    EXPECT_EQ(r.any.To<std::vector<int>>(), (std::vector<int>{1, 2}));
}

TEST(Serializers, EachReadsBackWhatItWrote) {
    OSerializer o;
    XmlSerializer xml;
    EngineJsonSerializer json;
    struct Case {
        const char* name;
        ISerializer* serializer;
        bool storesTheType;  // the JSON text is read as whatever type is asked, as settings text is
    };
    for (const Case& c : {Case{"object graph", &o, true}, Case{"xml", &xml, true}, Case{"json", &json, false}}) {
        engine::Result<std::string> text = c.serializer->Serialize(engine::RecordPtr::From(Sample()));
        ASSERT_TRUE(text) << c.name << ": " << text.error();
        engine::Result<std::shared_ptr<Record>> back = c.serializer->Deserialize<Record>(*text);
        ASSERT_TRUE(back) << c.name << ": " << back.error() << "\n" << *text;
        ExpectSample(**back);
        // Other is refused where the text names its type. JSON accepts it, because the sample's
        // keys mean nothing to Other and are passed over.
        EXPECT_EQ(c.serializer->Deserialize<Other>(*text).ok(), !c.storesTheType) << c.name << ": " << *text;
    }
}

TEST(Serializers, TheObjectGraphSerializerGivesTheStoredTypeWhateverIsAsked) {
    OSerializer o;
    const std::string text = *o.Serialize(engine::RecordPtr::From(Sample()));
    // The untyped call hands back the stored Record even though Other is asked for; the typed call
    // below is where the mismatch becomes an error.
    engine::Result<engine::RecordPtr> r = o.Deserialize(text, typeid(Other));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->typeName(), "SerTest.Record");
    engine::Result<std::shared_ptr<Other>> asOther = o.Deserialize<Other>(text);
    ASSERT_FALSE(asOther);
    EXPECT_EQ(asOther.error(), "the stored record is a SerTest.Record, not a SerTest.Other");
}

TEST(Serializers, XmlIsReadableAndKeepsKinds) {
    XmlSerializer xml;
    Other o;
    o.x = 7;
    const std::string text = *xml.Serialize(engine::RecordPtr::View(o));
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<record t=\"object\" type=\"SerTest.Other\">\n"
              "  <x t=\"int\">7</x>\n"
              "</record>\n");
    // A string that looks like a number stays a string, and the reverse fails.
    const char* wrongKind =
        "<record t=\"object\"><name>12</name><count>12</count></record>";
    // Neither element has a "t" attribute, so both read as strings: right for name, wrong for
    // count. The root names no type, so the type asked for is used, and the error gives the path
    // of the setting that failed.
    engine::Result<std::shared_ptr<Record>> r = xml.Deserialize<Record>(wrongKind);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("at /count: expected an integer, got a string"), std::string::npos) << r.error();
}

TEST(Serializers, XmlNullIsAnEmptyResultAndBrokenTextIsAnError) {
    XmlSerializer xml;
    const std::string nullText = *xml.Serialize(engine::RecordPtr());
    // Success with a null pointer, so callers must test the result and the pointer separately.
    engine::Result<std::shared_ptr<Record>> empty = xml.Deserialize<Record>(nullText);
    ASSERT_TRUE(empty) << empty.error();
    EXPECT_EQ(*empty, nullptr);

    struct Case {
        const char* text;
        const char* errorPart;
    };
    // The cases fail at successive stages: parsing the text, finding the root, reading a number,
    // recognising a kind, and comparing the stored type with the one asked for.
    const std::vector<Case> cases = {
        {"<record t=\"object\"><count t=\"int\">1", "line 1, column"},
        {"<other/>", "no <record>"},
        {"<record t=\"object\"><count t=\"int\">one</count></record>", "not an integer"},
        {"<record t=\"object\"><count t=\"big\">1</count></record>", "unknown kind"},
        {"<record t=\"object\" type=\"SerTest.Other\"/>", "holds a SerTest.Other, not a SerTest.Record"},
    };
    for (const Case& c : cases) {
        engine::Result<std::shared_ptr<Record>> r = xml.Deserialize<Record>(c.text);
        ASSERT_FALSE(r) << c.text;
        EXPECT_NE(r.error().find(c.errorPart), std::string::npos) << c.text << " -> " << r.error();
    }
}

TEST(Serializers, XmlKeepsOneSerializerPerType) {
    XmlSerializer xml;
    XmlRecordSerializer* a = xml.GetXmlSerializerByType(typeid(Record));
    ASSERT_NE(a, nullptr);
    // The same pointer must come back, which shows that the first call's serializer was kept and
    // not rebuilt.
    EXPECT_EQ(xml.GetXmlSerializerByType(typeid(Record)), a);
    EXPECT_NE(xml.GetXmlSerializerByType(typeid(Other)), a);
    EXPECT_EQ(xml.GetXmlSerializerByType(typeid(int)), nullptr);
}

TEST(Serializers, EngineJsonIsTheSettingsTextReadAsTheTypeAsked) {
    EngineJsonSerializer json;
    Other o;
    o.x = 4;
    EXPECT_EQ(*json.Serialize(engine::RecordPtr::View(o)), "{\"x\":4}");
    // The key "old" is no setting of Other and is ignored, so text with settings the type does not
    // have still loads.
    engine::Result<std::shared_ptr<Other>> back = json.Deserialize<Other>("{\"x\": 9, \"old\": true}");
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ((*back)->x, 9);
    // A value of the wrong kind, text that is cut off, and a root that is not an object.
    for (const char* bad : {"{\"x\": \"nine\"}", "{\"x\": 1", "[1]"})
        EXPECT_FALSE(json.Deserialize<Other>(bad)) << bad;
    std::string deep;
    // Every round opens an object and a list, so this nests 20000 levels and closes none of them.
    // The expected error is about depth, so the limit has to stop the reader before it reaches the
    // missing brackets.
    for (int i = 0; i < 10000; ++i) deep += "{\"list\":[";
    engine::Result<std::shared_ptr<Record>> tooDeep = json.Deserialize<Record>("{\"any\":" + deep);
    ASSERT_FALSE(tooDeep);
    EXPECT_NE(tooDeep.error().find("nested deeper"), std::string::npos) << tooDeep.error();
}

}  // namespace
}  // namespace Brindle::SaveManager::Utilities
