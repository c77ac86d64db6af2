#pragma once
// MenuManager: the main menu's two choices, a new game or continuing the stored one.
// Over a stored game, New game asks first: one tap never deletes a save.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace islet {
class Button;
class SceneObject;
}  // namespace islet

namespace game {

class MenuManager : public islet::Component {
    ISLET_COMPONENT(MenuManager)
public:
    // The continue button; made non-interactive when no game is stored.
    islet::Ref<islet::Button> loadButton;
    // The question shown before a new game replaces a stored one; its buttons call NewGame and CancelNewGame.
    islet::Ref<islet::SceneObject> confirmPanel;

    // Deletes every stored key, then loads the game scene.
    void NewGame();
    // Loads the game scene as stored.
    void LoadGame();
    // The New game button: starts at once when nothing is stored, otherwise shows confirmPanel.
    void RequestNewGame();
    // Hides confirmPanel; the stored game stays.
    void CancelNewGame();

private:
    void OnFirstFrame() override;
};

}  // namespace game
