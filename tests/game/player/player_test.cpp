/*
 * Drives the player through walking, turning, falling, facing a held slime, dying and entering
 * trigger volumes. SetUp stands it on a floor and makes a physics step as long as a frame, so the
 * results can be worked out by hand. Tests push a scripted joystick, run frames and read the
 * transform, the animation flags or the player's fields, while most trigger reactions are called
 * directly. ScoreSystem::slimeScore is static, so SetUp returns it to 0 for each test.
 */
#include "game/player/player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/input/input.h"
#include "engine/physics/colliders.h"
#include "engine/prefs/prefs.h"
#include "engine/present/animation_controller.h"
#include "engine/present/particle_effect.h"
#include "game/common/game_manager.h"
#include "game/common/score_system.h"
#include "game/defence/player_hp.h"
#include "tests/support/game_builders.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using namespace islet;

// 50 of these frames make one second, and the fixed step is set to the same length.
constexpr float dt = 0.02f;

// A player standing on a floor on the "Walkable" layer, steered by the script's joystick.
class PlayerTest : public islet::testing::SceneFixture, protected testing::WalkingPlayer {
protected:
    void SetUp() override {
        scene.SetLayers({"Default", "Walkable"});
        scene.time.fixedDeltaTime = dt;
        // Copies the pointers of the built player into this fixture's own base part, so the tests
        // can use body, player and anim as members.
        static_cast<testing::WalkingPlayer&>(*this) = testing::AddWalkingPlayer(scene);
        ScoreSystem::slimeScore = 0;
    }
    // The stick counts as held only when it is deflected, so Stick(0, 0) also lets go of it.
    void Stick(float h, float v) { Input::Of(scene).SetScriptedJoystick({h, v}, h != 0 || v != 0); }
    float Yaw() const { return body->transform().eulerAngles().y; }
};

TEST_F(PlayerTest, JoystickSetsTheHeading) {
    struct Case {
        const char* what;
        float h, v;
        float yaw;
    } cases[] = {
        {"up is world +z", 0, 1, 0},
        {"right is world +x", 1, 0, 90},
        {"left", -1, 0, 270},
        {"down", 0, -1, 180},
    };
    player->rotationSpeed = 1000;  // the turn factor clamps to 1: the heading is reached in one frame
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stick(c.h, c.v);
        Frame(dt);
        EXPECT_NEAR(Yaw(), c.yaw, 1e-3);
        EXPECT_TRUE(anim->GetBool("Run"));
    }
    const Quat before = body->transform().rotation();
    Stick(0, 0);
    Frame(dt);
    EXPECT_FALSE(anim->GetBool("Run"));
    EXPECT_EQ(body->transform().rotation(), before) << "an idle stick leaves the heading alone";
}

TEST_F(PlayerTest, TurnsSixtyPercentOfTheRemainingAnglePerFrame) {
    // rotationSpeed 30 at 0.02 s: factor 0.6.
    Stick(1, 0);
    Frame(dt);
    // The turn goes from 0 toward 90: 0.6 of 90 is 54, leaving 36. The next frame leaves 0.4 of
    // that, 14.4, so the yaw is then 75.6.
    EXPECT_NEAR(Yaw(), 54, 1e-2);
    Frame(dt);
    EXPECT_NEAR(Yaw(), 90 - 36 * 0.4f, 1e-2);
}

TEST_F(PlayerTest, MovesAtMoveForceWhateverTheHeading) {
    // Lets the player settle on the floor before its starting point is taken.
    Frames(5, dt);
    const Vec3 start = body->transform().position();
    Stick(1, 0);
    Frames(50, dt);  // one second
    const Vec3 end = body->transform().position();
    EXPECT_NEAR(end.x - start.x, 5, 0.05);
    // The body is still turning from 0 toward 90 in the first of these frames, yet it does not
    // drift along z: the movement follows the stick and not the heading.
    EXPECT_NEAR(end.z - start.z, 0, 1e-3);
}

TEST_F(PlayerTest, VerticalVelocitySettlesAtMinusTwoOnTheGround) {
    body->transform().SetPosition({0, 1, 0});
    Frame(dt);
    EXPECT_FALSE(player->isGrounded);
    EXPECT_NEAR(player->velocity.y, -9.81f * dt, 1e-5) << "falling from rest";
    // A fall of 1 unit takes about 0.45 s, so these 1.2 s end with the player well settled.
    Frames(60, dt);
    EXPECT_TRUE(player->isGrounded);
    // Set to -2 before gravity is added, every frame.
    EXPECT_NEAR(player->velocity.y, -2 - 9.81f * dt, 1e-5);
    // One more frame gives the same -2.1962, which shows that gravity does not add up while the
    // player stands.
    Frame(dt);
    EXPECT_NEAR(player->velocity.y, -2 - 9.81f * dt, 1e-5);
    EXPECT_NEAR(body->transform().position().y, 0, 0.05) << "standing on the floor";
}

TEST_F(PlayerTest, FacesTheHeldSlimeAndIgnoresTheStick) {
    SceneObject* slime = scene.CreateObject("Slime");
    slime->transform().SetPosition({3, 5, 0});
    player->isVacuuming = true;
    player->slimeToLookAt = &slime->transform();
    Stick(0, -1);
    Frame(dt);
    // It moved down before it turned: it faces the slime from where it stands now.
    const Vec3 at = body->transform().position();
    // The stick still moves the body, by about 5 * 0.02 = 0.1 in this frame. Only the heading
    // disregards it.
    EXPECT_LT(at.z, -0.05f);
    // Yaw 0 looks along +z and grows toward +x, hence atan2 of x over z. With the slime 3 to the
    // right and about 0.1 ahead this is about 88 degrees.
    EXPECT_NEAR(Yaw(), glm::degrees(std::atan2(3 - at.x, 0 - at.z)), 1e-2);
    EXPECT_NEAR(body->transform().eulerAngles().x, 0, 1e-2) << "faces the slime at its own height";
    EXPECT_TRUE(anim->GetBool("Run"));
}

TEST_F(PlayerTest, DeadThenRespawn) {
    SceneObject* panel = scene.CreateObject("RespawnPanel");
    panel->SetActive(false);
    GameManager* hub = testing::AddHub(scene);
    hub->respawnPanel = panel;
    hub->playerMoveSpeed = 6;
    auto* health = body->AddComponent<PlayerHP>();
    player->playerHp = health;
    // The health component fills itself in its first frame, so the 0 below has to be set after it.
    Frame(dt);

    // Dead is called directly here, so the health that a fatal blow would have used up is set by
    // hand.
    health->currentHealth = 0;
    player->Dead();
    EXPECT_TRUE(anim->GetBool("Die"));
    EXPECT_EQ(player->moveForce, 0);
    EXPECT_TRUE(panel->activeSelf());
    const Quat heading = body->transform().rotation();
    Stick(1, 0);
    Frames(3, dt);
    EXPECT_EQ(body->transform().rotation(), heading) << "no turning while dead";
    EXPECT_FALSE(anim->GetBool("Run")) << "no Run changes while dead";

    player->Respawn();
    EXPECT_FALSE(anim->GetBool("Die"));
    // The speed comes from the hub's playerMoveSpeed, not from what the player had before it died.
    EXPECT_EQ(player->moveForce, 6);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PlayerTest, TriggerReactionsByTag) {
    SceneObject* zone = scene.CreateObject("Zone");
    auto* volume = zone->AddComponent<BoxCollider>();
    volume->isTrigger = true;
    Component& hooks = *player;
    // The steps build on one another: the menu opened by the market stays shown through both
    // medbay steps until the market is left. All three effects are checked after each step, so a
    // reaction must also leave the others alone. The coins need 3 slimes; 2 stop them.
    struct Step {
        const char* what;
        const char* tag;
        int slimeScore;
        char event;  // 'e'nter, 's'tay, 'l'eave
        bool coinsPlaying;
        bool menuShown;
        bool vfxShown;
    } steps[] = {
        {"refinery with 3 slimes plays the coins", "Refinery", 3, 'e', true, false, false},
        {"any other tag stops them", "Untagged", 3, 'e', false, false, false},
        {"refinery with 3 again", "Refinery", 3, 'e', true, false, false},
        {"refinery with 2 slimes stops them", "Refinery", 2, 'e', false, false, false},
        {"market shows its menu", "Market", 0, 'e', false, true, false},
        {"staying in the medbay shows the healing effect", "MedBay", 0, 's', false, true, true},
        {"leaving the medbay hides it", "MedBay", 0, 'l', false, true, false},
        {"leaving the market hides the menu", "Market", 0, 'l', false, false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        zone->tag = step.tag;
        ScoreSystem::slimeScore = step.slimeScore;
        // Calling the hooks directly leaves physics out, so each step is exactly one event.
        if (step.event == 'e') hooks.OnTriggerEnter(*volume);
        if (step.event == 's') hooks.OnTriggerStay(*volume);
        if (step.event == 'l') hooks.OnTriggerLeave(*volume);
        EXPECT_EQ(coins->playing, step.coinsPlaying);
        EXPECT_EQ(marketMenu->activeSelf(), step.menuShown);
        EXPECT_EQ(healthVfx->activeSelf(), step.vfxShown);
    }
}

TEST_F(PlayerTest, WalkingIntoTheMarketVolumeShowsItsMenu) {
    SceneObject* market = scene.CreateObject("Market");
    market->tag = "Market";
    market->transform().SetPosition({2, 1, 0});
    auto* volume = market->AddComponent<BoxCollider>();
    volume->isTrigger = true;
    volume->size = Vec3(1, 2, 1);
    Stick(1, 0);
    // The volume spans x from 1.5 to 2.5. At 5 units a second, 25 frames carry the player about
    // 2.5 to the right, and the 50 after that another 5, well past it.
    Frames(25, dt);
    EXPECT_TRUE(marketMenu->activeSelf());
    Frames(50, dt);
    EXPECT_FALSE(marketMenu->activeSelf()) << "walked out the other side";
}

TEST_F(PlayerTest, LoadVacuumValues) {
    player->LoadVacuumValues();
    EXPECT_FLOAT_EQ(player->vacuumWaitSpeed, 1.2f) << "no key: the player keeps its value";
    Prefs::Of(scene).SetFloat("VacuumSpeed", 0.5f);
    player->LoadVacuumValues();
    EXPECT_FLOAT_EQ(player->vacuumWaitSpeed, 0.5f);

    // A hold that never ends (or is no time at all) would keep every caught slime in the nozzle.
    const float damaged[] = {std::nanf(""), std::numeric_limits<float>::infinity(), -1, 1e9f};
    for (float stored : damaged) {
        SCOPED_TRACE(stored);
        // Cleared for each value, so the single warning expected below belongs to this one.
        scene.log.Clear();
        Prefs::Of(scene).SetFloat("VacuumSpeed", stored);
        player->LoadVacuumValues();
        // 0.5 is what the last valid load set, and no rejected value may replace it.
        EXPECT_FLOAT_EQ(player->vacuumWaitSpeed, 0.5f) << "the player keeps its value";
        EXPECT_EQ(Warnings().size(), 1u);
    }
}

}  // namespace
}  // namespace game
