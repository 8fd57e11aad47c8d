/*
 * Computes MD5 digests with OpenSSL; the text overload views its characters as bytes and calls the
 * other.
 */
#include "engine/serialization/md5.h"

#include <stdexcept>

#include <openssl/evp.h>

namespace engine {

Md5Digest Md5(std::span<const uint8_t> bytes) {
    Md5Digest out{};
    unsigned int size = 0;
    // EVP_Digest returns 1 on success, and the size check confirms that it filled the array.
    if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &size, EVP_md5(), nullptr) != 1 || size != out.size())
        throw std::runtime_error("MD5 is not available from the crypto library");
    return out;
}

Md5Digest Md5(std::string_view bytes) {
    return Md5(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace engine
