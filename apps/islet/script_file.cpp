#include "apps/islet/script_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace islet::app {

std::optional<InputScript> ReadScriptFile(const std::string& file, const char* verb) {
    // A folder opens as a stream that reads as empty, which would pass for a script of no steps.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        std::fprintf(stderr, "islet %s: the input script %s is a folder, not a file\n", verb, file.c_str());
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "islet %s: cannot read the input script %s\n", verb, file.c_str());
        return std::nullopt;
    }
    std::ostringstream content;
    content << in.rdbuf();
    ContentErrors errors;
    std::optional<InputScript> script = InputScript::Read(content.str(), file, errors);
    if (!script) std::fprintf(stderr, "%sislet %s: the input script does not load\n", errors.Format().c_str(), verb);
    return script;
}

bool ScriptFitsTheGame(const InputScript& script, Scene& start, const GameInfo& game, int startIndex, const char* verb) {
    ContentErrors errors;
    if (script.Check(start, errors)) return true;
    // The other scenes are loaded into scratch scenes only when the start scene alone does not do.
    std::vector<std::unique_ptr<Scene>> others;
    std::vector<Scene*> scenes{&start};
    // Only the start scene was loaded when the game opened: a later scene that does not load is
    // reported with the script's problems, since it may be why an object cannot be found.
    ContentErrors sceneProblems;
    for (int i = 0; i < static_cast<int>(game.scenes.size()); ++i) {
        if (i == startIndex) continue;
        auto scratch = std::make_unique<Scene>();
        if (LoadGameScene(*scratch, game, i, sceneProblems))
            scenes.push_back(others.emplace_back(std::move(scratch)).get());
    }
    errors = ContentErrors();
    if (script.Check(scenes, errors)) return true;
    std::fprintf(stderr, "%s%sislet %s: the input script does not fit the game's scenes\n",
                 sceneProblems.Format().c_str(), errors.Format().c_str(), verb);
    return false;
}

}  // namespace islet::app
