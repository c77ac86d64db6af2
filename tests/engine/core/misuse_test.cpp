// Misuse of the engine's API from game code is a contained fault: the call is logged at error level with the
// object's path and the operation, does nothing, and the game goes on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>

#include "engine/data/clone.h"
#include "tests/engine/core/probe.h"

namespace islet::testing {

// A registered type with no constructor of its own, and a class that derives from it without declaring
// ISLET_COMPONENT: the copy of such a component cannot be made from its registered type.
class AbstractPart : public Component {
    ISLET_COMPONENT(AbstractPart)
public:
    // Being pure virtual, this is what keeps the registered type from being constructed.
    virtual int Kind() const = 0;
};
class UndeclaredPart : public AbstractPart {
public:
    int Kind() const override { return 1; }
};

ISLET_REGISTER(AbstractPart) {}

namespace {

using Events = std::vector<std::string>;

// The objects a misuse reaches for: a running caller with a child, a second running object, a template with a
// part, a detached tree that is not a template's part, and an object of another scene.
struct Stage {
    // These are references, so a case that removes the child may use it only within the same
    // callback. None of the checks, which run frames later, touches a removed child.
    Scene& scene;
    SceneObject& caller;   // /Caller, whose OnFrame misuses the engine
    SceneObject& child;    // /Caller/Child
    SceneObject& keeper;   // /Keeper
    SceneObject& odd;      // /Odd, holding an UndeclaredPart
    SceneObject& tmpl;     // the template Tmpl (detached, inactive)
    SceneObject& part;     // Tmpl/Part
    SceneObject& loose;    // Loose, a detached tree of its own
    SceneObject& foreign;  // /Elsewhere in another scene
};

// One row of the table: misuse runs once inside the caller's OnFrame and must log exactly one
// error, and check runs after all the frames.
struct Case {
    const char* name;
    const char* path;       // the object the log line names
    const char* operation;  // the operation it names
    std::function<void(Stage&)> misuse;
    std::function<void(Stage&)> check;  // what the refused call left as it was
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Case. Failures
// then show the case's name instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// Compares with exactly 1, so an object listed twice among the roots fails as well as one that is
// absent.
bool IsRoot(const Scene& scene, const SceneObject& o) {
    return std::count(scene.roots().begin(), scene.roots().end(), &o) == 1;
}

const Case kCases[] = {
    {"SetParent onto a template", "/Caller", "SetParent",
     [](Stage& s) { s.caller.transform().SetParent(&s.tmpl.transform()); },
     [](Stage& s) {
         EXPECT_EQ(s.caller.parent(), nullptr);
         EXPECT_TRUE(IsRoot(s.scene, s.caller));
         // The one child is Part, so the caller was not added.
         EXPECT_EQ(s.tmpl.transform().childCount(), 1);
     }},
    {"SetParent of a template's part into the scene", "/Tmpl/Part", "SetParent",
     [](Stage& s) { s.part.transform().SetParent(&s.keeper.transform()); },
     [](Stage& s) {
         EXPECT_EQ(s.part.parent(), &s.tmpl);
         EXPECT_FALSE(s.part.isLive());
         EXPECT_EQ(s.keeper.transform().childCount(), 0);
     }},
    {"SetParent under its own child", "/Caller", "SetParent",
     [](Stage& s) { s.caller.transform().SetParent(&s.child.transform()); },
     [](Stage& s) {
         // Going through with it would close a loop, Caller under Child under Caller, that no root
         // leads to.
         EXPECT_EQ(s.child.parent(), &s.caller);
         EXPECT_TRUE(IsRoot(s.scene, s.caller));
     }},
    {"SetParent under itself", "/Caller", "SetParent",
     [](Stage& s) { s.caller.transform().SetParent(&s.caller.transform()); },
     [](Stage& s) { EXPECT_TRUE(IsRoot(s.scene, s.caller)); }},
    {"SetParent under an object of another scene", "/Caller", "SetParent",
     [](Stage& s) { s.caller.transform().SetParent(&s.foreign.transform()); },
     [](Stage& s) {
         EXPECT_TRUE(IsRoot(s.scene, s.caller));
         EXPECT_EQ(s.foreign.transform().childCount(), 0);
     }},
    {"SetParent of a removed object", "/Child", "SetParent",
     [](Stage& s) {
         // Removal takes the child off its parent, which is why the log line names /Child and not
         // /Caller/Child.
         s.scene.RemoveNow(s.child);
         s.child.transform().SetParent(&s.keeper.transform());
     },
     [](Stage& s) { EXPECT_EQ(s.keeper.transform().childCount(), 0); }},
    {"SetParent under a removed object", "/Keeper", "SetParent",
     [](Stage& s) {
         s.scene.RemoveNow(s.child);
         // The log names the object being moved, here the keeper, even though the removed parent
         // is at fault.
         s.keeper.transform().SetParent(&s.child.transform());
     },
     [](Stage& s) { EXPECT_TRUE(IsRoot(s.scene, s.keeper)); }},
    {"CreateObject under a template", "/Tmpl", "CreateObject",
     [](Stage& s) {
         // A refused parent still yields an object, never null, but one that stays outside the
         // scene.
         SceneObject* made = s.scene.CreateObject("Made", &s.tmpl.transform());
         ASSERT_NE(made, nullptr);
         made->AddComponent<FrameCounter>();  // the caller can go on filling it in
         EXPECT_FALSE(made->isLive());
     },
     [](Stage& s) {
         EXPECT_EQ(s.tmpl.transform().childCount(), 1);
         // The two that remain are Tmpl and Loose. Part is not counted, being a child of Tmpl.
         EXPECT_EQ(s.scene.detachedRoots().size(), 2u) << "the stray object is gone at the end of the frame";
     }},
    {"CreateObject under a removed object", "/Child", "CreateObject",
     [](Stage& s) {
         s.scene.RemoveNow(s.child);
         SceneObject* made = s.scene.CreateObject("Made", &s.child.transform());
         ASSERT_NE(made, nullptr);
         made->AddComponent<FrameCounter>();
         // Looked at here, in the callback that removed the child, and not in the later check.
         EXPECT_EQ(s.child.transform().childCount(), 0);
     },
     [](Stage& s) { EXPECT_EQ(s.scene.FindObjectOfType<FrameCounter>(true), nullptr); }},
    {"Attach an object already in the scene", "/Keeper", "Attach",
     [](Stage& s) { s.scene.Attach(s.keeper, &s.caller.transform()); },
     [](Stage& s) {
         EXPECT_TRUE(IsRoot(s.scene, s.keeper));
         // The one child is Child, so the keeper was not moved under the caller.
         EXPECT_EQ(s.caller.transform().childCount(), 1);
     }},
    {"Attach a template's part", "/Tmpl/Part", "Attach", [](Stage& s) { s.scene.Attach(s.part, nullptr); },
     [](Stage& s) {
         EXPECT_EQ(s.part.parent(), &s.tmpl);
         EXPECT_FALSE(s.part.isLive());
     }},
    {"Attach under a template", "/Loose", "Attach", [](Stage& s) { s.scene.Attach(s.loose, &s.tmpl.transform()); },
     [](Stage& s) {
         EXPECT_FALSE(s.loose.isLive());
         EXPECT_EQ(s.loose.parent(), nullptr);
         EXPECT_EQ(s.tmpl.transform().childCount(), 1);
     }},
    {"Attach an object of another scene", "/Elsewhere", "Attach", [](Stage& s) { s.scene.Attach(s.foreign, nullptr); },
     [](Stage& s) { EXPECT_FALSE(IsRoot(s.scene, s.foreign)); }},
    {"AttachAll with an object already in the scene", "/Keeper", "AttachAll",
     [](Stage& s) {
         // Mixes a bad root with a good one: only the keeper is logged, and Loose must still go
         // in.
         s.scene.AttachAll({&s.keeper, &s.loose});
     },
     [](Stage& s) {
         EXPECT_TRUE(IsRoot(s.scene, s.keeper));
         EXPECT_TRUE(s.loose.isLive()) << "the sound roots are attached";
     }},
    {"AddComponent of nothing", "/Caller", "AddComponent",
     [](Stage& s) { EXPECT_EQ(s.caller.AddComponent(nullptr), nullptr); },
     [](Stage& s) { EXPECT_EQ(s.caller.components().size(), 1u); }},
    {"AddComponent to a removed object", "/Child", "AddComponent",
     [](Stage& s) {
         s.scene.RemoveNow(s.child);
         // The caller gets a component it can write to, though it belongs to no object in the
         // scene.
         FrameCounter* added = s.child.AddComponent<FrameCounter>();
         ASSERT_NE(added, nullptr);
         EXPECT_FALSE(Ref<FrameCounter>(added)) << "nothing can reach it";
     },
     [](Stage& s) { EXPECT_EQ(s.scene.FindObjectOfType<FrameCounter>(true), nullptr); }},
    {"Clone of a component whose registered type is abstract", "/Odd", "Clone",
     [](Stage& s) {
         // The copy is still made; only the component that cannot be constructed is left out.
         SceneObject* copy = Clone(s.odd);
         ASSERT_NE(copy, nullptr);
         EXPECT_TRUE(copy->components().empty());
     },
     [](Stage& s) { EXPECT_EQ(s.scene.FindObjectsOfType<AbstractPart>().size(), 1u); }},
};

class MisuseTest : public SceneFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(MisuseTest, IsLoggedDoesNothingAndTheGameGoesOn) {
    const Case& c = GetParam();
    scene.time.fixedDeltaTime = 1.0f;
    // Declared before the stage, which holds a reference to an object in it.
    Scene elsewhere;
    SceneObject* tmpl = scene.CreateDetached("Tmpl");
    // Being detached and inactive makes this the template; Loose is detached too but stays active.
    tmpl->SetActive(false);
    SceneObject* part = scene.CreateDetached("Part");
    part->transform().SetParent(&tmpl->transform());
    SceneObject* caller = scene.CreateObject("Caller");
    // Braced initialisers run from left to right, so the objects are created in the order written.
    // The caller comes before them because Child needs its transform.
    Stage stage{scene,
                *caller,
                *scene.CreateObject("Child", &caller->transform()),
                *scene.CreateObject("Keeper"),
                *scene.CreateObject("Odd"),
                *tmpl,
                *part,
                *scene.CreateDetached("Loose"),
                *elsewhere.CreateObject("Elsewhere")};
    stage.odd.AddComponent(std::make_unique<UndeclaredPart>());

    Probe* p = caller->AddComponent<Probe>();
    // Set after AddComponent, when OnWake and OnEnable have already run. That is enough here, as
    // only OnFrame entries are counted.
    p->recorder = &rec;
    p->label = "Caller";
    Probe* other = stage.keeper.AddComponent<Probe>();
    other->recorder = &rec;
    other->label = "Other";
    bool misused = false;
    p->onFrame = [&](Probe& self) {
        if (misused) return;
        // Set before the call, so the misuse is not tried again in later frames and one error
        // stays the right count.
        misused = true;
        c.misuse(stage);
        // Reached only if the misuse returns normally; a fault that broke off OnFrame would leave
        // this entry out.
        self.recorder->Add("after the misuse");
    };
    Frames(3);

    ASSERT_EQ(Errors().size(), 1u) << ::testing::PrintToString(Errors());
    // Searching backwards from position 0 can match only at the start, so this tests a prefix such
    // as "/Caller SetParent: ". The reason after it is left open.
    EXPECT_EQ(Errors()[0].rfind(std::string(c.path) + " " + c.operation + ": ", 0), 0u) << Errors()[0];
    const Events& events = rec.events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "after the misuse"), 1) << "the callback went on";
    // Three frames ran, the one with the misuse included.
    EXPECT_EQ(std::count(events.begin(), events.end(), "Caller.OnFrame"), 3) << "later frames still run";
    EXPECT_EQ(std::count(events.begin(), events.end(), "Other.OnFrame"), 3) << "other components still run";
    // Runs after the frames, so it also sees what the end of a frame cleans up.
    c.check(stage);
}

INSTANTIATE_TEST_SUITE_P(Operations, MisuseTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "Attach a template's part" becomes "Attach_a_template_s_part". Case
                             // names must still differ after this change, as GoogleTest rejects
                             // duplicates.
                             std::string name;
                             for (const char* ch = info.param.name; *ch; ++ch)
                                 name += std::isalnum(static_cast<unsigned char>(*ch)) ? *ch : '_';
                             return name;
                         });

}  // namespace
}  // namespace islet::testing
