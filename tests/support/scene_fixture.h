#pragma once
// A scene that tests step frame by frame, and a recorder of callback order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"

namespace islet::testing {

// Records events as strings ("A.OnWake") in the order they happen.
class Recorder {
public:
    void Add(std::string event) { events_.push_back(std::move(event)); }
    const std::vector<std::string>& events() const { return events_; }
    // The events, then clears them.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(events_);
        return taken;
    }
    void Clear() { events_.clear(); }

private:
    std::vector<std::string> events_;
};

class SceneFixture : public ::testing::Test {
protected:
    // Declared before the scene: the scene's teardown still reports removals to it.
    Recorder rec;
    Scene scene;

    // Runs one frame of dt seconds (default 1/60).
    void Frame(float dt = 1.0f / 60.0f) { scene.RunFrame(dt); }
    void Frames(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) scene.RunFrame(dt);
    }
    // Runs frames of dt until at least seconds of scaled time have passed.
    void RunFor(double seconds, float dt = 1.0f / 60.0f) {
        double end = scene.time.time + seconds - 1e-9;
        while (scene.time.time < end) scene.RunFrame(dt);
    }
    // Lines of the log at a level, in order.
    std::vector<std::string> LogLines(LogLevel level) const {
        std::vector<std::string> lines;
        for (const LogLine& line : scene.log.lines())
            if (line.level == level) lines.push_back(line.text);
        return lines;
    }
    std::vector<std::string> Errors() const { return LogLines(LogLevel::Error); }
    std::vector<std::string> Warnings() const { return LogLines(LogLevel::Warning); }
    std::vector<std::string> Infos() const { return LogLines(LogLevel::Info); }
};

}  // namespace islet::testing
