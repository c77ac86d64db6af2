/*
 * Leaves the start-up scene by requesting gameSceneIndex on the first frame.
 */
#include "game/progress/load_scene.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"

namespace game {

ISLET_REGISTER(LoadScene) {}

void LoadScene::OnFirstFrame() { scene().LoadScene(gameSceneIndex); }

}  // namespace game
