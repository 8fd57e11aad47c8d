#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/serialization/base64.h"
#include "engine/serialization/md5.h"
#include "engine/serialization/pass_phrase_cipher.h"
#include "engine/serialization/triple_des.h"

namespace engine {
namespace {

// Fixtures made once with the command line tools of the crypto library:
//   printf '%s' "$pass" | openssl dgst -md5
//   printf '%s' "$text" | openssl enc -des-ede-ecb -nosalt -K <md5 hex> -base64 -A
const char* const kAsciiPass = "Oxd0me-S4ve-K3y!7";
// "Schlüssel-ключ-鍵" in UTF-8.
const char* const kUnicodePass = "Schl\xc3\xbcssel-\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87-\xe9\x8d\xb5";

std::string Hex(const Md5Digest& d) {
    std::string s;
    for (uint8_t b : d) s += fmt::format("{:02x}", b);
    return s;
}

TEST(Md5, MatchesKnownDigests) {
    EXPECT_EQ(Hex(Md5("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Hex(Md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Hex(Md5(kAsciiPass)), "6ee469bc70fabe5f2d524b74aa957783");
    EXPECT_EQ(Hex(Md5(kUnicodePass)), "a09fef9501b46f4338354a6937c08abd");
}

struct KnownAnswer {
    const char* pass;
    const char* text;
    const char* cipher;
};

// Plain texts of 0, 7, 8 and 9 bytes: no padding block edge case goes untested.
const std::vector<KnownAnswer> kKnownAnswers = {
    {kAsciiPass, "", "KDjP5PgcLOs="},
    {kAsciiPass, "7 bytes", "vbP8xifA/3E="},
    {kAsciiPass, "8 bytes!", "JGWpzkRvUlkoOM/k+Bws6w=="},
    {kAsciiPass, "9 bytes!!", "lX1eR1uiXsMjjLuRAsQSYg=="},
    {kUnicodePass, "", "LBqp6x+7qbU="},
    {kUnicodePass, "7 bytes", "f0YUkYRDLh8="},
    {kUnicodePass, "8 bytes!", "V6YIyMrxEOksGqnrH7uptQ=="},
    {kUnicodePass, "9 bytes!!", "uJ5JItshfSJoPe7U8lmr6w=="},
};

TEST(PassPhraseCipher, MatchesTheCommandLineCipher) {
    for (const KnownAnswer& k : kKnownAnswers) {
        EXPECT_EQ(PassPhraseCipher::Encrypt(k.pass, k.text), k.cipher) << k.text;
        Result<std::string> back = PassPhraseCipher::Decrypt(k.pass, k.cipher);
        ASSERT_TRUE(back) << k.cipher << ": " << back.error();
        EXPECT_EQ(*back, k.text);
    }
}

TEST(PassPhraseCipher, RejectsTextItDidNotMakeUnderThisPassPhrase) {
    struct Case {
        const char* name;
        const char* pass;
        std::string text;
        const char* errorPart;
    };
    const std::string good = "lX1eR1uiXsMjjLuRAsQSYg==";  // "9 bytes!!" under the ASCII pass
    const std::vector<Case> cases = {
        {"another pass phrase", kUnicodePass, good, "does not decrypt"},
        {"a block cut off", kAsciiPass, "lX1eR1uiXsM=", "does not decrypt"},
        {"not whole blocks", kAsciiPass, Base64Encode(std::string(12, 'x')), "8-byte blocks"},
        {"empty", kAsciiPass, "", "8-byte blocks"},
        {"not Base64", kAsciiPass, "lX1eR1uiXsMjjLuRAsQSYg=", "not Base64"},
        {"a byte changed in the last block", kAsciiPass, "lX1eR1uiXsMjjLuRAsQSYw==", "does not decrypt"},
    };
    for (const Case& c : cases) {
        Result<std::string> r = PassPhraseCipher::Decrypt(c.pass, c.text);
        EXPECT_FALSE(r) << c.name;
        EXPECT_NE(r.error().find(c.errorPart), std::string::npos) << c.name << " -> " << r.error();
    }
}

TEST(TripleDes, TwoKeyFormIsThreeKeyWithK3EqualToK1) {
    // With K1 == K2 the cipher collapses to single DES; the classic DES vector checks the key order.
    TripleDesKey key{};
    const uint8_t k[8] = {0x13, 0x34, 0x57, 0x79, 0x9b, 0xbc, 0xdf, 0xf1};
    std::copy(k, k + 8, key.begin());
    std::copy(k, k + 8, key.begin() + 8);
    const uint8_t plain[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
    const Bytes out = TripleDesEcbEncrypt(key, plain);
    ASSERT_EQ(out.size(), 16u);  // one data block and one whole padding block
    const Bytes first(out.begin(), out.begin() + 8);
    EXPECT_EQ(first, (Bytes{0x85, 0xe8, 0x13, 0x54, 0x0f, 0x0a, 0xb4, 0x05}));
}

}  // namespace
}  // namespace engine
