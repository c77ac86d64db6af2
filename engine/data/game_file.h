#pragma once
// A game: a folder with game.yaml, its scenes in build order and its layers.
//
//   name: Islet
//   layers: [Default, Walkable]     # index 0 is always Default
//   assets: [materials.yaml]        # asset files every scene loads (optional)
//   scenes:                         # build order; or {index: 1, file: island.yaml}
//     - menu.yaml
//     - island.yaml

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/content.h"

namespace islet {

struct GameInfo {
    std::string name;
    std::filesystem::path folder;
    std::vector<std::string> layers;
    std::vector<std::string> assets;
    std::vector<std::string> scenes;  // scene files by build index, relative to folder
    std::shared_ptr<ParsedFiles> parsed = std::make_shared<ParsedFiles>();  // shared by every load of the game

    // Where the game's files come from, with its shared assets.
    ContentSource Source() const;
};

// Reads folder/game.yaml; nullopt with every problem listed when it does not load.
std::optional<GameInfo> ReadGame(const std::filesystem::path& folder, ContentErrors& errors);

// Builds scene buildIndex of the game into the scene (after a Clear) and makes it current.
bool LoadGameScene(Scene& scene, const GameInfo& game, int buildIndex, ContentErrors& errors);
// Loads a scene file as a game's scene loads (LoadSceneFile, next to what the scene holds): a file that
// holds no objects is refused too, since playing it shows nothing at all.
bool LoadGameSceneFile(Scene& scene, const ContentSource& source, const std::string& file, ContentErrors& errors,
                       std::string* sceneName = nullptr);

// Gives the scene the game's layers and a scene loader, so Scene::LoadScene(index) loads the game's scenes.
// A scene that fails to load at run time leaves the scene empty and logs its problems as errors.
void InstallGame(Scene& scene, std::shared_ptr<const GameInfo> game);

}  // namespace islet
