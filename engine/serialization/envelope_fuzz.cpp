// libFuzzer driver for the decoders that read stored records: the envelope (Base64, TripleDES,
// Base64) and the object graph beneath it, and the JSON text form. Whatever the bytes, decoding must
// give a record or an error, never crash or read out of bounds; a record that decodes must write and
// decode again to the same settings.
//
// The first input byte picks the road:
//   0: stored text with encryption on   1: stored text with encryption off
//   2: object-graph bytes               3: JSON text of a record
// OXY_FUZZ_WRITE_SEEDS=<dir> writes a seed corpus there and exits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/settings.h"
#include "engine/serialization/any_value.h"
#include "engine/serialization/base64.h"
#include "engine/serialization/object_graph.h"
#include "engine/serialization/pass_phrase_cipher.h"

namespace fuzzrec {

// The values start above zero and leave a gap, so a number such as 0 or 3 matches neither name.
enum class Kind { Iron = 2, Wood = 5 };

// The virtual destructor makes the type polymorphic, so a pointer to Part can reveal which derived
// record it holds.
struct Part {
    virtual ~Part() = default;
    int hits = 0;
    static void Describe(engine::Settings<Part>& s) { s.Field("hits", &Part::hits); }
};
struct Gear : Part {
    float ratio = 1.0f;
    std::vector<int> teeth;
    // A Gear can hold another Gear here, so the input decides how deep records nest, up to the
    // depth bound of the decoder.
    std::shared_ptr<Part> inner;
    static void Describe(engine::Settings<Gear>& s) {
        // Takes in the settings of the base, so hits is written and read for a Gear too.
        s.Inherit<Part>();
        s.Field("ratio", &Gear::ratio);
        s.Field("teeth", &Gear::teeth);
        s.Field("inner", &Gear::inner);
    }
};
struct Pair {
    std::string Key;
    engine::AnyValue Value;
    static void Describe(engine::Settings<Pair>& s) {
        s.Field("Key", &Pair::Key);
        s.Field("Value", &Pair::Value);
    }
};
// Gathers many field shapes in one record, so that a single input can reach the readers for
// numbers, enums, vectors, optionals, maps, lists, polymorphic pointers and AnyValue.
struct Crate {
    std::string label;
    int count = 0;
    uint8_t small = 0;
    bool sealed = false;
    Kind kind = Kind::Iron;
    engine::Vector3 at;
    engine::Quaternion turn;
    std::optional<double> weight;
    // Keyed by an enum, while marks below is keyed by text, which covers two kinds of map key.
    std::map<Kind, int> amounts;
    std::map<std::string, std::vector<float>> marks;
    std::shared_ptr<Part> part;
    std::vector<std::shared_ptr<Part>> parts;
    std::vector<Pair> values;
    static void Describe(engine::Settings<Crate>& s) {
        s.Field("label", &Crate::label);
        s.Field("count", &Crate::count);
        s.Field("small", &Crate::small);
        s.Field("sealed", &Crate::sealed);
        s.Field("kind", &Crate::kind);
        s.Field("at", &Crate::at);
        s.Field("turn", &Crate::turn);
        s.Field("weight", &Crate::weight);
        s.Field("amounts", &Crate::amounts);
        s.Field("marks", &Crate::marks);
        s.Field("part", &Crate::part);
        s.Field("parts", &Crate::parts);
        s.Field("values", &Crate::values);
    }
};

}  // namespace fuzzrec

ENGINE_ENUM_NAMES(fuzzrec::Kind, {fuzzrec::Kind::Iron, "Iron"}, {fuzzrec::Kind::Wood, "Wood"});
ENGINE_REGISTER_RECORD(fuzzrec::Part, "Fuzz.Part");
// The third argument names the base, which lets a Gear stand in a field declared as a pointer to
// Part.
ENGINE_REGISTER_RECORD(fuzzrec::Gear, "Fuzz.Gear", fuzzrec::Part);
ENGINE_REGISTER_RECORD(fuzzrec::Pair, "Fuzz.Pair");
ENGINE_REGISTER_RECORD(fuzzrec::Crate, "Fuzz.Crate");

namespace {

// The seed writer and mode 0 must share this phrase. Changing it makes encrypted inputs saved
// earlier fail at decryption, so they no longer reach the object graph.
constexpr const char* kPass = "fuzzing pass phrase";

// Aborts instead of returning, since libFuzzer reports an abort as a crash and keeps the input.
// Unlike assert, it also works when NDEBUG is defined.
void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "envelope_fuzz: %s\n", what);
        std::abort();
    }
}

// A record that decoded writes again, and what it writes decodes to the same settings.
void RoundTrip(const engine::RecordPtr& record) {
    // The reference is the record as decoded, not the raw input. The input may hold unknown keys
    // that were skipped or lack keys that took their defaults, so it can rightly differ from what
    // is written.
    engine::Result<engine::Json> first = engine::ObjectGraph::ToJson(record);
    Check(first.ok(), "a decoded record does not write");
    engine::Result<engine::Bytes> bytes = engine::ObjectGraph::Write(record);
    Check(bytes.ok(), "a decoded record does not write as bytes");
    engine::Result<engine::RecordPtr> again = engine::ObjectGraph::Read(*bytes);
    Check(again.ok(), "written bytes do not decode");
    engine::Result<engine::Json> second = engine::ObjectGraph::ToJson(*again);
    // Compared as bytes: a NaN that went through is still the same NaN.
    Check(second.ok() && engine::Json::to_cbor(*second) == engine::Json::to_cbor(*first),
          "a record changed through writing and reading");
}

// Both outcomes are allowed for any input, but a success must survive the round trip and a failure
// must carry a message.
void Decoded(const engine::Result<engine::RecordPtr>& r) {
    if (r) RoundTrip(*r);
    else Check(!r.error().empty(), "a failure without a reason");
}

// Builds one crate with most of its fields filled and one bare Part, then stores them in the forms
// that the four modes expect.
void WriteSeeds(const char* dir) {
    auto crate = std::make_shared<fuzzrec::Crate>();
    crate->label = "dome";
    crate->count = -7;
    crate->kind = fuzzrec::Kind::Wood;
    crate->weight = 2.5;
    crate->amounts = {{fuzzrec::Kind::Iron, 3}};
    crate->marks = {{"a", {0.5f, 1.0f}}};
    auto gear = std::make_shared<fuzzrec::Gear>();
    gear->teeth = {1, 2};
    gear->inner = std::make_shared<fuzzrec::Part>();
    crate->part = gear;
    // The null element makes the seeds cover an empty pointer inside a list.
    crate->parts = {std::make_shared<fuzzrec::Part>(), nullptr};
    crate->values = {{"b", engine::AnyValue::From(true)},
                     {"i", engine::AnyValue::From(4)},
                     {"f", engine::AnyValue::From(0.25f)},
                     {"s", engine::AnyValue::From("x")},
                     {"v", engine::AnyValue::From(engine::Vector3(1, 2, 3))},
                     {"l", engine::AnyValue::From(std::vector<fuzzrec::Pair>{{"k", engine::AnyValue::From(1)}})},
                     {"r", engine::AnyValue::From(std::shared_ptr<fuzzrec::Part>(gear))}};
    const engine::Bytes graph = *engine::ObjectGraph::Write(engine::RecordPtr::From(crate));
    // Goes through the template overload of Write, which wraps the plain object in a view, whereas
    // the crate above is passed as a shared pointer.
    const engine::Bytes small = *engine::ObjectGraph::Write(fuzzrec::Part{});
    const std::string graphText = engine::Base64Encode(graph);
    const std::string json = engine::ObjectGraph::ToJson(engine::RecordPtr::From(crate))->dump();
    // Puts the mode byte ahead of the body, the layout the fuzz entry point takes apart. Binary
    // mode prevents newline translation, which would corrupt graph bytes on platforms that do it.
    auto put = [dir](const char* name, uint8_t mode, const std::string& body) {
        std::ofstream out(std::string(dir) + "/" + name, std::ios::binary);
        out.put(static_cast<char>(mode));
        out << body;
    };
    // The cipher is applied to Base64 text and not to the graph bytes, so mode 0 has to decrypt
    // first and decode Base64 second.
    put("encrypted-crate", 0, engine::PassPhraseCipher::Encrypt(kPass, graphText));
    put("encrypted-part", 0, engine::PassPhraseCipher::Encrypt(kPass, engine::Base64Encode(small)));
    put("plain-crate", 1, graphText);
    put("graph-crate", 2, engine::ToString(graph));
    put("graph-part", 2, engine::ToString(small));
    put("json-crate", 3, json);
}

}  // namespace

// libFuzzer calls this once before it runs inputs, so exiting here writes the seeds without any
// fuzzing.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* dir = std::getenv("OXY_FUZZ_WRITE_SEEDS")) {
        WriteSeeds(dir);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An empty input has no mode byte, and size - 1 below would wrap around to a huge length.
    if (size == 0) return 0;
    // The remainder gives every first byte a mode: 4 acts as 0 and 7 as 3.
    const uint8_t mode = data[0] % 4;
    const std::span<const uint8_t> body(data + 1, size - 1);
    const std::string text = engine::ToString(body);
    switch (mode) {
        case 0: {
            engine::Result<std::string> plain = engine::PassPhraseCipher::Decrypt(kPass, text);
            // Random text seldom decrypts, so a failure here is an ordinary end of the run and not
            // a finding.
            if (!plain) break;
            engine::Result<engine::Bytes> bytes = engine::Base64Decode(*plain);
            if (bytes) Decoded(engine::ObjectGraph::Read(*bytes));
            break;
        }
        case 1: {
            engine::Result<engine::Bytes> bytes = engine::Base64Decode(text);
            if (bytes) {
                // Holds because decoding is strict. If "Zh==" were accepted it would give the byte
                // 'f', which encodes as "Zg==", and this check would stop the run.
                Check(engine::Base64Encode(*bytes) == text, "Base64 accepted a text it would not write");
                Decoded(engine::ObjectGraph::Read(*bytes));
            }
            break;
        }
        case 2: Decoded(engine::ObjectGraph::Read(body)); break;
        case 3: {
            engine::Result<engine::Json> j = engine::ObjectGraph::DecodeJsonText(text);
            // Calls FromJson directly, without the catch that ObjectGraph::Read puts around it, so
            // a JSON exception from a field reader would escape and be reported as a crash.
            if (j) Decoded(engine::ObjectGraph::FromJson(*j));
            break;
        }
    }
    return 0;
}
