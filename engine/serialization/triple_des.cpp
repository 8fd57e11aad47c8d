/*
 * Encrypts and decrypts whole buffers through OpenSSL's EVP interface, leaving the padding to the
 * library's default. Each call makes a fresh context, runs one update and one final step, and cuts
 * the output to the bytes those two reported. Bad cipher text comes back as a Failure, while a
 * missing algorithm or a failed encryption throws.
 */
#include "engine/serialization/triple_des.h"

#include <climits>
#include <memory>
#include <stdexcept>

#include <fmt/format.h>
#include <openssl/evp.h>

namespace engine {

namespace {

struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

Ctx MakeContext(const TripleDesKey& key, bool encrypt) {
    Ctx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_des_ede_ecb(), nullptr, key.data(), nullptr, encrypt ? 1 : 0) != 1)
        throw std::runtime_error("TripleDES (DES-EDE-ECB) is not available from the crypto library");
    return ctx;
}

}  // namespace

Bytes TripleDesEcbEncrypt(const TripleDesKey& key, std::span<const uint8_t> plain) {
    // EVP counts bytes in int; the 8 held back keep the padded size within INT_MAX.
    if (plain.size() > static_cast<size_t>(INT_MAX) - 8) throw std::length_error("TripleDES input too long");
    Ctx ctx = MakeContext(key, true);
    // Padding adds 1 to 8 bytes: 5 bytes become 8, and 8 become 16.
    Bytes out(plain.size() + 8);
    int n = 0;
    int tail = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &n, plain.data(), static_cast<int>(plain.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail) != 1)
        throw std::runtime_error("TripleDES encryption failed");
    out.resize(static_cast<size_t>(n + tail));
    return out;
}

Result<Bytes> TripleDesEcbDecrypt(const TripleDesKey& key, std::span<const uint8_t> cipher) {
    if (cipher.size() > static_cast<size_t>(INT_MAX) - 8) return Failure{"cipher text too long"};
    if (cipher.empty() || cipher.size() % 8 != 0)
        return Failure{fmt::format("cipher text of {} bytes is not a whole number of 8-byte blocks", cipher.size())};
    Ctx ctx = MakeContext(key, false);
    Bytes out(cipher.size() + 8);
    // Update holds the last block back until Final has checked its padding: for 16 bytes of cipher
    // text n is 8 and tail is 0 to 7.
    int n = 0;
    int tail = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &n, cipher.data(), static_cast<int>(cipher.size())) != 1)
        return Failure{"cipher text does not decrypt"};
    // Final checks the PKCS7 padding: a wrong key or damaged text nearly always fails here.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail) != 1)
        return Failure{"cipher text does not decrypt (wrong pass phrase or damaged text)"};
    out.resize(static_cast<size_t>(n + tail));
    return out;
}

}  // namespace engine
