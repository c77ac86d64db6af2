/*
 * Checks that a trigger volume reacts to a tagged object and does so once. A gate carries the
 * volume, a bell that counts its rings and the call that ties them together; frames are run with
 * an untagged object inside, then with a tagged one, and then with the tagged one moved out and
 * back.
 */
#include "engine/physics/trigger_call.h"

#include <gtest/gtest.h>

#include "engine/data/registry.h"
#include "engine/physics/colliders.h"
#include "tests/support/scene_fixture.h"

namespace islet::testing {
namespace {

class Bell : public Component {
    ISLET_COMPONENT(Bell)
public:
    int rung = 0;
    void Ring() { ++rung; }
};

ISLET_REGISTER(Bell) {
    // The name given here is the one the test puts in call->op.
    type.Field("rung", &Bell::rung).Op("Ring", &Bell::Ring);
}

class TriggerCallTest : public SceneFixture {};

TEST_F(TriggerCallTest, TheTaggedEntrySwitchesObjectsOnAndCallsTheOperationOnce) {
    SceneObject* screen = scene.CreateObject("Screen");
    screen->SetActive(false);
    SceneObject* banner = scene.CreateObject("Banner");
    banner->SetActive(false);
    SceneObject* gate = scene.CreateObject("Gate");
    auto* volume = gate->AddComponent<BoxCollider>();
    volume->isTrigger = true;
    auto* bell = gate->AddComponent<Bell>();
    auto* call = gate->AddComponent<TriggerCall>();
    call->activate = {banner};
    // No object has the second path; it must cost one error and not keep the rest from happening.
    call->activatePaths = {"/Screen", "/Nowhere"};
    call->target = bell;
    call->op = "Ring";

    SceneObject* stranger = scene.CreateObject("Stranger");
    stranger->AddComponent<SphereCollider>();
    Frames(3, 0.02f);
    EXPECT_FALSE(screen->activeSelf()) << "an untagged entry is no entry";

    SceneObject* player = scene.CreateObject("Runner");
    player->tag = "Player";
    player->AddComponent<SphereCollider>();
    Frame(0.02f);
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_EQ(bell->rung, 1);
    EXPECT_EQ(Errors().size(), 1u) << "the path to nothing is named";

    // Leaving and coming back makes a second entry, which must not ring the bell again.
    player->transform().localPosition = {10, 0, 0};
    Frames(2, 0.02f);
    player->transform().localPosition = {0, 0, 0};
    Frames(2, 0.02f);
    EXPECT_EQ(bell->rung, 1) << "once";
}

}  // namespace
}  // namespace islet::testing
