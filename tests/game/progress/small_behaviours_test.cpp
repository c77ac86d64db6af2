/*
 * Covers small helpers one at a time: joined preference keys, turning toward a target, removal
 * after a delay and the registered colour table. Apart from the key test, each one adds a
 * component to the fixture's scene and reads the result.
 */
#include <gtest/gtest.h>

#include "game/progress/look_at.h"
#include "game/common/pref_keys.h"
#include "game/progress/references.h"
#include "game/progress/timed_removal.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

// The id follows the prefix with no separator or padding, and a negative id keeps its sign, as in
// "MapTile-3".
TEST(PrefKeyTest, KeyedFamiliesJoinPrefixAndDecimalId) {
    struct Case {
        const char* prefix;
        int id;
        const char* key;
    } cases[] = {{prefkey::mapTile, 12, "MapTile12"},
                 {prefkey::mapTile, 0, "MapTile0"},
                 {prefkey::mapTile, -3, "MapTile-3"},
                 {prefkey::slimeFarmUpgradePrice, 7, "SlimeFarmUpgradePrice7"}};
    for (const Case& c : cases) EXPECT_EQ(prefkey::Keyed(c.prefix, c.id), c.key);
}

class SmallBehaviourTest : public islet::testing::SceneFixture {};

TEST_F(SmallBehaviourTest, LookAtTurnsTowardTheTargetEveryFrame) {
    islet::SceneObject* target = scene.CreateObject("Target");
    target->transform().SetPosition({10, 0, 0});
    LookAt* look = scene.CreateObject("Sign")->AddComponent<LookAt>();
    look->target = &target->transform();
    Frame();
    islet::Vec3 forward = look->transform().forward();
    EXPECT_NEAR(forward.x, 1, 1e-5);
    EXPECT_NEAR(forward.z, 0, 1e-5);
    // Moving the target after the first frame shows that the direction is worked out again, not
    // kept. The up check then rules out any roll.
    target->transform().SetPosition({0, 0, -10});
    Frame();
    forward = look->transform().forward();
    EXPECT_NEAR(forward.z, -1, 1e-5);
    EXPECT_NEAR(look->transform().up().y, 1, 1e-5);
}

TEST_F(SmallBehaviourTest, TimedRemovalRemovesItsObjectWhenItsTimeIsUp) {
    islet::SceneObject* coin = scene.CreateDetached("Coin");
    coin->AddComponent<TimedRemoval>()->seconds = 0.5f;
    scene.Attach(*coin, nullptr);  // wakes, as a clone does
    islet::Ref<islet::SceneObject> ref = coin;
    // The two runs end at 0.4 s and 0.55 s, on either side of the 0.5 s limit. The reference tests
    // false once its object is gone.
    RunFor(0.4, 0.05f);
    EXPECT_TRUE(ref);
    RunFor(0.15, 0.05f);
    EXPECT_FALSE(ref);
}

// No frame runs here, so registration happens while the component is being added. The later one
// replaces the earlier one, which stays enabled, and no warning is logged.
TEST_F(SmallBehaviourTest, TheColourTableThatWokeLastIsTheRegisteredOne) {
    References* first = scene.CreateObject("First")->AddComponent<References>();
    EXPECT_EQ(References::Instance.get(), first);
    References* second = scene.CreateObject("Second")->AddComponent<References>();
    EXPECT_EQ(References::Instance.get(), second);
    EXPECT_TRUE(first->enabled());
    EXPECT_TRUE(Warnings().empty());
}

}  // namespace
}  // namespace game
