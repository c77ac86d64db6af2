/*
 * Stops the scene's time by setting its scale to 0 and shows a panel until time runs again.
 * Escape, disabling and the return to the menu all go through Pause and Resume, which test paused
 * so that the scale is saved once and restored once. The sound labels are written from the scene's
 * SoundSettings, which holds the state; this class keeps no copy of it.
 */
#include "game/progress/pause_menu.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "engine/present/sound_settings.h"
#include "engine/ui/text_label.h"

namespace game {

namespace {
constexpr int menuSceneIndex = 0;
}  // namespace

ISLET_REGISTER(PauseMenu) {
    type.Field("panel", &PauseMenu::panel)
        .Field("soundLabels", &PauseMenu::soundLabels)
        .Field("paused", &PauseMenu::paused)
        .Op("Pause", &PauseMenu::Pause)
        .Op("Resume", &PauseMenu::Resume)
        .Op("TogglePause", &PauseMenu::TogglePause)
        .Op("ToggleSound", &PauseMenu::ToggleSound)
        .Op("MainMenu", &PauseMenu::MainMenu);
}

void PauseMenu::Pause() {
    // A second pass would save the 0 set below as timeScaleBefore_, and Resume would then leave
    // time stopped.
    if (paused) return;
    paused = true;
    timeScaleBefore_ = scene().time.timeScale;
    scene().time.timeScale = 0;
    if (panel) panel->SetActive(true);
}

void PauseMenu::Resume() {
    if (!paused) return;
    paused = false;
    scene().time.timeScale = timeScaleBefore_;
    if (panel) panel->SetActive(false);
}

void PauseMenu::TogglePause() {
    paused ? Resume() : Pause();
}

void PauseMenu::ToggleSound() {
    islet::SoundSettings& sound = islet::SoundSettings::Of(scene());
    sound.soundOn = !sound.soundOn;
    ShowSoundState();
}

// Time runs again before the menu loads: the time scale outlives the scene.
void PauseMenu::MainMenu() {
    Resume();
    scene().LoadScene(menuSceneIndex);
}

void PauseMenu::OnEnable() {
    ShowSoundState();
}

void PauseMenu::OnDisable() {
    // A component disabled while paused would otherwise leave the scene's time scale at 0.
    Resume();
}

void PauseMenu::OnFrame() {
    if (islet::Input::Of(scene()).GetKeyDown("Escape")) TogglePause();
    ShowSoundState();
}

void PauseMenu::ShowSoundState() {
    const char* state = islet::SoundSettings::Of(scene()).soundOn ? "Sound: on" : "Sound: off";
    for (const islet::Ref<islet::TextLabel>& label : soundLabels)
        if (label && label->text != state) label->text = state;
}

}  // namespace game
