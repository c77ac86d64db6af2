#pragma once
// System: an engine module's part in the frame (physics, navigation,
// animation, tweens, routines, input). The frame loop calls each stage of
// every system in order of order(); core includes none of the modules.

namespace islet {

class Component;
class Scene;

class System {
public:
    virtual ~System() = default;

    // Lower runs first within every stage.
    virtual int order() const { return 0; }

    // Step 1: latch this frame's input.
    virtual void LatchInput(Scene& scene) {}
    // Step 2, once per physics step, after the components' physics steps:
    // simulate, then report trigger and collision events.
    virtual void Simulate(Scene& scene, float fixedDeltaTime) {}
    // Step 5: resume waiting routines and run timed calls that are due.
    virtual void RunRoutines(Scene& scene) {}
    // Step 6: animation, tweens and navigation advance.
    virtual void Advance(Scene& scene, float deltaTime) {}
    // Step 10: routines waiting for the end of the frame.
    virtual void EndOfFrame(Scene& scene) {}

    // The component's routines and timed calls end (it was removed or its object switched off).
    virtual void StopTimedWork(Component& component) {}
    // Every object of the scene is about to be removed (a scene load or Clear).
    virtual void SceneClearing(Scene& scene) {}
};

}  // namespace islet
