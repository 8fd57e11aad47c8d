#pragma once

#include <string>

#include "framework/save/i_encryptor.h"

namespace Brindle::SaveManager {

// The pass phrase a newly made save store (and level-order manager) starts with. Stored records are
// encrypted under it, so changing it makes every existing save unreadable.
inline constexpr const char kDefaultPassPhrase[] = "Oxd0me-S4ve-K3y!7";

}  // namespace Brindle::SaveManager

namespace Brindle::SaveManager::Utilities {

// The envelope cipher: TripleDES (two keys, ECB, PKCS7) under the MD5 digest of the UTF-8 pass
// phrase, cipher bytes as Base64. The key is derived again on every call.
class Md5Encryptor : public IEncryptor {
public:
    explicit Md5Encryptor(std::string hash) : _hash(std::move(hash)) {}
    std::string Encrypt(const std::string& stringToEncrypt) override;
    engine::Result<std::string> Decrypt(const std::string& stringToDecrypt) override;

private:
    std::string _hash;
};

}  // namespace Brindle::SaveManager::Utilities
