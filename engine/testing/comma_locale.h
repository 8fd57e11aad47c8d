#pragma once

#include <string>

namespace engine::testing {

// Switches the process to a locale whose decimal separator is a comma (German), for tests that pin
// locale-independent number texts; restores the previous locale when it goes. The locale is compiled
// into a temporary folder once per process when the system has none installed.
class ScopedCommaLocale {
public:
    ScopedCommaLocale();
    ~ScopedCommaLocale();
    ScopedCommaLocale(const ScopedCommaLocale&) = delete;
    ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

    // False when no comma locale could be made; the reason is in error().
    bool active() const { return _active; }
    const std::string& error() const { return _error; }

private:
    std::string _previous;
    bool _active = false;
    std::string _error;
};

}  // namespace engine::testing
