/*
 * Builds small scenes around trigger volumes, steps the physics and compares the exact list of
 * enter, stay and leave events, order included. Listeners write each event into one shared
 * recorder, and taking from it empties it, so each check sees what came since the last take or
 * clear. The cases cover how pairs begin and end, the order of reports, handlers that change the
 * scene or throw, and turned boxes that are hard to test for overlap.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/physics/physics_fixture.h"

namespace islet::testing {
namespace {

using Events = std::vector<std::string>;

class TriggerEventsTest : public PhysicsFixture {
protected:
    // A trigger volume 4 x 1 x 4 at the origin, listened to as "T".
    SceneObject* Trigger() {
        SceneObject* t = Object("Zone", Vec3(0));
        Box(*t, Vec3(4, 1, 4), true);
        Listen(*t, "T");
        return t;
    }
};

TEST_F(TriggerEventsTest, BodyFallingThroughEntersOnceStaysEveryStepInsideAndLeavesOnce) {
    Trigger();
    SceneObject* ball = Object("Ball", Vec3(0, 3, 0));
    Sphere(*ball, 0.25f);
    Body(*ball);
    Listen(*ball, "B");

    // What each step reported, with the steps that reported nothing left out.
    std::vector<Events> steps;
    // Runs in step with the list above: heights[i] is where the ball stood after the step that
    // reported steps[i].
    std::vector<float> heights;
    for (int step = 0; step < 120; ++step) {
        scene.RunPhysicsStep();
        Events e = rec.Take();
        // Skipping silent steps leaves the enter in front, the leave at the back and nothing but
        // stays between. It also means a gap in the stays would not show here.
        if (e.empty()) continue;
        steps.push_back(e);
        heights.push_back(ball->transform().position().y);
    }
    // Room for the enter, the leave and at least five stays, so the loop below has something to
    // check and the index size() - 2 is in range.
    ASSERT_GE(steps.size(), 7u);
    EXPECT_EQ(steps.front(), (Events{"T.Enter(Ball)", "B.Enter(Zone)"}));
    EXPECT_EQ(steps.back(), (Events{"T.Leave(Ball)", "B.Leave(Zone)"}));
    for (std::size_t i = 1; i + 1 < steps.size(); ++i)
        EXPECT_EQ(steps[i], (Events{"T.Stay(Ball)", "B.Stay(Zone)"})) << "step " << i;
    // Reported while the ball overlapped the zone's slab [-0.5, 0.5] (positions lag one step: events
    // describe the contacts found at the start of the step).
    EXPECT_GT(heights.front(), 0.5f);
    // The last entry is the leave, so the one before it is the last stay. The ball's radius is
    // 0.25, so it touches the slab until its centre is below -0.75, and a centre under -0.5 is
    // still a proper stay.
    EXPECT_LT(heights[heights.size() - 2], -0.5f);
}

// Both sides of a pair hear a step before the next step is reported. The two steps are taken
// together, so a list grouped by listener would show as a different order.
TEST_F(TriggerEventsTest, StaysAlternateSidesEachStep) {
    Trigger();
    SceneObject* crate = Object("Crate", Vec3(0));
    Box(*crate, Vec3(0.5f));
    Body(*crate, true);
    Listen(*crate, "C");
    Steps(1);
    EXPECT_EQ(rec.Take(), (Events{"T.Enter(Crate)", "C.Enter(Zone)"}));
    Steps(2);
    EXPECT_EQ(rec.Take(), (Events{"T.Stay(Crate)", "C.Stay(Zone)", "T.Stay(Crate)", "C.Stay(Zone)"}));
}

// Events go out in the order the colliders joined the world, however the broadphase happens to list a crowd of
// pairs: items joined first, in a row, and the zones over them in the opposite order.
TEST_F(TriggerEventsTest, ACrowdOfPairsReportsInTheOrderTheCollidersJoined) {
    // Items stand 3 apart and each zone is 1 wide, so zone i covers 3i - 0.5 to 3i + 0.5 and meets
    // item i alone: 150 pairs, one enter each.
    constexpr int kPairs = 150;
    for (int i = 0; i < kPairs; ++i) {
        SceneObject* item = Object("Item" + std::to_string(i), Vec3(static_cast<float>(i) * 3, 0, 0));
        Sphere(*item, 0.25f);
        Body(*item, true);
    }
    // The zones join last to first. Were pairs reported in the zones' order, Item149 would come
    // first; the expected list starts with Item0, so the collider that joined earlier decides.
    for (int i = kPairs - 1; i >= 0; --i) {
        SceneObject* zone = Object("Zone", Vec3(static_cast<float>(i) * 3, 0, 0));
        Box(*zone, Vec3(1), true);
        Listen(*zone, "Z");
    }
    Steps(1);
    Events expected;
    for (int i = 0; i < kPairs; ++i) expected.push_back("Z.Enter(Item" + std::to_string(i) + ")");
    EXPECT_EQ(rec.Take(), expected);
}

struct LeaveCase {
    const char* name;
    std::function<void(Scene&, SceneObject& body)> leave;
    bool runFrame;  // the change takes effect at the end of a frame
};

class TriggerLeaveTest : public TriggerEventsTest, public ::testing::WithParamInterface<LeaveCase> {};

// Each case ends the overlap in its own way, and the zone must hear one leave and then nothing.
// The recorder is cleared just before the change, so the enter and the first stay don't count.
TEST_P(TriggerLeaveTest, BodyThatStopsExistingInsideGetsItsLeave) {
    const LeaveCase& c = GetParam();
    Trigger();
    SceneObject* crate = Object("Crate", Vec3(0));
    Box(*crate, Vec3(0.5f));
    Body(*crate);
    // Without gravity the simulated crate stays inside the zone, so a leave can come from nothing
    // but the change under test.
    crate->GetComponent<PhysicsBody>()->useGravity = false;
    scene.time.fixedDeltaTime = 0.02f;
    Steps(2);
    rec.Clear();
    c.leave(scene, *crate);
    if (c.runFrame) {
        // The leave has to come from the removal itself, not from a later step that finds the pair
        // gone.
        scene.time.fixedDeltaTime = 1.0f;  // no physics step inside that frame
        Frame();
    }
    EXPECT_EQ(rec.Take(), (Events{"T.Leave(Crate)"}));
    // Back to the short step before the world is stepped again to look for late events.
    scene.time.fixedDeltaTime = 0.02f;
    Steps(3);
    EXPECT_EQ(rec.Take(), Events{}) << "no more stays after the leave";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerLeaveTest,
    ::testing::Values(
        LeaveCase{"Removed", [](Scene& s, SceneObject& o) { s.Remove(o); }, true},
        LeaveCase{"RemovedNow", [](Scene& s, SceneObject& o) { s.RemoveNow(o); }, false},
        LeaveCase{"ColliderRemoved", [](Scene& s, SceneObject& o) { s.Remove(*o.GetComponent<BoxCollider>()); }, true},
        LeaveCase{"ColliderDisabled", [](Scene&, SceneObject& o) { o.GetComponent<BoxCollider>()->SetEnabled(false); }, false},
        LeaveCase{"SwitchedOff", [](Scene&, SceneObject& o) { o.SetActive(false); }, false},
        LeaveCase{"TeleportedAway", [](Scene& s, SceneObject& o) {
                      // The leave of a moved object is found by a step, so this case runs one
                      // itself before the recorder is read.
                      o.transform().SetPosition(Vec3(50, 0, 0));
                      s.RunPhysicsStep();
                  }, false}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

// The boxes span -0.7 to -0.3 and 0.3 to 0.7 in x, both inside the zone. Events name the object
// and not the collider, so two equal lines stand for two pairs.
TEST_F(TriggerEventsTest, EachColliderOfOneObjectCountsOnItsOwn) {
    Trigger();
    SceneObject* player = Object("Player", Vec3(0));
    Box(*player, Vec3(0.4f), false, Vec3(-0.5f, 0, 0));
    Box(*player, Vec3(0.4f), false, Vec3(0.5f, 0, 0));
    Body(*player, true);
    Steps(1);
    EXPECT_EQ(rec.Take(), (Events{"T.Enter(Player)", "T.Enter(Player)"}));
    Steps(1);
    EXPECT_EQ(rec.Take(), (Events{"T.Stay(Player)", "T.Stay(Player)"}));
    // One collider moves out: only its pair leaves.
    player->GetComponents<BoxCollider>()[1]->center = Vec3(5, 0, 0);
    // The second box now spans 4.8 to 5.2, beyond the zone's edge at 2. The first box's pair still
    // reports first.
    Steps(1);
    EXPECT_EQ(rec.Take(), (Events{"T.Stay(Player)", "T.Leave(Player)"}));
}

TEST_F(TriggerEventsTest, TwoTriggerVolumesSeeEachOther) {
    Trigger();
    // Spans 1 to 2 in x, inside the zone, with no body on either side.
    SceneObject* other = Object("Other", Vec3(1.5f, 0, 0));
    Box(*other, Vec3(1), true);
    Listen(*other, "O");
    Steps(1);
    EXPECT_EQ(rec.Take(), (Events{"T.Enter(Other)", "O.Enter(Zone)"}));
    other->transform().SetPosition(Vec3(10, 0, 0));
    Steps(1);
    EXPECT_EQ(rec.Take(), (Events{"T.Leave(Other)", "O.Leave(Zone)"}));
}

// Neither side has a body or ever moves, yet the overlap is found in the first step. The box has
// no listener, so one event is all there is.
TEST_F(TriggerEventsTest, StaticColliderInsideStaticTriggerEnters) {
    Trigger();
    SceneObject* col = Object("Col", Vec3(1.5f, 0, 0));
    Box(*col, Vec3(1));
    Steps(1);
    EXPECT_EQ(rec.Take(), (Events{"T.Enter(Col)"}));
}

TEST_F(TriggerEventsTest, KinematicBodyMovedInAndOut) {
    Trigger();
    SceneObject* cart = Object("Cart", Vec3(-5.1f, 0, 0));
    Box(*cart, Vec3(1));
    Body(*cart, true);
    std::vector<int> enters, leaves;
    for (int step = 0; step < 40; ++step) {
        // The move comes before the step, so after step n the cart is at -5.1 + 0.25 * (n + 1).
        // Step 9 gives -2.6, still outside, and step 29 gives 2.4, still inside. Starting at -5.1
        // keeps each position clear of the limits at -2.5 and 2.5, where rounding could decide.
        cart->transform().Translate(Vec3(0.25f, 0, 0));
        scene.RunPhysicsStep();
        for (const std::string& e : rec.Take()) {
            if (e == "T.Enter(Cart)") enters.push_back(step);
            if (e == "T.Leave(Cart)") leaves.push_back(step);
        }
    }
    // The cart spans [x - 0.5, x + 0.5], the zone [-2, 2]: they overlap while -2.5 < x < 2.5.
    ASSERT_EQ(enters.size(), 1u);
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(enters[0], 10);  // x = -2.35
    EXPECT_EQ(leaves[0], 30);  // x = 2.65
}

TEST_F(TriggerEventsTest, LayersThatDoNotCollideReportNothing) {
    scene.SetLayers({"Default", "Ghost"});
    world().SetLayerCollision(0, 1, false);
    Trigger();
    SceneObject* ghost = Object("Ghost", Vec3(0));
    ghost->layer = 1;
    Box(*ghost, Vec3(0.5f));
    Body(*ghost, true);
    Steps(2);
    EXPECT_EQ(rec.Take(), Events{});
    // Nothing moves here: letting the layers meet is enough for the next step to report the enter.
    world().SetLayerCollision(0, 1, true);
    Steps(1);
    EXPECT_EQ(rec.Take(), (Events{"T.Enter(Ghost)"}));
}

TEST_F(TriggerEventsTest, HandlersMayRemoveDisableAndCloneInsideCallbacks) {
    SceneObject* zone = Trigger();
    Listener* t = zone->GetComponent<Listener>();
    SceneObject* a = Object("A", Vec3(-1, 0, 0));
    Box(*a, Vec3(0.5f));
    Body(*a, true);
    SceneObject* b = Object("B", Vec3(1, 0, 0));
    Box(*b, Vec3(0.5f));
    Body(*b, true);
    int spawned = 0;
    // The name check matters beyond the first call: C's enter runs this handler too, and without
    // the check it would spawn another object. The other collider is not touched after its object
    // is removed.
    t->onEnter = [&](Listener&, const Collider& other) {
        if (other.name() == "A") {
            scene.RemoveNow(other.object());  // goes at once, while its own enter is being reported
            b->GetComponent<BoxCollider>()->SetEnabled(false);
            // Made in the middle of a step's reports, C is not heard until the next step.
            SceneObject* c = Object("C", Vec3(0));
            Box(*c, Vec3(0.5f));
            Body(*c, true);
            ++spawned;
        }
    };
    Steps(1);
    // A entered, went at once (its leave follows), B never entered (disabled before its enter).
    EXPECT_EQ(rec.Take(), (Events{"T.Enter(A)", "T.Leave(A)"}));
    Steps(1);
    EXPECT_EQ(rec.Take(), (Events{"T.Enter(C)"}));
    EXPECT_EQ(spawned, 1);
    // The message after a passing check is not evaluated, so front() is not called on an empty
    // list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(TriggerEventsTest, FaultInHandlerIsContainedAndOthersStillHear) {
    SceneObject* zone = Trigger();
    // The throw must cost neither the crate its own enter nor the zone its recorded one, and must
    // leave a single error that names the callback.
    zone->GetComponent<Listener>()->onEnter = [](Listener&, const Collider&) { throw std::runtime_error("boom"); };
    SceneObject* crate = Object("Crate", Vec3(0));
    Box(*crate, Vec3(0.5f));
    Body(*crate, true);
    Listen(*crate, "C");
    Steps(1);
    EXPECT_EQ(rec.Take(), (Events{"T.Enter(Crate)", "C.Enter(Zone)"}));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("OnTriggerEnter"), std::string::npos);
}

// A collider type of the game's own that answers its own events still hears them.
class CountingBox : public BoxCollider {
    ISLET_COMPONENT(CountingBox)
public:
    // Borrowed from the fixture, and used by the handlers without a null check, so it must be set
    // before the first step.
    Recorder* recorder = nullptr;
    void OnTriggerEnter(const Collider& other) override { recorder->Add("Box.Enter(" + other.name() + ")"); }
    void OnTriggerStay(const Collider& other) override { recorder->Add("Box.Stay(" + other.name() + ")"); }
};
ISLET_REGISTER(CountingBox) {}

// The zone has no separate listener: the collider's own overrides write the events.
TEST_F(TriggerEventsTest, ADerivedColliderHearsItsOwnEvents) {
    SceneObject* zone = Object("Zone", Vec3(0));
    auto* box = zone->AddComponent<CountingBox>();
    box->isTrigger = true;
    box->recorder = &rec;
    SceneObject* crate = Object("Crate", Vec3(0));
    Box(*crate, Vec3(0.5f));
    Body(*crate, true);
    Steps(2);
    EXPECT_EQ(rec.Take(), (Events{"Box.Enter(Crate)", "Box.Stay(Crate)"}));
}

// Turned boxes that cross each other: placements where a GJK distance query reports the boxes a tenth of a
// metre apart. Each must enter and stay like any other overlap.
struct CrossingBoxes {
    // Half extents, doubled where the boxes are built because sizes there are full edge lengths.
    Vec3 zoneHalf, zoneAt;
    Quat zoneTurn;  // (w, x, y, z)
    Vec3 boxHalf, boxAt;
    Quat boxTurn;
};

class CrossingBoxesTest : public TriggerEventsTest, public ::testing::WithParamInterface<CrossingBoxes> {};

TEST_P(CrossingBoxesTest, EnterAndStay) {
    const CrossingBoxes& c = GetParam();
    SceneObject* zone = Object("Zone", c.zoneAt);
    zone->transform().SetRotation(c.zoneTurn);
    Box(*zone, c.zoneHalf * 2.0f, true);
    Listen(*zone, "T");
    SceneObject* crate = Object("Crate", c.boxAt);
    crate->transform().SetRotation(c.boxTurn);
    Box(*crate, c.boxHalf * 2.0f);
    Body(*crate, true);
    // The first step must give the enter and the second the stay; an overlap missed in either
    // changes the list.
    Steps(2);
    EXPECT_EQ(rec.Take(), (Events{"T.Enter(Crate)", "T.Stay(Crate)"}));
}

// The numbers keep up to nine significant digits, enough to restore a float exactly. Rounding them
// could shift the boxes away from the placements this test is about.
INSTANTIATE_TEST_SUITE_P(Placements, CrossingBoxesTest,
                         ::testing::Values(CrossingBoxes{{3.52925467f, 0.24143669f, 3.95860386f},
                                                         {1.98429716f, 2.05109596f, -1.61708057f},
                                                         {0.471612006f, 0.225924686f, 0.613914192f, 0.591311753f},
                                                         {1.38867748f, 2.91754603f, 2.5028758f},
                                                         {4.29035711f, -2.16846991f, -1.70041502f},
                                                         {0.667180657f, 0.467623234f, 0.0280791391f, -0.579145968f}},
                                           CrossingBoxes{{3.17308307f, 3.75968575f, 0.876870215f},
                                                         {0.493026495f, 0.0234364271f, -0.53883183f},
                                                         {0.827879012f, 0.137302682f, 0.146671966f, -0.523690403f},
                                                         {2.13044643f, 3.94042897f, 3.17674065f},
                                                         {-5.87954712f, 2.90591311f, -1.26286733f},
                                                         {-0.49143973f, 0.543986678f, 0.595209479f, 0.329076141f}},
                                           CrossingBoxes{{0.0445413738f, 0.199104548f, 2.6277225f},
                                                         {2.20339108f, -1.32313037f, 1.10595345f},
                                                         {0.477042496f, -0.383241653f, 0.536534905f, 0.581108034f},
                                                         {3.99927831f, 1.40059352f, 1.3201977f},
                                                         {3.95767522f, -1.55358374f, 2.64754844f},
                                                         {0.549066901f, 0.535865724f, -0.454154581f, -0.452898443f}}));

TEST_F(TriggerEventsTest, SceneClearReportsNothing) {
    Trigger();
    SceneObject* crate = Object("Crate", Vec3(0));
    Box(*crate, Vec3(0.5f));
    Body(*crate, true);
    Listen(*crate, "C");
    Steps(1);
    // Drops the enters of the step above, so whatever is taken next was reported by the clearing
    // of the scene.
    rec.Clear();
    scene.Clear();
    EXPECT_EQ(rec.Take(), Events{});
    EXPECT_EQ(world().colliderCount(), 0);
}

}  // namespace
}  // namespace islet::testing
