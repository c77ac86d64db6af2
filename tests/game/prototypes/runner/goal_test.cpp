/*
 * Checks the finish side of a runner level: goals being drawn and counted down, matches turned
 * into score and fuel, targets that multiply the score, and the panel that shows it all.
 * Components are built by hand in a test scene, wired through their public fields and advanced
 * with Frame(). Much of what they share sits in Crossroad's static fields, which the fixture sets
 * back before a test starts. A handler or routine is called directly where a test needs no
 * physics.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/physics/colliders.h"
#include "engine/present/particle_effect.h"
#include "engine/present/renderer.h"
#include "engine/routine/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "game/prototypes/runner/finish_config.h"
#include "game/prototypes/runner/ground_gen.h"
#include "game/prototypes/runner/ui_elements.h"
#include "tests/game/prototypes/runner/runner_fixture.h"

namespace game::testing {
namespace {

using islet::SceneObject;
using islet::Vec3;

class GoalTest : public RunnerFixture {};

// Difficulty 2 means two draws, each adding 3 to one colour, so the total is 6. Three results put
// 6 in one colour, such as {6, 0, 0}, and three put 3 in two, such as {3, 0, 3}: six in all.
TEST_F(GoalTest, DifficultyAddsDrawsOfThreeToTheScenesGoal) {
    std::set<std::vector<int>> seen;
    // The draws are random, so the loop repeats until an unseen result is very unlikely. If the
    // colours are equally likely, {6, 0, 0} has a chance of 1 in 9 a run.
    for (int run = 0; run < 60; ++run) {
        auto* g = scene.CreateObject("Goal")->AddComponent<GoalManager>();
        // Cleared before the first frame because the draws add to whatever goal is already set.
        g->goal = {0, 0, 0};
        g->difficulty = 2;
        Frame();
        int total = g->goal[0] + g->goal[1] + g->goal[2];
        EXPECT_EQ(total, 6);
        for (int v : g->goal) EXPECT_TRUE(v == 0 || v == 3 || v == 6) << v;
        seen.insert(g->goal);
    }
    EXPECT_EQ(seen.size(), 6u) << "6 in one colour or 3 in two, every way";
}

TEST_F(GoalTest, MatchesCountDownToZeroAndTheLastGoalEndsTheTrack) {
    auto* gen = scene.CreateObject("Level")->AddComponent<GroundGen>();
    // The goal manager reaches the track through the registry, so the generator must be published
    // before the last goal is met.
    Crossroad::groundGen = gen;
    goals->goal = {3, 0, 1};
    // One report more than the goal of 3: the goal stops at 0 instead of going to -1, while the
    // total still reaches 4. The track is not done, because colour 2 still wants one.
    for (int i = 0; i < 4; ++i) goals->ReportMatch(0);
    EXPECT_EQ(goals->goal[0], 0);
    EXPECT_EQ(goals->matchTotal[0], 4);
    EXPECT_FALSE(gen->done);
    goals->ReportMatch(2);
    EXPECT_TRUE(gen->done) << "every goal is met";
    goals->ReportMatch(1);
    EXPECT_EQ(goals->goal[1], 0);
    EXPECT_EQ(goals->matchTotal[1], 1) << "matches of a met colour still count";
}

// Score rises by one a match, but fuel depends on how the matches group: 3 of one colour give 1, 6
// of one colour give 4, and 3 each of two colours give 3.
TEST_F(GoalTest, ResolveScoreTurnsMatchesIntoScoreAndFuel) {
    struct Case {
        const char* name;
        std::array<int, 3> matched;
        float fuelBefore;
        float score, fuel;
    };
    const Case cases[] = {
        {"three of one colour", {3, 0, 0}, 0, 3, 1},        {"three red and three blue", {3, 0, 3}, 0, 6, 3},
        {"six of one colour", {0, 6, 0}, 0, 6, 4},          {"two of a colour", {2, 0, 0}, 0, 2, 0},
        {"past the limit of 20: 32", {3, 3, 0}, 19, 6, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Crossroad::score = 0;
        Crossroad::fuel = c.fuelBefore;
        // Only the row that starts with fuel gets the low limit of 20. There {3, 3, 0}, worth 3
        // from an empty tank, takes 19 to 32: passing the limit is not a clamp to 20, nor a plain
        // sum of 22.
        Crossroad::mxFl = c.fuelBefore > 0 ? 20 : 30;
        goals->matchTotal = c.matched;
        goals->ResolveScore();
        EXPECT_EQ(Crossroad::score, c.score);
        EXPECT_EQ(Crossroad::fuel, c.fuel);
        // The totals are emptied by the call, so the same matches cannot be counted by a later
        // one.
        EXPECT_EQ(goals->matchTotal, (std::array<int, 3>{0, 0, 0}));
    }
}

TEST_F(GoalTest, ATargetConfiguredWithFiveIsPaintedAndLabelledAndOnlyTheFirstTargetMultiplies) {
    islet::Material red, green, blue;
    Crossroad::mats = {&red, &green, &blue};
    auto* config = scene.CreateObject("Finish")->AddComponent<FinishConfig>();
    SceneObject* zones = scene.CreateObject("Zones");
    zones->transform().localPosition = {0, 0, 100};
    config->scoreZones = zones;
    // The template stays detached and its references point at its own plate and label. The checks
    // below read the copy's components, so they pass only if the copy's references lead to its own
    // parts.
    SceneObject* model = scene.CreateDetached("Target");
    auto* plate = model->AddComponent<islet::MeshRenderer>();
    auto* label = model->AddComponent<islet::WorldText>();
    auto* proto = model->AddComponent<MultipliersTargets>();
    proto->rend = plate;
    proto->tmp = label;
    config->multiplier = model;

    // The target is there without a Frame(), so the routine must spawn it as soon as it is
    // started.
    config->StartRoutine(config->SpawnMultiplier(5));
    ASSERT_EQ(zones->transform().childCount(), 1);
    SceneObject& five = zones->transform().GetChild(0)->object();
    auto* target = five.GetComponent<MultipliersTargets>();
    EXPECT_EQ(target->multiplier, 5);
    EXPECT_EQ(five.GetComponent<islet::MeshRenderer>()->material.get(), &blue) << "mats[5 mod 3]";
    EXPECT_EQ(five.GetComponent<islet::WorldText>()->text, "X5");
    // The position is local to the zones object: 5 + 4 x 5 = 25, and the parent's own z of 100
    // plays no part.
    EXPECT_EQ(five.transform().localPosition, Vec3(0, -1, 25)) << "at 5, moved 4 x 5 along its z and 1 down";

    SceneObject* runner = scene.CreateObject("Runner");
    runner->tag = "Player";
    auto& body = *runner->AddComponent<islet::SphereCollider>();
    Crossroad::score = 7;
    // Called through the base class, the handler runs at once without a physics step.
    static_cast<islet::Component*>(target)->OnTriggerEnter(body);
    // 7 x 5 = 35, and the flag then drops. It is static, so it blocks other targets as well as
    // this one: a second hit by 3 would have given 105.
    EXPECT_EQ(Crossroad::score, 35);
    EXPECT_FALSE(Crossroad::multiplierFLag);
    auto* second = scene.CreateObject("Second")->AddComponent<MultipliersTargets>();
    second->multiplier = 3;
    static_cast<islet::Component*>(second)->OnTriggerEnter(body);
    static_cast<islet::Component*>(target)->OnTriggerEnter(body);
    EXPECT_EQ(Crossroad::score, 35) << "once for the whole program";
}

TEST_F(GoalTest, TheCelebrationPlaysOnce) {
    auto* line = scene.CreateObject("Line")->AddComponent<FinishLine>();
    auto* effect = scene.CreateObject("Confetti")->AddComponent<islet::ParticleEffect>();
    line->WinParticles = {effect};
    line->PlayParticles();
    EXPECT_TRUE(effect->isPlaying());
    // Stopped by hand so that a second start would show up in isPlaying().
    effect->Stop();
    line->PlayParticles();
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_FALSE(line->PlayParticle);
}

// The panel: the shown score counts up one a frame, a met colour swaps its number for its mark, and the
// win screen hides the goals and puts the score in the middle.
TEST_F(GoalTest, ThePanelCountsUpOneAFrameAndMarksMetColours) {
    SceneObject* panel = scene.CreateObject("Panel");
    auto* ui = panel->AddComponent<UiElements>();
    // Builds a number label with a switched-off mark as its child. The panel swaps the two when
    // the colour's goal reaches 0.
    auto label = [&](const char* name) {
        SceneObject* o = scene.CreateObject(name, &panel->transform());
        auto* mark = scene.CreateObject("Mark", &o->transform())->AddComponent<islet::Image>();
        mark->SetEnabled(false);
        return o->AddComponent<islet::TextLabel>();
    };
    ui->RedGoal = label("Red");
    ui->GreenGoal = label("Green");
    ui->BlueGoal = label("Blue");
    ui->Points = scene.CreateObject("Points", &panel->transform())->AddComponent<islet::TextLabel>();
    SceneObject* win = scene.CreateObject("Win", &panel->transform());
    win->SetActive(false);
    ui->WinScreen = &win->transform();
    SceneObject* goalParent = scene.CreateObject("Goals", &panel->transform());
    ui->GoalParent = &goalParent->transform();
    goals->goal = {2, 0, 5};
    // Lets the panel begin with a score of 0, so the count to 30 starts from a known value.
    Frame();
    Crossroad::score = 30;
    int frames = 0;
    // The bound of 100 ends the loop if the shown score never reaches 30.
    while (ui->Points->text != "30" && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(ui->RedGoal->text, "2");
    EXPECT_TRUE(ui->RedGoal->enabled());
    EXPECT_FALSE(ui->GreenGoal->enabled()) << "a met colour hides its number";
    EXPECT_TRUE(ui->GreenGoal->object().GetComponentInChildren<islet::Image>(true)->enabled());
    EXPECT_FALSE(ui->BlueGoal->object().GetComponentInChildren<islet::Image>(true)->enabled());

    // Activating the win screen is the only signal given; the panel notices it on its next frame.
    win->SetActive(true);
    Frame();
    EXPECT_FALSE(goalParent->activeSelf());
    EXPECT_EQ(ui->Points->transform().position(), Vec3(540, 1160, 0)) << "1080 x 1920: (540, 960 + 200)";
}

TEST_F(GoalTest, ResetLoadsTheNextLevelAndWrapsFromTheLast) {
    std::vector<int> loaded;
    scene.SetSceneLoader(
        [&](islet::Scene& s, int index) {
            loaded.push_back(index);
            s.SetCurrentScene(index, "level");
            s.CreateObject("Panel")->AddComponent<UiElements>();
            return true;
        },
        4);
    // With four levels, 0 leads to 1 and 3 wraps to 0. Each round records its own start as well,
    // which gives 0, 1, 3, 0.
    for (int start : {0, 3}) {
        ASSERT_TRUE(scene.LoadSceneNow(start));
        Crossroad::score = 12;
        scene.FindObjectOfType<UiElements>()->Reset();
        EXPECT_EQ(Crossroad::score, 0);
        // Gives the load that Reset() asked for a frame to happen before the next round; the score
        // is already 0 by then.
        Frame();
    }
    EXPECT_EQ(loaded, (std::vector<int>{0, 1, 3, 0}));
}

}  // namespace
}  // namespace game::testing
