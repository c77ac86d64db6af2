#pragma once
// Input scripts for headless runs: a YAML list of steps, each at a time in
// seconds with one action (docs/input_scripts.md has the whole format).
//
//   - at: 0.5
//     call: {path: /GameManager, component: GameManager, op: AddGoldDebug}
//   - {at: 1, joystick: [0, 1]}        # the on-screen joystick's axes, held until changed ([0, 0] lets go)
//   - {at: 2, key: B}                   # down that frame, up the next; a name the input state knows
//   - {at: 3, pointer: {x: 540, y: 960, state: down}}   # down, held or up; pixels from the bottom left
//   - {at: 4, tap: /Hud/BuyButton}      # OnTap of every enabled component of that object, if it is active
//   - {at: 5, walk_to: [12, 4], radius: 0.5}  # steer the "Player" toward (x, z) until within radius
//   - {at: 7, chase: SlimeMovement, radius: 1.5}  # steer it toward the nearest active object with an
//                                                 # enabled component of that type, until within radius
//   - {at: 9, snapshot: mid.json}       # a snapshot after the frame at that time
//
// Reading checks what needs no scene: the form of every step, key names,
// component types and operation names. Check() then fits the paths to scenes.
// script_player.h plays a script into a scene.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/data/content_error.h"
#include "engine/data/registry.h"

namespace islet {

struct ScriptStep {
    enum class Action { Joystick, Key, Pointer, Tap, Call, WalkTo, Chase, Snapshot, Hold, Release };
    enum class PointerState { Down, Held, Up };

    double at = 0;
    int line = 0, column = 0;
    Action action = Action::Key;
    Vec2 axes{0, 0};                 // joystick; walk_to target (x, z); pointer pixels from the bottom left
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
    // The same, where a step fits when it fits any of the scenes (a script may go from one scene to the next).
    // A misfit is reported as the scene that came closest sees it (an object without the operation before
    // no object at all); among equals, the first scene.
    bool Check(const std::vector<Scene*>& scenes, ContentErrors& errors) const;
};

}  // namespace islet
