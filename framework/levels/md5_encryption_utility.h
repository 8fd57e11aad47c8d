#pragma once

#include <string>

#include "engine/serialization/result.h"

namespace Brindle::LevelManager {

// The level-order record's cipher: the save envelope's TripleDES under the MD5 digest of the pass
// phrase, cipher bytes as Base64.
class Md5EncryptionUtility {
public:
    static std::string Encrypt(const std::string& input, const std::string& hashKey);
    // Fails on text that is not Base64 or does not decrypt under `hashKey`.
    static engine::Result<std::string> Decrypt(const std::string& input, const std::string& hashKey);
};

}  // namespace Brindle::LevelManager
