// `islet check [PATH...]`: loads every game, scene and template file under the
// paths and writes every problem to standard error as
// file:line:column: key path: what is wrong. Without a path it checks every
// game of the content folder that `play` and `run` use; a path that is not
// there as given is looked up in that content folder too ("main",
// "main/island.yaml", "content/main"), so the verb works from any folder.
// Exit 0 when everything loads, 1 otherwise.

#include <algorithm>
#include <cstdio>
#include <memory>

#include "apps/islet/game_runner.h"
#include "apps/islet/verb.h"
#include "engine/data/content.h"

namespace islet::app {
namespace {

namespace fs = std::filesystem;

// The error_code overload makes a missing or unreadable folder count as "not a game" instead of
// throwing, so callers can probe freely while walking the tree.
bool IsGameFolder(const fs::path& folder) {
    std::error_code ec;
    return fs::is_regular_file(folder / "game.yaml", ec);
}

// A game.yaml that is there but is no file (a folder, say) makes a game that cannot be read.
bool HasBrokenGameFile(const fs::path& folder) {
    std::error_code ec;
    return fs::exists(folder / "game.yaml", ec) && !fs::is_regular_file(folder / "game.yaml", ec);
}

// The game folder a file belongs to: the nearest folder above it with game.yaml.
std::optional<fs::path> GameOf(const fs::path& file) {
    // The path is made absolute first so the walk can climb past the current folder even when the
    // file was given as a bare name.
    for (fs::path up = fs::absolute(file).parent_path(); !up.empty(); up = up.parent_path()) {
        if (IsGameFolder(up)) return up;
        // The parent of the root is the root itself, never an empty path, so without this break
        // the loop would not end outside a game.
        if (up == up.parent_path()) break;
    }
    return std::nullopt;
}

bool IsYaml(const fs::path& file) { return file.extension() == ".yaml" || file.extension() == ".yml"; }

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// Where a path given on the command line is: as given, or else in the content folders (as the game
// name of `--game`, or below a content folder or the folder that holds it).
std::optional<fs::path> Resolve(const std::string& given) {
    fs::path path(given);
    if (Exists(path)) return path;
    if (path.is_absolute()) return std::nullopt;
    for (const fs::path& content : ContentFolders()) {
        if (Exists(content / path)) return content / path;
        fs::path above = content.parent_path();
        if (!above.empty() && Exists(above / path)) return above / path;
    }
    return std::nullopt;
}

struct Checker {
    ContentErrors problems;
    int files = 0;

    void GameFileNotAFile(const fs::path& folder) {
        std::error_code ec;
        bool isFolder = fs::is_directory(folder / "game.yaml", ec);
        problems.Add((folder / "game.yaml").string(), 0, 0, {},
                     std::string(isFolder ? "a folder" : "not a file") + ", where the game's build list should be");
    }

    // Checks a whole game: game.yaml, its scenes and every template under templates/.
    void Game(const fs::path& folder) {
        ++files;
        std::optional<GameInfo> game = ReadGame(folder, problems);
        // Without a readable game.yaml there is no scene list and no layer list to check against,
        // so the game counts as one file and its templates are not visited.
        if (!game) return;
        files += static_cast<int>(game->scenes.size());
        CheckGameScenes(*game, problems);
        fs::path templates = folder / "templates";
        std::error_code ec;
        if (!fs::is_directory(templates, ec)) return;
        std::vector<fs::path> found;
        for (auto it = fs::recursive_directory_iterator(templates, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file() && IsYaml(it->path())) found.push_back(it->path());
        // Directory iteration has no defined order; sorting keeps the report the same from run to
        // run.
        std::sort(found.begin(), found.end());
        for (const fs::path& file : found) Template(*game, file);
    }

    void Template(const GameInfo& game, const fs::path& file) {
        ++files;
        fs::path relative = fs::relative(file, game.folder / "templates");
        // Templates are loaded by name: the path below templates/ without its extension, with
        // forward slashes. For templates/mobs/slime.yaml the relative path is mobs/slime.yaml and
        // the name becomes mobs/slime.
        std::string name = (relative.parent_path() / relative.stem()).generic_string();
        Scene scratch;
        // The game's layers go into the scratch scene before loading, here and for scenes below,
        // so that the content is read against that game's layer list.
        scratch.SetLayers(game.layers);
        LoadTemplate(scratch, game.Source(), name, problems);
    }

    // A single file: a game.yaml, a template or a scene of the game it lies in.
    void File(const fs::path& file) {
        if (file.filename() == "game.yaml")
            return Game(file.parent_path().empty() ? fs::path(".") : file.parent_path());
        std::optional<fs::path> folder = GameOf(file);
        ContentErrors gameProblems;
        std::optional<GameInfo> game = folder ? ReadGame(*folder, gameProblems) : std::nullopt;
        problems.Append(gameProblems);
        if (!game) {
            GameInfo loose;
            loose.folder = folder ? *folder : file.parent_path();
            loose.layers = {"Default", "Walkable"};
            game = loose;
        }
        fs::path relative = fs::relative(fs::absolute(file), fs::absolute(game->folder));
        std::string first = relative.begin() == relative.end() ? std::string() : relative.begin()->string();
        if (first == "templates") return Template(*game, fs::absolute(game->folder) / relative);
        ++files;
        Scene scratch;
        scratch.SetLayers(game->layers);
        ContentSource source = game->Source();
        source.root = fs::absolute(game->folder);
        LoadGameSceneFile(scratch, source, relative.generic_string(), problems);
    }

    // A folder: the game it is, or every game below it; a folder with neither is a mistake, not a pass.
    void Folder(const fs::path& path) {
        if (path.filename() == "game.yaml" || HasBrokenGameFile(path))
            return GameFileNotAFile(path.filename() == "game.yaml" ? path.parent_path() : path);
        if (IsGameFolder(path)) return Game(path);
        std::vector<fs::path> games;
        bool broken = false;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(path, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (!it->is_directory()) continue;
            if (HasBrokenGameFile(it->path())) {
                GameFileNotAFile(it->path());
                broken = true;
                it.disable_recursion_pending();
            } else if (IsGameFolder(it->path())) {
                games.push_back(it->path());
                it.disable_recursion_pending();
            }
        }
        std::sort(games.begin(), games.end());
        for (const fs::path& game : games) Game(game);
        if (games.empty() && !broken)
            problems.Add(path.string(), 0, 0, {}, "no game here or below (a game folder holds game.yaml)");
    }

    void Path(const std::string& given) {
        std::optional<fs::path> path = Resolve(given);
        if (!path) {
            problems.Add(given, 0, 0, {}, "no such file or folder, here or in a content folder");
            return;
        }
        std::error_code ec;
        if (fs::is_directory(*path, ec)) return Folder(*path);
        if (fs::is_regular_file(*path, ec)) return File(*path);
        problems.Add(path->string(), 0, 0, {}, "neither a file nor a folder");
    }
};

int Check(const std::vector<std::string>& paths) {
    Checker checker;
    std::vector<std::string> targets = paths;
    if (targets.empty()) {
        std::vector<fs::path> content = ContentFolders();
        if (content.empty()) {
            std::fprintf(stderr,
                         "islet check: no content folder here, above the program or in $ISLET_CONTENT; name one\n");
            return 1;
        }
        targets.push_back(content.front().string());
    }
    for (const std::string& path : targets) checker.Path(path);
    if (checker.problems.empty()) {
        std::printf("islet check: %d file%s, no problems\n", checker.files, checker.files == 1 ? "" : "s");
        return 0;
    }
    std::fputs(checker.problems.Format().c_str(), stderr);
    std::fprintf(stderr, "islet check: %zu problem%s\n", checker.problems.size(),
                 checker.problems.size() == 1 ? "" : "s");
    return 1;
}

std::function<int()> AddCheckVerb(CLI::App& verb) {
    auto paths = std::make_shared<std::vector<std::string>>();
    verb.add_option("paths", *paths,
                    "Content folders or files (a game folder, content/, a scene or template file); "
                    "default: every game of the content folder");
    return [paths] { return Check(*paths); };
}

VerbRegistration checkVerb("check", "Load content files and list every problem with file, line and key path", &AddCheckVerb);

}  // namespace
}  // namespace islet::app
