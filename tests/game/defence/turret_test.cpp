/*
 * Follows a turret's shot from the choice of a target to the end of the bullet. UpdateTarget picks
 * the enemy, the frames turn the head and clone bullets from a template, and each bullet then
 * chases its own target. Tests call UpdateTarget by hand to have the pick at a known moment and
 * run frames of exactly 1/16 s, so that rates and distances can be counted in frames. For enemy
 * bullets the test clones the same template itself, flags the copy and aims it at the player, with
 * no turret firing.
 */
#include "game/defence/turret.h"

#include <gtest/gtest.h>

#include "engine/data/clone.h"
#include "engine/present/renderer.h"
#include "game/defence/bullet.h"
#include "game/defence/enemy_hp.h"
#include "game/defence/player_hp.h"
#include "tests/support/game_builders.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using namespace islet;

// A sixteenth of a second is exact in binary: a shot every 0.25 s is a shot every fourth frame.
constexpr float dt = 1.0f / 16;

// A turret 10 ahead of the main camera (or behind it, out of view), with its head, its fire point and a
// bullet template; enemies are tagged "Enemy" and carry their health.
class TurretTest : public islet::testing::SceneFixture {
protected:
    Turret* turret = nullptr;
    SceneObject* head = nullptr;
    SceneObject* bulletTemplate = nullptr;
    SceneObject* impactTemplate = nullptr;

    void SetUp() override {
        scene.time.fixedDeltaTime = 1.0f;  // no physics steps in these frames
        testing::AddScreen(scene);
        // Both templates are detached from the scene, so Bullets() and Find("Impact") see only the
        // copies made during a test.
        impactTemplate = scene.CreateDetached("Impact");
        bulletTemplate = scene.CreateDetached("Bullet");
        Bullet* bullet = bulletTemplate->AddComponent<Bullet>();
        bullet->impactEffect = impactTemplate;
        bullet->speed = 0.1f;  // slow enough to count the bullets in flight
        BuildTurret({0, 0, 10});
    }
    void BuildTurret(const Vec3& at) {
        SceneObject* root = scene.CreateObject("Turret");
        root->transform().localPosition = at;
        head = scene.CreateObject("Head", &root->transform());
        head->transform().localPosition = {0, 1, 0};
        SceneObject* firePoint = scene.CreateObject("FirePoint", &head->transform());
        // Local offsets add up: with the turret at (0, 0, 10) the head is at (0, 1, 10) and the
        // fire point at (0, 1, 11). As a child of the head, the fire point swings round with it.
        firePoint->transform().localPosition = {0, 0, 1};
        auto* model = scene.CreateObject("Base", &root->transform())->AddComponent<MeshRenderer>();
        turret = root->AddComponent<Turret>();
        turret->rend = model;
        turret->rotatingPart = head;
        turret->firePoint = &firePoint->transform();
        turret->bulletTemplate = bulletTemplate;
    }
    SceneObject* AddEnemy(const Vec3& at, const std::string& name = "Enemy") {
        SceneObject* enemy = scene.CreateObject(name);
        enemy->tag = "Enemy";
        enemy->transform().localPosition = at;
        enemy->AddComponent<EnemyHP>();
        return enemy;
    }
    std::vector<Bullet*> Bullets() const { return scene.FindObjectsOfType<Bullet>(); }
};

TEST_F(TurretTest, PicksTheNearestWithinRangeOnlyAndTheFirstFoundOnATie) {
    struct Case {
        float distance;
        bool picked;
    };
    // The turret stands at z 10 too, so x is the distance: exactly 5 is still in range, 5.01 is
    // not.
    for (const Case& c : {Case{5.0f, true}, Case{5.01f, false}}) {
        SCOPED_TRACE(c.distance);
        // An acquired target can be held even when nothing is in range, so each case has to start
        // without one.
        turret->target = nullptr;
        SceneObject* enemy = AddEnemy({c.distance, 0, 10});
        turret->UpdateTarget();
        EXPECT_EQ(turret->target.get(), c.picked ? &enemy->transform() : nullptr);
        scene.RemoveNow(*enemy);
    }
    // Both enemies are 3 away, one on each side, so only the order in which they are found can
    // decide.
    SceneObject* first = AddEnemy({-3, 0, 10}, "First");
    AddEnemy({3, 0, 10}, "Second");
    turret->UpdateTarget();
    EXPECT_EQ(turret->target.get(), &first->transform());
    // At distance 2 against 3: while the turret is in view, a nearer enemy in range replaces the
    // target it holds.
    SceneObject* nearer = AddEnemy({0, 0, 12}, "Nearer");
    turret->UpdateTarget();
    EXPECT_EQ(turret->target.get(), &nearer->transform());
    nearer->tag = "Untagged";
    nearer->transform().localPosition = {0, 0, 40};
    turret->UpdateTarget();
    EXPECT_EQ(turret->target.get(), &first->transform()) << "an untagged enemy is no longer seen";
}

TEST_F(TurretTest, AnAcquiredTargetIsKeptOutOfRangeAndOffScreen) {
    SceneObject* held = AddEnemy({3, 0, 10});
    turret->UpdateTarget();
    ASSERT_EQ(turret->target.get(), &held->transform());
    held->transform().localPosition = {30, 0, 10};
    turret->UpdateTarget();
    EXPECT_EQ(turret->target.get(), &held->transform()) << "out of range, still held";

    // The turret behind the camera: nothing new is picked, the held enemy is still shot at.
    turret->transform().localPosition = {0, 0, -10};
    held->transform().localPosition = {3, 0, -10};
    // It is 1 away against the held enemy's 3, so it would take over if the turret were in view.
    AddEnemy({1, 0, -10}, "Nearer");
    turret->UpdateTarget();
    EXPECT_EQ(turret->target.get(), &held->transform());
    Frames(8, dt);
    EXPECT_FALSE(Bullets().empty());
}

TEST_F(TurretTest, FiresInTheFrameTheTargetIsThereThenAtItsRate) {
    turret->fireRate = 4;
    Frame(dt);  // the turret's first frame; its first pick finds nothing
    AddEnemy({0, 0, 14});
    turret->UpdateTarget();
    std::vector<std::size_t> shots;
    for (int frame = 0; frame < 9; ++frame) {
        Frame(dt);
        // At 0.1 units a second a bullet covers less than 0.06 in nine frames, while the enemy is
        // about 3 away. None can arrive, so the number in flight equals the number fired.
        shots.push_back(Bullets().size());
    }
    // Shots leave in frames 1, 5 and 9: at 4 shots a second the wait is 0.25 s, which is four
    // frames of 1/16 s.
    const std::vector<std::size_t> expected{1, 1, 1, 1, 2, 2, 2, 2, 3};
    EXPECT_EQ(shots, expected) << "the first shot leaves at once, then one every 0.25 s";
}

TEST_F(TurretTest, BulletsHomeInDealTheTurretsDamageAndShowTheirImpact) {
    // Set on the template before the turret fires, so the copy it shoots carries this speed.
    bulletTemplate->GetComponent<Bullet>()->speed = 8;  // half a unit a frame
    turret->turretDamage = 35;
    SceneObject* enemy = AddEnemy({0, 0, 14});
    EnemyHP* health = enemy->GetComponent<EnemyHP>();
    Frame(dt);
    ASSERT_EQ(health->currentHealth, 100);
    turret->UpdateTarget();
    // One shot in 10 s, longer than the 3.6 s the test still runs.
    turret->fireRate = 0.1f;  // one shot in this test
    Frame(dt);
    ASSERT_EQ(Bullets().size(), 1u);
    // The turret writes its own damage onto the copy.
    EXPECT_EQ(Bullets().front()->damage, 35);
    // From the fire point to the enemy is about 3.2 units, so the bullet hits after about 0.4 s.
    // The impact lasts 2 s from then: it still shows at 1.5 s and is gone at 3.6 s.
    RunFor(1.5, dt);
    EXPECT_EQ(health->currentHealth, 65);
    EXPECT_TRUE(Bullets().empty());
    ASSERT_NE(scene.Find("Impact"), nullptr) << "the burst shows where the bullet hit";
    RunFor(2.1, dt);
    EXPECT_EQ(scene.Find("Impact"), nullptr) << "and is gone 2 s later";
}

TEST_F(TurretTest, ABulletWhoseTargetIsGoneVanishesWithoutImpact) {
    // At 1 unit a second the bullet needs about 3 s to reach the enemy, so it is still in flight
    // when the enemy is removed.
    bulletTemplate->GetComponent<Bullet>()->speed = 1;
    SceneObject* enemy = AddEnemy({0, 0, 14});
    Frame(dt);
    turret->UpdateTarget();
    turret->fireRate = 0.1f;
    Frame(dt);
    ASSERT_EQ(Bullets().size(), 1u);
    scene.Remove(*enemy);
    Frames(3, dt);
    EXPECT_TRUE(Bullets().empty());
    EXPECT_EQ(scene.Find("Impact"), nullptr);
    EXPECT_EQ(turret->target.get(), nullptr);
}

TEST_F(TurretTest, TheHeadTurnsOnlyAboutTheVerticalAxis) {
    // Seen from the turret this is 4 to the right, 0 ahead and 3 down, exactly 5 away and so just
    // in range. Straight right is a yaw of 90, and the drop must not tip the head.
    AddEnemy({4, -3, 10});  // off to the right and below
    Frame(dt);
    turret->UpdateTarget();
    turret->speed = 1000;  // the whole way in one frame
    Frame(dt);
    const Vec3 euler = head->transform().eulerAngles();
    EXPECT_NEAR(euler.x, 0, 1e-3);
    EXPECT_NEAR(euler.z, 0, 1e-3);
    EXPECT_NEAR(euler.y, 90, 1e-2);
}

TEST_F(TurretTest, AnEnemyBulletReachesAtMostSevenAndAHalfUnits) {
    SceneObject* player = scene.CreateObject("Player");
    player->AddComponent<PlayerHP>();
    // Far beyond the bullet's reach, so it is its lifetime that ends the flight and not a hit.
    player->transform().localPosition = {0, 0, 100};
    SceneObject* shot = Clone(*bulletTemplate, Vec3(0, 0, 0), Quat(1, 0, 0, 0));
    Bullet* bullet = shot->GetComponent<Bullet>();
    bullet->isEnemyBullet = true;
    bullet->target = &player->transform();
    bullet->speed = 5;
    // The bullet is removed while the loop runs. The Ref turns false then, whereas the plain
    // pointer would be left pointing at a removed object.
    Ref<SceneObject> flying = shot;
    float reached = 0;
    // The time limit ends the loop even if the bullet never goes away.
    while (flying && scene.time.time < 3) {
        reached = flying->transform().position().z;
        Frame(dt);
    }
    EXPECT_FALSE(flying) << "gone after 1.5 s";
    // 5 units a second for 1.5 s is 7.5. The position is read before each frame, so the last one
    // seen may lie one frame short, 5 / 16 = 0.3125, which sets the lower bound.
    EXPECT_LE(reached, 7.5f + 1e-4f);
    EXPECT_GE(reached, 7.5f - 5 * dt - 1e-4f);
}

TEST_F(TurretTest, AnEnemyBulletHurtsThePlayer) {
    SceneObject* player = scene.CreateObject("Player");
    PlayerHP* health = player->AddComponent<PlayerHP>();
    player->transform().localPosition = {0, 0, 1};
    // The health fills up in its first frame, which therefore has to come before the hit.
    Frame(dt);
    SceneObject* shot = Clone(*bulletTemplate, Vec3(0, 0, 0), Quat(1, 0, 0, 0));
    Bullet* bullet = shot->GetComponent<Bullet>();
    bullet->isEnemyBullet = true;
    bullet->target = &player->transform();
    bullet->speed = 5;
    bullet->damage = 5;
    // The player is 1 unit away and the bullet does 5 a second, so it arrives after about 0.2 s.
    RunFor(0.5, dt);
    EXPECT_EQ(health->currentHealth, 95);
}

}  // namespace
}  // namespace game
