/*
 * Encrypts and decrypts text through an Md5Encryptor made from the hash key for each call, so no
 * state is kept; failed decryption is returned as a Result.
 */
#include "framework/levels/md5_encryption_utility.h"

#include "framework/save/md5_encryptor.h"

namespace Brindle::LevelManager {

std::string Md5EncryptionUtility::Encrypt(const std::string& input, const std::string& hashKey) {
    return SaveManager::Utilities::Md5Encryptor(hashKey).Encrypt(input);
}

engine::Result<std::string> Md5EncryptionUtility::Decrypt(const std::string& input, const std::string& hashKey) {
    return SaveManager::Utilities::Md5Encryptor(hashKey).Decrypt(input);
}

}  // namespace Brindle::LevelManager
