/*
 * Follows one tag through a single scene to show that searches stay right as objects are retagged,
 * switched off, cloned and removed. The steps build on each other, so each expected list depends
 * on all the changes before it.
 */
#include <gtest/gtest.h>

#include "engine/data/clone.h"
#include "tests/support/scene_fixture.h"

namespace islet {
namespace {

using TagIndexTest = testing::SceneFixture;

std::vector<std::string> Names(const std::vector<SceneObject*>& objects) {
    std::vector<std::string> names;
    for (const SceneObject* o : objects) names.push_back(o->name);
    return names;
}

TEST_F(TagIndexTest, ASearchByTagFollowsEveryChangeOfTagActivityAndMembership) {
    SceneObject* a = scene.CreateObject("A");
    SceneObject* b = scene.CreateObject("B");
    SceneObject* c = scene.CreateObject("C", &a->transform());
    // The child is tagged first, so it leads the results ahead of its own parent.
    c->tag = "Enemy";
    a->tag = "Enemy";
    b->tag = "Enemy";
    using Names_ = std::vector<std::string>;
    EXPECT_EQ(Names(scene.FindObjectsWithTag("Enemy")), (Names_{"C", "A", "B"})) << "in the order they took the tag";
    EXPECT_EQ(scene.FindWithTag("Enemy"), c);

    b->tag = "Untagged";
    EXPECT_EQ(Names(scene.FindObjectsWithTag("Enemy")), (Names_{"C", "A"}));
    EXPECT_EQ(Names(scene.FindObjectsWithTag("Untagged")), (Names_{"B"})) << "untagged objects are walked";
    b->tag = "Enemy";
    // Taking the tag again puts B at the end, not back in an earlier place.
    EXPECT_EQ(Names(scene.FindObjectsWithTag("Enemy")), (Names_{"C", "A", "B"}));

    a->SetActive(false);
    EXPECT_EQ(Names(scene.FindObjectsWithTag("Enemy")), (Names_{"B"})) << "inactive objects, children too, are skipped";
    a->SetActive(true);

    SceneObject* held = scene.CreateDetached("Template");
    held->tag = "Enemy";
    EXPECT_EQ(scene.FindObjectsWithTag("Enemy").size(), 3u) << "objects outside the scene are not found";
    SceneObject* copy = Clone(*held);
    EXPECT_EQ(scene.FindObjectsWithTag("Enemy").back(), copy) << "a clone carries its tag into the index";

    scene.Remove(*a);
    // The four are C, A, B and the clone; removing A takes C along once the frame ends.
    EXPECT_EQ(scene.FindObjectsWithTag("Enemy").size(), 4u) << "until the end of the frame";
    Frame();
    EXPECT_EQ(Names(scene.FindObjectsWithTag("Enemy")), (Names_{"B", "Template"}));
    scene.RemoveNow(*b);
    // Starts with an object the search must not return, so a leftover entry would show.
    std::vector<SceneObject*> out{held};
    scene.FindObjectsWithTag("Enemy", out);
    EXPECT_EQ(out, std::vector<SceneObject*>{copy}) << "the buffer is cleared first";
    EXPECT_EQ(scene.FindWithTag("Nobody"), nullptr);
    scene.Clear();
    EXPECT_TRUE(scene.FindObjectsWithTag("Enemy").empty());
}

}  // namespace
}  // namespace islet
