/*
 * Turns a folder's game.yaml into a GameInfo and loads the scenes it lists. ReadGame collects the
 * problems it finds and returns a game only when there are none, with scenes sorted so that a
 * position in the list is the build index. LoadGameScene takes that index, sets the layers and
 * hands the file to LoadGameSceneFile, which runs the content loader and refuses a scene that
 * added no root objects. InstallGame wires the same path into the scene as a callback that shares
 * ownership of the game.
 */
#include "engine/data/game_file.h"

#include <algorithm>
#include <set>

namespace islet {
namespace {

// The count includes Default, so a game can name 31 layers of its own.
constexpr int kMaxLayers = 32;
constexpr int kMaxScenes = 1000;

// Accepts null, so the result of a failed Find can be passed straight in.
bool Text(const DocNode* node) { return node && node->isScalar() && !node->scalar.empty(); }

}  // namespace

// The parsed-file cache is shared by pointer, so a file parsed for one scene is reused when the
// next one loads.
ContentSource GameInfo::Source() const {
    ContentSource source;
    source.root = folder;
    source.sharedAssets = assets;
    source.parsed = parsed;
    return source;
}

std::optional<GameInfo> ReadGame(const std::filesystem::path& folder, ContentErrors& errors) {
    ContentSource source;
    source.root = folder;
    const std::string file = (folder / "game.yaml").string();
    std::optional<std::string> text = source.Read("game.yaml");
    if (!text) {
        errors.Add(file, 0, 0, {}, "no such file");
        return std::nullopt;
    }
    // Problems go to a separate list first, so that the found.empty() tests below see this file
    // alone and not what the caller's list already held.
    ContentErrors found;
    std::optional<DocNode> doc = ParseDoc(*text, file, found, source.limits);
    GameInfo game;
    game.folder = folder;
    game.name = folder.filename().string();
    // These stand when game.yaml has no layers key; a layers list replaces them.
    game.layers = {"Default", "Walkable"};
    if (doc && !doc->isMap()) found.Add(file, doc->line, doc->column, {}, "game.yaml holds a map with name, layers and scenes");
    if (doc && doc->isMap()) {
        for (const DocNode& item : doc->items) {
            if (item.key == "name") {
                if (Text(&item)) game.name = item.scalar;
                else found.Add(file, item.line, item.column, "name", "expected text");
            } else if (item.key == "layers") {
                if (!item.isSequence()) {
                    found.Add(file, item.line, item.column, "layers", "expected a list of layer names");
                    continue;
                }
                // Default is put in first whether or not the list names it: [Ground, Water] gives
                // Default, Ground, Water. Naming Default is accepted as the first entry only;
                // further down it counts as a duplicate.
                game.layers = {"Default"};
                for (std::size_t i = 0; i < item.items.size(); ++i) {
                    const DocNode& layer = item.items[i];
                    std::string at = "layers[" + std::to_string(i) + "]";
                    if (!Text(&layer)) {
                        found.Add(file, layer.line, layer.column, at, "expected a layer name");
                    } else if (i == 0 && layer.scalar == "Default") {
                    } else if (std::find(game.layers.begin(), game.layers.end(), layer.scalar) != game.layers.end()) {
                        found.Add(file, layer.line, layer.column, at, "layer \"" + layer.scalar + "\" is named twice");
                    } else {
                        game.layers.push_back(layer.scalar);
                    }
                }
                if (game.layers.size() > kMaxLayers)
                    found.Add(file, item.line, item.column, "layers", "more than " + std::to_string(kMaxLayers) + " layers");
            } else if (item.key == "assets") {
                if (!item.isSequence()) {
                    found.Add(file, item.line, item.column, "assets", "expected a list of asset files");
                    continue;
                }
                for (std::size_t i = 0; i < item.items.size(); ++i) {
                    if (Text(&item.items[i])) game.assets.push_back(item.items[i].scalar);
                    else found.Add(file, item.items[i].line, item.items[i].column, "assets[" + std::to_string(i) + "]",
                                   "expected the name of an asset file");
                }
            } else if (item.key == "scenes") {
                if (!item.isSequence()) {
                    found.Add(file, item.line, item.column, "scenes", "expected a list of scene files");
                    continue;
                }
                std::vector<std::pair<int, std::string>> listed;
                std::set<int> indices;
                for (std::size_t i = 0; i < item.items.size(); ++i) {
                    const DocNode& entry = item.items[i];
                    std::string at = "scenes[" + std::to_string(i) + "]";
                    const DocNode* fileNode = entry.isMap() ? entry.Find("file") : &entry;
                    // Without an index key the entry's position is its build index, so the third
                    // entry gets 2.
                    double number = static_cast<double>(i);
                    const DocNode* indexNode = entry.isMap() ? entry.Find("index") : nullptr;
                    // The size test refuses stray keys: {file: a.yaml, colour: red} has two
                    // entries but no index, so one was expected.
                    if (!Text(fileNode) || (entry.isMap() && entry.items.size() != (indexNode ? 2u : 1u))) {
                        found.Add(file, entry.line, entry.column, at, "expected a scene file or {index, file}");
                        continue;
                    }
                    // The range is tested before the cast to int, so the cast never sees a number
                    // too big for it. A fraction such as 1.5 becomes 1, differs and is refused.
                    if (indexNode && (!ScalarNumber(*indexNode, number) || number < 0 || number >= kMaxScenes ||
                                      number != static_cast<int>(number))) {
                        found.Add(file, indexNode->line, indexNode->column, at + ".index",
                                  "expected a build index from 0 to " + std::to_string(kMaxScenes - 1));
                        continue;
                    }
                    int index = static_cast<int>(number);
                    // Explicit and positional indices share one set: {index: 1, file: a.yaml}
                    // followed by a plain second entry clashes on 1.
                    if (!indices.insert(index).second) {
                        found.Add(file, (indexNode ? indexNode : &entry)->line, (indexNode ? indexNode : &entry)->column,
                                  indexNode ? at + ".index" : at, "duplicate build index " + std::to_string(index));
                        continue;
                    }
                    std::error_code ec;
                    // A missing file is reported but still listed, so that it does not also show
                    // up as a gap in the indices.
                    if (!std::filesystem::is_regular_file(folder / fileNode->scalar, ec))
                        found.Add(file, fileNode->line, fileNode->column, at, "no scene file \"" + fileNode->scalar + "\"");
                    listed.emplace_back(index, fileNode->scalar);
                }
                std::sort(listed.begin(), listed.end());
                for (std::size_t i = 0; i < listed.size(); ++i) {
                    // After sorting, entry i must have index i. For 0, 1, 3 the test fails at i =
                    // 2 and reports 2 as missing; later gaps are not reported.
                    if (listed[i].first != static_cast<int>(i)) {
                        found.Add(file, item.line, item.column, "scenes",
                                  "build indices must run from 0 without gaps; " + std::to_string(i) + " is missing");
                        break;
                    }
                    game.scenes.push_back(listed[i].second);
                }
            } else {
                found.Add(file, item.keyLine, item.keyColumn, item.key, "unknown key");
            }
        }
    }
    // Reported only when nothing else went wrong, since refused entries can also leave the list
    // empty.
    if (doc && found.empty() && game.scenes.empty()) found.Add(file, 0, 0, {}, "the game lists no scenes");
    errors.Append(found);
    if (!found.empty()) return std::nullopt;
    return game;
}

bool LoadGameScene(Scene& scene, const GameInfo& game, int buildIndex, ContentErrors& errors) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(game.scenes.size())) {
        errors.Add((game.folder / "game.yaml").string(), 0, 0, {}, "no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    // Must come before the load, because the loader looks up the layer names in the scene file
    // against the scene's layers.
    scene.SetLayers(game.layers);
    ContentSource source = game.Source();
    std::string name;
    if (!LoadGameSceneFile(scene, source, game.scenes[static_cast<std::size_t>(buildIndex)], errors, &name))
        return false;
    scene.SetCurrentScene(buildIndex, name);
    return true;
}

bool LoadGameSceneFile(Scene& scene, const ContentSource& source, const std::string& file, ContentErrors& errors,
                       std::string* sceneName) {
    // The scene may already hold objects, so the roots are counted before and after: 2 before and
    // 2 after means the file added none.
    std::size_t rootsBefore = scene.roots().size();
    if (!LoadSceneFile(scene, source, file, errors, sceneName)) return false;
    if (scene.roots().size() > rootsBefore) return true;
    errors.Add(source.DisplayName(file), 0, 0, {}, "the scene holds no objects");
    return false;
}

// The callback holds its own shared_ptr, so the GameInfo lives as long as the scene keeps the
// loader, even if the caller drops it.
void InstallGame(Scene& scene, std::shared_ptr<const GameInfo> game) {
    scene.SetLayers(game->layers);
    int count = static_cast<int>(game->scenes.size());
    scene.SetSceneLoader(
        [game](Scene& target, int buildIndex) {
            ContentErrors errors;
            if (LoadGameScene(target, *game, buildIndex, errors)) return true;
            for (const ContentError& e : errors.all()) target.log.Error(e.Format());
            return false;
        },
        count);
}

}  // namespace islet
