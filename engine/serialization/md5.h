/*
 * Declares the 16-byte digest type and MD5 over bytes or text.
 */
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace engine {

using Md5Digest = std::array<uint8_t, 16>;

Md5Digest Md5(std::span<const uint8_t> bytes);
Md5Digest Md5(std::string_view bytes);

}  // namespace engine
