#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/field_json.h"

namespace engine {

// A length of time in ticks of 100 ns.
struct TimeSpan {
    static constexpr int64_t kTicksPerSecond = 10'000'000;

    int64_t ticks = 0;

    static TimeSpan FromSeconds(double seconds) { return {static_cast<int64_t>(seconds * kTicksPerSecond)}; }
    double totalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
    double totalMinutes() const { return totalSeconds() / 60.0; }
    double totalHours() const { return totalSeconds() / 3600.0; }
    double totalDays() const { return totalSeconds() / 86400.0; }
    friend auto operator<=>(TimeSpan, TimeSpan) = default;
};

// A local wall-clock date and time, in ticks of 100 ns since 0001-01-01 00:00. The zero value
// (0001-01-01 00:00) means "never" to the records that store one.
class DateTime {
public:
    static constexpr int64_t kTicksPerSecond = TimeSpan::kTicksPerSecond;
    static constexpr int64_t kTicksPerDay = 86400 * kTicksPerSecond;

    constexpr DateTime() = default;
    constexpr explicit DateTime(int64_t ticks) : _ticks(ticks) {}
    // Nothing for a date that does not exist (2023-02-29, hour 24, year 0).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0);
    // "YYYY-MM-DDTHH:MM:SS" with up to seven digits of fraction after a '.'; nothing for anything else.
    static std::optional<DateTime> Parse(const std::string& text);

    int64_t ticks() const { return _ticks; }
    bool isZero() const { return _ticks == 0; }
    int year() const;
    int month() const;
    int day() const;
    int hour() const { return static_cast<int>(TimeOfDay() / (3600 * kTicksPerSecond)); }
    int minute() const { return static_cast<int>(TimeOfDay() / (60 * kTicksPerSecond) % 60); }
    int second() const { return static_cast<int>(TimeOfDay() / kTicksPerSecond % 60); }
    int millisecond() const { return static_cast<int>(TimeOfDay() / (kTicksPerSecond / 1000) % 1000); }
    // 0 Sunday to 6 Saturday.
    int dayOfWeek() const { return static_cast<int>((_ticks / kTicksPerDay + 1) % 7); }

    DateTime AddSeconds(double seconds) const { return DateTime(_ticks + TimeSpan::FromSeconds(seconds).ticks); }
    // Seven digits of fraction, so that it reads back to the same tick.
    std::string ToString() const;

    friend TimeSpan operator-(DateTime a, DateTime b) { return {a._ticks - b._ticks}; }
    friend DateTime operator+(DateTime a, TimeSpan s) { return DateTime(a._ticks + s.ticks); }
    friend auto operator<=>(DateTime, DateTime) = default;

private:
    int64_t TimeOfDay() const { return _ticks % kTicksPerDay; }
    void Civil(int& y, int& m, int& d) const;

    int64_t _ticks = 0;
};

template <>
struct FieldJson<DateTime> {
    static std::string TypeName() { return "DateTime"; }
    static bool Read(DateTime& v, const Json& j, JsonReader& r) {
        if (!j.is_string()) return r.Fail("a date and time as \"YYYY-MM-DDTHH:MM:SS.fffffff\"", j);
        const auto parsed = DateTime::Parse(j.get<std::string>());
        if (!parsed) return r.Fail("a date and time as \"YYYY-MM-DDTHH:MM:SS.fffffff\"", j);
        v = *parsed;
        return true;
    }
    static Json Write(const DateTime& v, JsonWriter&) { return v.ToString(); }
};

}  // namespace engine
