#pragma once

#include "engine/platform/clock.h"

namespace engine::testing {

// A clock that shows the time a test sets; installed while it lives, the machine's clock after.
class FakeClock : public IClock {
public:
    explicit FakeClock(DateTime now = *DateTime::FromParts(2024, 1, 1, 12, 0, 0)) : _now(now) {
        _previous = Clock::SetSource(this);
    }
    ~FakeClock() override { Clock::SetSource(_previous); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    DateTime Now() const override { return _now; }
    void Set(DateTime now) { _now = now; }
    void Advance(double seconds) { _now = _now.AddSeconds(seconds); }

private:
    DateTime _now;
    const IClock* _previous = nullptr;
};

}  // namespace engine::testing
