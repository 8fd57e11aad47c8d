#pragma once

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine::testing {

// Collects every log line while it lives; keeps the console quiet unless told otherwise.
class LogCapture : public LogSink {
public:
    explicit LogCapture(bool quiet = true);
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(const LogEntry& entry) override { _entries.push_back(entry); }

    const std::vector<LogEntry>& entries() const { return _entries; }
    std::vector<std::string> Messages(LogLevel level) const;
    std::vector<std::string> Messages() const;
    // True when some line of this level contains `part`.
    bool Contains(LogLevel level, const std::string& part) const;
    size_t Count(LogLevel level) const;
    void Clear() { _entries.clear(); }

private:
    std::vector<LogEntry> _entries;
    bool _wasConsole;
};

}  // namespace engine::testing
