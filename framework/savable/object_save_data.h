#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/quaternion.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"
#include "engine/serialization/any_value.h"

// One piece of a planet object's state: a key and a value of any savable kind (it keeps its kind
// through saving: an int reads back as an int, a record as its own type).
struct GenericKeyValuePair {
    std::string Key;
    engine::AnyValue Value;

    static void Describe(engine::Settings<GenericKeyValuePair>& s) {
        s.Field("Key", &GenericKeyValuePair::Key);
        s.Field("Value", &GenericKeyValuePair::Value);
    }
};

// The saved state of one persistent planet object, found in its group by its guid. Keys compare
// exactly; when a key stands twice (only AddGenericValue makes that), the first pair counts.
class ObjectSaveData {
public:
    // A new guid; a scene's record brings its own.
    std::string guid;
    std::string savableObjectsControllerId;
    std::string objectSpawnID;
    engine::Vector3 position;
    engine::Quaternion rotation{0.0f, 0.0f, 0.0f, 0.0f};
    // Frames between adopting a record and announcing it; 0 announces at once.
    int numOfFramesWaitingBeforeLoad = 1;
    std::vector<GenericKeyValuePair> genericValues;

    static void Describe(engine::Settings<ObjectSaveData>& s) {
        s.Field("guid", &ObjectSaveData::guid);
        s.Field("savableObjectsControllerId", &ObjectSaveData::savableObjectsControllerId);
        s.Field("objectSpawnID", &ObjectSaveData::objectSpawnID);
        s.Field("position", &ObjectSaveData::position);
        s.Field("rotation", &ObjectSaveData::rotation);
        s.Field("numOfFramesWaitingBeforeLoad", &ObjectSaveData::numOfFramesWaitingBeforeLoad);
        s.Field("genericValues", &ObjectSaveData::genericValues);
    }

    ObjectSaveData();

    bool IsKeyExists(const std::string& key) const;
    // The value of the first pair with the key, or null.
    const engine::AnyValue* GetValueByKey(const std::string& key) const;
    // The value as a T; nothing when the key is missing or holds another kind of value.
    template <class T>
    std::optional<T> GetValueByKey(const std::string& key) const {
        const engine::AnyValue* v = GetValueByKey(key);
        if (!v) return std::nullopt;
        return v->To<T>();
    }

    // Replaces the first pair's value, or appends a pair when the key is new.
    template <class T>
    void SetGenericValue(const std::string& key, const T& value) {
        SetValue(key, engine::AnyValue::From(value));
    }
    // Replaces the first pair's value; nothing when the key is missing.
    template <class T>
    void ChangeGenericValue(const std::string& key, const T& value) {
        if (engine::AnyValue* v = Find(key)) *v = engine::AnyValue::From(value);
    }
    // Appends a pair without looking for the key.
    template <class T>
    void AddGenericValue(const std::string& key, const T& value) {
        genericValues.push_back({key, engine::AnyValue::From(value)});
    }

    void CreateGUID();
    void SetSavableObjectsControllerId(std::string id) { savableObjectsControllerId = std::move(id); }

private:
    engine::AnyValue* Find(const std::string& key);
    void SetValue(const std::string& key, engine::AnyValue value);
};

// A new GUID as text: 32 lowercase hex digits, 8-4-4-4-12.
std::string NewGuidText();
