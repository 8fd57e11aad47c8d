/*
 * Converts a record to JSON through the object graph, and back by creating a blank instance from
 * its registry entry and filling the fields from the parsed text. The type is looked up before the
 * text is parsed, and a failed step returns its reason instead of a half-filled record.
 */
#include "framework/save/engine_json_serializer.h"

#include <fmt/format.h>

#include "engine/core/settings.h"
#include "engine/serialization/object_graph.h"

engine::Result<std::string> EngineJsonSerializer::Serialize(const engine::RecordPtr& objToSerialize) {
    engine::Result<engine::Json> j = engine::ObjectGraph::ToJson(objToSerialize);
    if (!j) return engine::Failure{j.error()};
    j->erase("$type");
    try {
        return j->dump();
    } catch (const engine::Json::exception&) {
        return engine::Failure{"the record holds text that is not UTF-8"};
    }
}

engine::Result<engine::RecordPtr> EngineJsonSerializer::Deserialize(const std::string& stringToDeserialize,
                                                                    std::type_index type) {
    const engine::RecordRegistry::Entry* entry = engine::RecordRegistry::Instance().Find(std::type_index(type));
    if (!entry) return engine::Failure{engine::RecordTypeName(type) + " is not a registered record type"};
    if (!entry->create) return engine::Failure{entry->name + " is abstract"};
    engine::Result<engine::Json> j = engine::ObjectGraph::DecodeJsonText(stringToDeserialize);
    if (!j) return engine::Failure{j.error()};
    engine::JsonReader r;
    // Keys that match no field are let through, so text written before a field was removed still
    // loads.
    r.rejectUnknownKeys = false;
    std::shared_ptr<void> made = entry->create();
    if (!engine::ReadFieldList(*entry->fields(), made.get(), *j, r, "$type"))
        return engine::Failure{fmt::format("at {}: {}", r.errorPointer().empty() ? "the record" : r.errorPointer(),
                                           r.error())};
    // The fields can read without error and still leave references to resolve later; no scene is
    // at hand here to resolve them.
    if (!r.pending().empty()) return engine::Failure{"a record cannot hold references to scene objects"};
    return engine::RecordPtr(std::move(made), entry);
}
