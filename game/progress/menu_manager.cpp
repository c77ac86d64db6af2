#include "game/progress/menu_manager.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/data/registry.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "game/common/pref_keys.h"
#include "game/progress/load_scene.h"

namespace game {

using islet::Prefs;

ISLET_REGISTER(MenuManager) {
    type.Field("loadButton", &MenuManager::loadButton)
        .Field("confirmPanel", &MenuManager::confirmPanel)
        .Op("NewGame", &MenuManager::NewGame)
        .Op("LoadGame", &MenuManager::LoadGame)
        .Op("RequestNewGame", &MenuManager::RequestNewGame)
        .Op("CancelNewGame", &MenuManager::CancelNewGame);
}

// Only a stored gold amount counts as a game to continue.
void MenuManager::OnFirstFrame() {
    if (!Prefs::Of(scene()).HasKey(prefkey::score) && loadButton) loadButton->interactable = false;
}

void MenuManager::NewGame() {
    // Must come before the load: the game scene restores from these keys on its first frame, and a
    // leftover "Score" would bring the old gold back.
    Prefs::Of(scene()).DeleteAll();
    scene().LoadScene(gameSceneIndex);
}

void MenuManager::LoadGame() { scene().LoadScene(gameSceneIndex); }

// Any stored key is progress a new game would delete, not only the gold that Continue looks for.
void MenuManager::RequestNewGame() {
    if (Prefs::Of(scene()).Entries().empty() || !confirmPanel) {
        NewGame();
        return;
    }
    confirmPanel->SetActive(true);
}

void MenuManager::CancelNewGame() {
    if (confirmPanel) confirmPanel->SetActive(false);
}

}  // namespace game
