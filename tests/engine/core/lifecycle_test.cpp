/*
 * Pins down the exact order in which a scene calls component callbacks as objects are attached,
 * switched on and off, faulted or removed. Probes write "label.callback" entries to the one
 * recorder, rec. A test changes the scene, steps it with Frame, Frames or RunFor, and compares the
 * whole list, so an extra, missing or reordered callback fails. Take also empties the recorder, so
 * each list holds just what happened since the last Take or Clear. The later tests cover hook
 * masks and searches.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/probe.h"

namespace islet::testing {
namespace {

using Events = std::vector<std::string>;

class LifecycleTest : public SceneFixture {
protected:

    // The recorder and label are set before the hand-over because adding to an object in the scene
    // runs OnWake and OnEnable inside AddComponent. The object owns the probe afterwards; the
    // returned pointer only borrows it.
    Probe* AddProbe(SceneObject& o, const std::string& label) {
        auto probe = std::make_unique<Probe>();
        probe->recorder = &rec;
        probe->label = label;
        return static_cast<Probe*>(o.AddComponent(std::move(probe)));
    }
    // A detached tree A with children B and C, attached at once: what a scene load does.
    SceneObject* BuildTree() {
        SceneObject* a = scene.CreateDetached("A");
        SceneObject* b = scene.CreateDetached("B");
        SceneObject* c = scene.CreateDetached("C");
        // The order of these two calls fixes the child indexes the tests rely on: B is child 0 and
        // C is child 1.
        b->transform().SetParent(&a->transform());
        c->transform().SetParent(&a->transform());
        AddProbe(*a, "A");
        AddProbe(*b, "B");
        AddProbe(*c, "C");
        return a;
    }
};

TEST_F(LifecycleTest, ObjectsPresentAtLoadWakeThenEnableThenFirstFrameThenFrame) {
    SceneObject* a = BuildTree();
    scene.Attach(*a, nullptr);
    // Each phase covers the whole tree, parent first, before the next begins, so an OnEnable can
    // count on every object of the tree being awake.
    EXPECT_EQ(rec.Take(), (Events{"A.OnWake", "B.OnWake", "C.OnWake", "A.OnEnable", "B.OnEnable", "C.OnEnable"}));
    scene.time.fixedDeltaTime = 1.0f;  // no physics step in these frames
    Frame();
    EXPECT_EQ(rec.Take(), (Events{"A.OnFirstFrame", "B.OnFirstFrame", "C.OnFirstFrame", "A.OnFrame", "B.OnFrame",
                                  "C.OnFrame", "A.OnLateFrame", "B.OnLateFrame", "C.OnLateFrame"}));
}

TEST_F(LifecycleTest, InactiveAtLoadRunsWakeEnableAndFirstFrameWhenFirstActivated) {
    SceneObject* a = BuildTree();
    // Must come before Attach: B then enters the scene inactive and gets neither OnWake nor
    // OnEnable.
    a->transform().GetChild(0)->object().SetActive(false);  // B
    scene.Attach(*a, nullptr);
    rec.Clear();
    scene.time.fixedDeltaTime = 1.0f;
    Frames(2);
    rec.Clear();
    SceneObject& b = a->transform().GetChild(0)->object();
    b.SetActive(true);
    // Both callbacks run inside SetActive, with no frame in between.
    EXPECT_EQ(rec.Take(), (Events{"B.OnWake", "B.OnEnable"}));
    Frame();
    // B is child 0 yet now runs after C: frame work follows the order of enabling, here A, C, B.
    // Its OnFirstFrame still comes before any OnFrame.
    EXPECT_EQ(rec.Take(), (Events{"B.OnFirstFrame", "A.OnFrame", "C.OnFrame", "B.OnFrame", "A.OnLateFrame",
                                  "C.OnLateFrame", "B.OnLateFrame"}));
    b.SetActive(false);
    b.SetActive(true);
    EXPECT_EQ(rec.Take(), (Events{"B.OnDisable", "B.OnEnable"})) << "wake and first frame run once";
}

TEST_F(LifecycleTest, SwitchingOffDisablesChildrenFirst) {
    SceneObject* a = BuildTree();
    scene.Attach(*a, nullptr);
    rec.Clear();
    a->SetActive(false);
    // The exact reverse of the enabling order A, B, C.
    EXPECT_EQ(rec.Take(), (Events{"C.OnDisable", "B.OnDisable", "A.OnDisable"}));
    // Switching off A leaves B's own flag set; only the state that takes in its parents turns
    // false.
    EXPECT_FALSE(a->transform().GetChild(0)->object().activeInHierarchy());
    EXPECT_TRUE(a->transform().GetChild(0)->object().activeSelf());
}

TEST_F(LifecycleTest, ComponentAddedDuringFrameGetsFirstFrameNextFrame) {
    scene.time.fixedDeltaTime = 1.0f;
    SceneObject* host = scene.CreateObject("Host");
    Probe* spawner = AddProbe(*host, "S");
    // OnFrame runs again in the second frame; without this flag it would make a second clone and
    // add events to the last list.
    bool spawned = false;
    spawner->onFrame = [&](Probe& self) {
        if (spawned) return;
        spawned = true;
        SceneObject* clone = self.scene().CreateObject("Clone");
        AddProbe(*clone, "N");
    };
    Frame();
    // N wakes and is enabled inside S.OnFrame, but even the OnLateFrame of the same frame passes
    // it by.
    EXPECT_EQ(rec.Take(), (Events{"S.OnWake", "S.OnEnable", "S.OnFirstFrame", "S.OnFrame", "N.OnWake", "N.OnEnable",
                                  "S.OnLateFrame"}))
        << "a component enabled during per-frame work has no frame work before its first frame";
    Frame();
    EXPECT_EQ(rec.Take(), (Events{"N.OnFirstFrame", "S.OnFrame", "N.OnFrame", "S.OnLateFrame", "N.OnLateFrame"}));
}

TEST_F(LifecycleTest, RemovalTakesEffectAtEndOfFrameAndRefsReadAbsentAfter) {
    scene.time.fixedDeltaTime = 1.0f;
    SceneObject* a = BuildTree();
    scene.Attach(*a, nullptr);
    Frame();
    rec.Clear();
    Ref<SceneObject> refA(a);
    // Points at a component on child C, to show that removing the root also ends references into
    // its descendants.
    Ref<Probe> refC(a->transform().GetChild(1)->object().GetComponent<Probe>());
    Probe* pa = a->GetComponent<Probe>();
    pa->onFrame = [&](Probe& self) {
        // Only schedules the removal, so the OnFrame and OnLateFrame calls of all three objects
        // still take place in this frame.
        self.scene().Remove(self.object());
        EXPECT_TRUE(refA) << "present until the end of the frame";
    };
    Frame();
    // After the late frame the whole tree is disabled, children first, and only then does the
    // first OnRemove run, in the same order.
    EXPECT_EQ(rec.Take(), (Events{"A.OnFrame", "B.OnFrame", "C.OnFrame", "A.OnLateFrame", "B.OnLateFrame",
                                  "C.OnLateFrame", "C.OnDisable", "B.OnDisable", "A.OnDisable", "C.OnRemove",
                                  "B.OnRemove", "A.OnRemove"}));
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refC);
    EXPECT_EQ(scene.objectCount(), 0u);
    Frame();
    EXPECT_TRUE(rec.events().empty());
}

TEST_F(LifecycleTest, DelayedRemovalWaitsItsTime) {
    SceneObject* o = scene.CreateObject("Later");
    Ref<SceneObject> ref(o);
    scene.Remove(*o, 0.5f);
    // 0.45 s is short of the 0.5 s delay, and 0.45 + 0.1 = 0.55 s is past it.
    RunFor(0.45);
    EXPECT_TRUE(ref);
    RunFor(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, RemoveNowDuringOwnCallbackIsSafe) {
    SceneObject* o = scene.CreateObject("Self");
    Probe* p = AddProbe(*o, "P");
    Ref<SceneObject> ref(o);
    // The object goes while its probe's OnFrame is still on the call stack, so the lambda touches
    // nothing after the call.
    p->onFrame = [](Probe& self) { self.scene().RemoveNow(self.object()); };
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(LifecycleTest, DisabledComponentSkipsFrameWorkButObjectStays) {
    scene.time.fixedDeltaTime = 1.0f;
    SceneObject* o = scene.CreateObject("O");
    Probe* p = AddProbe(*o, "P");
    Frame();
    rec.Clear();
    p->SetEnabled(false);
    Frame();
    EXPECT_EQ(rec.Take(), (Events{"P.OnDisable"}));
    p->SetEnabled(true);
    Frame();
    // No second OnFirstFrame: it ran in the frame before the switch-off.
    EXPECT_EQ(rec.Take(), (Events{"P.OnEnable", "P.OnFrame", "P.OnLateFrame"}));
}

TEST_F(LifecycleTest, DisabledBeforeFirstFrameGetsItWhenEnabledAgain) {
    scene.time.fixedDeltaTime = 1.0f;
    SceneObject* o = scene.CreateObject("O");
    Probe* p = AddProbe(*o, "P");
    // Comes before any frame, so OnFirstFrame is still owed. The frame run while disabled neither
    // delivers nor drops it.
    p->SetEnabled(false);
    Frame();
    p->SetEnabled(true);
    Frame();
    EXPECT_EQ(rec.Take(), (Events{"P.OnWake", "P.OnEnable", "P.OnDisable", "P.OnEnable", "P.OnFirstFrame",
                                  "P.OnFrame", "P.OnLateFrame"}));
}

TEST_F(LifecycleTest, FaultingCallbackIsLoggedAndFrameGoesOn) {
    scene.time.fixedDeltaTime = 1.0f;
    SceneObject* o = scene.CreateObject("Faulty");
    Probe* bad = AddProbe(*o, "Bad");
    SceneObject* other = scene.CreateObject("Other");
    AddProbe(*other, "Good");
    // Refers to an object that is already removed when the callback uses it, so each OnFrame of
    // the faulty probe faults.
    Ref<SceneObject> gone;
    {
        SceneObject* temp = scene.CreateObject("Temp");
        gone = temp;
        scene.RemoveNow(*temp);
    }
    bad->onFrame = [&](Probe&) { gone->name = "never"; };
    Frame();
    Frame();
    auto errors = Errors();
    // One error per frame: the fault neither stops the second frame nor switches the probe off.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "/Faulty Probe.OnFrame: reached through an absent reference to SceneObject");
    EXPECT_EQ(std::count(rec.events().begin(), rec.events().end(), "Good.OnFrame"), 2);
}

TEST_F(LifecycleTest, ComponentsWithoutFrameHooksAreNotVisited) {
    SceneObject* o = scene.CreateObject("O");
    auto* counter = o->AddComponent<FrameCounter>();
    EXPECT_EQ(counter->HookMask(), kHookFrame);
    Frames(3);
    EXPECT_EQ(counter->frames, 3) << "per-frame work starts in the frame of the first frame";
}

// Overrides a single contact hook, so its mask must be exactly that one bit.
class StayEar : public Component {
    ISLET_COMPONENT(StayEar)
public:
    void OnTriggerStay(const Collider&) override {}
};
ISLET_REGISTER(StayEar) {}

// Adds two contact hooks to an inherited OnFrame, so its mask must join the base's bit with its
// own.
class BumpEar : public FrameCounter {
    ISLET_COMPONENT(BumpEar)
public:
    void OnCollisionBegin(const Collision&) override {}
    void OnCollisionEnd(const Collision&) override {}
};
ISLET_REGISTER(BumpEar) {}

// Contact events go only to the components whose types override their hooks; what a base overrides counts.
TEST_F(LifecycleTest, HookMasksNameTheContactHooksATypeOverrides) {
    SceneObject* o = scene.CreateObject("O");
    EXPECT_EQ(o->AddComponent<FrameCounter>()->HookMask() & kHookContacts, 0u);
    EXPECT_EQ(o->AddComponent<StayEar>()->HookMask(), kHookTriggerStay);
    EXPECT_EQ(o->AddComponent<BumpEar>()->HookMask(), kHookFrame | kHookCollisionBegin | kHookCollisionEnd);
}

TEST_F(LifecycleTest, QueriesSkipInactiveObjects) {
    SceneObject* a = scene.CreateObject("A");
    a->tag = "Player";
    SceneObject* b = scene.CreateObject("B", &a->transform());
    b->tag = "Player";
    b->AddComponent<FrameCounter>();
    EXPECT_EQ(scene.FindWithTag("Player"), a);
    EXPECT_EQ(scene.FindObjectsWithTag("Player").size(), 2u);
    EXPECT_NE(scene.FindObjectOfType<FrameCounter>(), nullptr);
    // Switches off B too, as its child. Searches by tag and by type then find neither unless told
    // to include inactive objects, while lookups by path or child name still work.
    a->SetActive(false);
    EXPECT_EQ(scene.FindWithTag("Player"), nullptr);
    EXPECT_EQ(scene.FindObjectOfType<FrameCounter>(), nullptr);
    EXPECT_NE(scene.FindObjectOfType<FrameCounter>(true), nullptr);
    EXPECT_EQ(scene.FindByPath("/A/B"), b);
    EXPECT_EQ(a->transform().Find("B"), &b->transform());
}

}  // namespace
}  // namespace islet::testing
