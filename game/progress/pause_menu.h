#pragma once
// PauseMenu: Escape (or the window losing focus) stops the game's time and
// shows the pause panel with Resume, Sound and Main menu. The panel takes
// every tap while it shows, so nothing is bought or steered under it. Its
// sound switch, like the collapsible menu's, names the state it is in.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace islet {
class SceneObject;
class TextLabel;
}  // namespace islet

namespace game {

class PauseMenu : public islet::Component {
    ISLET_COMPONENT(PauseMenu)
public:
    islet::Ref<islet::SceneObject> panel;
    // Labels that read "Sound: on" or "Sound: off".
    std::vector<islet::Ref<islet::TextLabel>> soundLabels;
    bool paused = false;

    // Stops time and shows the panel; nothing when already paused.
    void Pause();
    // Hides the panel and lets time run at the speed it had.
    void Resume();
    void TogglePause();
    // Switches the sound on or off (a setting kept outside the game's progress).
    void ToggleSound();
    // Back to the main menu; the game is already stored.
    void MainMenu();

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void ShowSoundState();

    float timeScaleBefore_ = 1;
};

}  // namespace game
