// The declared order of the source folders: each folder includes only the
// folders below it. The order lives here and in the README's layout table;
// this test reads every include of engine/ and game/ and names each one that
// points upward or sideways.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Folder -> the folders it may include besides itself.
const std::map<std::string, std::set<std::string>>& AllowedIncludes() {
    static const std::set<std::string> engine = {"engine/core",  "engine/routine", "engine/data",
                                                 "engine/input", "engine/prefs",   "engine/physics",
                                                 "engine/nav",   "engine/present", "engine/ui"};
    static const std::map<std::string, std::set<std::string>> allowed = [] {
        std::map<std::string, std::set<std::string>> m;
        m["engine/core"] = {};
        m["engine/routine"] = {"engine/core"};
        m["engine/data"] = {"engine/core"};
        m["engine/input"] = {"engine/core", "engine/data"};
        m["engine/prefs"] = {"engine/core", "engine/data"};
        m["engine/physics"] = {"engine/core", "engine/data"};
        m["engine/nav"] = {"engine/core", "engine/data", "engine/physics"};
        // Cameras map the screen through the input state's screen size.
        m["engine/present"] = {"engine/core", "engine/data", "engine/routine", "engine/input"};
        // Buttons are tapped through the input state; world labels are placed through the camera.
        m["engine/ui"] = {"engine/core", "engine/data", "engine/routine", "engine/input", "engine/present"};
        // Input scripts are files (data) that drive the input state; the game never plays one.
        m["engine/script"] = {"engine/core", "engine/data", "engine/input"};

        // The game: a bottom folder, the subsystems in order, the hub on top.
        const std::vector<std::string> game = {"game/common", "game/progress", "game/defence", "game/player",
                                               "game/slimes", "game/world",    "game/hub"};
        for (std::size_t i = 0; i < game.size(); ++i) {
            m[game[i]] = engine;
            for (std::size_t j = 0; j < i; ++j) m[game[i]].insert(game[j]);
        }
        // Each prototype stands on the bottom folder alone.
        for (const char* prototype : {"game/prototypes/grid", "game/prototypes/runner", "game/prototypes/softbody"}) {
            m[prototype] = engine;
            m[prototype].insert("game/common");
        }
        m["game"] = {};
        return m;
    }();
    return allowed;
}

// Includes the engine keeps until they move to the folder they belong in.
const std::set<std::pair<std::string, std::string>>& KnownExceptions() {
    static const std::set<std::pair<std::string, std::string>> known = {};
    return known;
}

// The declared folder a source path belongs to ("game/slimes/x.cpp" -> "game/slimes"); nullopt outside them.
std::optional<std::string> FolderOf(const std::string& path) {
    std::optional<std::string> best;
    for (const auto& [folder, allowed] : AllowedIncludes())
        if (path.rfind(folder + "/", 0) == 0 && (!best || folder.size() > best->size())) best = folder;
    return best;
}

// Why `from` may not include `included`, or nullopt when it may.
std::optional<std::string> Violation(const std::string& from, const std::string& included) {
    std::optional<std::string> source = FolderOf(from);
    if (!source) return std::nullopt;
    std::optional<std::string> target = FolderOf(included);
    if (!target) {
        bool ours = included.rfind("engine/", 0) == 0 || included.rfind("game/", 0) == 0 ||
                    included.rfind("apps/", 0) == 0 || included.rfind("tests/", 0) == 0;
        if (!ours) return std::nullopt;
        return from + " includes " + included + ", which is outside every declared folder";
    }
    if (*target == *source || AllowedIncludes().at(*source).count(*target)) return std::nullopt;
    if (KnownExceptions().count({from, included})) return std::nullopt;
    std::string may;
    for (const std::string& f : AllowedIncludes().at(*source)) may += (may.empty() ? "" : ", ") + f;
    return from + " includes " + included + ": " + *source + " may include only " + (may.empty() ? "itself" : may);
}

TEST(IncludeOrder, TheRuleNamesWhatPointsUpOrSideways) {
    struct Case {
        const char* from;
        const char* included;
        bool allowed;
    } cases[] = {
        {"game/slimes/slime_farm_handler.cpp", "game/player/slime_pick_up_handler.h", true},
        {"game/slimes/slime_farm_handler.cpp", "game/common/game_manager.h", true},
        {"game/slimes/slime_farm_load.cpp", "game/world/building_handler.h", false},
        {"game/player/player.cpp", "game/prototypes/grid/grid.h", false},
        {"game/prototypes/grid/grid.cpp", "game/prototypes/runner/char_move.h", false},
        {"game/prototypes/grid/grid.cpp", "game/common/score_system.h", true},
        {"game/common/ownership.cpp", "game/world/building_handler.h", false},
        {"game/hub/save_manager.cpp", "game/world/market_handler.h", true},
        {"engine/physics/collider.h", "game/common/pref_keys.h", false},
        {"engine/core/scene.cpp", "engine/data/registry.h", false},
        {"engine/nav/navigation.cpp", "engine/physics/collider.h", true},
        {"engine/data/loader.cpp", "engine/physics/collider.h", false},
        {"engine/data/snapshot.cpp", "engine/prefs/prefs.h", false},
        {"engine/data/loader.cpp", "engine/script/input_script.h", false},
        {"engine/script/script_player.cpp", "engine/input/input.h", true},
        {"engine/script/input_script.cpp", "engine/data/doc.h", true},
        {"game/world/map_tile.cpp", "engine/script/input_script.h", false},
        {"game/world/map_tile.cpp", "apps/islet/verb.h", false},
        {"game/world/map_tile.cpp", "yaml-cpp/yaml.h", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.included);
        EXPECT_EQ(!Violation(c.from, c.included).has_value(), c.allowed);
    }
}

TEST(IncludeOrder, EveryIncludeOfTheEngineAndTheGameFollowsTheOrder) {
    const fs::path root = ISLET_SOURCE_DIR;
    const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<std::string> problems;
    int files = 0;
    for (const char* top : {"engine", "game"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            ++files;
            const std::string from = fs::relative(entry.path(), root).generic_string();
            if (!FolderOf(from)) problems.push_back(from + " is outside every declared folder");
            std::ifstream in(entry.path());
            std::string line;
            int number = 0;
            std::smatch match;
            while (std::getline(in, line)) {
                ++number;
                if (!std::regex_search(line, match, include)) continue;
                if (auto why = Violation(from, match[1].str()))
                    problems.push_back(*why + " (line " + std::to_string(number) + ")");
            }
        }
    }
    EXPECT_GT(files, 100);
    for (const std::string& p : problems) ADD_FAILURE() << p;
}

}  // namespace
