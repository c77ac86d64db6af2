/*
 * Places clones of template objects at random spots inside a collider's world box and takes them
 * away again, newest first. The four public add operations differ only in the template list and
 * the word used in error messages; the shared Add does the checks, the draw and the placing. Each
 * successful placement goes to the end of added and Remove pops from that end, so the order of
 * this list decides which decoration goes next.
 */
#include "game/world/decoration_handler.h"

#include "engine/core/scene.h"
#include "engine/data/clone.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"

namespace game {

ISLET_REGISTER(DecorationHandler) {
    type.Field("trees", &DecorationHandler::trees)
        .Field("bushes", &DecorationHandler::bushes)
        .Field("flowers", &DecorationHandler::flowers)
        .Field("rocks", &DecorationHandler::rocks)
        .Field("col", &DecorationHandler::col)
        .Field("added", &DecorationHandler::added)
        .Op("AddTree", &DecorationHandler::AddTree)
        .Op("AddBush", &DecorationHandler::AddBush)
        .Op("AddFlower", &DecorationHandler::AddFlower)
        .Op("AddRock", &DecorationHandler::AddRock)
        .Op("Remove", &DecorationHandler::Remove);
}

namespace {
// Decorations keep this far from each side of the area.
constexpr float kMargin = 1;
}  // namespace

void DecorationHandler::AddTree() {
    Add(trees, "tree");
}
void DecorationHandler::AddBush() {
    Add(bushes, "bush");
}
void DecorationHandler::AddFlower() {
    Add(flowers, "flower");
}
void DecorationHandler::AddRock() {
    Add(rocks, "rock");
}

// Each of the three checks logs an error and returns before anything is cloned, so a refused call
// leaves the scene and added unchanged.
void DecorationHandler::Add(const std::vector<islet::Ref<islet::SceneObject>>& models, const char* kind) {
    if (models.empty()) {
        scene().log.Error(object().Path() + ": no " + kind + " templates to place");
        return;
    }
    const islet::Collider* area = col.get();
    if (!area) {
        scene().log.Error(object().Path() + ": no area to place a " + kind + " in");
        return;
    }
    // The draw relies on the integer Range leaving out its upper bound: with 3 templates the index
    // must be 0, 1 or 2.
    const int index = scene().random.Range(0, static_cast<int>(models.size()));
    islet::SceneObject* model = models[static_cast<std::size_t>(index)].get();
    if (!model) {
        scene().log.Error(object().Path() + ": " + kind + " template " + std::to_string(index) + " is missing");
        return;
    }
    islet::SceneObject* clone = islet::Clone(*model);
    if (!clone) return;
    const islet::Bounds box = area->WorldBounds();
    // A side from 2 to 10 draws between 3 and 9. A side from 2 to 3.5 would give the reversed
    // range 3 to 2.5, so it returns 2.75 instead.
    auto axis = [&](float lo, float hi) {
        // An area narrower than its margins places at its centre.
        if (hi - kMargin < lo + kMargin) return (lo + hi) * 0.5f;
        return scene().random.Range(lo + kMargin, hi - kMargin);
    };
    const float x = axis(box.min().x, box.max().x);
    const float z = axis(box.min().z, box.max().z);
    clone->transform().SetPosition({x, 0, z});
    const int degrees = scene().random.Range(0, 360);
    clone->transform().SetRotation(islet::EulerToQuat({0, static_cast<float>(degrees), 0}));
    clone->transform().SetParent(&transform(), true);
    added.emplace_back(clone);
}

void DecorationHandler::Remove() {
    if (added.empty()) {
        scene().log.Error(object().Path() + ": no decoration to remove");
        return;
    }
    // The reference is copied out because the list entry is gone after the pop. An entry whose
    // object no longer exists is just dropped.
    islet::Ref<islet::SceneObject> last = added.back();
    added.pop_back();
    if (last) scene().RemoveNow(*last);
}

}  // namespace game
