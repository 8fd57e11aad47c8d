#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/serialization/base64.h"
#include "engine/serialization/result.h"

namespace engine {

// Two-key TripleDES: K1 is bytes 0-7, K2 bytes 8-15, and K3 = K1.
using TripleDesKey = std::array<uint8_t, 16>;

// ECB mode, PKCS7 padding to a multiple of 8 bytes.
Bytes TripleDesEcbEncrypt(const TripleDesKey& key, std::span<const uint8_t> plain);
// Fails on a length that is not a positive multiple of 8 and on padding that is not PKCS7.
Result<Bytes> TripleDesEcbDecrypt(const TripleDesKey& key, std::span<const uint8_t> cipher);

}  // namespace engine
