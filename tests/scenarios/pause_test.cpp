// Pausing the real game: Escape stops its time behind the pause panel, the
// panel takes the taps meant for what lies under it, and Resume lets time run.

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "tests/support/main_game_fixture.h"

namespace islet::scenarios {
namespace {

class PauseTest : public islet::testing::MainGameFixture {};

TEST_F(PauseTest, EscapeStopsTheGameBehindThePausePanelUntilResume) {
    Load(kGameScene);
    RunFor(0.5);
    Input::Of(scene).PressKey("Escape");
    Frame();
    Input::Of(scene).ReleaseKey("Escape");
    ASSERT_TRUE(Active("/Hud/PausePanel"));
    double pausedAt = scene.time.time;
    Frames(120);
    EXPECT_DOUBLE_EQ(scene.time.time, pausedAt) << "no game time passes while paused";
    Input::Of(scene).SetScriptedJoystick({0, 1}, true);
    Frames(30);
    EXPECT_NEAR(Object("/Player")->transform().position().z, 0, 0.01f) << "the player does not walk";
    Input::Of(scene).SetScriptedJoystick({0, 0}, false);

    // A tap on the joystick's place lands on the panel, not on the stick.
    auto* stick = Get<UiRect>("/Hud/Joystick");
    ASSERT_NE(stick, nullptr);
    SceneObject* under = UiSystems::Ensure(scene).ElementAt(stick->screenRect().center());
    ASSERT_NE(under, nullptr);
    EXPECT_NE(under->Path().find("/Hud/PausePanel"), std::string::npos) << under->Path();

    Tap("/Hud/PausePanel/Box/ResumeButton");
    EXPECT_FALSE(Active("/Hud/PausePanel"));
    RunFor(1.0);
    EXPECT_NEAR(scene.time.time - pausedAt, 1.0, 0.02);
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace islet::scenarios
