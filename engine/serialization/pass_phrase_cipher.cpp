/*
 * Turns text into Base64 cipher text under a pass phrase and back again. Both directions derive
 * the key into a scoped holder that wipes it on every exit, and decryption stops at the first step
 * that fails, handing on its message.
 */
#include "engine/serialization/pass_phrase_cipher.h"

#include <openssl/crypto.h>

#include "engine/serialization/base64.h"
#include "engine/serialization/md5.h"
#include "engine/serialization/triple_des.h"

namespace engine {

namespace {

// Wipes the derived key when it goes out of scope.
struct ScopedKey {
    TripleDesKey key;
    explicit ScopedKey(std::string_view passPhrase) : key(Md5(passPhrase)) {}
    // OPENSSL_cleanse, unlike a plain memset of a dying object, is not optimised away.
    ~ScopedKey() { OPENSSL_cleanse(key.data(), key.size()); }
};

}  // namespace

std::string PassPhraseCipher::Encrypt(std::string_view passPhrase, std::string_view text) {
    const ScopedKey k(passPhrase);
    return Base64Encode(TripleDesEcbEncrypt(k.key, AsBytes(text)));
}

Result<std::string> PassPhraseCipher::Decrypt(std::string_view passPhrase, std::string_view base64) {
    Result<Bytes> cipher = Base64Decode(base64);
    if (!cipher) return Failure{cipher.error()};
    const ScopedKey k(passPhrase);
    Result<Bytes> plain = TripleDesEcbDecrypt(k.key, *cipher);
    if (!plain) return Failure{plain.error()};
    return ToString(*plain);
}

}  // namespace engine
