/*
 * NextMap is registered as an operation so that scene data can call it by name. Each reference is
 * checked separately, so an unset one does not stop the other.
 */
#include "game/prototypes/runner/set_active.h"

#include "engine/core/scene_object.h"
#include "engine/data/registry.h"

namespace game {

ISLET_REGISTER(SetActive) {
    type.Field("nextTerrain", &SetActive::nextTerrain)
        .Field("mySelf", &SetActive::mySelf)
        .Op("NextMap", &SetActive::NextMap);
}

void SetActive::NextMap() {
    if (islet::SceneObject* next = nextTerrain.get()) next->SetActive(true);
    if (islet::SceneObject* self = mySelf.get()) self->SetActive(false);
}

}  // namespace game
