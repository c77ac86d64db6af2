#pragma once
// Plays an input script (input_script.h) into a scene, frame by frame: keys,
// the pointer and the on-screen joystick go to the scene's input state, taps
// and calls to components, snapshots to the writer the caller gives.
//
// A step at time t acts on the first frame whose unscaled time reaches t:
// input, taps and calls just before that frame, snapshots just after it.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/script/input_script.h"

namespace islet {

class InputScriptPlayer {
public:
    using SnapshotWriter = std::function<void(const std::string& file)>;

    InputScriptPlayer(Scene& scene, InputScript script, SnapshotWriter writeSnapshot);

    // Acts on the steps due in the coming frame of deltaTime unscaled seconds; call before Scene::RunFrame.
    void BeforeFrame(float deltaTime);
    // Takes the snapshots due; call after Scene::RunFrame.
    void AfterFrame();
    bool finished() const { return next_ >= script_.steps.size() && pendingSnapshots_.empty() && !walking_; }

private:
    void Act(const ScriptStep& step);
    void Steer();
    // The nearest chased object's (x, z), or false when none is left.
    bool ChaseTarget(const Vec3& from, Vec2& target) const;

    Scene& scene_;
    InputScript script_;
    SnapshotWriter writeSnapshot_;
    std::size_t next_ = 0;
    std::vector<std::string> keysToRelease_;
    std::vector<std::string> pendingSnapshots_;
    bool walking_ = false;
    Vec2 walkTarget_{0, 0};
    float walkRadius_ = 0.5f;
    std::string chasedType_;  // empty: walking to walkTarget_
    bool warnedNoPlayer_ = false;
};

}  // namespace islet
