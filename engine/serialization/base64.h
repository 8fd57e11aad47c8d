#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serialization/result.h"

namespace engine {

using Bytes = std::vector<uint8_t>;

// Standard alphabet, "=" padding, no line breaks.
std::string Base64Encode(std::span<const uint8_t> bytes);
std::string Base64Encode(std::string_view bytes);

// Strict: only the standard alphabet, a length that is a multiple of 4, at most two "=" and only at
// the end, and unused bits of the last group zero. Anything else is an error saying what and where.
Result<Bytes> Base64Decode(std::string_view text);

inline std::span<const uint8_t> AsBytes(std::string_view s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}
inline std::string ToString(std::span<const uint8_t> b) {
    return {reinterpret_cast<const char*>(b.data()), b.size()};
}

}  // namespace engine
