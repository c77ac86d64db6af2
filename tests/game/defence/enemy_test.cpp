/*
 * Exercises melee and ranged enemies against a hand-built player: how they find it, chase, strike,
 * die and leave, and what each outcome does to gold, the night's counters and the body's colour.
 * Tests call component methods or raise events directly, then advance the scene with Frame,
 * RunPhysicsStep or RunFor, because reach and movement decisions show after a physics step, while
 * a dead enemy's object goes only when the frame ends. The ranged fixture extends the melee one
 * and shares its hub, ledger, player and animation graph. The events belong to classes rather than
 * to a scene, so they are cleared around each test.
 */
#include <gtest/gtest.h>

#include "engine/data/clone.h"
#include "engine/physics/colliders.h"
#include "engine/present/animation_controller.h"
#include "engine/present/material.h"
#include "engine/present/renderer.h"
#include "engine/ui/image.h"
#include "game/common/game_manager.h"
#include "game/common/score_handler.h"
#include "game/defence/bullet.h"
#include "game/defence/day_night_cycle.h"
#include "game/defence/enemy_ai.h"
#include "game/defence/enemy_attack.h"
#include "game/defence/enemy_hp.h"
#include "game/defence/player_hp.h"
#include "game/defence/ranged_enemy_ai.h"
#include "tests/support/game_builders.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using namespace islet;

// The ledger, the hub and the player (health, a body material on a child tagged "PlayerMat", the aim
// point "Target"); melee and ranged enemies are built as the templates lay them out, without agents.
class EnemyTest : public islet::testing::SceneFixture {
protected:
    ScoreHandler* ledger = nullptr;
    GameManager* hub = nullptr;
    SceneObject* player = nullptr;
    PlayerHP* health = nullptr;
    Material* suitAsset = nullptr;  // the scene's asset, as the content's materials are
    AnimationGraph graph;           // every parameter either kind of enemy sets

    // The events are emptied first, so that no handler left by an earlier test runs here. The
    // player, its health and the hub's links are complete before the closing Frame, and tests add
    // their enemies only after that.
    void SetUp() override {
        PlayerHP::OnPlayerDied.Clear();
        DayNightCycle::OnDayHappened.Clear();
        auto owned = std::make_unique<Material>();
        owned->name = "Suit";
        owned->color = Color(0, 0, 1, 1);
        // The store takes ownership, so the name and colour are set before the move and suitAsset
        // is only a borrowed pointer, valid as long as the scene keeps its assets.
        suitAsset = static_cast<Material*>(AssetStore::Of(scene).Add(std::move(owned)));
        for (const char* name : {"Walk", "Attack", "Victory", "Die", "RangedAttack", "MeleeAttack"})
            graph.parameters.push_back({name, AnimationParameterKind::Bool, 0});
        ledger = testing::AddLedger(scene);
        hub = testing::AddHub(scene);
        player = scene.CreateObject("Player");
        player->tag = "Player";
        health = player->AddComponent<PlayerHP>();
        SceneObject* bodyModel = scene.CreateObject("Body", &player->transform());
        bodyModel->tag = "PlayerMat";
        // The renderer holds the asset itself, which lets a test see a flash by reading
        // suitAsset->color.
        bodyModel->AddComponent<MeshRenderer>()->material = suitAsset;
        // The aim point is 1.2 above the player's root, and ranged distances are measured from
        // here, not from the player's feet.
        scene.CreateObject("Target", &player->transform())->transform().localPosition = {0, 1.2f, 0};
        hub->player = player;
        hub->PlayerHP = health;
        Frame();
    }
    void TearDown() override {
        PlayerHP::OnPlayerDied.Clear();
        DayNightCycle::OnDayHappened.Clear();
    }

    // These are plain pointers into the scene. They dangle once the enemy is removed, so nothing
    // here may be read after the Frame that follows a death.
    struct Melee {
        SceneObject* root = nullptr;
        EnemyAI* ai = nullptr;
        EnemyHP* hp = nullptr;
        EnemyAttack* attack = nullptr;
        AnimationController* anim = nullptr;
        Image* fill = nullptr;
    };
    // The animation and the attack sit on the child "Model", while the AI and the health sit on
    // the root. The fill is a child of "HealthBar", and healthUI points at the fill, so hiding the
    // whole bar means reaching its parent.
    Melee AddMelee(const Vec3& at) {
        Melee m;
        m.root = scene.CreateObject("MeleeEnemy");
        m.root->tag = "Enemy";
        m.root->transform().localPosition = at;
        SceneObject* model = scene.CreateObject("Model", &m.root->transform());
        m.anim = model->AddComponent<AnimationController>();
        m.anim->graph = &graph;
        m.attack = model->AddComponent<EnemyAttack>();
        SceneObject* bar = scene.CreateObject("HealthBar", &m.root->transform());
        SceneObject* fillObject = scene.CreateObject("Fill", &bar->transform());
        m.fill = fillObject->AddComponent<Image>();
        m.ai = m.root->AddComponent<EnemyAI>();
        m.ai->anim = m.anim;
        m.hp = m.root->AddComponent<EnemyHP>();
        m.hp->healthUI = fillObject;
        return m;
    }
    int Gold() const { return ledger->ownedGold; }
};

// No Frame runs before the checks: the links to the player and the random scale must be in place
// by the time AddMelee returns. One random number serves all three axes, so the enemy keeps its
// proportions.
TEST_F(EnemyTest, TheMeleeEnemyFindsThePlayerAndGrowsToARandomSize) {
    Melee m = AddMelee({5, 0, 0});
    EXPECT_EQ(m.ai->playerHP.get(), health);
    EXPECT_EQ(m.ai->target.get(), &player->transform());
    const float size = m.root->transform().localScale.x;
    EXPECT_GE(size, 1.0f);
    EXPECT_LE(size, 1.6f);
    EXPECT_EQ(m.root->transform().localScale, Vec3(size, size, size));
}

TEST_F(EnemyTest, TwoLethalHitsInOneFrameCountOneKill) {
    Melee m = AddMelee({5, 0, 0});
    // With two spawned, a single kill does not equal the spawned count, which is the condition
    // that ends the night and resets the counters.
    hub->enemiesSpawned = 2;
    Frame();
    m.hp->TakeDamage(60);
    EXPECT_FLOAT_EQ(m.fill->fillAmount, 0.4f);
    // Health goes 100, 40, -20, -80. The second hit kills; the third still lowers the health but
    // must not count or pay again, which is why one kill and 10 gold are expected below.
    m.hp->TakeDamage(60);
    m.hp->TakeDamage(60);
    EXPECT_EQ(m.hp->currentHealth, -80);
    EXPECT_TRUE(m.hp->isDead);
    EXPECT_TRUE(m.ai->isDead);
    EXPECT_EQ(m.root->tag, "Untagged") << "the turrets stop seeing it at once";
    EXPECT_TRUE(m.anim->GetBool("Die"));
    EXPECT_EQ(hub->enemiesDestroyed, 1);
    EXPECT_EQ(Gold(), 10);
    EXPECT_FALSE(scene.Find("HealthBar")) << "the whole bar hides";
    Frame();
    EXPECT_FALSE(scene.Find("MeleeEnemy")) << "removed at the end of the frame";
}

TEST_F(EnemyTest, TheKillThatEqualsTheSpawnedCountStartsTheDay) {
    testing::Clock clock = testing::AddClock(scene);
    // Ending the night acts on the clock, so this test links one to the hub.
    hub->DayNightCycle = clock.clock;
    Melee first = AddMelee({5, 0, 0});
    Melee second = AddMelee({6, 0, 0});
    hub->enemiesSpawned = 2;
    Frame();
    first.hp->TakeDamage(100);
    EXPECT_EQ(hub->enemiesDestroyed, 1);
    EXPECT_FALSE(clock.clock->dayNightEnabled);
    EXPECT_EQ(hub->enemiesSpawned, 2) << "one of two: the night goes on";
    // The second kill makes destroyed equal spawned, 2 and 2, so both counters return to 0 within
    // this call. It is still paid like the first, giving 20 gold.
    second.hp->TakeDamage(100);
    EXPECT_EQ(Infos().back(), "Switching to day!");
    EXPECT_EQ(hub->enemiesSpawned, 0);
    EXPECT_EQ(hub->enemiesDestroyed, 0);
    EXPECT_EQ(Gold(), 20);
}

TEST_F(EnemyTest, ThePlayersDeathAndTheDawnRemoveMeleeEnemiesWithoutPay) {
    AddMelee({5, 0, 0});
    hub->enemiesSpawned = 1;
    // The damage goes through TakeDamage so that the death is announced; the enemy leaves on that
    // announcement and not through its own health, hence no gold and no kill.
    health->TakeDamage(1000);
    Frame();
    EXPECT_FALSE(scene.Find("MeleeEnemy"));
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(hub->enemiesDestroyed, 0);

    // This enemy arrives after the player's death was announced, so its removal shows the effect
    // of the dawn.
    AddMelee({5, 0, 0});
    DayNightCycle::OnDayHappened.Raise();
    Frame();
    EXPECT_FALSE(scene.Find("MeleeEnemy"));
    EXPECT_EQ(Gold(), 0);
}

TEST_F(EnemyTest, TheReachStopsTheChaseAndBlowsLandOnlyInsideIt) {
    Melee m = AddMelee({0, 0, 0.5f});
    // The trigger sphere is the enemy's reach. Overlap with the player's box is noticed in a
    // physics step, so the flags are checked only after one has run.
    m.root->AddComponent<SphereCollider>()->isTrigger = true;
    player->AddComponent<BoxCollider>();
    Frame();
    scene.RunPhysicsStep();
    EXPECT_TRUE(m.ai->isAttacking);
    EXPECT_FALSE(m.ai->canMove);
    EXPECT_TRUE(m.anim->GetBool("Attack"));
    m.attack->AttackPlayer();
    EXPECT_EQ(health->currentHealth, 90);

    // At 20 away the next step sees the overlap end, which clears isAttacking and lets the enemy
    // walk again. AttackPlayer depends on that flag, so the health stays at 90.
    m.root->transform().localPosition = {20, 0, 0};
    scene.RunPhysicsStep();
    EXPECT_FALSE(m.ai->isAttacking);
    EXPECT_TRUE(m.ai->canMove);
    EXPECT_TRUE(m.anim->GetBool("Walk"));
    m.attack->AttackPlayer();
    EXPECT_EQ(health->currentHealth, 90) << "a swing at a player out of reach deals nothing";
}

TEST_F(EnemyTest, AMeleeEnemyStandsInVictoryOnceThePlayerHasNoHealth) {
    Melee m = AddMelee({5, 0, 0});
    Frame();
    // Writing the field directly announces no death, so the enemy is not removed and its reaction
    // to a player without health can be observed.
    health->currentHealth = 0;
    scene.RunPhysicsStep();
    EXPECT_FALSE(m.ai->canMove);
    EXPECT_TRUE(m.anim->GetBool("Victory"));
}

TEST_F(EnemyTest, ABlowFlashesTheBodyRedAndEveryFlashEndsOnTheBodysOwnColour) {
    Material& suit = *suitAsset;
    const Color own = suit.color;
    const Color red(1, 0, 0, 1);
    Melee a = AddMelee({0, 0, 0});
    // There are no colliders in this test, so the flag is set by hand to let the blow land.
    a.ai->isAttacking = true;
    Frame();
    EXPECT_EQ(a.attack->playerDefaultColor, own);
    a.attack->AttackPlayer();
    EXPECT_EQ(suit.color, red);

    // An enemy that arrives while the body is red takes the body's own colour, not red.
    Melee b = AddMelee({1, 0, 0});
    Frame();
    EXPECT_EQ(b.attack->playerDefaultColor, own);
    b.ai->isAttacking = true;
    b.attack->AttackPlayer();
    // Both flashes have run out by now. Whichever ends last must leave the suit blue; had the
    // second enemy remembered red as the default, the body would stay red.
    RunFor(0.25);
    EXPECT_EQ(suit.color, own);

    // An enemy removed in the middle of its flash gives the colour back.
    b.attack->AttackPlayer();
    EXPECT_EQ(suit.color, red);
    scene.Remove(*b.root);
    Frame();
    EXPECT_EQ(suit.color, own);

    // A scene cleared in the middle of a flash drops the material first: the flash is only forgotten.
    a.attack->AttackPlayer();
    // This must be the last step: suit refers to a material that goes with the scene, so nothing
    // may read it afterwards. The test passes by getting through the clearing.
    scene.Clear();
}

// Adds one ranged enemy, with its AI, health and animation all on the root and no health bar. It
// is marked as an event enemy, so its death follows other rules than a night enemy's.
class RangedTest : public EnemyTest {
protected:
    SceneObject* root = nullptr;
    RangedEnemyAI* ai = nullptr;
    AnimationController* anim = nullptr;
    SceneObject* shot = nullptr;

    void SetUp() override {
        // The base set-up has to run first: the enemy needs the player's "Target" and the shared
        // graph.
        EnemyTest::SetUp();
        // The template is detached, so a search of the scene for bullets finds the fired copies
        // and not this one.
        shot = scene.CreateDetached("Shot");
        shot->AddComponent<Bullet>()->isEnemyBullet = true;
        root = scene.CreateObject("RangedEnemy");
        root->tag = "Enemy";
        anim = root->AddComponent<AnimationController>();
        anim->graph = &graph;
        ai = root->AddComponent<RangedEnemyAI>();
        ai->anim = anim;
        ai->objToShoot = shot;
        EnemyHP* hp = root->AddComponent<EnemyHP>();
        hp->isEventEnemy = true;
        root->transform().localPosition = {30, 0, 0};
        Frame();
    }
    // Puts the enemy d from the aim point, level with it.
    void At(float d) { root->transform().SetPosition(ai->target->position() + Vec3(d, 0, 0)); }
};

TEST_F(RangedTest, ItAimsAtThePlayersTargetAndShootsFromSevenButNotBeyond) {
    ASSERT_NE(ai->target.get(), nullptr);
    EXPECT_EQ(ai->target->object().name, "Target");
    const float size = root->transform().localScale.x;
    EXPECT_GE(size, 0.8f);
    EXPECT_LE(size, 1.4f);

    // At(7.01f) puts the enemy at (7.01, 1.2, 0), level with the aim point, so the distance is
    // exactly the argument. The limit is inclusive: 7.01 still walks, 7 shoots.
    At(7.01f);
    scene.RunPhysicsStep();
    EXPECT_TRUE(ai->canMove);
    EXPECT_FALSE(ai->isAttackingRanged);

    At(7);
    scene.RunPhysicsStep();
    EXPECT_FALSE(ai->canMove);
    EXPECT_TRUE(ai->isAttackingRanged);
    EXPECT_TRUE(anim->GetBool("RangedAttack"));
    EXPECT_FALSE(anim->GetBool("Walk"));
    // The enemy stands on the positive x side, so facing the player means looking along negative
    // x.
    EXPECT_NEAR(root->transform().forward().x, -1, 1e-4) << "it faces the player";

    At(9);
    scene.RunPhysicsStep();
    EXPECT_TRUE(ai->canMove);
    EXPECT_TRUE(anim->GetBool("Walk"));
    EXPECT_FALSE(anim->GetBool("RangedAttack"));
}

TEST_F(RangedTest, AShotIsASlowWeakBulletAtTheAimPoint) {
    ai->Shoot();
    EXPECT_EQ(Infos().back(), "shoot");
    std::vector<Bullet*> bullets = scene.FindObjectsOfType<Bullet>();
    ASSERT_EQ(bullets.size(), 1u);
    EXPECT_EQ(bullets[0]->target.get(), ai->target.get());
    EXPECT_EQ(bullets[0]->speed, 5);
    EXPECT_EQ(bullets[0]->damage, 5);
}

TEST_F(RangedTest, ItStandsInVictoryWhileThePlayerIsDeadFightsAgainAfterTheRespawnAndItsDeathPaysNothing) {
    // 5 is inside the shooting range of 7, so the enemy is already attacking when the player dies
    // and has to leave that state for Victory.
    At(5);
    scene.RunPhysicsStep();
    health->TakeDamage(1000);
    scene.RunPhysicsStep();
    Frame();
    ASSERT_TRUE(scene.Find("RangedEnemy")) << "the player's death does not remove it";
    EXPECT_TRUE(anim->GetBool("Victory"));
    EXPECT_FALSE(anim->GetBool("RangedAttack"));
    EXPECT_FALSE(ai->canMove);

    // The player's respawn where it fell, within reach of the shots: the enemy shoots again.
    health->Revive();
    scene.RunPhysicsStep();
    EXPECT_FALSE(anim->GetBool("Victory"));
    EXPECT_TRUE(anim->GetBool("RangedAttack"));
    EXPECT_TRUE(ai->isAttackingRanged);

    // Dead again and revived far away: it walks toward the player.
    health->TakeDamage(1000);
    scene.RunPhysicsStep();
    EXPECT_TRUE(anim->GetBool("Victory"));
    health->Revive();
    // 20 is beyond the range of 7, so the revived player is chased and not shot at.
    At(20);
    scene.RunPhysicsStep();
    EXPECT_FALSE(anim->GetBool("Victory"));
    EXPECT_TRUE(anim->GetBool("Walk"));
    EXPECT_TRUE(ai->canMove);

    hub->enemiesSpawned = 1;
    // isEventEnemy keeps this death out of both the night's kill count and the gold, though the
    // enemy is still marked dead and loses its tag.
    root->GetComponent<EnemyHP>()->TakeDamage(100);
    EXPECT_TRUE(ai->isDead);
    EXPECT_EQ(root->tag, "Untagged");
    EXPECT_EQ(hub->enemiesDestroyed, 0);
    EXPECT_EQ(Gold(), 0);
}

}  // namespace
}  // namespace game
