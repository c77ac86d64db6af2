/*
 * Takes the player's health from full through damage, healing, death and respawn, together with
 * the bar that shows it and the medbay that restores it. SetUp wires the objects to one another by
 * hand and runs one frame, so the components' first-frame work is done before a test touches them.
 * A test then calls the health component directly or, for the medbay, steps physics, and reads the
 * outcome from the bar, the display, the character and the hub. The death event is static and
 * outlives a scene, so it is cleared both before and after each test.
 */
#include "game/defence/player_hp.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/physics/colliders.h"
#include "engine/ui/gradient.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/common/game_manager.h"
#include "game/defence/day_night_cycle.h"
#include "game/defence/health_bar.h"
#include "game/defence/medbay_handler.h"
#include "game/player/player.h"
#include "tests/support/game_builders.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using namespace islet;

// The player's object with its health and character, the health bar on a slider (0 to 100) with a red to
// green gradient, the health display, and the hub with its respawn panel.
class PlayerHPTest : public islet::testing::SceneFixture {
protected:
    GameManager* hub = nullptr;
    SceneObject* body = nullptr;
    PlayerHP* health = nullptr;
    Player* player = nullptr;
    HealthBar* bar = nullptr;
    Slider* slider = nullptr;
    Image* fill = nullptr;
    SceneObject* display = nullptr;
    Gradient gradient;
    int deaths = 0;

    // Also called again by tables of cases: each case starts from an emptied scene.
    void SetUp() override {
        scene.Clear();
        scene.log.Clear();
        deaths = 0;
        // SetUp can run twice with no TearDown between, and the event is static: without this
        // Clear the second subscription would join the first, and one death would count as two.
        PlayerHP::OnPlayerDied.Clear();
        PlayerHP::OnPlayerDied.Subscribe(nullptr, [this] {
            ++deaths;
            // The death is announced after the display hides and before the flag is set.
            EXPECT_FALSE(display->activeSelf());
            EXPECT_FALSE(health->isDead);
        });
        gradient.keys = {{0, Color(1, 0, 0, 1)}, {1, Color(0, 1, 0, 1)}};
        hub = testing::AddHub(scene);
        hub->respawnPanel = scene.CreateObject("RespawnPanel");
        hub->respawnPanel->SetActive(false);
        display = scene.CreateObject("HealthUI");
        slider = display->AddComponent<Slider>();
        fill = scene.CreateObject("Fill", &display->transform())->AddComponent<Image>();
        slider->fill = fill;
        bar = display->AddComponent<HealthBar>();
        bar->slider = slider;
        bar->fill = fill;
        bar->gradient = &gradient;
        body = scene.CreateObject("Player");
        body->tag = "Player";
        health = body->AddComponent<PlayerHP>();
        health->healthBar = bar;
        // The display object also carries the slider and the bar, so hiding it at death hides them
        // too.
        health->healthUI = display;
        player = body->AddComponent<Player>();
        player->playerHp = health;
        hub->player = body;
        hub->PlayerHP = health;
        // This frame fills the health to its maximum, so a test that sets currentHealth by hand
        // has to do it afterwards or the value would be overwritten.
        Frame();
    }
    void TearDown() override { PlayerHP::OnPlayerDied.Clear(); }
};

TEST_F(PlayerHPTest, TheFirstFrameFillsTheHealthAndTheBar) {
    EXPECT_EQ(health->currentHealth, 100);
    EXPECT_EQ(slider->maxValue(), 100);
    EXPECT_EQ(slider->value(), 100);
    EXPECT_EQ(fill->color, Color(0, 1, 0, 1));
    // The first fill puts the slider straight at its value. The easing flag stays false until
    // damage or healing raises it.
    EXPECT_FALSE(bar->setHealth);
}

TEST_F(PlayerHPTest, ABlowThatReachesZeroRunsTheDeathStepsOnce) {
    struct Case {
        int health;
        int blow;
        bool dies;
        float barTarget;
    };
    // barTarget is the health straight after the blow, before death sets it to 0: 3 - 10 leaves
    // the bar's target at -7 while currentHealth ends at 0. The last case, 11 - 10 = 1, is the
    // smallest health that survives.
    const Case cases[] = {{10, 10, true, 0}, {3, 10, true, -7}, {11, 10, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.health << " hit by " << c.blow);
        SetUp();
        health->currentHealth = c.health;
        health->TakeDamage(c.blow);
        EXPECT_EQ(health->isDead, c.dies);
        EXPECT_EQ(deaths, c.dies ? 1 : 0);
        EXPECT_EQ(bar->currentValue, c.barTarget);
        EXPECT_EQ(health->currentHealth, c.dies ? 0 : c.health - c.blow);
        EXPECT_EQ(display->activeSelf(), !c.dies);
        EXPECT_EQ(hub->respawnPanel->activeSelf(), c.dies) << "the character asks the hub for its panel";
        EXPECT_EQ(player->moveForce, c.dies ? 0 : 5);
        if (c.dies) {
            health->TakeDamage(c.blow);
            EXPECT_EQ(deaths, 1) << "a dead player takes no more damage";
            EXPECT_EQ(health->currentHealth, 0);
        }
    }
}

TEST_F(PlayerHPTest, TheBarEasesTowardItsTargetAndItsGradient) {
    health->TakeDamage(50);
    Frame(0.1f);
    // The target falls from 100 to 50; 30 % of that gap is 15, so the slider reads 85.
    EXPECT_NEAR(slider->value(), 100 - 50 * 0.3f, 1e-3) << "30 % of the gap in a frame of 0.1 s";
    health->TakeDamage(40);
    // The target is now 10. Each frame closes only a share of what remains, so the slider creeps
    // up on 10, and the test needs many frames and a tolerance.
    Frames(240);
    EXPECT_NEAR(slider->value(), 10, 1e-2);
    // The gradient runs from red at 0 to green at 1, so 10 of 100 mixes 0.9 red with 0.1 green.
    EXPECT_NEAR(fill->color.r, 0.9f, 1e-2) << "the gradient at a tenth";
    EXPECT_NEAR(fill->color.g, 0.1f, 1e-2);
    EXPECT_TRUE(bar->setHealth) << "the bar keeps easing";
}

TEST_F(PlayerHPTest, HealingRaisesOnlyBelowTheMaximumWithoutClampAndEvenWhileDead) {
    struct Case {
        int from;
        int expected;
    };
    // The maximum is compared only before adding: 98 is below 100, so the full 5 goes on top and
    // gives 103. At 100 and 104 nothing is added.
    for (const Case& c : {Case{98, 103}, Case{100, 100}, Case{104, 104}}) {
        SCOPED_TRACE(c.from);
        health->currentHealth = c.from;
        // Lowered for each case, so that a raised flag below can only come from this Heal.
        bar->setHealth = false;
        health->Heal(5);
        EXPECT_EQ(health->currentHealth, c.expected);
        EXPECT_EQ(bar->setHealth, c.from < 100);
    }
    health->currentHealth = 1;
    health->TakeDamage(1);
    ASSERT_TRUE(health->isDead);
    health->Heal(5);
    EXPECT_EQ(health->currentHealth, 5) << "a dead player in the medbay gains health";
    EXPECT_TRUE(health->isDead);
    health->TakeDamage(50);
    EXPECT_EQ(health->currentHealth, 5) << "and still takes no damage until the respawn";
}

TEST_F(PlayerHPTest, ARaisedMaximumSurvivesARespawn) {
    health->SetMaxHealth(120);
    EXPECT_EQ(health->currentHealth, 120);
    EXPECT_EQ(slider->maxValue(), 120);
    health->TakeDamage(200);
    ASSERT_TRUE(health->isDead);
    // Differs from the 5 the character starts with, so the check on moveForce shows that the
    // respawn takes the hub's speed and does not restore the old one.
    hub->playerMoveSpeed = 6;
    hub->RespawnPlayer();
    EXPECT_FALSE(health->isDead);
    EXPECT_EQ(health->currentHealth, 120);
    EXPECT_EQ(bar->currentValue, 120);
    EXPECT_TRUE(display->activeSelf());
    EXPECT_FALSE(hub->respawnPanel->activeSelf());
    EXPECT_EQ(player->moveForce, 6);
    EXPECT_EQ(deaths, 1);
}

TEST_F(PlayerHPTest, TheRespawnStartsADaySwitchAndClearsTheCounters) {
    testing::Clock clock = testing::AddClock(scene);
    hub->DayNightCycle = clock.clock;
    hub->enemiesSpawned = 3;
    hub->enemiesDestroyed = 1;
    health->TakeDamage(100);
    hub->RespawnPlayer();
    EXPECT_EQ(hub->enemiesSpawned, 0);
    EXPECT_EQ(hub->enemiesDestroyed, 0);
    EXPECT_EQ(Infos().back(), "Switching to day!");
    EXPECT_FALSE(clock.clock->isNight);
}

TEST_F(PlayerHPTest, TheDevelopmentKeyHurtsByFive) {
    Input::Of(scene).PressKey("Space");
    Frame();
    // The key is released and a second frame run to show that one press hurts once: 100 - 5 = 95.
    Input::Of(scene).ReleaseKey("Space");
    Frame();
    EXPECT_EQ(health->currentHealth, 95);
    EXPECT_EQ(bar->currentValue, 95);
}

TEST_F(PlayerHPTest, DieTakesAThousandWithoutTheDeathSteps) {
    health->Die();
    // 100 - 1000 is kept as it is: Die hides the display but neither clamps the health, nor sets
    // isDead, nor announces the death.
    EXPECT_EQ(health->currentHealth, -900);
    EXPECT_FALSE(display->activeSelf());
    EXPECT_FALSE(health->isDead);
    EXPECT_EQ(deaths, 0);
}

// The medbay's healing area with a player body inside, stepped by physics.
class MedbayTest : public PlayerHPTest {
protected:
    void SetUp() override {
        PlayerHPTest::SetUp();
        SceneObject* area = scene.CreateObject("HealArea");
        area->tag = "MedBay";
        area->AddComponent<BoxCollider>()->isTrigger = true;
        area->AddComponent<MedbayHandler>();
        // Neither object is given a position, so the player's box lies inside the area from the
        // start.
        body->AddComponent<BoxCollider>();
    }
    // Only physics runs here, no frames, so the healing in these tests can be counted in physics
    // steps.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) scene.RunPhysicsStep();
    }
};

TEST_F(MedbayTest, EachStepInsideHealsOneUpToTheMaximum) {
    Steps(1);  // the area sees the body from the first step
    health->currentHealth = 99;
    Steps(1);
    EXPECT_EQ(health->currentHealth, 100);
    Steps(5);
    EXPECT_EQ(health->currentHealth, 100) << "at the maximum nothing more";

    health->currentHealth = 90;
    body->AddComponent<SphereCollider>();
    // In the first step the box heals one, 91, and the sphere enters. In the second both heal, 93,
    // and the step after that gives 95.
    Steps(2);
    EXPECT_EQ(health->currentHealth, 93) << "the second collider heals too, from the step after it entered";
    Steps(1);
    EXPECT_EQ(health->currentHealth, 95);
}

TEST_F(MedbayTest, OnlyCollidersTaggedPlayerAreHealed) {
    // The body keeps its collider and stays inside the area with health to regain, so the tag
    // alone holds the healing back.
    body->tag = "Untagged";
    health->currentHealth = 50;
    Steps(3);
    EXPECT_EQ(health->currentHealth, 50);
}

}  // namespace
}  // namespace game
