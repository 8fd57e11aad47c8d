/*
 * Stores an object's keyed values as a plain list searched from the front, so reading and
 * replacing both act on the first match. SetValue appends a key it cannot find, which may move the
 * list and void pointers got earlier from GetValueByKey. A new record draws a random guid.
 */
#include "framework/savable/object_save_data.h"

#include <uuid/uuid.h>

#include "engine/core/field_json.h"

ENGINE_REGISTER_RECORD(GenericKeyValuePair, "GenericKeyValuePair");
ENGINE_REGISTER_RECORD(ObjectSaveData, "ObjectSaveData");

std::string NewGuidText() {
    uuid_t id;
    uuid_generate_random(id);
    // Room for 36 characters and the closing null.
    char text[37];
    uuid_unparse_lower(id, text);
    return text;
}

ObjectSaveData::ObjectSaveData() : guid(NewGuidText()) {}

bool ObjectSaveData::IsKeyExists(const std::string& key) const { return GetValueByKey(key) != nullptr; }

const engine::AnyValue* ObjectSaveData::GetValueByKey(const std::string& key) const {
    for (const GenericKeyValuePair& pair : genericValues)
        if (pair.Key == key) return &pair.Value;
    return nullptr;
}

engine::AnyValue* ObjectSaveData::Find(const std::string& key) {
    for (GenericKeyValuePair& pair : genericValues)
        if (pair.Key == key) return &pair.Value;
    return nullptr;
}

void ObjectSaveData::SetValue(const std::string& key, engine::AnyValue value) {
    if (engine::AnyValue* v = Find(key)) {
        *v = std::move(value);
        return;
    }
    genericValues.push_back({key, std::move(value)});
}

void ObjectSaveData::CreateGUID() { guid = NewGuidText(); }
