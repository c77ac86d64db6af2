#pragma once
// What a driver of the game (an input script, an autoplayer, the window) does
// to its objects directly, between frames: tapping an object, calling a
// component's operation by name, and warning in the scene's log. All are
// heard by the input's listener before they act, so a replay recording holds
// them with the keys and the pointer, and a replay's log (which snapshots
// show) reads as the first run's. Problems are logged as warnings that begin
// with source.

#include <string>

#include "engine/core/scene.h"
#include "engine/data/registry.h"

namespace islet {

// Every enabled component of the object at path gets its tap, if the object is active.
// A path that names no object now is a warning.
void TapObject(Scene& scene, const std::string& path, const std::string& source);
// The operation op of the object's component of type component (empty: the first that has it),
// with arg. False, after a warning, when nothing fits or the argument does not.
bool CallOperation(Scene& scene, const std::string& path, const std::string& component, const std::string& op,
                   const OpArg& arg, const std::string& source);
// A warning of the driver's own in the scene's log ("input script: chase X finds nothing left to chase").
void DriverWarning(Scene& scene, const std::string& text);
// The same for a component in hand (the window's pause); heard with the component's object path.
bool CallOperation(Component& target, const std::string& op, const OpArg& arg, const std::string& source);

}  // namespace islet
