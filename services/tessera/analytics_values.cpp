/*
 * Turns analytics values and whole parameter lists into text. ParametersText walks the list in
 * order and hands each value to ValueText, which picks a conversion by the type the variant holds
 * and passes floats, doubles and bools on to Number and Truth. Nothing here keeps state.
 */
#include "services/tessera/analytics_values.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace analytics_text {
namespace {

// F stays the caller's own type: 0.08f gives "0.08", while widening it to double first would give
// "0.07999999821186066".
template <class F>
std::string Shortest(F value) {
    // std::to_chars would write "nan" and "inf", so these cases are answered before it runs.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return fmt::format("{}", value);
    // std::to_chars adds no terminating zero, so the length must come from end.
    return std::string(buffer, end);
}

}  // namespace

std::string Number(float value) { return Shortest(value); }
std::string Number(double value) { return Shortest(value); }
std::string Truth(bool value) { return value ? "True" : "False"; }

std::string ValueText(const AnalyticsValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(int32_t v) const { return fmt::format("{}", v); }
        std::string operator()(int64_t v) const { return fmt::format("{}", v); }
        std::string operator()(float v) const { return Number(v); }
        std::string operator()(double v) const { return Number(v); }
        std::string operator()(bool v) const { return Truth(v); }
        std::string operator()(const UnsupportedAnalyticsValue& v) const { return v.typeName; }
    };
    return std::visit(Visitor{}, value);
}

std::string ParametersText(const AnalyticsParameters& parameters) {
    std::string out = "{";
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (i) out += ", ";
        out += parameters[i].first;
        out += '=';
        out += ValueText(parameters[i].second);
    }
    out += '}';
    return out;
}

}  // namespace analytics_text
