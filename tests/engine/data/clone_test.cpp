/*
 * Checks that cloning an object tree copies its fields and children and redirects references. A
 * reference to something inside the source tree must point at the matching part of the copy, and
 * one to something outside must stay as it was. The tests load a template from in-memory files,
 * clone it and compare addresses, since equal names or values could not tell a copy from its
 * source. A loaded template is not live, while its clone is and runs hooks.
 */
#include <gmock/gmock.h>

#include "engine/data/clone.h"
#include "tests/engine/data/content_fixture.h"

namespace islet::testing {
namespace {

using ::testing::ElementsAre;

class CloneTest : public ContentFixture {
protected:
    // A template: Root (Gadget) with children A (Marker) and B (Gadget), references inside and out.
    SceneObject* MakeTemplate() {
        // Paths in the template start at its root: / is Kit itself, /A a child, and /B#Gadget a
        // component on a child. B is inactive with a disabled Gadget, so a clone has both flags to
        // carry over.
        files["templates/kit.yaml"] = R"(
name: Kit
position: [1, 0, 0]
components:
  - {type: Gadget, count: 3, label: kit, target: /A, anchor: /B, partner: "/B#Gadget", anything: "/A#Marker",
     items: [/A, /B, /], waves: [{count: 1, spawnPoint: /B}]}
children:
  - name: A
    position: [0, 1, 0]
    components: [{type: Marker, id: 1, next: "/A#Marker"}]
  - name: B
    active: false
    components: [{type: Gadget, enabled: false, target: /}]
)";
        ContentSource source = Source();
        SceneObject* kit = LoadTemplate(scene, source, "kit", errors);
        EXPECT_NE(kit, nullptr) << Problems();
        return kit;
    }
};

TEST_F(CloneTest, CopiesFieldsAndPointsInsideReferencesAtTheCopy) {
    SceneObject* kit = MakeTemplate();
    SceneObject* outside = scene.CreateObject("Outside");
    auto* original = kit->GetComponent<Gadget>();
    // Not set in the template, so this is the one reference that leaves the tree.
    original->spawn = outside;

    // The given position replaces the template's own (1, 0, 0).
    SceneObject* copy = Clone(*kit, Vec3(5, 0, 5), Quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isLive());
    EXPECT_EQ(copy->transform().position(), Vec3(5, 0, 5));
    SceneObject& a = copy->transform().GetChild(0)->object();
    SceneObject& b = copy->transform().GetChild(1)->object();
    auto* g = copy->GetComponent<Gadget>();
    EXPECT_EQ(g->count, 3);
    EXPECT_EQ(g->label, "kit");
    EXPECT_EQ(g->target.get(), &a);
    EXPECT_EQ(g->anchor.get(), &b.transform());
    EXPECT_EQ(g->partner.get(), b.GetComponent<Gadget>());
    EXPECT_EQ(g->anything.get(), a.GetComponent<Marker>());
    EXPECT_THAT(g->items, ElementsAre(Ref<SceneObject>(&a), Ref<SceneObject>(&b), Ref<SceneObject>(copy)));
    EXPECT_EQ(g->waves[0].spawnPoint.get(), &b);
    EXPECT_EQ(g->spawn.get(), outside);  // outside the template: kept
    EXPECT_EQ(a.GetComponent<Marker>()->next.get(), a.GetComponent<Marker>());
    EXPECT_EQ(a.transform().localPosition, Vec3(0, 1, 0));
    EXPECT_FALSE(b.activeSelf());
    EXPECT_FALSE(b.GetComponent<Gadget>()->enabled());
    // B refers upward to the root, so remapping must also work from a child to its parent.
    EXPECT_EQ(b.GetComponent<Gadget>()->target.get(), copy);
    // The template is untouched.
    EXPECT_EQ(original->target.get(), &kit->transform().GetChild(0)->object());
    EXPECT_FALSE(kit->isLive());
}

TEST_F(CloneTest, AnActiveCloneWakesAndIsEnabledInsideTheCallAndRunsNextFrame) {
    SceneObject* kit = MakeTemplate();
    Recorder recorder;
    Gadget::recorder = &recorder;
    SceneObject* parent = scene.CreateObject("Parent");
    parent->transform().localPosition = Vec3(10, 0, 0);
    SceneObject* copy = Clone(*kit, &parent->transform());
    // Only the root logs: A has no Gadget and B is inactive. Both hooks have run by the time Clone
    // returns.
    EXPECT_THAT(recorder.Take(), ElementsAre("Kit.OnWake", "Kit.OnEnable"));
    EXPECT_EQ(copy->transform().parent(), &parent->transform());
    EXPECT_EQ(copy->transform().localPosition, Vec3(1, 0, 0));  // the template's local pose, under the parent
    // The parent's 10 plus the local 1.
    EXPECT_EQ(copy->transform().position(), Vec3(11, 0, 0));
    Frame();
    EXPECT_THAT(recorder.Take(), ElementsAre("Kit.OnFirstFrame"));
    // The pointer is static and outlives the local recorder, so it must be cleared.
    Gadget::recorder = nullptr;
}

TEST_F(CloneTest, CloneOfACloneAndOfALiveObjectRemapToTheirOwnCopies) {
    SceneObject* kit = MakeTemplate();
    SceneObject* first = Clone(*kit);
    // Differs from the template's 3, so the next clone shows that it copies the live object's
    // current state.
    first->GetComponent<Gadget>()->count = 99;
    SceneObject* second = Clone(*first);
    auto* g = second->GetComponent<Gadget>();
    EXPECT_EQ(g->count, 99);
    EXPECT_EQ(g->target.get(), &second->transform().GetChild(0)->object());
    EXPECT_NE(g->target.get(), first->GetComponent<Gadget>()->target.get());
    EXPECT_EQ(second->transform().position(), first->transform().position());

    // A component clone returns the matching component of the copy.
    Marker* marker = first->transform().GetChild(0)->object().GetComponent<Marker>();
    // Clones the marker's object, not the component alone: the copy sits on an object that is also
    // named A.
    Marker* copied = Clone(*marker);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->next.get(), copied);
    EXPECT_EQ(copied->object().name, "A");
}

TEST_F(CloneTest, ClonesOfNestedTemplatesRemapAcrossTheNestedParts) {
    // Inside eye, / means Eye's own root, also after face nests it as the child /Eye.
    files["templates/eye.yaml"] = "name: Eye\ncomponents: [{type: Marker, id: 7, next: \"/#Marker\"}]";
    files["templates/face.yaml"] = R"(
name: Face
components: [{type: Gadget, target: /Eye}]
children:
  - {template: eye, set: {"#Marker.id": 8}}
)";
    ContentSource source = Source();
    SceneObject* face = LoadTemplate(scene, source, "face", errors);
    ASSERT_NE(face, nullptr) << Problems();
    SceneObject* copy = Clone(*face);
    SceneObject& eye = copy->transform().GetChild(0)->object();
    EXPECT_EQ(copy->GetComponent<Gadget>()->target.get(), &eye);
    // The override from face, not the 7 that eye sets.
    EXPECT_EQ(eye.GetComponent<Marker>()->id, 8);
    EXPECT_EQ(eye.GetComponent<Marker>()->next.get(), eye.GetComponent<Marker>());
}

}  // namespace
}  // namespace islet::testing
