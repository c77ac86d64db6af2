// The autoplayer presses buttons the way a finger does: the pointer goes down
// over the button where the canvas lays it out, and only over a button that
// is shown and takes taps.

#include <gtest/gtest.h>

#include "apps/islet/autoplay/autoplayer.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "tests/support/scene_fixture.h"

namespace islet::app::autoplay {
namespace {

class AutoplayTaps : public testing::SceneFixture {
protected:
    // A button under parent at an anchor of its rectangle, counting its taps.
    Button* AddButton(SceneObject& parent, const char* name, Vec2 anchor, int& taps) {
        SceneObject* o = scene.CreateDetached(name);
        auto* rect = o->AddComponent<UiRect>();
        rect->anchorMin = rect->anchorMax = anchor;
        rect->size = {240, 120};
        o->AddComponent<Image>();
        auto* button = o->AddComponent<Button>();
        button->AddListener([&taps] { ++taps; });
        scene.Attach(*o, &parent.transform());
        return button;
    }
    SceneObject* AddCanvas(const char* name) {
        SceneObject* o = scene.CreateObject(name);
        o->AddComponent<Canvas>();
        return o;
    }
    void Play(Autoplayer& player, int frames) {
        for (int i = 0; i < frames; ++i) {
            player.BeforeFrame(1.0f / 60.0f);
            Frame();
        }
    }
};

TEST_F(AutoplayTaps, OnTheMenuItContinuesAStoredGameAndOtherwiseStartsANewOne) {
    struct Case {
        bool canContinue;
        int continueTaps, newGameTaps;
        const char* choice;
    } cases[] = {
        {true, 1, 0, "continuing the stored game"},
        {false, 0, 1, "starting a new game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        scene.Clear();
        SceneObject* menu = AddCanvas("Canvas");
        int continueTaps = 0, newGameTaps = 0;
        AddButton(*menu, "ContinueButton", {0.5f, 0.6f}, continueTaps)->interactable = c.canContinue;
        AddButton(*menu, "NewGameButton", {0.5f, 0.45f}, newGameTaps);
        Frame();
        Autoplayer player(scene, false);
        Play(player, 30);  // it looks a moment first
        EXPECT_EQ(continueTaps, c.continueTaps);
        EXPECT_EQ(newGameTaps, c.newGameTaps);
        EXPECT_EQ(player.TakeMenuChoice(), c.choice);
        EXPECT_EQ(player.TakeMenuChoice(), "") << "said once";
    }
}

TEST_F(AutoplayTaps, ItTapsRespawnWhereTheCanvasPutsItOnlyWhenItTakesTapsAndNotWhilePaused) {
    struct Case {
        const char* what;
        bool interactable, paused;
        int taps;
    } cases[] = {
        {"shown", true, false, 1},
        {"greyed out", false, false, 0},
        {"paused by whoever watches", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.Clear();
        SceneObject* hud = AddCanvas("Hud");
        SceneObject* panel = scene.CreateObject("RespawnPanel", &hud->transform());
        auto* whole = panel->AddComponent<UiRect>();
        whole->anchorMin = {0, 0};
        whole->anchorMax = {1, 1};
        whole->size = {0, 0};
        int taps = 0, elsewhere = 0;
        // Off the middle, so a press anywhere but the button's own rectangle would miss it.
        AddButton(*panel, "RespawnButton", {0.8f, 0.2f}, taps)->interactable = c.interactable;
        AddButton(*hud, "Decoy", {0.5f, 0.5f}, elsewhere);
        if (c.paused) {
            SceneObject* pause = scene.CreateObject("Pause", &hud->transform());
            SceneObject* pausePanel = scene.CreateObject("PausePanel", &pause->transform());
            SceneObject* box = scene.CreateObject("Box", &pausePanel->transform());
            int resumed = 0;
            AddButton(*box, "ResumeButton", {0.5f, 0.8f}, resumed);
            Frame();
            Autoplayer player(scene, false);
            Play(player, 30);
            EXPECT_EQ(resumed, 0) << "the pause is left to the person";
            EXPECT_EQ(taps, 0);
            continue;
        }
        Frame();
        Autoplayer player(scene, false);
        Play(player, 30);  // half a second: one tap, not one a frame
        EXPECT_EQ(taps, c.taps);
        EXPECT_EQ(elsewhere, 0);
    }
}

}  // namespace
}  // namespace islet::app::autoplay
