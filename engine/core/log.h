#pragma once
// The debug log: information, warnings and errors, kept in order for
// snapshots and tests, optionally echoed to standard error.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace islet {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);  // "info", "warning", "error"

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    void Info(std::string text) { Write(LogLevel::Info, std::move(text)); }
    void Warning(std::string text) { Write(LogLevel::Warning, std::move(text)); }
    void Error(std::string text) { Write(LogLevel::Error, std::move(text)); }
    void Write(LogLevel level, std::string text);

    // Lines kept in order, the oldest dropped past the capacity.
    const std::deque<LogLine>& lines() const { return lines_; }
    std::size_t droppedCount() const { return dropped_; }
    void SetCapacity(std::size_t lines);
    void Clear();

    // Echo every line to standard error as it is written.
    void SetEcho(bool echo) { echo_ = echo; }

    // Extra receivers of every line; returns an id for RemoveSink.
    int AddSink(Sink sink);
    void RemoveSink(int id);

    // Number of lines written at this level since the start or Clear().
    std::size_t Count(LogLevel level) const { return counts_[static_cast<int>(level)]; }

private:
    std::deque<LogLine> lines_;
    std::size_t capacity_ = 100000;
    std::size_t dropped_ = 0;
    std::size_t counts_[3] = {0, 0, 0};
    bool echo_ = false;
    std::vector<std::pair<int, Sink>> sinks_;
    int nextSinkId_ = 1;
};

}  // namespace islet
