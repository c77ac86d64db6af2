/*
 * Checks how a slime is grabbed by the player's vacuum, held, drawn in and handed over to the jar,
 * and what prevents or interrupts that. The fixture builds player, jar, nozzle and hub, and
 * MakeSlime wires a slime by hand. Enter delivers a trigger contact straight to the suction
 * handler, and running frames lets the catch go on. The jar's inUse flag and the player's
 * vacuuming state are shared by successive slimes, so much of the checking is about handing them
 * back. A caught slime is destroyed in the frame of its hand-over, so later reads go through a Ref
 * taken beforehand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/physics/colliders.h"
#include "engine/physics/physics_body.h"
#include "engine/prefs/prefs.h"
#include "engine/present/material.h"
#include "engine/present/particle_effect.h"
#include "engine/present/renderer.h"
#include "game/common/game_manager.h"
#include "game/common/score_handler.h"
#include "game/defence/player_hp.h"
#include "game/player/player.h"
#include "game/player/slime_pick_up_handler.h"
#include "game/slimes/slime_movement.h"
#include "game/slimes/slime_suction_handler.h"
#include "tests/support/game_builders.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using islet::SceneObject;
using islet::Vec3;

// Stands in for whatever grabs the jar between a hand-over and the end of that frame.
class LockAfterHandOver : public islet::Component {
    ISLET_COMPONENT(LockAfterHandOver)
public:
    islet::Ref<SlimeSuctionHandler> watched;
    islet::Ref<SlimePickUpHandler> jar;
    void OnLateFrame() override {
        // addSlime turns false at the hand-over while the handler still exists until the end of
        // that frame, so this late frame is the gap in which a new lock can be set. Once the slime
        // is destroyed, watched tests false and the lock is no longer touched.
        if (watched && !watched->addSlime && jar) jar->inUse = true;
    }
};
ISLET_REGISTER(LockAfterHandOver) {}

// Plain pointers into the scene, good until the slime is removed. Tests that look at the root
// after the catch keep a Ref to it instead.
struct Slime {
    SceneObject* root = nullptr;
    SlimeMovement* movement = nullptr;
    SlimeSuctionHandler* suction = nullptr;
    std::vector<islet::Transform*> parts;
};

// A player with its jar (capacity 4) and nozzle at (0, 1, 0.7), the hub, the ledger; slimes are built
// beside the nozzle: root, body (the mesh), parts with bodies, and the suction trigger under the body.
class SlimeSuctionTest : public islet::testing::SceneFixture {
protected:
    Player* player = nullptr;
    SlimePickUpHandler* jar = nullptr;
    GameManager* hub = nullptr;
    islet::ParticleEffect* swirl = nullptr;
    islet::SphereCollider* zone = nullptr;
    islet::BoxCollider* floorZone = nullptr;
    islet::Material green;

    void SetUp() override {
        testing::AddLedger(scene);
        SceneObject* p = scene.CreateObject("Player");
        p->tag = "Player";
        player = p->AddComponent<Player>();
        // ExpectPlayerFree looks for this 6 after a catch, during which moveForce drops to 1. The
        // hub's playerMoveSpeed below holds the same number.
        player->moveForce = 6;
        jar = p->AddComponent<SlimePickUpHandler>();
        jar->slimeCapacity = 4;
        SceneObject* nozzle = scene.CreateObject("Nozzle", &p->transform());
        nozzle->transform().localPosition = {0, 1, 0.7f};
        jar->vacuum = &nozzle->transform();
        swirl = scene.CreateObject("Swirl", &nozzle->transform())->AddComponent<islet::ParticleEffect>();
        player->tornadoEffect = swirl;
        SceneObject* vacuum = scene.CreateObject("Vacuum", &p->transform());
        vacuum->tag = "Vacuum";
        zone = vacuum->AddComponent<islet::SphereCollider>();
        zone->isTrigger = true;
        hub = testing::AddHub(scene);
        hub->SlimePickupHandler = jar;
        hub->playerMoveSpeed = 6;
        SceneObject* f = scene.CreateObject("FloorZone");
        f->tag = "Floor";
        floorZone = f->AddComponent<islet::BoxCollider>();
        floorZone->isTrigger = true;
        green.name = "Green";
    }

    // A slime whose parts sit at the given offsets from a root at (x, 0, 3).
    Slime MakeSlime(float x, std::vector<Vec3> partOffsets = {{0, 0.2f, -0.3f}, {0, 0.2f, 0}, {0, 0.2f, 0.3f}}) {
        Slime s;
        s.root = scene.CreateObject("WildSlime");
        s.root->transform().SetPosition({x, 0, 3});
        s.movement = s.root->AddComponent<SlimeMovement>();
        SceneObject* body = scene.CreateObject("Body", &s.root->transform());
        body->transform().localPosition = {0, 0.3f, 0};
        auto* renderer = body->AddComponent<islet::MeshRenderer>();
        renderer->material = &green;
        SceneObject* holder = scene.CreateObject("Parts", &body->transform());
        for (std::size_t i = 0; i < partOffsets.size(); ++i) {
            SceneObject* part = scene.CreateObject("Part" + std::to_string(i), &holder->transform());
            // Offsets are added to the root's world position, so the body's lift of 0.3 does not
            // shift the parts: the default first part of a slime at x = 0 lies at (0, 0.2, 2.7).
            part->transform().SetPosition(s.root->transform().position() + partOffsets[i]);
            // Without gravity the parts do not fall while frames run, so their distances to the
            // nozzle stay as laid out.
            part->AddComponent<islet::PhysicsBody>()->useGravity = false;
            s.parts.push_back(&part->transform());
        }
        SceneObject* trigger = scene.CreateObject("Suction", &holder->transform());
        s.suction = trigger->AddComponent<SlimeSuctionHandler>();
        // The handler gets the parts in the order of s.parts, so index 0 is the first in its list
        // too, which the tie test relies on.
        for (islet::Transform* part : s.parts) s.suction->slimeParts.emplace_back(part);
        s.suction->slimeMovement = s.movement;
        s.suction->icosphere = body;
        s.suction->rend = renderer;
        s.movement->slimeSuctionHandler = s.suction;
        s.movement->obj = body;
        Frame();  // the handler's first frame
        return s;
    }
    // Calls the handler directly, so the test picks the moment of contact and does not depend on
    // where the colliders lie.
    void Enter(Slime& s, const islet::Collider& other) { s.suction->OnTriggerEnter(other); }
    bool Kinematic(islet::Transform* part) { return part->object().GetComponent<islet::PhysicsBody>()->isKinematic; }
    // Runs frames until the hand-over (the slime is removed in that frame) or the time runs out.
    void RunUntilCaught(Slime& s, double limit) {
        // The slime may be destroyed inside Frame(), so the loop must test a Ref and not
        // s.suction. Reaching the limit is no failure by itself; the caller's checks on the jar or
        // the root reveal it.
        islet::Ref<SlimeSuctionHandler> handler = s.suction;
        const double start = scene.time.time;
        while (handler && handler->addSlime && scene.time.time - start < limit) Frame();
    }
    // What a living player must look like once a catch has ended, by hand-over or by removal of
    // the slime. The 6 comes from SetUp.
    void ExpectPlayerFree() {
        EXPECT_FALSE(player->isVacuuming);
        EXPECT_FALSE(player->slimeToLookAt);
        EXPECT_FLOAT_EQ(player->moveForce, 6);
        EXPECT_FALSE(swirl->isPlaying());
    }
};

// Follows one catch from start to end. The default parts lie at z 2.7, 3 and 3.3, the nozzle at z
// 0.7 and 0.8 higher, so the distances are about 2.15, 2.44 and 2.72 and the first part is
// nearest.
TEST_F(SlimeSuctionTest, GrabHoldAndHandOverIntoTheJar) {
    Slime s = MakeSlime(0);
    s.movement->canMove = true;
    Enter(s, *zone);

    EXPECT_EQ(s.suction->closestPoint.get(), s.parts[0]) << "the part nearest the nozzle";
    EXPECT_TRUE(Kinematic(s.parts[0]));
    // During the hold just the grabbed part is kinematic; the others follow when the hold is over.
    EXPECT_FALSE(Kinematic(s.parts[1]));
    EXPECT_FALSE(s.movement->canMove);
    EXPECT_TRUE(s.suction->moveSlimePart);
    EXPECT_FALSE(s.suction->getClosestPoint);
    EXPECT_TRUE(jar->inUse);
    EXPECT_TRUE(player->isVacuuming);
    EXPECT_FLOAT_EQ(player->moveForce, 1);
    EXPECT_EQ(player->slimeToLookAt.get(), &s.suction->transform());
    EXPECT_TRUE(swirl->isPlaying());

    // 1.15 s is just inside the hold of 1.2 s, and another 0.1 s makes 1.25 s, just past it.
    RunFor(1.15);
    EXPECT_FALSE(s.suction->moveSlime) << "held for the player's 1.2 s";
    RunFor(0.1);
    EXPECT_TRUE(s.suction->moveSlime);
    for (islet::Transform* part : s.parts) EXPECT_TRUE(Kinematic(part));

    // Taken before the hand-over, since s.root is a plain pointer that would dangle afterwards.
    islet::Ref<SceneObject> root = s.root;
    RunUntilCaught(s, 5);
    EXPECT_FALSE(root) << "the icosphere's parent, the whole slime, is gone";
    EXPECT_EQ(jar->slimeCount, 1);
    ASSERT_EQ(jar->slimeMaterials.size(), 1u);
    EXPECT_EQ(jar->slimeMaterials[0].get(), &green);
    EXPECT_FALSE(jar->inUse);
    // One catch shows up in three counts that must agree: the jar's own, the stored SlimeCount and
    // the ledger's slimesInJar.
    EXPECT_EQ(islet::Prefs::Of(scene).GetInt("SlimeCount"), 1);
    EXPECT_EQ(ScoreHandler::Instance->slimesInJar, 1);
    ExpectPlayerFree();
}

// A catch lowers moveForce to 1 and normally ends by putting back 6. Here health and moveForce go
// to 0 by hand during the hold, and the end of the catch must leave that 0 alone. ExpectPlayerFree
// cannot serve because it expects 6.
TEST_F(SlimeSuctionTest, APlayerWhoDiedDuringTheCatchIsNotSetWalkingAgain) {
    auto* health = player->object().AddComponent<PlayerHP>();
    health->currentHealth = 100;
    Slime s = MakeSlime(0);
    Enter(s, *zone);
    RunFor(0.5);
    health->currentHealth = 0;
    player->moveForce = 0;
    RunUntilCaught(s, 5);
    EXPECT_EQ(jar->slimeCount, 1) << "the catch still ends in the jar";
    EXPECT_FALSE(player->isVacuuming);
    EXPECT_FALSE(player->slimeToLookAt);
    EXPECT_FLOAT_EQ(player->moveForce, 0);
}

// Each case breaks one condition for a grab: room in the jar, a free jar, no companion chasing,
// getClosestPoint set, and the Vacuum tag on the zone. With a capacity of 4, a count of 4 is
// already full.
TEST_F(SlimeSuctionTest, SlimesThatAreNotGrabbed) {
    struct Case {
        const char* name;
        std::function<void(Slime&)> arrange;
    } cases[] = {
        {"full jar", [this](Slime&) { jar->slimeCount = 4; }},
        {"busy jar", [this](Slime&) { jar->inUse = true; }},
        {"chased by the companion", [](Slime& s) { s.suction->ChasedByCompanion(); }},
        {"before its first frame", [](Slime& s) { s.suction->getClosestPoint = false; }},
        {"zone not tagged Vacuum", [this](Slime&) { zone->object().tag = "Untagged"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Slime s = MakeSlime(0);
        c.arrange(s);
        // True in the busy jar case and false in the others, so the later comparison says that a
        // refused slime neither takes nor frees the lock.
        const bool busy = jar->inUse;
        // Set after arrange, so that a value left by the arranging step cannot decide the check on
        // canMove.
        s.movement->canMove = true;
        Enter(s, *zone);
        EXPECT_FALSE(s.suction->moveSlimePart);
        EXPECT_FALSE(s.suction->closestPoint);
        EXPECT_TRUE(s.movement->canMove) << "it keeps wandering";
        EXPECT_EQ(jar->inUse, busy);
        EXPECT_FALSE(player->isVacuuming);
        // Jar and zone are shared by the cases and must be put back, or a full jar, a lock or a
        // wrong tag would also refuse the slime of the next case.
        jar->slimeCount = 0;
        jar->inUse = false;
        zone->object().tag = "Vacuum";
        scene.Remove(*s.root);
        Frame();
    }
}

// The slimes stand at x -0.5 and 0.5, equally far from the nozzle, so order and not distance
// decides. The first Enter sets jar->inUse, which turns the second slime away, and no frame runs
// in between.
TEST_F(SlimeSuctionTest, OfTwoSlimesEnteringInOneFrameOnlyTheFirstIsGrabbed) {
    Slime a = MakeSlime(-0.5f);
    Slime b = MakeSlime(0.5f);
    Enter(a, *zone);
    Enter(b, *zone);
    EXPECT_TRUE(a.suction->moveSlimePart);
    EXPECT_FALSE(b.suction->moveSlimePart);
    EXPECT_TRUE(b.suction->getClosestPoint) << "it may still be caught when it enters again";
}

// With the root at z 3 and the nozzle at (0, 1, 0.7), each part is 0.5 off the line of sight and
// 2.3 away along it, a distance of about 2.354. A tie keeps the earlier part, so the answer
// depends on the list order.
TEST_F(SlimeSuctionTest, EquallyNearPartsGiveTheFirstInTheList) {
    // Three parts on a circle around the nozzle's line of sight: all at the same distance.
    Slime s = MakeSlime(0, {{0.5f, 1, 0}, {-0.5f, 1, 0}, {0, 1.5f, 0}});
    const Vec3 nozzle = jar->vacuum->position();
    ASSERT_FLOAT_EQ(glm::distance(s.parts[0]->position(), nozzle), glm::distance(s.parts[1]->position(), nozzle));
    EXPECT_EQ(s.suction->GetClosestPoint(), s.parts[0]);
    // Brings the depth from 2.3 to 2.29 and the distance to about 2.344.
    s.parts[1]->SetPosition(s.parts[1]->position() - Vec3(0, 0, 0.01f));
    EXPECT_EQ(s.suction->GetClosestPoint(), s.parts[1]) << "a strictly nearer part wins";
    // With no parts there is nothing to choose from, and the caller gets a null pointer.
    s.suction->slimeParts.clear();
    EXPECT_EQ(s.suction->GetClosestPoint(), nullptr);
}

// The single part lies at (0, 1, 5), straight ahead of the nozzle at 4.3 units, so the pull runs
// along z. Three frames of 0.02 s at 5 units per second make 0.3 units, although the hold is cut
// to 0.1 s.
TEST_F(SlimeSuctionTest, ShortHoldStillPullsTheGrabbedPartAtFiveUnitsPerSecond) {
    player->vacuumWaitSpeed = 0.1f;
    Slime s = MakeSlime(0, {{0, 1, 2}});
    const Vec3 start = s.parts[0]->position();
    Enter(s, *zone);
    Frames(3, 0.02f);
    EXPECT_NEAR(glm::distance(s.parts[0]->position(), start), 0.3f, 1e-4f);
    // Four frames make 0.08 s, still inside the hold, and two more make 0.12 s. The checks step
    // over 0.1 s itself, where rounding could tip the result.
    Frames(1, 0.02f);
    EXPECT_FALSE(s.suction->moveSlime);
    Frames(2, 0.02f);
    EXPECT_TRUE(s.suction->moveSlime) << "the hold lasts 0.1 s";
}

// The first contact with a Floor collider fills col and clears getCollider, after which another
// floor no longer replaces it.
TEST_F(SlimeSuctionTest, TheFirstFloorTouchedIsTheArea) {
    Slime s = MakeSlime(0);
    SceneObject* other = scene.CreateObject("OtherFloor");
    other->tag = "Floor";
    auto* second = other->AddComponent<islet::BoxCollider>();
    Enter(s, *zone);
    Enter(s, *floorZone);
    Enter(s, *second);
    EXPECT_EQ(s.suction->col.get(), floorZone);
    EXPECT_FALSE(s.suction->getCollider);
}

TEST_F(SlimeSuctionTest, ASlimeRemovedInFlightGivesTheJarAndThePlayerBack) {
    for (double removeAfter : {0.5, 1.5}) {  // during the hold, and while being drawn in
        SCOPED_TRACE(removeAfter);
        Slime s = MakeSlime(0);
        Enter(s, *zone);
        RunFor(removeAfter);
        // addSlime still being true shows that the hand-over has not happened yet, so the removal
        // below really cuts a catch short. 0.5 s lies within the 1.2 s hold, and 1.5 s is 0.3 s
        // past it.
        ASSERT_TRUE(s.suction->addSlime);
        scene.Remove(*s.root);
        Frame();
        EXPECT_FALSE(jar->inUse);
        EXPECT_EQ(jar->slimeCount, 0);
        ExpectPlayerFree();

        Slime next = MakeSlime(0);
        Enter(next, *zone);
        EXPECT_TRUE(next.suction->moveSlimePart) << "the next slime can be caught";
        // This slime holds the jar as well, so it must go before the next pass of the loop.
        scene.Remove(*next.root);
        Frame();
    }
}

// Handing over frees the jar, and destroying the slime in the same frame must not free it again.
// LockAfterHandOver sets inUse between the two, so a second release would show as false at the
// end.
TEST_F(SlimeSuctionTest, TheNormalHandOverDoesNotReleaseTwice) {
    Slime s = MakeSlime(0);
    islet::Ref<SceneObject> root = s.root;
    auto* late = scene.CreateObject("Late")->AddComponent<LockAfterHandOver>();
    late->watched = s.suction;
    late->jar = jar;
    Enter(s, *zone);
    RunUntilCaught(s, 5);
    EXPECT_FALSE(root);
    EXPECT_EQ(jar->slimeCount, 1);
    EXPECT_TRUE(jar->inUse) << "the removal after the hand-over leaves a new lock alone";
}

}  // namespace
}  // namespace game
