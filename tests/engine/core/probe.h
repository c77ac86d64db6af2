/*
 * Turns engine hooks into lines such as a.OnWake in a Recorder that several components can share,
 * so a test can compare the order in which they ran. A hook then runs the test's callback of its
 * kind, if set, which lets a test act from inside it.
 */
#pragma once
// Probe: a component that records every hook it receives, for order tests.

#include <functional>
#include <string>

#include "engine/data/registry.h"
#include "tests/support/scene_fixture.h"

namespace islet::testing {

class Probe : public Component {
    ISLET_COMPONENT(Probe)
public:
    Recorder* recorder = nullptr;
    std::string label;
    std::function<void(Probe&)> onWake, onEnable, onFirstFrame, onFrame, onLateFrame, onPhysicsStep, onDisable;

    void OnWake() override { Hook("OnWake", onWake); }
    void OnEnable() override { Hook("OnEnable", onEnable); }
    void OnDisable() override { Hook("OnDisable", onDisable); }
    void OnFirstFrame() override { Hook("OnFirstFrame", onFirstFrame); }
    void OnFrame() override { Hook("OnFrame", onFrame); }
    void OnLateFrame() override { Hook("OnLateFrame", onLateFrame); }
    void OnPhysicsStep() override { Hook("OnPhysicsStep", onPhysicsStep); }
    // Removal has no callback: nullptr becomes an empty function, so the hook is only logged.
    void OnRemove() override { Hook("OnRemove", nullptr); }

private:
    void Hook(const char* name, const std::function<void(Probe&)>& extra) {
        // Logged before the callback, so lines the callback causes come after this one.
        if (recorder) recorder->Add(label + "." + name);
        if (extra) extra(*this);
    }
};

// A component that only counts its frames: no other hooks.
class FrameCounter : public Component {
    ISLET_COMPONENT(FrameCounter)
public:
    int frames = 0;
    void OnFrame() override { ++frames; }
};

}  // namespace islet::testing
