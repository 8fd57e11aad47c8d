/*
 * Checks the Base64 functions from both sides: known pairs must convert in each direction,
 * malformed texts must fail with an error that names the problem, and generated bytes must survive
 * a round trip. Each table entry prints its own text on failure, so a broken case can be found
 * without a debugger.
 */
#include "engine/serialization/base64.h"

#include <gtest/gtest.h>

#include <random>

namespace engine {
namespace {

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    // RFC 4648, section 10, plus bytes that use the last two alphabet characters.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xfb\xff\xbf", 3), "+/+/"},
        {std::string("\0\0\0", 3), "AAAA"},
    };
    for (const auto& [plain, text] : cases) {
        EXPECT_EQ(Base64Encode(plain), text) << plain;
        Result<Bytes> back = Base64Decode(text);
        // Stops the test here on failure, because the next check dereferences back.
        ASSERT_TRUE(back) << text << ": " << back.error();
        EXPECT_EQ(ToString(*back), plain) << text;
    }
}

TEST(Base64, LongInputHasNoLineBreaks) {
    const std::string text = Base64Encode(std::string(1000, 'x'));
    // 1000 bytes make 334 groups, the last one padded, and 334 * 4 = 1336.
    EXPECT_EQ(text.size(), 1336u);
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
}

TEST(Base64, RejectsAnythingButStrictStandardText) {
    struct Case {
        const char* text;
        // Matching the position as well as the reason keeps a case from passing through a
        // different check than the one it targets.
        const char* errorPart;
    };
    const std::vector<Case> cases = {
        {"Zm9", "length 3"},
        {"Zm9vY", "length 5"},
        {"Zm9v\n", "length 5"},
        {"Zm9vYmFy\r\nZm9v", "length 14"},
        {"Zm 9", "' ' at 2"},
        {"Zm-v", "'-' at 2"},      // URL-safe alphabet is another alphabet
        {"Zm_v", "'_' at 2"},
        {"Zm9\xc3", "byte 0xc3 at 3"},
        {"Z===", "padding '=' inside"},
        {"====", "padding '=' inside"},
        {"Zg=A", "padding '=' inside"},
        {"Zg==Zm9v", "padding '=' inside"},
        {"Zh==", "bad padding"},   // 'h' leaves bits set that no byte uses
        {"Zm9=", "bad padding"},
    };
    for (const Case& c : cases) {
        Result<Bytes> r = Base64Decode(c.text);
        EXPECT_FALSE(r) << c.text;
        EXPECT_NE(r.error().find(c.errorPart), std::string::npos) << c.text << " -> " << r.error();
    }
}

TEST(Base64, EveryByteStringRoundTrips) {
    // The fixed seed makes a failure repeatable, and lengths 0 to 63 cover all three remainders of
    // a division by 3.
    std::mt19937 rng(7);
    for (size_t n = 0; n < 64; ++n) {
        Bytes b(n);
        for (auto& x : b) x = static_cast<uint8_t>(rng());
        Result<Bytes> back = Base64Decode(Base64Encode(b));
        ASSERT_TRUE(back) << n;
        EXPECT_EQ(*back, b) << n;
    }
}

}  // namespace
}  // namespace engine
