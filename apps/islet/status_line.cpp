#include "apps/islet/status_line.h"

#include <fmt/format.h>

#include "engine/data/registry.h"
#include "engine/prefs/prefs.h"
#include "game/common/score_system.h"

namespace islet::app {

// Enabled components of the type on active objects: a farm or a tile is owned once its object is switched on.
int CountActive(Scene& scene, const char* typeName) {
    const ComponentType* type = Registry::Get().FindComponent(typeName);
    if (!type) return 0;
    int count = 0;
    scene.ForEachObject(
        [&](SceneObject& object) {
            for (const auto& c : object.components())
                if (c->enabled() && type->isInstance(*c)) ++count;
        },
        false);
    return count;
}

// The bool field of the first enabled component of the type, or nullptr when the scene has none.
const bool* FindFlag(Scene& scene, const char* typeName, const char* fieldName) {
    const ComponentType* type = Registry::Get().FindComponent(typeName);
    const FieldInfo* field = type ? type->FindField(fieldName) : nullptr;
    if (!field || field->type != &FieldTypeOf<bool>()) return nullptr;
    const bool* flag = nullptr;
    scene.ForEachObject(
        [&](SceneObject& object) {
            if (flag) return;
            for (const auto& c : object.components())
                if (!flag && c->enabled() && type->isInstance(*c))
                    flag = static_cast<const bool*>(field->address(type->self(*c)));
        },
        false);
    return flag;
}

std::string StatusLine(Scene& scene) {
    // A prototype keeps its gold and slimes in the process-wide counters, not in the save.
    if (CountActive(scene, "ScoreSystem") > 0 && CountActive(scene, "ScoreHandler") == 0)
        return fmt::format("t={:6.1f} s  frame {:6}  scene {} {}  objects {}  gold {}  slimes {}  buildings {}",
                           scene.time.time, scene.time.frameCount, scene.buildIndex(), scene.sceneName(),
                           scene.objectCount(), game::ScoreSystem::goldScore, game::ScoreSystem::slimeScore,
                           scene.FindObjectsWithTag("Building").size());
    PreferenceStore& store = Prefs::Of(scene);
    std::string line = fmt::format(
        "t={:6.1f} s  frame {:6}  scene {} {}  objects {}  gold {}  jar {}  farms {}  tiles {}", scene.time.time,
        scene.time.frameCount, scene.buildIndex(), scene.sceneName(), scene.objectCount(), store.GetInt("Score"),
        store.GetInt("SlimeCount"), CountActive(scene, "SlimeFarmHandler"), CountActive(scene, "SaveMapTile"));
    if (const bool* night = FindFlag(scene, "DayNightCycle", "isNight")) line += *night ? "  night" : "  day";
    return line;
}

}  // namespace islet::app
