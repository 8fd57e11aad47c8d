/*
 * Turns bytes into padded Base64 text and back. Encoding packs three bytes into a 24-bit number
 * and cuts it into four 6-bit indexes into the alphabet. Decoding checks the length and then the
 * characters against a reverse table built at compile time, and after that rebuilds the bytes
 * group by group. It accepts only the text the encoder would write for those bytes, so a text that
 * decodes also encodes back to itself.
 */
#include "engine/serialization/base64.h"

#include <array>

#include <fmt/format.h>

namespace engine {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverts the alphabet: 'A' gives 0, '/' gives 63, and bytes outside it, '=' included, give -1.
constexpr std::array<int8_t, 256> MakeReverse() {
    std::array<int8_t, 256> r{};
    for (auto& v : r) v = -1;
    for (int i = 0; i < 64; ++i) r[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return r;
}
constexpr std::array<int8_t, 256> kReverse = MakeReverse();

std::string Shown(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f) return fmt::format("'{}'", c);
    return fmt::format("byte 0x{:02x}", u);
}

}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest == 1) {
        // Eight bits spread over two characters, the second ending in four zero bits: 'f' (0x66)
        // gives indexes 25 and 32, so "Zg==".
        const uint32_t v = uint32_t{bytes[i]} << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::string Base64Encode(std::string_view bytes) { return Base64Encode(AsBytes(bytes)); }

Result<Bytes> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        return Failure{fmt::format("not Base64: length {} is not a multiple of 4", text.size())};
    size_t padding = 0;
    // Counts two at most, so in "Z===" the first '=' falls within the data and is refused below.
    if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    const size_t data = text.size() - padding;
    for (size_t i = 0; i < data; ++i) {
        if (kReverse[static_cast<uint8_t>(text[i])] < 0) {
            if (text[i] == '=') return Failure{fmt::format("not Base64: padding '=' inside the text at {}", i)};
            return Failure{fmt::format("not Base64: {} at {}", Shown(text[i]), i)};
        }
    }
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const size_t pad = last ? padding : 0;
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            v <<= 6;
            // A padding place adds zero bits but still shifts, which keeps the real bytes at the
            // same positions in v.
            if (k < 4 - pad) v |= static_cast<uint32_t>(kReverse[static_cast<uint8_t>(text[i + k])]);
        }
        out.push_back(static_cast<uint8_t>(v >> 16));
        if (pad < 2) out.push_back(static_cast<uint8_t>(v >> 8));
        if (pad < 1) out.push_back(static_cast<uint8_t>(v));
        // Bits that no byte uses must be zero, so every byte string has exactly one text.
        const uint32_t unused = pad == 2 ? (v & 0xffff) : pad == 1 ? (v & 0xff) : 0;
        // In "Zh==" the 'h' is 33, so v & 0xffff is 0x1000 and the text is refused.
        if (unused != 0) return Failure{"not Base64: bad padding (unused bits set in the last group)"};
    }
    return out;
}

}  // namespace engine
