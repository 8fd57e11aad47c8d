/*
 * Converts between seconds and clock texts. FloatToTimeString splits a time into fields and picks
 * a format from the four flags, while TimeStringToFloat splits a text at its colons, reads each
 * part with ReadNumber and adds the weighted values. The minute and second countdown text is
 * delegated to Utility.
 */
#include "framework/utility/time_helper.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "framework/utility/utility.h"

namespace Brindle::Helpers {

namespace {

// A decimal number in the text, or nothing when it is not one (independent of the locale).
std::optional<double> ReadNumber(const std::string& text) {
    const char* b = text.data();
    const char* e = b + text.size();
    while (b < e && (*b == ' ' || *b == '\t')) ++b;
    while (e > b && (e[-1] == ' ' || e[-1] == '\t')) --e;
    // std::from_chars does not accept a leading plus sign, so it is stepped over here.
    if (b < e && *b == '+') ++b;
    double v = 0.0;
    const auto [ptr, ec] = std::from_chars(b, e, v);
    // Requiring ptr to reach the end rejects a number followed by other text, such as "12x".
    if (ec != std::errc() || ptr != e || b == e) return std::nullopt;
    return v;
}

}  // namespace

std::optional<std::string> TimeHelper::FloatToTimeString(float t, bool h, bool m, bool s, bool ms) {
    const int whole = static_cast<int>(t);
    const float millis = std::fmod(t * 1000.0f, 1000.0f);
    const int hours = whole / 3600;
    // Minutes wrap at 60 only when hours are shown to carry the rest: 7322 seconds give 2 hours
    // and 2 minutes, or 122 minutes without hours.
    const int minutes = h ? (whole / 60) % 60 : whole / 60;
    const int seconds = whole % 60;
    const long msRounded = std::lround(millis);
    if (h && m && s && ms) return fmt::format("{:02}:{:02}:{:02}.{:03}", hours, minutes, seconds, msRounded);
    if (!h && m && s && ms) return fmt::format("{:02}:{:02}.{:03}", minutes, seconds, msRounded);
    if (!h && !m && s && ms) return fmt::format("{:02}.{:02}", seconds, msRounded);
    if (!h && !m && s && !ms) return fmt::format("{:02}", seconds);
    if (h && m && s && !ms) return fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
    if (!h && m && s && !ms) return fmt::format("{:02}:{:02}", minutes, seconds);
    return std::nullopt;
}

float TimeHelper::TimeStringToFloat(const std::string& text) {
    // The check counts characters, not fields. "01:02:05.500" also has 12, splits into three parts
    // and reads as 3725.5, because the last part is the decimal 05.500.
    if (text.size() != 12)
        throw std::invalid_argument("The time in the TimeStringToFloat method must be specified using a hh:mm:ss:SSS syntax");
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t colon = text.find(':', start);
        parts.push_back(text.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    // Weights go by position from the left: "01:02:03:500" gives 3600 + 120 + 3 + 0.5 = 3723.5.
    const double factors[4] = {3600.0, 60.0, 1.0, 0.001};
    double total = 0.0;
    for (size_t i = 0; i < 4 && i < parts.size(); ++i) {
        if (auto v = ReadNumber(parts[i])) total += *v * factors[i];
    }
    return static_cast<float>(total);
}

std::string TimeHelper::ConvertSecondsToMinSecString(float seconds) { return Utility::ConvertSecondsToMinSecString(seconds); }

}  // namespace Brindle::Helpers
