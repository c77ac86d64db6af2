#pragma once
// The window's loop: events into the engine's input, one engine frame, then
// the scene, the heads-up display and the overlays drawn, and the swap.
// With a frame count it runs that many frames at a fixed step, can write a
// screenshot of the last one, and prints the frame-time distribution.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "apps/islet/window/gl_choice.h"

namespace islet {
class Scene;
}

namespace islet::window {

// A left click the run makes at a frame, through the same event path a mouse uses.
struct ScriptedClick {
    int frame = 0;     // 1-based frame at which the button goes down; it goes up two frames later
    float x = 0, y = 0;  // pixels from the bottom left, as the input state and scripts' pointer count them
};

struct PlaySettings {
    std::string title = "islet";
    int width = 540;
    int height = 960;
    // 0: run until the window closes; otherwise this many frames at fixedStep seconds each.
    int frames = 0;
    float fixedStep = 1.0f / 60.0f;
    std::string screenshot;  // written after the last frame when set
    std::vector<ScriptedClick> clicks;
    // Counts heap allocations, when the program provides a counter.
    std::function<std::uint64_t()> allocationCount;
    // Called around each engine frame (an input script plays through them); the seconds are the frame's.
    std::function<void(float)> beforeFrame;
    std::function<void()> afterFrame;
    // Called after each engine frame with the sound device (silent when there is none), to start sounds.
    std::function<void(class SoundOutput&)> sounds;
    bool sound = true;  // open the sound device at all
    GlChoice gl = GlChoice::Auto;
    // Called at the start of every pass of the loop, before the window's events are read, with the
    // pass's number from 1; passes spent in the background count, frames do not (tests push events).
    std::function<void(int)> beforeEvents;
    // Seconds of a steady clock, for measured frame times; the system's when empty.
    std::function<double()> wallSeconds;
};

// A click on no element of the interface taps the object under it (triggers included); clear
// stops it. The window does this, and so does a replay of a game played in it.
void PickObjectsUnderClicks(Scene& scene, bool clear = false);

// Opens the window on scene and runs it; the exit code (0 ok, 1 the window or a screenshot failed).
int RunWindow(Scene& scene, const PlaySettings& settings);

}  // namespace islet::window
