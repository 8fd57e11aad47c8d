/*
 * Converts between calendar dates and 100 ns ticks since 0001-01-01, and reads and writes their
 * text form. FromParts and Civil are inverses: one turns a date into a day number, the other turns
 * it back with the same constants. Parse only checks the layout of the text and leaves the ranges
 * to FromParts, so both entrances accept the same dates.
 */
#include "engine/platform/date_time.h"

#include <cctype>

#include <fmt/format.h>

namespace engine {

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years run from March here, so January and February count with the year before and a leap day
    // comes last.
    y -= m <= 2;
    // Integer division truncates towards zero; the shift by 399 makes negative years round down
    // instead.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // With March as month 0 this gives the days before each month: 0 for March, 31 for April, 61
    // for May.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    return era * 146097 + doe - 719468;
}

const int64_t kEpochDays = DaysFromCivil(1, 1, 1);  // 0001-01-01 from 1970-01-01

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Reads exactly `n` digits at `pos`.
bool Digits(const std::string& s, size_t& pos, size_t n, int& out) {
    if (pos + n > s.size()) return false;
    out = 0;
    for (size_t i = 0; i < n; ++i) {
        const char c = s[pos + i];
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        out = out * 10 + (c - '0');
    }
    // Moves only on success; `out` may have changed even on failure.
    pos += n;
    return true;
}

bool Expect(const std::string& s, size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond) {
    // The month is tested before the day because DaysInMonth uses it as a table index.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return std::nullopt;
    const int64_t days = DaysFromCivil(year, month, day) - kEpochDays;
    const int64_t secs = hour * 3600 + minute * 60 + second;
    return DateTime(days * kTicksPerDay + secs * kTicksPerSecond + millisecond * (kTicksPerSecond / 1000));
}

void DateTime::Civil(int& y, int& m, int& d) const {
    const int64_t z = _ticks / kTicksPerDay + kEpochDays + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing, so the last day of an era, 146096, gives 145999 /
    // 365 = 399 and not 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

int DateTime::year() const {
    int y, m, d;
    Civil(y, m, d);
    return y;
}
int DateTime::month() const {
    int y, m, d;
    Civil(y, m, d);
    return m;
}
int DateTime::day() const {
    int y, m, d;
    Civil(y, m, d);
    return d;
}

std::string DateTime::ToString() const {
    int y, m, d;
    Civil(y, m, d);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}", y, m, d, hour(), minute(), second(),
                       TimeOfDay() % kTicksPerSecond);
}

std::optional<DateTime> DateTime::Parse(const std::string& text) {
    size_t pos = 0;
    int y, mo, d, h, mi, s;
    if (!Digits(text, pos, 4, y) || !Expect(text, pos, '-') || !Digits(text, pos, 2, mo) || !Expect(text, pos, '-') ||
        !Digits(text, pos, 2, d) || !Expect(text, pos, 'T') || !Digits(text, pos, 2, h) || !Expect(text, pos, ':') ||
        !Digits(text, pos, 2, mi) || !Expect(text, pos, ':') || !Digits(text, pos, 2, s))
        return std::nullopt;
    int64_t fraction = 0;
    if (pos < text.size()) {
        if (!Expect(text, pos, '.')) return std::nullopt;
        const size_t digits = text.size() - pos;
        // Seven digits reach down to one tick; a lone '.' is refused.
        if (digits < 1 || digits > 7) return std::nullopt;
        int f;
        if (!Digits(text, pos, digits, f)) return std::nullopt;
        fraction = f;
        // Pads to seven digits, so ".5" becomes 5000000 ticks.
        for (size_t i = digits; i < 7; ++i) fraction *= 10;
    }
    const auto base = FromParts(y, mo, d, h, mi, s);
    if (!base) return std::nullopt;
    return DateTime(base->ticks() + fraction);
}

}  // namespace engine
