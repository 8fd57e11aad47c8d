#pragma once

#include "framework/save/i_serializer.h"

namespace Brindle::SaveManager::Utilities {

// The store's serializer: the object-graph bytes (run-time types kept) as Base64 text. The type
// asked for is ignored; the stored record comes back as its own type.
class OSerializer : public ISerializer {
public:
    using ISerializer::Deserialize;
    engine::Result<std::string> Serialize(const engine::RecordPtr& objToSerialize) override;
    engine::Result<engine::RecordPtr> Deserialize(const std::string& stringToDeserialize,
                                                  std::type_index type) override;
};

}  // namespace Brindle::SaveManager::Utilities
