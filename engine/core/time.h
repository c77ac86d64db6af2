#pragma once
// Frame time as every component sees it: sampled once per frame, so all
// components and routines of one frame behave as if they ran at one instant.

#include <cstdint>

namespace islet {

struct Time {
    // Scaled seconds of this frame; inside a physics step, the fixed step.
    float deltaTime = 0;
    // Real seconds of this frame, not scaled.
    float unscaledDeltaTime = 0;
    // Seconds of one physics step (scaled time).
    float fixedDeltaTime = 0.02f;
    // Multiplies frame and physics time; 0 pauses both.
    float timeScale = 1;
    // Most physics steps run in one frame; time beyond them is dropped.
    int maxPhysicsStepsPerFrame = 8;

    // Scaled seconds since the start, at the start of this frame.
    double time = 0;
    // Unscaled seconds since the start, at the start of this frame.
    double unscaledTime = 0;
    // Scaled time of the current or last physics step.
    double fixedTime = 0;
    // Frames begun since the start; the first frame is 1.
    std::int64_t frameCount = 0;
    // Physics steps run in the current frame.
    int physicsStepsThisFrame = 0;
    // True while components' physics steps run.
    bool inPhysicsStep = false;
};

}  // namespace islet
