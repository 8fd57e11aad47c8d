#pragma once

#include <optional>
#include <string>

namespace Brindle::Helpers {

// Clock texts both ways.
struct TimeHelper {
    // The clock text of `t` seconds with the chosen fields; nothing for a combination without a format.
    static std::optional<std::string> FloatToTimeString(float t, bool displayHours, bool displayMinutes,
                                                        bool displaySeconds, bool displayMilliseconds);
    // Seconds in a "hh:mm:ss:SSS" text; another length is an error (std::invalid_argument).
    static float TimeStringToFloat(const std::string& timeInStringNotation);
    static std::string ConvertSecondsToMinSecString(float seconds);
};

}  // namespace Brindle::Helpers
