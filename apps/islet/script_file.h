#pragma once
// Input scripts from files, for the verbs that play them (`islet run`, `islet play --headless`).

#include <optional>
#include <string>

#include "engine/core/scene.h"
#include "engine/data/game_file.h"
#include "engine/script/input_script.h"

namespace islet::app {

// Reads and parses the script in file; on a problem prints "islet VERB: ..." with every error and returns nullopt.
std::optional<InputScript> ReadScriptFile(const std::string& file, const char* verb);

// True when every step names something the start scene or another scene of the game has (a script may go
// on from one scene to the next); otherwise prints the misfits as the start scene sees them.
bool ScriptFitsTheGame(const InputScript& script, Scene& start, const GameInfo& game, int startIndex, const char* verb);

}  // namespace islet::app
