#pragma once

#include <string>
#include <string_view>

#include "engine/serialization/result.h"

namespace engine {

// The cipher of stored records: the key is the MD5 digest of the UTF-8 pass phrase used as a
// two-key TripleDES key; ECB, PKCS7; the cipher bytes travel as Base64 text. The key is derived on
// every call, so nothing secret stays in memory between calls.
class PassPhraseCipher {
public:
    static std::string Encrypt(std::string_view passPhrase, std::string_view text);
    // Base64 text in, the UTF-8 text out; fails on text that is not Base64 or does not decrypt.
    static Result<std::string> Decrypt(std::string_view passPhrase, std::string_view base64);
};

}  // namespace engine
