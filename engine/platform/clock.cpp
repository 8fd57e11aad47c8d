/*
 * Reads the machine's local time in 100 ns ticks and keeps the one shared pointer through which a
 * caller can substitute another clock and later put the old one back.
 */
#include "engine/platform/clock.h"

#include <chrono>
#include <ctime>

namespace engine {

namespace {
const SystemClock g_system;
// Not owned, so a replacement must stay alive until another is set.
const IClock* g_clock = &g_system;
}  // namespace

DateTime SystemClock::Now() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // The calendar fields hold whole seconds; this keeps the rest.
    const auto sinceSecond = now - system_clock::from_time_t(t);
    int64_t fraction = duration_cast<nanoseconds>(sinceSecond).count() / 100;
    if (fraction < 0) fraction = 0;
    // A leap second reads as 60, which FromParts would refuse.
    const auto base = DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                          local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec);
    return base ? DateTime(base->ticks() + fraction) : DateTime();
}

const IClock& Clock::Source() { return *g_clock; }

const IClock* Clock::SetSource(const IClock* clock) {
    const IClock* previous = g_clock;
    g_clock = clock ? clock : &g_system;
    return previous;
}

}  // namespace engine
