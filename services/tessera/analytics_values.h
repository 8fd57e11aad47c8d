#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// The values analytics events carry, and their text in keys, values and logs. Every text here is made
// without the process locale.

// A value the parameter-event adapters cannot send (other integer widths, enums, objects); kept so the
// adapters' skip rule has something to skip.
struct UnsupportedAnalyticsValue {
    std::string typeName;
    friend bool operator==(const UnsupportedAnalyticsValue&, const UnsupportedAnalyticsValue&) = default;
};

// std::monostate is an absent value.
using AnalyticsValue =
    std::variant<std::monostate, std::string, int32_t, float, int64_t, double, bool, UnsupportedAnalyticsValue>;

// Named values in the order they were added (the order the adapters walk them).
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

namespace analytics_text {

// Shortest text that reads back as the same float: "612.5", "0.08", "2"; "NaN", "Infinity", "-Infinity".
std::string Number(float value);
std::string Number(double value);
// "True" / "False".
std::string Truth(bool value);
// The value as the logs show it: texts as they are, numbers as above, absent as empty.
std::string ValueText(const AnalyticsValue& value);
// "{level=3, offerType=PowerUp}"; "{}" when empty.
std::string ParametersText(const AnalyticsParameters& parameters);

}  // namespace analytics_text
