/*
 * Finds a game's folder, and prepares a scene to run that game. GameRunner::Open goes from cheap
 * checks to lasting effects: it validates the settings, locates and reads the game, opens the
 * preference store, then installs store, seeds and scene loader before it loads the start scene.
 * Each failure on that path prints its reason and returns an exit code at once. The folder search
 * and the check of all scenes are free functions that work without a runner, as does the atomic
 * file writer.
 */
#include "apps/islet/game_runner.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/core/random.h"
#include "engine/core/wall_clock.h"
#include "engine/prefs/prefs.h"

namespace islet::app {

namespace fs = std::filesystem;

namespace {

// The error_code form makes an unreadable path count as no game folder instead of throwing.
bool IsGameFolder(const fs::path& folder) {
    std::error_code ec;
    return fs::is_regular_file(folder / "game.yaml", ec);
}

// Tells a name from a path: "main" and "my-game_2" are names, while "games/main" and "." are paths
// because of the slash and the dot.
bool IsPlainName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    return true;
}

// Reads the link that Linux keeps to the running program. On failure the empty path ends the
// upward search in ContentFolders before its first step.
fs::path ProgramFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

int ContentDoesNotLoad(const ContentErrors& errors, const fs::path& folder) {
    std::fprintf(stderr, "%s", errors.Format().c_str());
    std::fprintf(stderr, "islet: the content of '%s' does not load\n", folder.string().c_str());
    return exitBadArguments;
}

}  // namespace

std::vector<fs::path> ContentFolders() {
    std::vector<fs::path> places;
    if (const char* content = std::getenv("ISLET_CONTENT"); content && *content) places.push_back(fs::path(content));
    places.push_back(fs::path("content"));
    // A program in /opt/islet/bin adds /opt/islet/bin/content, /opt/islet/content, /opt/content
    // and /content. The root is its own parent, so without the break the loop would not end.
    for (fs::path up = ProgramFolder(); !up.empty(); up = up.parent_path()) {
        places.push_back(up / "content");
        if (up == up.parent_path()) break;
    }
    std::vector<fs::path> found;
    // Keeps the search order, on which FindGameFolder depends. One folder can appear twice, once
    // relative and once absolute.
    for (const fs::path& place : places) {
        std::error_code ec;
        if (fs::is_directory(place, ec)) found.push_back(place);
    }
    return found;
}

std::optional<fs::path> FindGameFolder(const std::string& game, std::string& error) {
    if (!IsPlainName(game)) {
        if (IsGameFolder(game)) return fs::path(game);
        error = "no game at '" + game + "' (a game folder holds game.yaml)";
        return std::nullopt;
    }
    for (const fs::path& content : ContentFolders())
        if (IsGameFolder(content / game)) return content / game;
    // A plain name is tried as a folder here last, so content/main wins over ./main.
    if (IsGameFolder(game)) return fs::path(game);
    error = "no game named '" + game + "' (looked for content/" + game + "/game.yaml here, above the program and in $ISLET_CONTENT)";
    return std::nullopt;
}

bool CheckGameScenes(const GameInfo& game, ContentErrors& errors) {
    bool ok = true;
    for (int i = 0; i < static_cast<int>(game.scenes.size()); ++i) {
        Scene scratch;
        // The load stands before "&& ok" so that it runs even after a failure; the other way
        // round, the first bad scene would hide the problems of the later ones.
        ok = LoadGameScene(scratch, game, i, errors) && ok;
    }
    return ok;
}

int GameRunner::Open(const GameRunSettings& settings) {
    // Written as a negated range so that NaN, which fails every comparison, is rejected too.
    if (!(settings.frameTime > 0 && settings.frameTime <= 1)) {
        std::fprintf(stderr, "islet: the frame time must lie in (0, 1] seconds\n");
        return exitBadArguments;
    }
    frameTime_ = settings.frameTime;
    std::string error;
    std::optional<fs::path> folder = FindGameFolder(settings.game, error);
    if (!folder) {
        std::fprintf(stderr, "islet: %s\n", error.c_str());
        return exitBadArguments;
    }
    ContentErrors errors;
    std::optional<GameInfo> game = ReadGame(*folder, errors);
    // With three scenes, 0 to 2 pass. An unreadable game skips this test and is reported below.
    if (game && (settings.startScene < 0 || settings.startScene >= static_cast<int>(game->scenes.size()))) {
        std::fprintf(stderr, "islet: game '%s' has no scene %d (it has %zu)\n", game->name.c_str(), settings.startScene,
                     game->scenes.size());
        return exitBadArguments;
    }
    if (!game) return ContentDoesNotLoad(errors, *folder);
    game_ = std::make_shared<const GameInfo>(std::move(*game));

    if (settings.echoLog) {
        scene_.log.AddSink([](const LogLine& line) {
            // The store's own lines go to standard error (see OpenStore).
            if (IsStoreLine(line)) return;
            std::printf("%s: %s\n", LogLevelName(line.level), line.text.c_str());
            std::fflush(stdout);
        });
    }
    StoreOptions store;
    // A game given by path uses its folder's name for the store: "games/demo" gives "demo".
    store.game = IsPlainName(settings.game) ? settings.game : folder->filename().string();
    store.prefs = settings.prefs;
    OpenedStore opened = OpenStore(store, scene_.log);
    if (!opened.store) return opened.exitCode;
    storePath_ = opened.path;
    // Filling comes before the snapshot below, so storeAtStart_ includes these keys.
    if (settings.fillStore) {
        for (const PrefEntry& entry : *settings.fillStore) {
            if (entry.type == PrefType::Int)
                opened.store->SetInt(entry.key, entry.intValue);
            else
                opened.store->SetFloat(entry.key, entry.floatValue);
        }
    }
    // Must be copied before the store is moved into the scene, and before the start scene can
    // write to it.
    storeAtStart_ = opened.store->Entries();
    gameFolder_ = *folder;
    Prefs::Install(scene_, std::move(opened.store));

    // The random numbers and the simulated clock take the same seed, before the start scene loads,
    // so that loading already runs on seeded values.
    scene_.random.Seed(settings.seed);
    WallClock::Of(scene_).SimulateFromSeed(settings.seed);
    InstallGame(scene_, game_);
    // The start scene is checked by loading it, once, into the running scene: a file that does not
    // load leaves nothing behind and lists every problem. The game's other scenes load when it asks
    // for them; `islet check` is what checks them all beforehand.
    if (!LoadGameScene(scene_, *game_, settings.startScene, errors)) return ContentDoesNotLoad(errors, *folder);
    return 0;
}

// The temporary lies in the target's folder because a rename replaces a file in one step just
// within one file system. The process id in its name keeps two processes from writing the same
// temporary.
bool WriteFileAtomically(const fs::path& file, const std::string& text, std::string& error) {
    fs::path temp = file;
    temp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing first brings a late write error, such as a full disk, into the stream's state
        // before it is tested. The enclosing block then closes the file ahead of the rename.
        out.flush();
        if (!out) {
            error = "cannot write " + temp.string();
            std::error_code ignored;
            fs::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    if (ec) {
        // The message is built before the clean-up, which reuses ec and would overwrite the
        // reason.
        error = "cannot write " + file.string() + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace islet::app
