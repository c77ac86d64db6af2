/*
 * Publishes the slime colour table through a static reference, so other components can read it
 * without searching the scene.
 */
#include "game/progress/references.h"

#include "engine/data/registry.h"
#include "engine/present/material.h"

namespace game {

islet::Ref<References> References::Instance;

ISLET_REGISTER(References) { type.Field("slimeMats", &References::slimeMats); }

void References::OnWake() { Instance = this; }

}  // namespace game
