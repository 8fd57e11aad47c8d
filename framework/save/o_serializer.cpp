/*
 * Turns a record into object-graph bytes and then text, and undoes the two steps in reverse order,
 * passing on the error of whichever fails.
 */
#include "framework/save/o_serializer.h"

#include "engine/serialization/base64.h"
#include "engine/serialization/object_graph.h"

namespace Brindle::SaveManager::Utilities {

engine::Result<std::string> OSerializer::Serialize(const engine::RecordPtr& objToSerialize) {
    engine::Result<engine::Bytes> bytes = engine::ObjectGraph::Write(objToSerialize);
    if (!bytes) return engine::Failure{bytes.error()};
    return engine::Base64Encode(*bytes);
}

// The type stays unnamed because the bytes carry their own; SaveManager::LoadRecord compares the
// two afterwards.
engine::Result<engine::RecordPtr> OSerializer::Deserialize(const std::string& stringToDeserialize, std::type_index) {
    engine::Result<engine::Bytes> bytes = engine::Base64Decode(stringToDeserialize);
    if (!bytes) return engine::Failure{bytes.error()};
    return engine::ObjectGraph::Read(*bytes);
}

}  // namespace Brindle::SaveManager::Utilities
