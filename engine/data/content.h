#pragma once
// Scene and template files. A game folder holds game.yaml (game_file.h), its
// scene files, templates under templates/ (used by name: "slimes/wild" is
// templates/slimes/wild.yaml) and asset files.
//
// A scene file:
//
//   name: island                     # optional, the file's stem otherwise
//   assets:                          # declared here, or files of declarations
//     - {kind: material, name: Red, color: "#ff3030"}
//     - file: materials/common.yaml
//   objects:
//     - name: Player                 # name, tag, layer, active, position,
//       tag: Player                  # rotation (Euler degrees), scale,
//       components:                  # components, children
//         - type: Player
//           enabled: true
//           joystick: /Hud/Joystick#Joystick
//     - template: map_tile           # an instance: its own keys override the
//       name: Tile_3_4               # template root's, "set" overrides any
//       set:                         # field or property inside it by path,
//         "Handler#TileByingHandler.tilePrice": 120
//         "#MapTile.tileID": 34      # components and children are added
//         "Floor.active": false
//       add:                         # to the root, and "add" puts objects
//         /Floor:                    # under objects inside the template
//           - template: turret_slot
//
// A template file is one object (the same keys), plus optional assets.
//
// References: "/A/B" from the scene root, "/A/B#Type" a component on it. In a
// template, "/" is the template's root and "/Body/Eye" lies below it.
// "@name" names the root of template file "name", loaded once per scene as a
// detached inactive tree (for cloning at run time); "@name/Body#Type" reaches
// inside it. Sibling names repeat as "Slime", "Slime[1]" (object_path.h).
// Assets are named by name.
//
// A file that does not load changes nothing: every problem is listed and no
// object or asset of it stays behind.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/data/content_error.h"
#include "engine/data/doc.h"

namespace islet {

// Files already read and parsed, kept for later loads of the same run (a game's
// files do not change while it runs): a scene loaded again skips the parser.
class ParsedFiles {
public:
    struct File {
        std::string name;  // as messages name it
        DocNode doc;
    };
    std::shared_ptr<const File> Find(const std::string& file) const;
    void Add(const std::string& file, std::shared_ptr<const File> parsed) { files_[file] = std::move(parsed); }

private:
    std::map<std::string, std::shared_ptr<const File>> files_;
};

// Where content files come from, and the limits of one load.
struct ContentSource {
    std::filesystem::path root;  // the game folder; file names are relative to it
    // Reads a file by its name relative to root; nullopt when there is none. Empty: the disk.
    std::function<std::optional<std::string>(const std::string& file)> read;
    DocLimits limits;
    std::size_t maxObjects = 250'000;  // objects one load may create, templates expanded
    int maxTemplateDepth = 32;           // templates inside templates
    int maxObjectDepth = 256;            // objects inside objects
    std::vector<std::string> sharedAssets;  // asset files every scene loads first
    std::shared_ptr<ParsedFiles> parsed;    // when set, files are parsed once and kept here

    std::optional<std::string> Read(const std::string& file) const;
    // The file as messages name it: under root, so an editor can open it.
    std::string DisplayName(const std::string& file) const;
    // The template file of a template name ("slimes/wild" -> templates/slimes/wild.yaml).
    static std::string TemplateFile(const std::string& name);
};

// The templates that references named with "@name", kept detached for cloning until the scene is cleared.
class TemplateLibrary : public System {
public:
    static TemplateLibrary& Of(Scene& scene);
    SceneObject* Find(const std::string& name) const;
    // The name a detached root was loaded under, or nullptr.
    const std::string* NameOf(const SceneObject& root) const;
    void Add(const std::string& name, SceneObject& root);
    void SceneClearing(Scene&) override { templates_.clear(); }

private:
    std::map<std::string, Ref<SceneObject>> templates_;
};

// Loads a scene file into the scene, next to what it holds: assets first, then
// the objects, which wake and are enabled (all wake before any is enabled).
// False, with every problem in errors and the scene unchanged, when it does not load.
bool LoadSceneFile(Scene& scene, const ContentSource& source, const std::string& file, ContentErrors& errors,
                   std::string* sceneName = nullptr);
// Loads a template by name as a detached, inactive tree (or the one already loaded); nullptr on problems.
SceneObject* LoadTemplate(Scene& scene, const ContentSource& source, const std::string& name, ContentErrors& errors);

}  // namespace islet
