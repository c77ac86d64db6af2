/*
 * Tests when routines and timed calls run, and what ends them. A Runner component supplies small
 * routines that note a label and the frame number, and the tests compare those notes with the
 * exact list expected. A routine's first step runs inside StartRoutine, and later steps run as the
 * test advances frames. The scheduler's counts show whether anything is left waiting after a stop,
 * a removal or a fault.
 */
#include "engine/routine/routine.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/data/registry.h"
#include "engine/routine/scheduler.h"
#include "tests/support/scene_fixture.h"

namespace islet::testing {

// A component whose routines write into a recorder with the frame they ran in.
class Runner : public Component {
    ISLET_COMPONENT(Runner)
public:
    // Borrowed, and needed by routines that call Note. The removal test leaves it null because
    // CallAtEndOfFrame notes nothing.
    Recorder* rec = nullptr;
    int loops = 0;

    // Notes look like "start@0": the label, then the scene's frame count at that moment.
    void Note(const std::string& what) { rec->Add(what + "@" + std::to_string(scene().time.frameCount)); }

    Routine WaitSeconds(double seconds) {
        Note("start");
        co_await Seconds(seconds);
        Note("resumed");
    }
    Routine FramesThenEnd() {
        Note("a");
        co_await NextFrame();
        Note("b");
        co_await NextFrame();
        Note("c");
    }
    // The label is taken by value so that the routine keeps its own copy; a reference to the
    // caller's temporary would dangle after the first wait.
    Routine AtEndOfFrame(std::string label) {
        co_await EndOfFrame();
        Note(label + ".end");
    }
    Routine CallAtEndOfFrame(std::function<void()> call) {
        co_await EndOfFrame();
        call();
    }
    Routine StopsAllFromInside() {
        Note("inside");
        StopAllRoutines();
        Note("after-stop");  // the current step runs to its end
        co_await NextFrame();
        Note("never");
    }
    Routine Forever(std::string label) {
        // Has no end of its own, so it suits the tests about stopping: whatever ends it must come
        // from outside.
        for (;;) {
            co_await Seconds(0.1);
            Note(label);
        }
    }
    // Restarts a fresh copy of itself at the end of each step, as the game's endless loops do.
    Routine SelfRestarting() {
        // Even a wait of zero seconds gives way until the next frame. Without it, each copy would
        // start the next inside its own first step and the calls would nest without end.
        co_await Seconds(0);
        ++loops;
        StartRoutine(SelfRestarting());
    }
    Routine Faulting() {
        co_await NextFrame();
        // Refers to nothing, so using it on the next line raises the fault that the scheduler has
        // to catch and log.
        Ref<SceneObject> none;
        none->name = "x";
    }
};

ISLET_REGISTER(Runner) {}

namespace {

using Events = std::vector<std::string>;

// Puts one Runner on an object named R, which is where the "/R Runner" at the start of expected
// log lines comes from.
class RoutineTest : public SceneFixture {
protected:
    Runner* runner = nullptr;

    void SetUp() override {
        scene.time.fixedDeltaTime = 1.0f;  // keep physics out of these frames
        SceneObject* o = scene.CreateObject("R");
        runner = o->AddComponent<Runner>();
        runner->rec = &rec;
    }
    RoutineScheduler& scheduler() { return RoutineScheduler::Of(scene); }
};

TEST_F(RoutineTest, FirstStepRunsInsideTheCaller) {
    // No frame is run here, so the note can only come from the first step running inside
    // StartRoutine.
    runner->StartRoutine(runner->WaitSeconds(0.5));
    EXPECT_EQ(rec.Take(), (Events{"start@0"}));
}

TEST_F(RoutineTest, SecondsWaitResumesOnFirstFrameAtWhichTheyHavePassed) {
    struct Case {
        float frameTime;
        double wait;
        std::int64_t resumeFrame;
    } cases[] = {
        {1.0f / 60, 0.5, 30}, {0.1f, 0.5, 5}, {0.3f, 0.5, 2}, {1.0f / 60, 0.0, 1}, {0.25f, 0.25, 1},
    };
    // A wait ends on the first frame whose total time reaches it. With frames of 0.3 s and a wait
    // of 0.5 s, frame 1 stands at 0.3 and frame 2 at 0.6, so it resumes on frame 2. A wait of 0
    // still resumes on frame 1, not at once.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "frame " << c.frameTime << " wait " << c.wait);
        // A new scene for each case starts the frame count at 0, which the expected frame numbers
        // rely on.
        Scene local;
        local.time.fixedDeltaTime = 1.0f;
        Runner* r = local.CreateObject("R")->AddComponent<Runner>();
        Recorder events;
        r->rec = &events;
        r->StartRoutine(r->WaitSeconds(c.wait));
        // The limit of 100 frames turns a routine that does not resume into a failed check instead
        // of an endless loop.
        for (int i = 0; i < 100 && events.events().size() < 2; ++i) local.RunFrame(c.frameTime);
        ASSERT_EQ(events.events().size(), 2u);
        EXPECT_EQ(events.events()[1], "resumed@" + std::to_string(c.resumeFrame));
    }
}

TEST_F(RoutineTest, NextFrameWaitsOneFrameEach) {
    Frame();
    rec.Clear();
    runner->StartRoutine(runner->FramesThenEnd());
    Frames(3);
    EXPECT_EQ(rec.Take(), (Events{"a@1", "b@2", "c@3"}));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateFrameAndRemovals) {
    SceneObject* doomed = scene.CreateObject("Doomed");
    Ref<SceneObject> ref(doomed);
    Frame();
    runner->StartRoutine(runner->AtEndOfFrame("x"));
    // The removal is put off to the end of the frame, and the routine's note comes from that same
    // frame.
    scene.Remove(*doomed);
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(rec.Take(), (Events{"x.end@2"}));
}

// A routine waiting for the end of the frame asks for a removal: it is done before the frame call returns.
TEST_F(RoutineTest, RemovalsAskedAtTheEndOfTheFrameAreDoneWhenTheFrameReturns) {
    struct Case {
        const char* name;
        std::function<void(Scene&, SceneObject& doomed)> remove;
        bool objectGoes;  // false: only its component
    } cases[] = {
        {"an object", [](Scene& s, SceneObject& doomed) { s.Remove(doomed); }, true},
        {"its parent", [](Scene& s, SceneObject& doomed) { s.Remove(*doomed.parent()); }, true},
        {"a component", [](Scene& s, SceneObject& doomed) { s.Remove(*doomed.components().front()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene local;
        local.time.fixedDeltaTime = 1.0f;
        Runner* r = local.CreateObject("R")->AddComponent<Runner>();
        SceneObject* parent = local.CreateObject("Parent");
        SceneObject* doomed = local.CreateObject("Doomed", &parent->transform());
        Ref<SceneObject> object(doomed);
        Ref<Runner> part(doomed->AddComponent<Runner>());
        local.RunFrame(1.0f / 60);
        // The routine belongs to another object than the one removed, so the removal does not end
        // the routine that asks for it.
        r->StartRoutine(r->CallAtEndOfFrame([&local, &c, doomed] { c.remove(local, *doomed); }));
        local.RunFrame(1.0f / 60);
        EXPECT_FALSE(part) << "the removal waits for no later frame";
        EXPECT_EQ(bool(object), !c.objectGoes);
        EXPECT_EQ(local.FindByPath("/Parent/Doomed") != nullptr, !c.objectGoes);
    }
}

TEST_F(RoutineTest, StopAllFromInsideEndsAfterCurrentStep) {
    runner->StartRoutine(runner->Forever("other"));
    runner->StartRoutine(runner->StopsAllFromInside());
    Frames(20);
    EXPECT_EQ(rec.Take(), (Events{"inside@0", "after-stop@0"}));
    // StopsAllFromInside still reaches its co_await after the stop; a count of 0 shows that it was
    // not queued again there.
    EXPECT_EQ(scheduler().waitingCount(), 0u);
}

TEST_F(RoutineTest, StopOneRoutineByIdLeavesTheOthers) {
    RoutineId a = runner->StartRoutine(runner->Forever("a"));
    runner->StartRoutine(runner->Forever("b"));
    runner->StopRoutine(a);
    // One frame of 0.1 s is just long enough for both loops to note once, so a missing "a@1" shows
    // that the stop worked.
    Frame(0.1f);
    EXPECT_EQ(rec.Take(), (Events{"b@1"}));
}

TEST_F(RoutineTest, SwitchingObjectOffEndsItsRoutines) {
    runner->StartRoutine(runner->Forever("a"));
    Frames(2, 0.1f);
    // Off and on again with no frame between: switching off ends the routines at once, and
    // switching on does not bring them back.
    runner->object().SetActive(false);
    runner->object().SetActive(true);
    rec.Clear();
    Frames(5, 0.1f);
    EXPECT_TRUE(rec.events().empty());
}

TEST_F(RoutineTest, DisablingTheComponentAloneKeepsRoutines) {
    runner->StartRoutine(runner->Forever("a"));
    runner->SetEnabled(false);
    Frames(2, 0.1f);
    EXPECT_EQ(rec.Take(), (Events{"a@1", "a@2"}));
}

TEST_F(RoutineTest, RemovingTheComponentEndsItsRoutines) {
    runner->StartRoutine(runner->Forever("a"));
    // This removal waits for the end of the frame, so the loop still notes once in frame 1.
    // RemoveNow, used in the next test, does not wait.
    scene.Remove(*runner);
    Frames(3, 0.1f);
    EXPECT_EQ(rec.Take(), (Events{"a@1"})) << "the removal takes effect at the end of the frame";
    EXPECT_EQ(scheduler().waitingCount(), 0u);
}

// A component removed at once can still be called on by its own callback; timed work asked then would outlive it.
TEST_F(RoutineTest, TimedWorkAskedOfARemovedComponentIsRefused) {
    Frame();
    scene.RemoveNow(runner->object());
    // An id of 0 means that no routine was started.
    EXPECT_EQ(runner->StartRoutine(runner->Forever("late")), 0u);
    runner->Invoke("Later", 0.1f, [this] { rec.Add("called"); });
    Frames(10);
    EXPECT_TRUE(rec.events().empty());
    EXPECT_EQ(scheduler().waitingCount(), 0u);
    EXPECT_EQ(scheduler().timedCallCount(), 0u);
    EXPECT_EQ(Warnings(), (Events{"/R Runner: a routine cannot start on a removed component",
                                  "/R Runner: Later cannot be scheduled on a removed component"}));
}

TEST_F(RoutineTest, SelfRestartingLoopDoesNotGrow) {
    runner->StartRoutine(runner->SelfRestarting());
    Frames(1000);
    // One loop per frame, with a single routine waiting at the end: each copy that finishes is
    // gone once its successor waits.
    EXPECT_EQ(runner->loops, 1000);
    EXPECT_EQ(scheduler().waitingCount(), 1u);
}

TEST_F(RoutineTest, FaultInRoutineIsLoggedAndEndsIt) {
    runner->StartRoutine(runner->Faulting());
    Frames(3);
    auto errors = Errors();
    // Three frames but one error, because the routine ends at the fault and is not resumed.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "/R Runner.routine: reached through an absent reference to SceneObject");
    EXPECT_EQ(scheduler().waitingCount(), 0u);
}

TEST_F(RoutineTest, ResumeOrderIsTheOrderRoutinesBeganWaiting) {
    runner->StartRoutine(runner->Forever("first"));
    runner->StartRoutine(runner->Forever("second"));
    runner->StartRoutine(runner->Forever("third"));
    Frames(2, 0.1f);
    EXPECT_EQ(rec.Take(), (Events{"first@1", "second@1", "third@1", "first@2", "second@2", "third@2"}));
}

TEST_F(RoutineTest, TimedCallsOnceRepeatedAndCancelled) {
    std::vector<std::string> calls;
    runner->Invoke("Once", 0.25f, [&] { calls.push_back("once@" + std::to_string(scene.time.frameCount)); });
    // Repeats are counted from the time a call was due, not from the frame it ran in. Ticks are
    // due at 0, 0.2 and 0.4 s, so frames of 0.1 s run them in frames 1, 2 and 4; counting from the
    // first run at 0.1 s would give frame 3 instead of 2. The call due at 0.25 s runs in frame 3,
    // and the cancel after frame 5 comes before the tick due at 0.6 s.
    runner->InvokeRepeating("Tick", 0.0f, 0.2f,
                            [&] { calls.push_back("tick@" + std::to_string(scene.time.frameCount)); });
    Frames(5, 0.1f);
    EXPECT_TRUE(runner->IsInvoking("Tick"));
    runner->CancelInvoke("Tick");
    EXPECT_FALSE(runner->IsInvoking("Tick"));
    Frames(5, 0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"tick@1", "tick@2", "once@3", "tick@4"}));
}

}  // namespace
}  // namespace islet::testing
