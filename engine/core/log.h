#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::string message;
};

// Receives every log line; tests install one to read what was logged.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

// The game's log. Texts are formatted with fmt ("{}" or "{0}"), never with the process locale.
class Log {
public:
    template <class... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    static void Write(LogLevel level, std::string message);

    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
    // Standard error gets every line unless switched off (tests that expect errors switch it off).
    static void SetConsoleEnabled(bool enabled);
    static bool ConsoleEnabled();
};

}  // namespace engine
