// The prototype's character: it walks where the keys or a script's joystick
// point, turns that way, starts hurt, and shows its health.

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/text_label.h"
#include "game/defence/player_hp.h"
#include "game/prototypes/grid/grid_character.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using islet::Vec3;

class CharacterTest : public islet::testing::SceneFixture {};

TEST_F(CharacterTest, ItWalksTurnsStartsHurtAndShowsItsHealth) {
    islet::SceneObject* player = scene.CreateObject("Player");
    auto* hp = player->AddComponent<PlayerHP>();
    // A value other than startingHealth shows that the walker overwrites the health in the first
    // frame, from 100 to 60, and that the label shows the new value.
    hp->currentHealth = 100;
    auto* walker = player->AddComponent<GridCharacter>();
    walker->speed = 10;
    walker->startingHealth = 60;
    walker->healthText = scene.CreateObject("Health")->AddComponent<islet::TextLabel>();
    Frame();
    EXPECT_EQ(hp->currentHealth, 60);
    EXPECT_EQ(walker->healthText->text, "Health 60");

    // At speed 10 a straight second covers 10 units. The diagonal is scaled to length 1 first, so
    // each axis covers 10 / 1.4142 = 7.0711. Yaw turns from +z toward +x, which puts back and left
    // at 225.
    struct Case {
        const char* name;
        islet::Vec2 axes;
        Vec3 step;  // in one second
        float yaw;
    } cases[] = {
        {"ahead", {0, 1}, {0, 0, 10}, 0},
        {"right", {1, 0}, {10, 0, 0}, 90},
        {"back and left, no faster than straight", {-1, -1}, {-7.0711f, 0, -7.0711f}, 225},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The player is not put back between cases, so the distance is measured from where the
        // case began.
        Vec3 from = player->transform().position();
        islet::Input::Of(scene).SetScriptedJoystick(c.axes, true);
        RunFor(1);
        Vec3 moved = player->transform().position() - from;
        EXPECT_NEAR(moved.x, c.step.x, 0.2);
        EXPECT_NEAR(moved.z, c.step.z, 0.2);
        EXPECT_NEAR(player->transform().eulerAngles().y, c.yaw, 0.01);
    }
    // With the scripted stick released the position must stay exactly equal, so no leftover speed
    // may carry the player on.
    islet::Input::Of(scene).SetScriptedJoystick({0, 0}, false);
    Vec3 resting = player->transform().position();
    RunFor(0.5);
    EXPECT_EQ(player->transform().position(), resting);
}

}  // namespace
}  // namespace game
