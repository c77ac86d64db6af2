#pragma once
// The status line of a headless game: time, frame, scene, and how the game
// stands (gold, jar, farms and tiles owned, day or night). The game's state is
// found by component type names through the registry, so this knows no game code.

#include <string>

#include "engine/core/scene.h"

namespace islet::app {

// "t=  12.0 s  frame    720  scene 1 island  objects 812  gold 30  jar 2  farms 1  tiles 0  day"
// (the day or night only where the scene has a day-night cycle).
std::string StatusLine(Scene& scene);

// Enabled components of the named type on active objects.
int CountActive(Scene& scene, const char* typeName);
// The bool field of the first such component, or nullptr when the scene has none.
const bool* FindFlag(Scene& scene, const char* typeName, const char* fieldName);

}  // namespace islet::app
