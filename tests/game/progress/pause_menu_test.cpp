/*
 * Drives the pause menu by key presses and direct calls, and checks game time, the panel, the
 * sound label and scene loads. SetUp wires a hidden panel and one label, then runs a frame so that
 * the menu has started before a test begins. Scene loads go to a recording function, so leaving
 * for the main menu only adds an index to a list.
 */
#include "game/progress/pause_menu.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/present/sound_settings.h"
#include "engine/ui/text_label.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

class PauseMenuTest : public islet::testing::SceneFixture {
protected:
    PauseMenu* menu = nullptr;
    islet::TextLabel* soundLabel = nullptr;
    std::vector<int> loads;

    void SetUp() override {
        scene.SetSceneLoader(
            [this](islet::Scene&, int index) {
                loads.push_back(index);
                return true;
            },
            2);
        menu = scene.CreateObject("Pause")->AddComponent<PauseMenu>();
        menu->panel = scene.CreateObject("PausePanel");
        menu->panel->SetActive(false);
        soundLabel = scene.CreateObject("SoundLabel")->AddComponent<islet::TextLabel>();
        menu->soundLabels.push_back(soundLabel);
        Frame();
    }
    // The release gets a frame of its own, so that the next call counts as a new key press and not
    // as a key still held.
    void PressEscape() {
        islet::Input::Of(scene).PressKey("Escape");
        Frame();
        islet::Input::Of(scene).ReleaseKey("Escape");
        Frame();
    }
};

TEST_F(PauseMenuTest, EscapeStopsTimeUntilResumeAndShowsThePanelMeanwhile) {
    Frames(30);
    double before = scene.time.time;
    PressEscape();
    EXPECT_TRUE(menu->paused);
    EXPECT_TRUE(menu->panel->activeSelf());
    double atPause = scene.time.time;
    // PressEscape runs two frames, about 0.033 s, so a limit of 0.02 leaves room for one frame of
    // game time at most.
    EXPECT_LT(atPause - before, 0.02) << "time stops on the frame of the key";
    Frames(120);
    EXPECT_DOUBLE_EQ(scene.time.time, atPause) << "two seconds paused pass no game time";

    menu->Resume();
    EXPECT_FALSE(menu->panel->activeSelf());
    Frames(60);
    EXPECT_NEAR(scene.time.time - atPause, 1.0, 0.02);

    // Escape again pauses, and Escape once more resumes; a second Pause changes nothing.
    PressEscape();
    // Pausing twice does not nest: a single Escape afterwards is enough to resume.
    menu->Pause();
    EXPECT_TRUE(menu->paused);
    PressEscape();
    EXPECT_FALSE(menu->paused);
    EXPECT_EQ(scene.time.timeScale, 1);
}

TEST_F(PauseMenuTest, SoundSwitchNamesItsStateAndMainMenuLeavesWithTimeRunning) {
    EXPECT_EQ(soundLabel->text, "Sound: on");
    menu->Pause();
    menu->ToggleSound();
    EXPECT_FALSE(islet::SoundSettings::Of(scene).soundOn);
    EXPECT_EQ(soundLabel->text, "Sound: off");
    // Another switch (the collapsible menu's) changing the setting shows here too.
    islet::SoundSettings::Of(scene).soundOn = true;
    Frame();
    EXPECT_EQ(soundLabel->text, "Sound: on");

    menu->MainMenu();
    // Time must already run again when MainMenu returns, before the frame after which the load of
    // scene 0 is checked.
    EXPECT_EQ(scene.time.timeScale, 1);
    Frame();
    EXPECT_EQ(loads, std::vector<int>{0});
}

}  // namespace
}  // namespace game
