/*
 * Puts coloured blocks on a backpack and follows them through matching, shrinking, bursting and
 * scoring, and through zones that take out one colour. A check for matches runs as soon as a block
 * is stacked, and again at the end of frames in which the stack changes. Matches are counted in
 * the goals object, and the score is settled later, by a check of at least three blocks that finds
 * no match. Because of this, the tests depend on the exact number of frames run between two steps.
 * Score, fuel and materials are static in Crossroad and shared by whatever runs.
 */
#include <gtest/gtest.h>

#include "engine/physics/colliders.h"
#include "engine/present/renderer.h"
#include "game/prototypes/runner/zone_collision.h"
#include "game/prototypes/softbody/bone_look_at.h"
#include "tests/game/prototypes/runner/runner_fixture.h"

namespace game::testing {
namespace {

using enum BlockColor;

class BackpackTest : public RunnerFixture {};

// Stacks of blocks and what a check finds in them: overlapping windows mark a run of four whole, and any
// other colour between breaks a run.
TEST_F(BackpackTest, ThreeOrMoreOfAColourOnEachOtherMatch) {
    struct Case {
        const char* name;
        std::vector<BlockColor> stack;
        std::vector<bool> matched;
    };
    const Case cases[] = {
        {"two of a colour", {Red, Red}, {false, false}},
        {"a triple", {Green, Green, Green}, {true, true, true}},
        {"red red green red", {Red, Red, Green, Red}, {false, false, false, false}},
        {"red red green red red", {Red, Red, Green, Red, Red}, {false, false, false, false, false}},
        {"four in a row", {Blue, Blue, Blue, Blue}, {true, true, true, true}},
        {"a triple above another colour", {Red, Blue, Blue, Blue}, {false, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Kept apart from blockStack so that the blocks can be checked and removed by their place
        // in the case, whatever the backpack does with its list.
        std::vector<BackpackBlock*> blocks;
        for (BlockColor color : c.stack) blocks.push_back(Stack(color));
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            // No frame has run since the last Stack, so the marks come from the checks made while
            // stacking. Shrink is set along with matched; both are compared to catch one being set
            // alone.
            EXPECT_EQ(blocks[i]->matched, c.matched[i]) << "block " << i;
            EXPECT_EQ(blocks[i]->Shrink, c.matched[i]) << "block " << i;
        }
        for (BackpackBlock* b : blocks) scene.Remove(b->object());
        Frames(2);
        // Removing the objects does not by itself guarantee an empty list, and a leftover entry
        // would shift the slots of the next case.
        backpack->blockStack.clear();
    }
}

TEST_F(BackpackTest, BlocksStackAtTheirSlotHeightAndAMatchedTripleBurstsAndIsReportedOncePerPass) {
    // Counts down from 6 as reds are reported, while matchTotal counts up; index 0 belongs to Red.
    goals->goal = {6, 0, 0};
    Stack(Green);
    Stack(Red);
    Stack(Red);
    Frame();
    EXPECT_FLOAT_EQ(backpack->blockStack[2]->transform().localPosition.y, 1.0f) << "slot 2 at 2 x 0.5";
    Stack(Red);
    EXPECT_EQ(goals->goal[0], 3) << "three reports when the triple is found";
    EXPECT_EQ(goals->matchTotal[0], 3);
    // The first frame shrinks the triple by 1/12; at the frame's end the check finds it again.
    Frame();
    EXPECT_EQ(goals->goal[0], 0) << "reported again at the end of the frame, still shrinking";
    // A matched block keeps its entry while it shrinks, so the green and the three reds are still
    // listed.
    EXPECT_EQ(backpack->blockStack.size(), 4u);
    // The next frame the triple has shrunk by more than 0.1 and bursts, with its effect.
    Frame();
    EXPECT_EQ(StackColors(), std::vector<BlockColor>{Green});
    Frames(40);
    EXPECT_EQ(Crossroad::score, 0) << "one block left: no check resolves";
    EXPECT_EQ(goals->matchTotal[0], 6);
    // The next check of three that finds no match scores the six reports.
    Stack(Blue);
    // Makes three blocks again: green, blue, green. With no match among them, the six saved
    // reports are turned into score and fuel, and the total starts over.
    Stack(Green);
    EXPECT_EQ(Crossroad::score, 6);
    EXPECT_EQ(Crossroad::fuel, 4) << "six of one colour: 6 - 2";
    EXPECT_EQ(goals->matchTotal[0], 0);
}

TEST_F(BackpackTest, AGreenZoneBetweenReds) {
    struct Case {
        const char* name;
        std::vector<BlockColor> stack;
        int redsMatched;
    };
    // Taking out the green brings the reds together. Three form one window; four form two
    // overlapping windows, so all four are marked.
    const Case cases[] = {{"red red green red", {Red, Red, Green, Red}, 3},
                          {"red red green red red", {Red, Red, Green, Red, Red}, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (BlockColor color : c.stack) Stack(color);
        Frame();
        // Read before the zone acts. Once the green entry is gone, the top block's index is one
        // lower than the slot it still stands in.
        const float topBefore = backpack->blockStack.back()->transform().localPosition.y;

        backpack->RemoveColor(Green);
        Frame();
        // The clean-up at the end of that frame dropped the green entry and matched every red before the drop.
        EXPECT_EQ(StackColors().size(), c.stack.size() - 1);
        int matched = 0;
        for (const auto& entry : backpack->blockStack)
            if (entry && entry->GetComponent<BackpackBlock>()->matched) ++matched;
        EXPECT_EQ(matched, c.redsMatched);
        // The list changes first and the positions follow. Code that works out a height from the
        // index would be one slot off during this time.
        EXPECT_FLOAT_EQ(backpack->blockStack.back()->transform().localPosition.y, topBefore)
            << "the drop has not moved them yet";
        // Long enough for the blocks to drop, shrink and burst, so the list holds no colour
        // afterwards.
        Frames(40);
        EXPECT_TRUE(StackColors().empty());
        backpack->blockStack.clear();
        // Static, so the points of this case would otherwise still be there in the next one.
        Crossroad::score = 0;
    }
}

TEST_F(BackpackTest, FewerThanThreeBlocksResolveNothing) {
    // Set by hand, as if three reds had been reported earlier and not yet scored.
    goals->matchTotal = {3, 0, 0};
    Stack(Red);
    Stack(Red);
    backpack->GetMatched();
    EXPECT_EQ(Crossroad::score, 0) << "the score resolution is not called";
    EXPECT_EQ(goals->matchTotal[0], 3);
    // The third block makes the check complete: red, red, blue has no match, so the 3 waiting
    // reports become 3 points.
    Stack(Blue);
    EXPECT_EQ(Crossroad::score, 3) << "a check of three that finds nothing resolves";
}

TEST_F(BackpackTest, AZoneWithNoBlockOfItsColourOnlyTintsTheLightAndTheCleanUpStillRuns) {
    Stack(Red);
    Stack(Blue);
    // Removes the object behind the backpack's back; its entry stays in blockStack, which is why
    // code walking the list has to test each entry first.
    scene.Remove(*backpack->blockStack[0]);
    Frame();
    ASSERT_EQ(backpack->blockStack.size(), 2u) << "the removed block waits for a clean-up";
    // There is no green to take out, yet the call still leads to a clean-up in the next frame,
    // which drops the dead red entry.
    backpack->RemoveColor(Green);
    Frame();
    EXPECT_EQ(StackColors(), std::vector<BlockColor>{Blue});
    EXPECT_EQ(backpack->blockStack.size(), 1u);
}

TEST_F(BackpackTest, AZoneTintsTheRunnersLampWithItsOwnMaterialAndTakesItsColourOutOfTheBackpack) {
    islet::Material red, green, blue;
    // Indexed by colour, in the order red, green, blue.
    Crossroad::mats = {&red, &green, &blue};
    islet::SceneObject* lamp = scene.CreateObject("Lamp");
    auto* lampRenderer = lamp->AddComponent<islet::MeshRenderer>();
    auto* aim = scene.CreateObject("LookAt")->AddComponent<BoneLookAt>();
    aim->LightColor = &lamp->transform();
    Crossroad::LookAtManager = aim;

    islet::SceneObject* zoneObject = scene.CreateObject("Zone");
    zoneObject->AddComponent<islet::MeshRenderer>();
    islet::SceneObject* post = scene.CreateObject("Post", &zoneObject->transform());
    auto* postRenderer = post->AddComponent<islet::MeshRenderer>();
    auto* zone = zoneObject->AddComponent<ZoneCollision>();
    zone->Visibles = {post};
    // Config alone colours the objects in Visibles; no frame or trigger is needed.
    zone->Config(Green);
    EXPECT_EQ(postRenderer->material.get(), &green);

    Stack(Green);
    Stack(Red);
    auto* runner = scene.CreateObject("Runner");
    runner->tag = "Player";
    auto& runnerCollider = *runner->AddComponent<islet::SphereCollider>();
    // Called through the Component base, so the zone's own handler runs without a physics step.
    // The lamp changes at once, while the stack is checked only after a frame.
    static_cast<islet::Component*>(zone)->OnTriggerEnter(runnerCollider);
    EXPECT_EQ(lampRenderer->material.get(), &green);
    Frame();
    EXPECT_EQ(StackColors(), std::vector<BlockColor>{Red});
}

TEST_F(BackpackTest, AScaleChangedByMoreThanATenthRemovesTheBlock) {
    BackpackBlock* block = Stack(Red);
    Frame();
    // A change of 5 percent is within the tolerance of a tenth, so the block stays.
    block->transform().localScale *= 1.05f;
    Frame();
    EXPECT_FALSE(block->object().isRemoved());
    // Far beyond the tolerance. With a single block there can be no match, so the scale alone
    // causes the removal.
    block->transform().localScale = {2, 2, 2};
    Frame();
    EXPECT_EQ(StackColors(), std::vector<BlockColor>{});
}

}  // namespace
}  // namespace game::testing
