#pragma once
// MenuManager: the main menu's two choices, a new game or continuing the stored one.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace islet {
class Button;
}

namespace game {

class MenuManager : public islet::Component {
    ISLET_COMPONENT(MenuManager)
public:
    // The continue button; made non-interactive when no game is stored.
    islet::Ref<islet::Button> loadButton;

    // Deletes every stored key, then loads the game scene.
    void NewGame();
    // Loads the game scene as stored.
    void LoadGame();

private:
    void OnFirstFrame() override;
};

}  // namespace game
