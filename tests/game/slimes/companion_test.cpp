// The companion: following the player, noticing and chasing wild slimes,
// the catch by touch, the run to a farm with room and the drop. The trigger
// callbacks are called directly where a test is about what they decide, and
// come from the physics world where it is about the volumes themselves.

#include <gtest/gtest.h>

#include "engine/data/clone.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_body.h"
#include "engine/present/animation_controller.h"
#include "engine/present/material.h"
#include "engine/present/renderer.h"
#include "game/common/game_manager.h"
#include "game/common/score_handler.h"
#include "game/player/holding_slime.h"
#include "game/player/player.h"
#include "game/player/slime_pick_up_handler.h"
#include "game/slimes/companion_ai.h"
#include "game/slimes/slime_farm_handler.h"
#include "game/slimes/slime_movement.h"
#include "game/slimes/slime_suction_handler.h"
#include "tests/support/game_builders.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using islet::SceneObject;
using islet::Vec3;

// A wild slime as the island builds it: the root, its body, the parts holder and the suction trigger
// three levels down.
struct WildSlime {
    // Raw pointers into the scene. The catch test watches the root through an islet::Ref instead,
    // because that object is destroyed while the test is still running.
    SceneObject* root = nullptr;
    islet::SphereCollider* suction = nullptr;
    SlimeSuctionHandler* handler = nullptr;
};

// The companion is left at its default position and has no mesh to walk on, so the x coordinate
// given to the player or a slime doubles as its distance from the companion. Notice() starts a
// chase by calling the trigger callback, and the following Frame() decides whether the slime is
// caught.
class CompanionTest : public islet::testing::SceneFixture {
protected:
    ScoreHandler* ledger = nullptr;
    GameManager* hub = nullptr;
    SlimePickUpHandler* jar = nullptr;
    SceneObject* player = nullptr;
    SceneObject* body = nullptr;
    CompanionAI* companion = nullptr;
    islet::NavAgent* agent = nullptr;
    islet::AnimationController* anim = nullptr;
    // Colours are checked by the address of these materials, so a copy with the same name would
    // not pass.
    islet::Material red, green;

    void SetUp() override {
        scene.SetLayers({"Default", "Walkable", "Obstacle"});
        red.name = "Red";
        green.name = "Green";
        ledger = testing::AddLedger(scene);
        hub = testing::AddHub(scene);
        player = scene.CreateObject("Player");
        player->AddComponent<Player>();
        jar = player->AddComponent<SlimePickUpHandler>();
        jar->slimeCapacity = 4;
        hub->SlimePickupHandler = jar;
        // One unit is inside the follow distance of 3, so the companion has no reason to walk
        // until a test moves the player away.
        player->transform().SetPosition({1, 0, 0});

        SceneObject* heldTemplate = scene.CreateDetached("HeldSlime");
        SceneObject* heldMesh = scene.CreateDetached("icosphere");
        heldMesh->transform().SetParent(&heldTemplate->transform());
        // The template's HoldingSlime points at the renderer on its child. The catch test reads
        // the carried slime's colour through this same field.
        heldTemplate->AddComponent<HoldingSlime>()->icosphere = heldMesh->AddComponent<islet::MeshRenderer>();

        // No walkable mesh: the agent stays where the test puts the companion, and keeps its flags.
        body = scene.CreateObject("Companion");
        agent = body->AddComponent<islet::NavAgent>();
        anim = body->AddComponent<islet::AnimationController>();
        // The parameter has to be declared under this exact name, since the IsMoving() helper
        // reads it back by name.
        anim->parameters = {islet::AnimationParameter{"IsMoving", islet::AnimationParameterKind::Bool, 0}};
        // Kinematic, so gravity and contacts do not shift the companion and spoil the distances
        // the tests set up.
        body->AddComponent<islet::PhysicsBody>()->isKinematic = true;
        SceneObject* hold = scene.CreateObject("HoldPos", &body->transform());
        hold->transform().localPosition = {0, 0.9f, 0.4f};
        companion = body->AddComponent<CompanionAI>();
        companion->anim = anim;
        companion->agent = agent;
        companion->slimeToHold = heldTemplate;
        companion->slimeHoldPos = &hold->transform();
        // Runs the first frame only after the companion's references are filled in, so its
        // start-up finds them set.
        Frame();
    }

    // Builds root, Body, Parts and Suction, each the child of the one before. The suction handler
    // and the movement share the one renderer that carries the colour, and a test removes the
    // whole slime through its root.
    WildSlime AddSlime(const Vec3& at, islet::Material* colour) {
        WildSlime slime;
        slime.root = scene.CreateObject("WildSlime");
        slime.root->transform().SetPosition(at);
        SceneObject* slimeBody = scene.CreateObject("Body", &slime.root->transform());
        auto* renderer = slimeBody->AddComponent<islet::MeshRenderer>();
        renderer->material = colour;
        SceneObject* parts = scene.CreateObject("Parts", &slimeBody->transform());
        SceneObject* trigger = scene.CreateObject("Suction", &parts->transform());
        slime.suction = trigger->AddComponent<islet::SphereCollider>();
        slime.suction->isTrigger = true;
        slime.handler = trigger->AddComponent<SlimeSuctionHandler>();
        slime.handler->rend = renderer;
        slime.root->AddComponent<SlimeMovement>()->icosphere = renderer;
        return slime;
    }
    testing::Farm AddFarm(int id, int kept, const Vec3& at) {
        testing::Farm farm = testing::AddFarm(scene, id, true);
        farm.slot->transform().SetPosition(at);
        scene.CreateObject("CompanionDropOffPoint", &farm.building->transform())->transform().localPosition = {4, 0, 0};
        // Sets the count alone: slimesInBarn gets no objects. A farm made with kept = 4 is full by
        // its number, and a test that takes a slime out must first put an object in the list.
        farm.handler->slimeInBarnCount = kept;
        return farm;
    }
    void PutPlayerAt(float distance) { player->transform().SetPosition({distance, 0, 0}); }
    bool IsMoving() { return anim->GetBool("IsMoving"); }
    // The chase of slime, then the frame that catches it when it is near enough.
    void Notice(const WildSlime& slime) { companion->OnTriggerStay(*slime.suction); }
};

// The limit is exclusive: at exactly 3 units the companion stays, at 3.01 it follows. The last
// case must be one that follows, because the check after the loop starts from a companion already
// on its way.
TEST_F(CompanionTest, FollowsOnlyBeyondItsDistanceAndStopsAsSoonAsThePlayerIsWithinIt) {
    struct Case {
        float distance;
        bool follows;
    } cases[] = {{2.0f, false}, {3.0f, false}, {3.01f, true}, {8.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        // The cases share one companion. Without this reset the case at 8 units would inherit the
        // walking state of the one at 3.01 and prove nothing about setting off.
        companion->StopMovement();
        PutPlayerAt(c.distance);
        Frame();
        EXPECT_EQ(companion->moveToPlayer, c.follows);
        EXPECT_EQ(IsMoving(), c.follows);
        EXPECT_EQ(agent->isStopped, !c.follows) << "following clears the stop flag";
    }
    // Following at 8 units; the player comes back to exactly 3.
    PutPlayerAt(3.0f);
    Frame();
    EXPECT_FALSE(companion->moveToPlayer);
    EXPECT_FALSE(IsMoving());
    EXPECT_TRUE(agent->isStopped);
}

// A catch needs a distance below 1, so 0.99 succeeds and exactly 1.0 leaves the companion chasing.
// The caught case comes first and must be fully undone before the second begins.
TEST_F(CompanionTest, CatchesASlimeCloserThanOneUnitInTheFrameAndLetsItGoAFifthOfASecondLater) {
    struct Case {
        float distance;
        bool caught;
    } cases[] = {{0.99f, true}, {1.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        WildSlime slime = AddSlime({c.distance, 0, 0}, &red);
        Frame();
        Notice(slime);
        Frame();
        EXPECT_EQ(companion->isHoldingSlime, c.caught);
        EXPECT_EQ(companion->movingToSlime, !c.caught);
        if (!c.caught) {
            // No catch will remove this slime, so the test does it by hand.
            scene.Remove(*slime.root);
            Frame();
            continue;
        }
        ASSERT_TRUE(companion->holdingSlime);
        EXPECT_EQ(companion->holdingSlime->transform().parent(), companion->slimeHoldPos.get());
        EXPECT_EQ(companion->slimeMat.get(), &red);
        EXPECT_EQ(companion->holdingSlime->GetComponent<HoldingSlime>()->icosphere->material.get(), &red);
        EXPECT_TRUE(slime.handler->chasedByCompanion) << "the vacuum leaves a caught slime alone";
        islet::Ref<SceneObject> wild = slime.root;
        // The two runs bracket the delay: the wild slime must still exist 0.15 s after the catch
        // and be gone by 0.25 s, which fits a fifth of a second.
        RunFor(0.15);
        EXPECT_TRUE(wild) << "still in sight just after the catch";
        RunFor(0.1);
        EXPECT_FALSE(wild);
        // A companion that holds a slime ignores others, and there is no farm here to take this
        // one. The drop is therefore called directly to free it for the next case.
        companion->PutSlimeInFarm();
        Frame();
    }
}

// At 0.5 units the slime is well within catching distance, so only moveSlimePart, the mark of the
// vacuum's grab, can be what holds the companion back.
TEST_F(CompanionTest, ASlimeTheVacuumHasGrabbedIsNeitherNoticedNorCaught) {
    WildSlime slime = AddSlime({0.5f, 0, 0}, &red);
    Frame();
    slime.handler->moveSlimePart = true;
    Notice(slime);
    EXPECT_FALSE(companion->movingToSlime) << "not chosen when noticed";

    // Grabbed during the chase, before the frame that would catch it.
    slime.handler->moveSlimePart = false;
    Notice(slime);
    ASSERT_TRUE(companion->movingToSlime);
    // Raised between the notice and the catching frame, so this exercises the check made at the
    // catch, separately from the one made on noticing.
    slime.handler->moveSlimePart = true;
    Frame();
    EXPECT_FALSE(companion->isHoldingSlime);
    EXPECT_FALSE(companion->movingToSlime);
    EXPECT_FALSE(companion->slimeToChase);
    // Well past the 0.2 s after which a caught slime disappears, so a removal started by mistake
    // would show here.
    RunFor(0.5);
    EXPECT_TRUE(slime.root->activeInHierarchy()) << "the slime stays the vacuum's";
}

TEST_F(CompanionTest, CarriesItsSlimeToAFarmWithRoomAndIgnoresThePlayerAndOtherSlimesOnTheWay) {
    // Both farms lie 10 units from the companion, on opposite sides, so room and not distance must
    // decide between them.
    AddFarm(1, 4, {-10, 0, 0});  // full
    testing::Farm open = AddFarm(2, 1, {10, 0, 0});
    Frame();
    // Both farms must be known to the hub; otherwise picking the open one would not show that the
    // full one was passed over.
    ASSERT_EQ(hub->allUnlockedSlimeFarms.size(), 2u);
    // Leaves the agent's stop flag set, so that the chase has something to clear.
    companion->StopMovement();
    WildSlime slime = AddSlime({0.5f, 0, 0}, &green);
    Frame();
    Notice(slime);
    EXPECT_FALSE(agent->isStopped) << "a chase walks a stopped companion";
    Frame();
    ASSERT_TRUE(companion->isHoldingSlime);
    EXPECT_EQ(companion->slimeFarmToGoTo.get(), &open.building->transform());
    EXPECT_TRUE(companion->moveToFarm);
    EXPECT_FALSE(agent->isStopped);
    EXPECT_TRUE(IsMoving());

    PutPlayerAt(20);
    // About 0.42 units away, inside the catching distance of 1. Together with a player 20 units
    // off, it would draw the companion away if carrying a slime did not come first.
    WildSlime other = AddSlime({0.3f, 0, 0.3f}, &red);
    Frame();
    Notice(other);
    Frame();
    EXPECT_FALSE(companion->moveToPlayer);
    EXPECT_FALSE(companion->movingToSlime);
    EXPECT_TRUE(other.root->activeInHierarchy());
    EXPECT_EQ(companion->slimeMat.get(), &green);
}

TEST_F(CompanionTest, HoldingASlimeWithNoFarmToGoToItGoesAsSoonAsOneHasRoom) {
    testing::Farm farm = AddFarm(1, 4, {10, 0, 0});
    Frame();
    WildSlime slime = AddSlime({0.5f, 0, 0}, &red);
    Frame();
    Notice(slime);
    Frame();
    ASSERT_TRUE(companion->isHoldingSlime);
    EXPECT_FALSE(companion->moveToFarm);
    EXPECT_FALSE(companion->slimeFarmToGoTo);
    RunFor(1);
    EXPECT_FALSE(companion->moveToFarm);

    // Puts the stop flag and the animation back to rest, so the expectations below can only be met
    // by a fresh departure.
    companion->StopMovement();
    // AddFarm set the count to 4 without any objects, so the list needs one for RemoveSlime to
    // take. One slime fewer gives the farm room again.
    farm.handler->slimesInBarn.push_back(scene.CreateObject("Kept"));
    farm.handler->RemoveSlime();
    Frame();
    EXPECT_TRUE(companion->moveToFarm);
    EXPECT_EQ(companion->slimeFarmToGoTo.get(), &farm.building->transform());
    EXPECT_FALSE(agent->isStopped);
    EXPECT_TRUE(IsMoving());
}

// The jar holds a blue slime while the companion carries a green one. A farm that took its colour
// or count from the jar would show blue, or leave the jar and ledger at something other than 1.
TEST_F(CompanionTest, TheDeliveredSlimeKeepsTheCaughtColourAndTheJarAndLedgerStayAsTheyWere) {
    testing::Farm farm = AddFarm(1, 0, {10, 0, 0});
    islet::Material blue;
    jar->SetToUsing();
    jar->AddSlime(&blue);
    Frame();
    WildSlime slime = AddSlime({0.5f, 0, 0}, &green);
    Frame();
    Notice(slime);
    Frame();
    ASSERT_TRUE(companion->isHoldingSlime);
    // Taken before the drop, because the companion lets go of its slime there; the Ref then tells
    // whether the object itself was destroyed.
    islet::Ref<SceneObject> held = companion->holdingSlime;
    auto* volume = body->AddComponent<islet::CapsuleCollider>();
    volume->isTrigger = true;
    // The companion never walks to the farm here: its own collider is handed to the farm's
    // callback, which is enough to start the drop.
    farm.handler->OnTriggerStay(*volume);
    RunFor(0.2);

    EXPECT_EQ(farm.handler->slimeInBarnCount, 1);
    ASSERT_EQ(farm.handler->slimesInBarn.size(), 1u);
    auto* colour = farm.handler->slimesInBarn[0]->transform().GetChild(1)->object().GetComponent<islet::MeshRenderer>();
    EXPECT_EQ(colour->material.get(), &green);
    EXPECT_EQ(jar->slimeCount, 1);
    EXPECT_EQ(ledger->slimesInJar, 1);
    EXPECT_FALSE(companion->isHoldingSlime);
    EXPECT_FALSE(companion->moveToFarm);
    EXPECT_FALSE(held) << "the carried slime is gone";
    // The player stands one unit away, within the follow distance, so following does not set the
    // companion walking again.
    EXPECT_FALSE(IsMoving()) << "it waits by the farm";
}

// This test needs the enter and exit events of the physics world, since the point is that leaving
// one of two overlapping volumes is not the same as leaving both.
TEST_F(CompanionTest, ASlimeCountsAsGoneOnlyOnceItHasLeftEveryVolume) {
    // The wide noticing volume rides the companion's body; the small body volume sits on the root.
    SceneObject* notice = scene.CreateObject("Notice", &body->transform());
    auto* wide = notice->AddComponent<islet::SphereCollider>();
    wide->isTrigger = true;
    wide->radius = 4;
    // Set off from the root, so that a slime inside it is still too far to catch.
    auto* narrow = body->AddComponent<islet::SphereCollider>();
    narrow->isTrigger = true;
    narrow->radius = 0.5f;
    narrow->center = {0, 0, 2};
    // Two units from the companion: at the centre of the narrow volume, inside the wide one of
    // radius 4, and beyond the catching distance of 1.
    WildSlime slime = AddSlime({0, 0, 2}, &red);
    Frame(0.02f);
    Frame(0.02f);
    ASSERT_TRUE(companion->movingToSlime);
    ASSERT_FALSE(companion->isHoldingSlime);

    // About 3.2 units from the narrow volume's centre but only 2.5 from the wide one's. An exit
    // arrives while the slime is still in sight, and it must not end the chase.
    slime.root->transform().SetPosition({2.5f, 0, 0});
    Frame(0.02f);
    EXPECT_TRUE(companion->movingToSlime) << "out of the body volume, still in the wide one";
    slime.root->transform().SetPosition({6, 0, 0});
    Frame(0.02f);
    EXPECT_FALSE(companion->movingToSlime);
}

}  // namespace
}  // namespace game
