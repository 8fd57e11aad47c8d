#pragma once

#include <memory>
#include <string>
#include <typeindex>

#include "engine/serialization/record_ptr.h"
#include "engine/serialization/result.h"

namespace Brindle::SaveManager::Utilities {

// Turns a record into text and back.
class ISerializer {
public:
    virtual ~ISerializer() = default;
    // The record, under its run-time type, as text.
    virtual engine::Result<std::string> Serialize(const engine::RecordPtr& objToSerialize) = 0;
    // The record the text holds. `type` is the type asked for; a serializer that stores run-time
    // types gives the stored one.
    virtual engine::Result<engine::RecordPtr> Deserialize(const std::string& stringToDeserialize,
                                                          std::type_index type) = 0;
    // The record as a T; fails when it is not one. An empty result is a null pointer.
    template <class T>
    engine::Result<std::shared_ptr<T>> Deserialize(const std::string& stringToDeserialize);
};

template <class T>
engine::Result<std::shared_ptr<T>> ISerializer::Deserialize(const std::string& stringToDeserialize) {
    engine::Result<engine::RecordPtr> r = Deserialize(stringToDeserialize, std::type_index(typeid(T)));
    if (!r) return engine::Failure{r.error()};
    if (!*r) return std::shared_ptr<T>();
    return engine::RecordAs<T>(*r);
}

}  // namespace Brindle::SaveManager::Utilities
