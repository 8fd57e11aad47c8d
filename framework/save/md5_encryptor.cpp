/*
 * Hands both directions to the shared cipher with the one string held in _hash, which is the pass
 * phrase itself, not its digest.
 */
#include "framework/save/md5_encryptor.h"

#include "engine/serialization/pass_phrase_cipher.h"

namespace Brindle::SaveManager::Utilities {

std::string Md5Encryptor::Encrypt(const std::string& stringToEncrypt) {
    return engine::PassPhraseCipher::Encrypt(_hash, stringToEncrypt);
}

engine::Result<std::string> Md5Encryptor::Decrypt(const std::string& stringToDecrypt) {
    return engine::PassPhraseCipher::Decrypt(_hash, stringToDecrypt);
}

}  // namespace Brindle::SaveManager::Utilities
