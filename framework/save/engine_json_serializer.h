#pragma once

#include "framework/save/i_serializer.h"

// The engine's JSON text of a record's settings (not used by the store; kept for tools). The text
// holds no type at its root: it is read back as the type asked for. Records held inside keep
// their "$type".
class EngineJsonSerializer : public Brindle::SaveManager::Utilities::ISerializer {
public:
    using ISerializer::Deserialize;
    engine::Result<std::string> Serialize(const engine::RecordPtr& objToSerialize) override;
    engine::Result<engine::RecordPtr> Deserialize(const std::string& stringToDeserialize,
                                                  std::type_index type) override;
};
