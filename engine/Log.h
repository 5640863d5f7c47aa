#pragma once
// The engine log: information, warning and error lines, kept in memory so tests and scenarios
// can read them back, and echoed to a sink (stderr by default) at or above a level.

#include <functional>
#include <string>
#include <vector>

namespace gk {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    void info(const std::string& text) { write(LogLevel::Info, text); }
    void warning(const std::string& text) { write(LogLevel::Warning, text); }
    void error(const std::string& text) { write(LogLevel::Error, text); }
    void write(LogLevel level, const std::string& text);

    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(const std::string& fragment) const;
    int count(LogLevel level) const;
    void clear() { lines_.clear(); }

    // Lines at or above `level` go to `sink` as they are written; an empty sink echoes nothing.
    void setEcho(LogLevel level, std::function<void(const LogLine&)> sink);

    static const char* levelName(LogLevel level);

    // Lines kept in memory; past this the oldest half goes, so a long session stays small.
    static constexpr size_t kKeptLines = 20000;

private:
    std::vector<LogLine> lines_;
    LogLevel echoLevel_ = LogLevel::Warning;
    std::function<void(const LogLine&)> sink_;
};

} // namespace gk
