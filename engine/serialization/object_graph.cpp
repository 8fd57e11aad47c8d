/*
 * Moves records between memory, settings JSON and headed CBOR bytes. Writing turns the record into
 * JSON first and then appends its CBOR to the header. Reading runs the other way: it checks the
 * header, builds a JSON tree through a depth-limited event handler, and fills a record from that
 * tree. JSON text enters through the same handler. Each stage passes its failure on as a Result
 * with a reason, and references to scene objects are refused in both directions.
 */
#include "engine/serialization/object_graph.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "engine/core/settings.h"

namespace engine {

namespace {

// Builds the JSON tree from CBOR events, refusing nesting deeper than the bound before the
// recursive reader goes there.
class BoundedBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit BoundedBuilder(Json& root) : _root(root) {}

    bool null() { return Add(Json(nullptr)); }
    bool boolean(bool v) { return Add(Json(v)); }
    bool number_integer(number_integer_t v) { return Add(Json(v)); }
    bool number_unsigned(number_unsigned_t v) { return Add(Json(v)); }
    bool number_float(number_float_t v, const string_t&) { return Add(Json(v)); }
    bool string(string_t& v) { return Add(Json(std::move(v))); }
    // Moves only the bytes across, so a subtype attached to the binary value is dropped.
    bool binary(binary_t& v) { return Add(Json::binary(std::move(static_cast<binary_t::container_type&>(v)))); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    // The key waits here until the next value event, when Place uses it.
    bool key(string_t& k) {
        _key = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    // The declared length is ignored and elements are appended as they arrive, so a huge claim
    // reserves no memory here.
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() { return Close(); }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string&, const Exception& ex) {
        // Keeps the first reason, and returning false stops the parser.
        if (_error.empty()) _error = fmt::format("at byte {}: {}", position, ex.what());
        return false;
    }

    const std::string& error() const { return _error; }

private:
    // Stores a value in the innermost open container, or as the root if none is open, and returns
    // its final address. A repeated key finds its existing slot, so {"a":1,"a":2} keeps 2.
    Json* Place(Json v) {
        if (_stack.empty()) {
            _root = std::move(v);
            return &_root;
        }
        Json& top = *_stack.back();
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        Json& slot = top[_key];
        slot = std::move(v);
        return &slot;
    }
    bool Add(Json v) {
        Place(std::move(v));
        return true;
    }
    bool Open(Json container) {
        // Counts the containers already open: with a bound of 96, the 97th nested one is refused
        // before it is attached.
        if (_stack.size() >= ObjectGraph::kMaxDepth) {
            _error = fmt::format("nested deeper than {} levels", ObjectGraph::kMaxDepth);
            return false;
        }
        _stack.push_back(Place(std::move(container)));
        return true;
    }
    bool Close() {
        _stack.pop_back();
        return true;
    }

    Json& _root;
    // Points at the open containers inside the tree, outermost first. The pointers stay valid
    // because only the innermost container grows, and the children it may move while growing are
    // already closed.
    std::vector<Json*> _stack;
    // One key is enough for all levels, since a value takes it before any nested object can
    // replace it.
    std::string _key;
    std::string _error;
};

}  // namespace

Result<Json> ObjectGraph::ToJson(const RecordPtr& record) {
    if (!record) return Failure{"there is no record to write"};
    JsonWriter w;
    // The hook must return some JSON, so it notes the first error and hands back null; the whole
    // tree is discarded once the error is seen.
    w.writeRef = [&w](const Object*) {
        if (w.error.empty()) w.error = "a save record cannot hold references to scene objects";
        return Json();
    };
    Json j = WriteRecordJson(record, w);
    if (!w.error.empty()) return Failure{w.error};
    return j;
}

Result<RecordPtr> ObjectGraph::FromJson(const Json& j) {
    JsonReader r;
    r.rejectUnknownKeys = false;
    RecordPtr out;
    if (!ReadRecordJson(j, r, out)) {
        const std::string where = r.errorPointer().empty() ? std::string("the record") : r.errorPointer();
        return Failure{fmt::format("at {}: {}", where, r.error())};
    }
    // The reader collects references instead of failing on them, so they have to be refused here.
    if (!r.pending().empty())
        return Failure{fmt::format("at {}: a save record cannot hold references to scene objects",
                                   r.pending().front().pointer)};
    return out;
}

Result<Bytes> ObjectGraph::Write(const RecordPtr& record) {
    Result<Json> j = ToJson(record);
    if (!j) return Failure{j.error()};
    Bytes out(kMagic.begin(), kMagic.end());
    out.push_back(kVersion);
    Json::to_cbor(*j, out);
    return out;
}

Result<Json> ObjectGraph::DecodeCbor(std::span<const uint8_t> cbor) {
    Json root;
    BoundedBuilder builder(root);
    bool ok = false;
    try {
        // The final true demands that the input ends with the value, so trailing bytes are an
        // error.
        ok = Json::sax_parse(cbor.begin(), cbor.end(), &builder, nlohmann::json::input_format_t::cbor, true);
    } catch (const nlohmann::json::exception& e) {
        return Failure{fmt::format("not a save record: {}", e.what())};
    }
    if (!ok) return Failure{"not a save record: " + (builder.error().empty() ? "bad CBOR" : builder.error())};
    return root;
}

Result<Json> ObjectGraph::DecodeJsonText(std::string_view text) {
    Json root;
    BoundedBuilder builder(root);
    bool ok = false;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json, true);
    } catch (const nlohmann::json::exception& e) {
        return Failure{fmt::format("not JSON: {}", e.what())};
    }
    if (!ok) return Failure{"not JSON: " + (builder.error().empty() ? "bad text" : builder.error())};
    return root;
}

Result<RecordPtr> ObjectGraph::Read(std::span<const uint8_t> bytes) {
    // The size test comes first because both the magic comparison and the version lookup read
    // those bytes.
    if (bytes.size() < kHeaderSize || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin()))
        return Failure{"not a save record (no record header)"};
    const uint8_t version = bytes[kMagic.size()];
    // Only newer formats are refused here, so raising kVersion leaves older ones readable.
    if (version > kVersion)
        return Failure{fmt::format("the save record has format {}, newer than this game reads ({})", version, kVersion)};
    if (version == 0) return Failure{"not a save record (format 0)"};
    Result<Json> j = DecodeCbor(bytes.subspan(kHeaderSize));
    if (!j) return Failure{j.error()};
    try {
        return FromJson(*j);
    } catch (const nlohmann::json::exception& e) {
        // The field readers check kinds before they take values; this is the last guard.
        return Failure{fmt::format("not a save record: {}", e.what())};
    }
}

}  // namespace engine
