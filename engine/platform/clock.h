#pragma once

#include "engine/platform/date_time.h"

namespace engine {

// Where the local date and time come from. The game reads the wall clock only through here (the
// idle catch-up, first-play and planet start stamps), so tests put in a clock of their own.
class IClock {
public:
    virtual ~IClock() = default;
    virtual DateTime Now() const = 0;
};

// The machine's local time.
class SystemClock final : public IClock {
public:
    DateTime Now() const override;
};

class Clock {
public:
    static DateTime Now() { return Source().Now(); }
    static const IClock& Source();
    // Replaces the clock (null restores the machine's); returns the previous one.
    static const IClock* SetSource(const IClock* clock);
};

}  // namespace engine
