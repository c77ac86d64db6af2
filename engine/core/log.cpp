/*
 * Counts each message by level, echoes it to standard error when that is switched on, stores it
 * and passes the stored line to the sinks, then drops the oldest lines past the capacity. The
 * counts go on including dropped lines until Clear.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace islet {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string text) {
    ++counts_[static_cast<int>(level)];
    if (echo_) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), text.c_str());
    lines_.push_back(LogLine{level, std::move(text)});
    for (auto& [id, sink] : sinks_) sink(lines_.back());
    while (lines_.size() > capacity_) {
        lines_.pop_front();
        ++dropped_;
    }
}

void Log::SetCapacity(std::size_t lines) {
    // Zero becomes one, so the trimming here and in Write leaves at least the newest line.
    capacity_ = lines == 0 ? 1 : lines;
    while (lines_.size() > capacity_) {
        lines_.pop_front();
        ++dropped_;
    }
}

void Log::Clear() {
    lines_.clear();
    dropped_ = 0;
    counts_[0] = counts_[1] = counts_[2] = 0;
}

int Log::AddSink(Sink sink) {
    sinks_.emplace_back(nextSinkId_, std::move(sink));
    return nextSinkId_++;
}

void Log::RemoveSink(int id) {
    std::erase_if(sinks_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace islet
