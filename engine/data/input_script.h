#pragma once
// Input scripts for headless runs: a YAML list of steps, each at a time in
// seconds with one action.
//
//   - at: 0.5
//     call: {path: /GameManager, component: GameManager, op: AddGoldDebug}
//   - {at: 1, joystick: [0, 1]}        # the on-screen joystick's axes, held until changed ([0, 0] lets go)
//   - {at: 2, key: B}                   # down that frame, up the next
//   - {at: 3, pointer: {x: 540, y: 960, state: down}}   # down, held or up; pixels from the bottom left
//   - {at: 4, tap: /Hud/BuyButton}      # OnTap of every enabled component of that object, if it is active
//   - {at: 5, walk_to: [12, 4], radius: 0.5}  # steer the "Player" toward (x, z) until within radius
//   - {at: 7, chase: SlimeMovement, radius: 1.5}  # steer it toward the nearest active object with an
//                                                 # enabled component of that type, until within radius
//   - {at: 9, snapshot: mid.json}       # a snapshot after the frame at that time
//
// A step at time t acts on the first frame whose time reaches t: input and
// taps and calls just before that frame, snapshots just after it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/data/content_error.h"
#include "engine/data/registry.h"

namespace islet {

struct ScriptStep {
    enum class Action { Joystick, Key, Pointer, Tap, Call, WalkTo, Chase, Snapshot };
    enum class PointerState { Down, Held, Up };

    double at = 0;
    int line = 0, column = 0;
    Action action = Action::Key;
    Vec2 axes{0, 0};                 // joystick; walk_to target (x, z)
    float radius = 0.5f;             // walk_to, chase
    std::string text;                // key name, tap or call path, snapshot file, chased component type
    PointerState pointerState = PointerState::Down;
    std::string component, op;       // call
    OpArg arg;                       // call
};

struct InputScript {
    std::string file;
    std::vector<ScriptStep> steps;  // in time order (steps at one time in file order)

    // Reads a script; nullopt with every problem as "file:line:column: key: what" when it is not one.
    static std::optional<InputScript> Read(const std::string& text, const std::string& file, ContentErrors& errors);
    // Checks that every path names an object of the scene and every call an operation it has.
    bool Check(Scene& scene, ContentErrors& errors) const;
    // The same, where a step fits when it fits any of the scenes (a script may go from one scene to the next);
    // a misfit is reported as the first scene sees it.
    bool Check(const std::vector<Scene*>& scenes, ContentErrors& errors) const;
};

// Plays a script into a scene, frame by frame.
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
