/*
 * Checks a GameDelegate whose subscriptions each name an owner, or null for none. Raise calls the
 * handlers in subscription order, and the tests change the list before and during a raise to see
 * who is still called. An owner's removal ends its subscriptions without an Unsubscribe, and the
 * next raise leaves them out of subscriberCount. A handler that faults is logged and does not stop
 * those after it.
 */
#include "engine/core/event.h"

#include <gtest/gtest.h>

#include "tests/engine/core/probe.h"

namespace islet::testing {
namespace {

TEST(EventTest, CallsInSubscriptionOrderAndHandlesMutationDuringRaise) {
    Scene scene;
    Probe* a = scene.CreateObject("A")->AddComponent<Probe>();
    Probe* b = scene.CreateObject("B")->AddComponent<Probe>();
    Probe* c = scene.CreateObject("C")->AddComponent<Probe>();
    GameDelegate event;
    std::vector<std::string> calls;
    event.Subscribe(a, [&] {
        calls.push_back("a");
        event.Unsubscribe(b);                                  // b has not had its turn: it is skipped
        event.Subscribe(c, [&] { calls.push_back("late"); });  // joins from the next raise
    });
    event.Subscribe(b, [&] { calls.push_back("b"); });
    event.Subscribe(c, [&] { calls.push_back("c"); });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    calls.clear();
    // With a gone, the second raise cannot add another "late", so the result shows only what the
    // first raise left behind.
    event.Unsubscribe(a);
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"c", "late"}));
    // Both remaining subscriptions belong to c: one owner may hold several, and a new one goes to
    // the end.
    EXPECT_EQ(event.subscriberCount(), 2u);
}

TEST(EventTest, FaultingSubscriberIsContainedAndOthersStillRun) {
    Scene scene;
    Probe* a = scene.CreateObject("A")->AddComponent<Probe>();
    Probe* b = scene.CreateObject("B")->AddComponent<Probe>();
    GameDelegate event;
    bool bRan = false;
    // Reaching through an empty Ref is the fault. The raise has to catch it, or b would not run
    // and the test itself would end here.
    event.Subscribe(a, [] { Ref<SceneObject>()->name = "x"; });
    event.Subscribe(b, [&] { bRan = true; });
    event.Raise();
    EXPECT_TRUE(bRan);
    ASSERT_EQ(scene.log.Count(LogLevel::Error), 1u);
    // The log line names the owner's path and component type, which come from the owner passed to
    // Subscribe, not from the handler.
    EXPECT_EQ(scene.log.lines().back().text, "/A Probe.event: reached through an absent reference to SceneObject");
}

TEST(EventTest, RaiseWithNoSubscribersDoesNothing) {
    GameDelegate event;
    event.Raise();
    EXPECT_EQ(event.subscriberCount(), 0u);
}

// A subscriber that went away without unsubscribing is not called again, however it went.
TEST(EventTest, RemovedSubscribersAreSkippedAndDropped) {
    struct Case {
        const char* name;
        std::function<void(Scene&, Probe& gone)> remove;  // before the raise
        bool duringRaise;                                 // removed by the first subscriber's call instead
    } cases[] = {
        {"object removed at the end of a frame",
         [](Scene& s, Probe& gone) {
             // Remove takes effect at the end of a frame, so a frame has to run before the raise;
             // the RemoveNow cases need none.
             s.Remove(gone.object());
             s.RunFrame(1.0f / 60);
         },
         false},
        {"component removed at the end of a frame",
         [](Scene& s, Probe& gone) {
             s.Remove(gone);
             s.RunFrame(1.0f / 60);
         },
         false},
        {"object removed at once", [](Scene& s, Probe& gone) { s.RemoveNow(gone.object()); }, false},
        {"parent removed at once", [](Scene& s, Probe& gone) { s.RemoveNow(*gone.object().parent()); }, false},
        {"scene cleared", [](Scene& s, Probe&) { s.Clear(); }, false},
        {"removed by an earlier subscriber in the same raise",
         [](Scene& s, Probe& gone) { s.RemoveNow(gone.object()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene keeper;  // the first subscriber lives in another scene: it survives this one's Clear
        Scene scene;
        SceneObject* parent = scene.CreateObject("Parent");
        Probe* first = keeper.CreateObject("First")->AddComponent<Probe>();
        Probe* gone = scene.CreateObject("Gone", &parent->transform())->AddComponent<Probe>();
        GameDelegate event;
        std::vector<std::string> calls;
        bool removeNext = c.duringRaise;
        event.Subscribe(first, [&] {
            calls.push_back("first");
            // The flag lets the removal happen once. The handler runs again in the second raise,
            // when gone no longer points at a live component.
            if (removeNext) {
                removeNext = false;
                c.remove(scene, *gone);
            }
        });
        // The handler reaches into its owner, as game handlers do through `this`.
        event.Subscribe(gone, [&calls, gone] { calls.push_back(gone->label + "gone"); });
        // A null owner means nobody's removal can end the subscription, so it must survive every
        // case, even the cleared scene.
        event.Subscribe(nullptr, [&] { calls.push_back("ownerless"); });
        if (!c.duringRaise) c.remove(scene, *gone);
        event.Raise();
        // The second raise shows that the skipped subscription stays away and that the two others
        // were not lost with it.
        event.Raise();
        EXPECT_EQ(calls, (std::vector<std::string>{"first", "ownerless", "first", "ownerless"}));
        EXPECT_EQ(event.subscriberCount(), 2u) << "the removed owner's subscription is dropped";
        EXPECT_EQ(scene.log.Count(LogLevel::Error), 0u);
    }
}

TEST(EventTest, UnsubscribeMatchesOnlyItsOwner) {
    Scene scene;
    Probe* a = scene.CreateObject("A")->AddComponent<Probe>();
    Probe* b = scene.CreateObject("B")->AddComponent<Probe>();
    GameDelegate event;
    std::vector<std::string> calls;
    event.Subscribe(a, [&] { calls.push_back("a"); });
    event.Subscribe(nullptr, [&] { calls.push_back("ownerless"); });
    event.Subscribe(b, [&] { calls.push_back("b"); });
    // The removed owner's subscription is still in the list or already dropped; either way it must
    // not be taken for one that had a null owner from the start.
    scene.RemoveNow(b->object());
    event.Unsubscribe(nullptr);  // the ownerless one, not the subscription of the removed owner
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    EXPECT_EQ(event.subscriberCount(), 1u);
}

TEST(EventTest, SubscriptionMadeDuringItsOwnersRemovalEndsWithIt) {
    Scene scene;
    Probe* a = scene.CreateObject("A")->AddComponent<Probe>();
    bool called = false;
    GameDelegate event;
    // onDisable runs while the component is being removed, so this subscription is made after the
    // removal has begun. It must still be tied to the owner's end, or the raise would call it.
    a->onDisable = [&](Probe& self) { event.Subscribe(&self, [&] { called = true; }); };
    scene.RemoveNow(a->object());
    event.Raise();
    EXPECT_FALSE(called);
    EXPECT_EQ(event.subscriberCount(), 0u);
}

}  // namespace
}  // namespace islet::testing
