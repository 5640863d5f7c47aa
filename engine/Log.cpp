/*
 * Appends each line to memory first and only then offers it to the sink, so the echo level decides
 * what is shown, not what is kept; searches and counts see the lines still held.
 */
#include "engine/Log.h"

namespace gk {

void Log::write(LogLevel level, const std::string& text) {
    // Dropping 10000 lines at once spreads the cost of shifting the rest over many writes.
    if (lines_.size() >= kKeptLines) lines_.erase(lines_.begin(), lines_.begin() + kKeptLines / 2);
    lines_.push_back(LogLine{level, text});
    if (sink_ && level >= echoLevel_) sink_(lines_.back());
}

bool Log::contains(const std::string& fragment) const {
    for (const auto& line : lines_)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

int Log::count(LogLevel level) const {
    int n = 0;
    for (const auto& line : lines_) n += line.level == level;
    return n;
}

void Log::setEcho(LogLevel level, std::function<void(const LogLine&)> sink) {
    echoLevel_ = level;
    sink_ = std::move(sink);
}

const char* Log::levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

} // namespace gk
