/*
 * Joins the global log as a sink for the object's lifetime and answers queries by scanning the
 * stored entries, oldest first.
 */
#include "engine/testing/log_capture.h"

namespace engine::testing {

// The console setting is saved before it is changed, so the destructor can restore it.
LogCapture::LogCapture(bool quiet) : _wasConsole(Log::ConsoleEnabled()) {
    if (quiet) Log::SetConsoleEnabled(false);
    Log::AddSink(this);
}

LogCapture::~LogCapture() {
    // Must happen before the entries go, or the log would write to a dead sink.
    Log::RemoveSink(this);
    Log::SetConsoleEnabled(_wasConsole);
}

// Levels match exactly: asking for one does not bring in more severe lines.
std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::vector<std::string> out;
    for (const LogEntry& e : _entries)
        if (e.level == level) out.push_back(e.message);
    return out;
}

std::vector<std::string> LogCapture::Messages() const {
    std::vector<std::string> out;
    for (const LogEntry& e : _entries) out.push_back(e.message);
    return out;
}

bool LogCapture::Contains(LogLevel level, const std::string& part) const {
    for (const LogEntry& e : _entries)
        if (e.level == level && e.message.find(part) != std::string::npos) return true;
    return false;
}

size_t LogCapture::Count(LogLevel level) const {
    size_t n = 0;
    for (const LogEntry& e : _entries)
        if (e.level == level) ++n;
    return n;
}

}  // namespace engine::testing
