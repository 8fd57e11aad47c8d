#pragma once

#include <string>

#include "engine/serialization/result.h"

namespace Brindle::SaveManager::Utilities {

// The cipher between a record's serialized text and the text that is stored.
class IEncryptor {
public:
    virtual ~IEncryptor() = default;
    virtual std::string Encrypt(const std::string& stringToEncrypt) = 0;
    // Fails on text that is not this cipher's output under this pass phrase.
    virtual engine::Result<std::string> Decrypt(const std::string& stringToDecrypt) = 0;
};

}  // namespace Brindle::SaveManager::Utilities
