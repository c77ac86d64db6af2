/*
 * Checks on-screen behaviours by building a small scene, wiring public fields by hand, running
 * frames of a chosen length and reading back label text, colours, button state, rotations and
 * active flags. Fields are wired before the frame that must see them, so the order of set-up,
 * frame and check matters. Most tests share the fixture's scene, while the stored-game cases build
 * a scene of their own so that saved values cannot carry over. Two tests also read the errors or
 * warnings, to show that a missing part is passed over quietly.
 */
#include <gtest/gtest.h>

#include "engine/data/asset.h"
#include "engine/prefs/prefs.h"
#include "engine/present/animation_controller.h"
#include "engine/present/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "game/common/score_handler.h"
#include "game/progress/fade_text.h"
#include "game/progress/menu_collapse.h"
#include "game/progress/menu_manager.h"
#include "game/progress/ui_look_to_camera.h"
#include "tests/support/game_builders.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using islet::Prefs;
using islet::TextLabel;

class HudTest : public islet::testing::SceneFixture {
protected:
    TextLabel* Label(const std::string& name) { return scene.CreateObject(name)->AddComponent<TextLabel>(); }
};

TEST_F(HudTest, CountersShowTheLedgerInTheirFormats) {
    TextLabel* gold = Label("Gold");
    TextLabel* jar = Label("Jar");
    ScoreHandler* ledger = testing::AddLedger(scene);
    ledger->goldScore = gold;
    ledger->slimeScore = jar;
    ledger->ownedGold = 125;
    ledger->slimesInJar = 3;
    Frame();
    // The slime label reads carried/capacity, and no capacity has been set yet, so 3 slimes show
    // as "3/0".
    EXPECT_EQ(gold->text, "125");
    EXPECT_EQ(jar->text, "3/0");

    // The steps run in order on one ledger, so each expected text builds on the one before: 125 -
    // 130 = -5, then -5 + 1005 = 1000, and 2 - 3 = -1 slimes. Inserting or moving a step changes
    // the expectations after it.
    struct Step {
        const char* what;
        std::function<void()> apply;
        const char* gold;
        const char* jar;
    } steps[] = {
        {"capacity 6 with 3 carried", [&] { ledger->UpdateSlimeCapacity(6); }, "125", "3/6"},
        {"one more slime", [&] { ledger->AddSlimes(1); }, "125", "4/6"},
        {"unload two", [&] { ledger->RemoveSlimes(2); }, "125", "2/6"},
        {"pay 130", [&] { ledger->RemoveGold(130); }, "-5", "2/6"},
        {"earn 0", [&] { ledger->AddGold(0); }, "-5", "2/6"},
        {"earn 1005", [&] { ledger->AddGold(1005); }, "1000", "2/6"},
        {"not clamped", [&] { ledger->RemoveSlimes(3); }, "1000", "-1/6"},
    };
    // No frame runs inside the loop, so the ledger's own methods must rewrite the labels before
    // they return.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.apply();
        EXPECT_EQ(gold->text, step.gold);
        EXPECT_EQ(jar->text, step.jar);
    }
}

TEST_F(HudTest, ContinueButtonIsOfferedOnlyWhenGoldIsStored) {
    struct Case {
        const char* what;
        bool stored;
        int score;
        bool interactable;
    } cases[] = {
        {"empty store", false, 0, false}, {"stored 0 is a game", true, 0, true}, {"stored 123", true, 123, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        islet::Scene local;
        // The three cases separate a key that is absent from a key that holds 0: the button
        // depends on the key being there, not on its value.
        if (c.stored) Prefs::Of(local).SetInt("Score", c.score);
        islet::Button* button = local.CreateObject("Continue")->AddComponent<islet::Button>();
        MenuManager* menu = local.CreateObject("Menu")->AddComponent<MenuManager>();
        menu->loadButton = button;
        local.RunFrame(1.0f / 60);
        EXPECT_EQ(button->interactable, c.interactable);
    }
}

TEST_F(HudTest, FadeInHoldsThenFadesOutAtASteadyFrameTime) {
    TextLabel* label = Label("Announcement");
    label->color = {0.2f, 0.4f, 0.6f, 1};
    fadeText* fade = label->object().AddComponent<fadeText>();
    // A quarter is exact in binary floating point, so the sums 0.25, 0.5, 0.75 and 1 can be
    // compared without a tolerance.
    const float dt = 0.25f;
    Frame(dt);
    fade->FadeTextIn();
    // The first alpha is taken before another frame runs: FadeTextIn drops the label from 1 and
    // applies one step itself, giving 0.25. Three frames then reach 1.
    std::vector<float> alphas{label->color.a};
    for (int i = 0; i < 3; ++i) {
        Frame(dt);
        alphas.push_back(label->color.a);
    }
    EXPECT_EQ(alphas, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(label->color.r, 0.2f) << "the other channels stay";
    EXPECT_EQ(label->color.b, 0.6f);

    // Held at 1 for 2 s: the hold starts on the frame after alpha reached 1.
    int held = 0;
    // The limit of 100 ends the loop if the label never starts to fade, so that the test fails
    // instead of hanging.
    while (label->color.a == 1.0f && held < 100) {
        Frame(dt);
        ++held;
    }
    // The count includes the frame that takes alpha below 1, so 1 + 2 / 0.25 = 9, and the list
    // below already starts at 0.75 without a further frame.
    EXPECT_EQ(held, 9) << "one frame to see alpha 1, then 2 s of 0.25 s frames";
    std::vector<float> out{label->color.a};
    // Three frames bring 0.75 down to 0, and the fourth shows that alpha stays there instead of
    // going negative.
    for (int i = 0; i < 4; ++i) {
        Frame(dt);
        out.push_back(label->color.a);
    }
    EXPECT_EQ(out, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f, 0.0f}));
}

TEST_F(HudTest, FadeWithoutALabelDoesNothing) {
    fadeText* fade = scene.CreateObject("Bare")->AddComponent<fadeText>();
    fade->FadeTextIn();
    fade->FadeTextOut();
    // Ten frames of 0.25 s give 2.5 s, time enough for a running fade to touch the label that is
    // not there.
    Frames(10, 0.25f);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(HudTest, LabelFacesTheMainCameraAndDoesNothingWithoutOne) {
    islet::SceneObject* sign = scene.CreateDetached("Sign");
    sign->AddComponent<UILookToCamera>();
    islet::SceneObject* camera = scene.CreateDetached("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<islet::Camera>();
    camera->transform().SetPosition({0, 0, -10});
    // Loaded together, as a scene load does: every object wakes before any is enabled.
    islet::SceneObject* root = scene.CreateDetached("Root");
    sign->transform().SetParent(&root->transform());
    camera->transform().SetParent(&root->transform());
    scene.Attach(*root, nullptr);
    Frame();
    // The sign stands at the origin and the camera at z = -10, so a forward z of -1 means that the
    // sign's forward axis points to the camera.
    EXPECT_NEAR(sign->transform().forward().z, -1, 1e-5);

    islet::SceneObject* lonely = scene.CreateObject("Lonely");
    // Switching the camera object off leaves no active main camera, so the yaw of 30 set by hand
    // must survive two frames.
    camera->SetActive(false);
    lonely->transform().SetEulerAngles({0, 30, 0});
    lonely->AddComponent<UILookToCamera>();
    Frames(2);
    EXPECT_NEAR(lonely->transform().eulerAngles().y, 30, 1e-3);
}

TEST_F(HudTest, MenuToggleHidesTheJoystickWhileOpenAndTwiceRestoresEverything) {
    auto graph = std::make_unique<islet::AnimationGraph>();
    graph->name = "Menu";
    // Both controllers use this one graph, whose "show" starts at 0, that is, false.
    graph->parameters.push_back(islet::AnimationParameter{"show", islet::AnimationParameterKind::Bool, 0});
    auto* menuGraph = static_cast<islet::AnimationGraph*>(islet::AssetStore::Of(scene).Add(std::move(graph)));
    islet::SceneObject* panel = scene.CreateDetached("Panel");
    panel->AddComponent<islet::AnimationController>()->graph = menuGraph;
    islet::SceneObject* rig = scene.CreateDetached("Rig");
    rig->AddComponent<islet::AnimationController>()->graph = menuGraph;
    // The panel and rig are attached after their graph is set, so the controllers already have it
    // when they enter the scene.
    scene.Attach(*panel, nullptr);
    scene.Attach(*rig, nullptr);
    islet::SceneObject* joystick = scene.CreateObject("Joystick");
    MenuCollapse* menu = scene.CreateObject("Menu")->AddComponent<MenuCollapse>();
    menu->PanelMenu = panel;
    menu->Camera = rig;
    menu->Joystick = joystick;
    Frame();
    auto* panelAnim = panel->GetComponent<islet::AnimationController>();
    auto* rigAnim = rig->GetComponent<islet::AnimationController>();
    menu->ShowIdleMenu();
    EXPECT_TRUE(panelAnim->GetBool("show"));
    EXPECT_TRUE(rigAnim->GetBool("show"));
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(joystick->activeSelf());
    // The same call closes what it opened: it clears "show" on both controllers, hides the panel
    // and brings the joystick back.
    menu->ShowIdleMenu();
    EXPECT_FALSE(panelAnim->GetBool("show"));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(rigAnim->GetBool("show"));
    EXPECT_TRUE(joystick->activeSelf());

    // The joystick object doubles as a panel without a controller. It must stay active, so the
    // method has to give up before it hides anything.
    menu->PanelMenu = joystick;  // no animation controller: nothing happens
    menu->ShowIdleMenu();
    EXPECT_TRUE(joystick->activeSelf());
    EXPECT_TRUE(Warnings().empty());
}

}  // namespace
}  // namespace game
