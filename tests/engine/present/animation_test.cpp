/*
 * Drives an animation controller frame by frame and checks which state it picks, when clip events
 * fire and what the IK pass does. The fixture builds a three-state graph, puts the controller on a
 * child model and a receiver on the root, then attaches the tree to the scene. Tests set
 * parameters, advance time and read back the controller's state, the receiver's recorded calls and
 * the logged warnings. Event times count from the start of a clip, so the frame lengths in a test
 * decide what it sees.
 */
#include <gtest/gtest.h>

#include "engine/data/asset.h"
#include "engine/present/animation_controller.h"
#include "tests/support/scene_fixture.h"

namespace islet::testing {
namespace {

// Counts the animation events that reach it, and sets the right hand's goal in the IK pass.
class EventReceiver : public Component {
    ISLET_COMPONENT(EventReceiver)
public:
    std::vector<std::string> calls;
    // The frame number goes into the text so that a test can pin the exact frame of the call.
    void Strike() { calls.push_back("Strike@" + std::to_string(scene().time.frameCount)); }
    void Shoot(int power) { calls.push_back("Shoot " + std::to_string(power)); }
    void OnInverseKinematics(int layer) override {
        if (auto* anim = GetComponent<AnimationController>()) {
            anim->SetIkPosition(IkGoal::RightHand, {1, 2, 3});
            // The weight is deliberately above 1, so that reading back 1 proves the clamp.
            anim->SetIkPositionWeight(IkGoal::RightHand, 2);
        }
        ++ikCalls;
    }
    int ikCalls = 0;
};

// Graph events name their target as text, so these names must match the ones in the graph. The
// argument is text as well: the event with "3" arrives as Shoot(3) and is recorded as "Shoot 3".
ISLET_REGISTER(EventReceiver) { type.Op("Strike", &EventReceiver::Strike).Op("Shoot", &EventReceiver::Shoot); }

AnimationParameter Param(const char* name, AnimationParameterKind kind) { return AnimationParameter{name, kind, 0}; }

// An enemy: Attack plays once on its trigger and strikes half way; Walk loops while "Run" with a step
// event at 0.25 s; Idle rests. The controller is on a child model, the receiver on the root.
class AnimationTest : public SceneFixture {
protected:
    AnimationGraph* graph = nullptr;
    EventReceiver* receiver = nullptr;
    AnimationController* anim = nullptr;

    void SetUp() override {
        auto g = std::make_unique<AnimationGraph>();
        g->name = "Enemy";
        g->parameters = {Param("Run", AnimationParameterKind::Bool), Param("Attack", AnimationParameterKind::Trigger),
                         Param("Speed", AnimationParameterKind::Float), Param("Combo", AnimationParameterKind::Int)};
        // Both flags are false here: the clip does not loop, and a newly met condition cannot cut
        // it short. Walk and Idle have both set.
        AnimationState attack{"Attack", "attack", 1, 1, false, false, {{"Attack", ConditionTest::If, 0}}, {{0.5f, "Strike", ""}}};
        AnimationState walk{"Walk", "walk", 1, 1, true, true, {{"Run", ConditionTest::If, 0}}, {{0.25f, "Shoot", "3"}}};
        // With no conditions of its own, Idle is what remains when neither Attack nor Run applies.
        AnimationState idle{"Idle", "idle", 2, 1, true, true, {}, {}};
        // EventsWithoutReceiversWarnOnce reaches Walk as states[1], so a change of order here must
        // be carried over there.
        g->states = {attack, walk, idle};
        // The store takes ownership of the graph; the fixture keeps a plain pointer for tests that
        // edit or share it.
        graph = static_cast<AnimationGraph*>(AssetStore::Of(scene).Add(std::move(g)));

        SceneObject* root = scene.CreateDetached("Enemy");
        receiver = root->AddComponent<EventReceiver>();
        SceneObject* model = scene.CreateDetached("Model");
        model->transform().SetParent(&root->transform());
        anim = model->AddComponent<AnimationController>();
        anim->graph = graph;
        // Attaching comes last, so the controller enters the scene with its graph and its parent
        // already in place.
        scene.Attach(*root, nullptr);
    }
};

TEST_F(AnimationTest, ParametersSetAndReadByName) {
    anim->SetBool("Run", true);
    anim->SetFloat("Speed", 2.5f);
    anim->SetInteger("Combo", 3);
    EXPECT_TRUE(anim->GetBool("Run"));
    EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 2.5f);
    EXPECT_EQ(anim->GetInteger("Combo"), 3);
    anim->SetTrigger("Attack");
    EXPECT_TRUE(anim->GetBool("Attack"));
    anim->ResetTrigger("Attack");
    EXPECT_FALSE(anim->GetBool("Attack"));
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(AnimationTest, AMissingParameterReadsAsZeroAndWarnsOnce) {
    EXPECT_FALSE(anim->GetBool("show"));
    EXPECT_FALSE(anim->GetBool("show"));
    EXPECT_EQ(anim->GetFloat("show"), 0);
    anim->SetBool("show", true);
    EXPECT_FALSE(anim->GetBool("show")) << "setting it does not create it";
    EXPECT_EQ(anim->GetInteger("Die"), 0);
    // Three reads and one write of "show" give one warning and "Die" gives the other, so repeats
    // are silenced per name and not per call or per type.
    ASSERT_EQ(Warnings().size(), 2u);
    EXPECT_NE(Warnings()[0].find("/Enemy/Model has no parameter \"show\""), std::string::npos) << Warnings()[0];
}

TEST_F(AnimationTest, AGraphGivenAfterWakingBringsItsParameters) {
    // CreateObject puts the object straight into the scene, so this controller is live before it
    // has a graph, unlike the fixture's.
    auto* late = scene.CreateObject("Late")->AddComponent<AnimationController>();
    late->graph = graph;
    late->SetBool("Run", true);
    Frame();
    EXPECT_EQ(late->state, "Walk");
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(AnimationTest, ParametersSelectTheState) {
    Frame();
    EXPECT_EQ(anim->state, "Idle");
    anim->SetBool("Run", true);
    Frame();
    EXPECT_EQ(anim->state, "Walk");
    anim->SetBool("Run", false);
    Frame();
    EXPECT_EQ(anim->state, "Idle");
}

TEST_F(AnimationTest, ATriggeredStatePlaysToItsEndAndStrikesAtItsTime) {
    Frame();
    anim->SetTrigger("Attack");
    // The trigger is taken in frame 2, which brings the clip to 0.25 s; frame 3 reaches 0.5 s,
    // hence Strike@3.
    Frame(0.25f);
    EXPECT_EQ(anim->state, "Attack");
    EXPECT_FALSE(anim->GetBool("Attack")) << "entering the state uses the trigger up";
    EXPECT_TRUE(receiver->calls.empty());
    Frame(0.25f);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Strike@3"})) << "at 0.5 s into the clip, on the parent";
    anim->SetBool("Run", true);
    Frame(0.25f);
    EXPECT_EQ(anim->state, "Attack") << "not interruptible";
    // The one-second clip reaches its end in frame 5. The next quarter second belongs to Walk and
    // reaches its step at 0.25 s.
    Frame(0.25f);
    Frame(0.25f);
    EXPECT_EQ(anim->state, "Walk");
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Strike@3", "Shoot 3"})) << "the walk's step came in its first quarter second";
}

TEST_F(AnimationTest, ALoopingClipCallsItsEventsAgainEachLoop) {
    anim->SetBool("Run", true);
    RunFor(2.5);  // the step at 0.25 s, 1.25 s and 2.25 s into the clip
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Shoot 3", "Shoot 3", "Shoot 3"}));
    receiver->calls.clear();
    // The clip goes from 2.5 s to 5.5 s in one step and passes 3.25, 4.25 and 5.25 s.
    Frame(3.0f);  // one long frame still calls each loop's event
    EXPECT_EQ(receiver->calls.size(), 3u);
}

TEST_F(AnimationTest, ADisabledControllerStandsStill) {
    anim->SetBool("Run", true);
    Frame();
    anim->SetEnabled(false);
    float at = anim->stateTime;
    // Two seconds of Walk would pass the step twice, so the empty list shows that events stop
    // along with the time.
    RunFor(2);
    EXPECT_EQ(anim->stateTime, at);
    EXPECT_TRUE(receiver->calls.empty());
}

TEST_F(AnimationTest, EventsWithoutReceiversWarnOnce) {
    graph->states[1].events = {{0.1f, "Vanish", ""}};
    anim->SetBool("Run", true);
    // The event comes up at 0.1, 1.1 and 2.1 s, yet one warning is expected.
    RunFor(2.5);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("Vanish"), std::string::npos);
}

TEST_F(AnimationTest, TheIkPassCallsTheHookAndKeepsGoals) {
    // The fixture's receiver sits on the root, so a second one on the model is needed to see the
    // hook called.
    EventReceiver* onModel = anim->object().AddComponent<EventReceiver>();
    Frame();
    EXPECT_EQ(onModel->ikCalls, 1);
    EXPECT_EQ(receiver->ikCalls, 0) << "only the controller's own object";
    EXPECT_EQ(anim->ikGoal(IkGoal::RightHand).position, Vec3(1, 2, 3));
    EXPECT_EQ(anim->ikGoal(IkGoal::RightHand).positionWeight, 1) << "weights are clamped to 0..1";
    anim->ikPass = false;
    Frame();
    EXPECT_EQ(onModel->ikCalls, 1);
}

}  // namespace
}  // namespace islet::testing
