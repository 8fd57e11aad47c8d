#pragma once

#include <optional>
#include <string>
#include <string_view>

// A remote-configuration number: decimal with a '.' whatever the process locale, surrounding spaces and
// a leading sign allowed; nothing for any other text.
std::optional<float> ParseRemoteNumber(std::string_view text);
std::string RemoteNumberText(float value);
