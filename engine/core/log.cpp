/*
 * Writes each log entry to standard error, unless that is switched off, then to the registered
 * sinks in the order they were added. The sink list and the switch live in one static that is
 * created on first use.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

struct LogState {
    std::vector<LogSink*> sinks;
    bool console = true;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string message) {
    LogState& s = State();
    const LogEntry entry{level, std::move(message)};
    if (s.console) {
        std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), entry.message.c_str());
    }
    // A sink may remove itself while writing.
    const std::vector<LogSink*> sinks = s.sinks;
    // A sink removed during this loop is still in the copy, so it must stay alive until the loop
    // ends.
    for (LogSink* sink : sinks) sink->Write(entry);
}

void Log::AddSink(LogSink* sink) { State().sinks.push_back(sink); }

void Log::RemoveSink(LogSink* sink) {
    auto& v = State().sinks;
    // Removes duplicates too; an unknown pointer changes nothing.
    v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}

void Log::SetConsoleEnabled(bool enabled) { State().console = enabled; }
bool Log::ConsoleEnabled() { return State().console; }

}  // namespace engine
