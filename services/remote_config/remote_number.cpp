/*
 * Reads a number with std::from_chars, which ignores the process locale, after trimming blanks by
 * hand.
 */
#include "services/remote_config/remote_number.h"

#include <charconv>
#include <cmath>

#include "services/tessera/analytics_values.h"

std::optional<float> ParseRemoteNumber(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    // from_chars does not accept a leading plus, so one is removed here: "+3" gives 3, while "++1"
    // is refused.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    float value = 0.0f;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // The whole text must be consumed, and "nan" and "inf", which from_chars does accept, are
    // turned away.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string RemoteNumberText(float value) { return analytics_text::Number(value); }
