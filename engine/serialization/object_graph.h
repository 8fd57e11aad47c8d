#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/field_json.h"
#include "engine/serialization/base64.h"
#include "engine/serialization/record_ptr.h"
#include "engine/serialization/result.h"

namespace engine {

// Save-record bytes: the magic "OXGR", a format version byte, then the record as CBOR of its settings
// JSON with "$type" naming its registered type (and the type of every record it holds), so a field
// declared as a base type or as "any value" reads back with the type it was written with.
//
// Reading trusts nothing: the header, every CBOR length and type, the nesting depth, the type names
// and every field are checked, and garbage gives an error, never a crash. Keys a record no longer
// declares are skipped and missing keys keep their defaults, so older records still load.
class ObjectGraph {
public:
    static constexpr std::array<uint8_t, 4> kMagic = {'O', 'X', 'G', 'R'};
    static constexpr uint8_t kVersion = 1;
    static constexpr size_t kHeaderSize = kMagic.size() + 1;
    // Deeper CBOR is refused before it is built (records nest a few levels, not hundreds).
    static constexpr size_t kMaxDepth = 96;

    static Result<Bytes> Write(const RecordPtr& record);
    template <class T>
    static Result<Bytes> Write(const T& record);

    static Result<RecordPtr> Read(std::span<const uint8_t> bytes);
    // Fails when the stored record is not a T (its own type or a registered base).
    template <class T>
    static Result<std::shared_ptr<T>> Read(std::span<const uint8_t> bytes);

    // The JSON layer on its own: {"$type": name, fields...}.
    static Result<Json> ToJson(const RecordPtr& record);
    static Result<RecordPtr> FromJson(const Json& j);
    // CBOR to JSON with the depth bound; the whole input must be one CBOR value.
    static Result<Json> DecodeCbor(std::span<const uint8_t> cbor);
    // JSON text to JSON with the same bound (records also travel as JSON text).
    static Result<Json> DecodeJsonText(std::string_view text);
};

template <class T>
Result<Bytes> ObjectGraph::Write(const T& record) {
    if constexpr (std::is_same_v<T, RecordPtr>) {
        return Write(record);
    } else if constexpr (kIsSharedPtr<T>) {
        return Write(RecordPtr::From(record));
    } else {
        return Write(RecordPtr::View(record));
    }
}

template <class T>
Result<std::shared_ptr<T>> ObjectGraph::Read(std::span<const uint8_t> bytes) {
    Result<RecordPtr> r = Read(bytes);
    if (!r) return Failure{r.error()};
    return RecordAs<T>(*r);
}

}  // namespace engine
