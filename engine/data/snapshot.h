#pragma once
// State snapshots: the scene as JSON, for tests, the replay check and outside
// tools. Keys in this order:
//
//   {"time": 9.0, "frame": 540, "scene": {"index": 1, "name": "island"},
//    "objects": [{"path": "/Player", "name": "Player", "tag": "Player",
//      "layer": "Default", "active": true, "activeInHierarchy": true,
//      "position": [..], "rotation": [..], "scale": [..],   (world; Euler degrees)
//      "components": [{"type": "Player", "enabled": true, "fields": {...}}]}],
//    "prefs": {"Score": {"type": "int", "value": 500}},
//    "log": [{"level": "info", "text": "Switching to night!"}],
//    "debugLines": [{"start": [..], "end": [..], "color": [r, g, b, a], "until": 100.0}]}
//
// "debugLines" lists the live debug lines, oldest first ("until" is the scaled time at which each
// goes); a scene without any has no such key.
// Objects in tree order (live objects only, active or not), components in
// their order on the object, fields in registration order, prefs by key.
// Paths tell same-named siblings apart ("Slime[1]", object_path.h); a
// reference is written as the path of its object, "path#Type" for a component,
// "@name" for a template loaded by name, null when absent. Numbers are written
// as the shortest decimal that reads back as the same float; rotations are
// rounded to 0.001 degrees, time to microseconds. The text puts each object,
// pref and log line on a line of its own. Equal state gives byte-identical text.

#include <string>

#include "engine/core/scene.h"

namespace islet {

// The snapshot as JSON text.
std::string WriteSnapshot(Scene& scene);

}  // namespace islet
