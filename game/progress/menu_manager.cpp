#include "game/progress/menu_manager.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "game/progress/load_scene.h"
#include "game/common/pref_keys.h"

namespace game {

using islet::Prefs;

ISLET_REGISTER(MenuManager) {
    type.Field("loadButton", &MenuManager::loadButton)
        .Op("NewGame", &MenuManager::NewGame).Op("LoadGame", &MenuManager::LoadGame);
}

// Only a stored gold amount counts as a game to continue.
void MenuManager::OnFirstFrame() {
    if (!Prefs::Of(scene()).HasKey(prefkey::score) && loadButton) loadButton->interactable = false;
}

void MenuManager::NewGame() {
    Prefs::Of(scene()).DeleteAll();
    scene().LoadScene(gameSceneIndex);
}

void MenuManager::LoadGame() { scene().LoadScene(gameSceneIndex); }

}  // namespace game
