/*
 * Checks how the runner's track is laid, consumed and ended, and how a segment's groups get their
 * colours. The generator copies segment templates under a track object, and the tests read the
 * result from that object's children and from the generator's position, the z where the next piece
 * goes. Entering a break trigger removes a segment and makes room for another, while a finish
 * report cuts the track short and appends the finish line. Removals take effect at the end of a
 * frame, so many checks count frames exactly.
 */
#include "game/prototypes/runner/ground_gen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/physics/colliders.h"
#include "engine/present/renderer.h"
#include "game/prototypes/runner/finish_config.h"
#include "game/prototypes/runner/pickup_collision.h"
#include "game/prototypes/runner/segment_config.h"
#include "game/prototypes/runner/zone_collision.h"
#include "tests/game/prototypes/runner/runner_fixture.h"

namespace game::testing {
namespace {

using islet::SceneObject;
using islet::Vec3;

// A track with segment templates of lengths 4.5 and 6 (their first child's z scale), each with a break
// trigger, and a finish line with its runway.
class GroundGenTest : public RunnerFixture {
protected:
    GroundGen* gen = nullptr;
    SceneObject* track = nullptr;
    SceneObject* finish = nullptr;

    // The order of the children matters: child 0 is the ground, whose z scale gives the segment's
    // length, and child 1 is the break trigger. The tests here look them up by these indices.
    SceneObject* Segment(const char* name, float length) {
        SceneObject* root = scene.CreateDetached(name);
        SceneObject* ground = scene.CreateDetached("Ground");
        ground->transform().SetParent(&root->transform(), false);
        ground->transform().localScale = {5, 0.5f, length};
        SceneObject* brk = scene.CreateDetached("Break");
        brk->transform().SetParent(&root->transform(), false);
        // At z = length the trigger stands where the following segment begins, so the runner meets
        // it on leaving this one.
        brk->transform().localPosition = {0, 1, length};
        auto* volume = brk->AddComponent<islet::BoxCollider>();
        volume->isTrigger = true;
        volume->size = {5, 2, 0.2f};
        brk->AddComponent<GroundBreak>();
        return root;
    }
    void SetUp() override {
        // Must come first: the base clears Crossroad::groundGen, so a generator published earlier
        // would be lost.
        RunnerFixture::SetUp();
        track = scene.CreateObject("Track");
        finish = scene.CreateObject("Finish");
        finish->AddComponent<FinishConfig>();
        gen = scene.CreateObject("Level")->AddComponent<GroundGen>();
        gen->pieces = {Segment("Short", 4.5f), Segment("Long", 6)};
        gen->track = track;
        gen->finishLine = finish;
        Crossroad::groundGen = gen;
    }
    int Children() const { return track->transform().childCount(); }
};

// The track grows by one segment a frame as long as it has no more than ten children, so it
// settles at eleven.
TEST_F(GroundGenTest, SevenSegmentsGoDownBackToBackThenOneAFrameUpToEleven) {
    Frame();
    EXPECT_EQ(Children(), 8) << "seven on the first frame, and that frame's one";
    EXPECT_TRUE(gen->spawning);
    std::vector<int> counts;
    for (int i = 0; i < 5; ++i) {
        Frame();
        counts.push_back(Children());
    }
    EXPECT_EQ(counts, (std::vector<int>{9, 10, 11, 11, 11}));
    // Templates may come in any order, so the expected start is summed from the actual lengths.
    // Short, Long, Short would start at 0, 4.5 and 10.5.
    float z = 0;
    for (islet::Transform* segment : track->transform().children()) {
        EXPECT_FLOAT_EQ(segment->localPosition.z, z) << "each starts where the previous ends";
        z += segment->GetChild(0)->localScale.z;
    }
    EXPECT_FLOAT_EQ(gen->position, z);
    // The flag outlasts the spawning itself, so it is read only after half a second in which the
    // full track added nothing.
    RunFor(0.5);
    EXPECT_FALSE(gen->spawning) << "cleared 0.5 s after the last spawn";
}

TEST_F(GroundGenTest, ASegmentGoesOneFrameAfterTheRunnerEntersItsBreakTriggerAndANewOneFollows) {
    // Eight children after the first frame and eleven after the fourth; the last two frames change
    // nothing.
    Frames(6);
    ASSERT_EQ(Children(), 11);
    // A Ref turns false once its object is removed, so it can be tested after the segment is gone,
    // as a plain pointer could not.
    islet::Ref<SceneObject> first = &track->transform().GetChild(0)->object();
    // Copied now, because the trigger goes away with its segment.
    const Vec3 gate = first->transform().GetChild(1)->position();
    // Frames of one physics step each, so the entry falls on a known frame.
    SceneObject* stranger = scene.CreateObject("Stranger");
    // An untagged collider in the same place shows that the tag, and not just the contact,
    // decides.
    stranger->AddComponent<islet::SphereCollider>();
    stranger->transform().localPosition = gate;
    Frames(3, 0.02f);
    EXPECT_TRUE(first) << "only the runner breaks the track";
    // The z where the next segment must start, noted before anything is removed.
    const float far = gen->position;
    SceneObject* runner = scene.CreateObject("Runner");
    runner->tag = "Player";
    runner->AddComponent<islet::SphereCollider>();
    runner->transform().localPosition = gate;
    Frame(0.02f);
    EXPECT_TRUE(first) << "the frame of the entry";
    Frame(0.02f);
    EXPECT_FALSE(first) << "gone the frame after";
    EXPECT_EQ(Children(), 10);
    Frame(0.02f);
    EXPECT_EQ(Children(), 11) << "appended the frame after that";
    // Removing the first segment moves the others down to indices 0 to 9, so the new one is number
    // 10. It continues from the old end; the track is not shifted back.
    EXPECT_FLOAT_EQ(track->transform().GetChild(10)->localPosition.z, far);
}

TEST_F(GroundGenTest, ReportFinishKeepsThreeAndPlacesTheFinishAtAWholeNumberAtTheEndOfTheThird) {
    Crossroad::fuel = 10;
    Crossroad::FuelMult = 2;
    SceneObject* runway = scene.CreateObject("Runway", &finish->transform());
    finish->GetComponent<FinishConfig>()->hoverground = runway;
    // Three frames leave 8, 9 and then 10 children, so the track is still growing when the finish
    // is reported.
    Frames(3);
    ASSERT_EQ(Children(), 10);
    gen->ReportFinish();
    EXPECT_TRUE(gen->done);
    EXPECT_EQ(Children(), 10) << "removals wait for the end of the frame";
    Frame();
    ASSERT_EQ(Children(), 4) << "three kept, and the finish placed at once: ten children are not more than ten";
    EXPECT_TRUE(gen->spawnedFinish);
    islet::Transform* third = track->transform().GetChild(2);
    // The end is cut to a whole number: three Short segments end at 13.5 and give 13, while two
    // Long and one Short end at 16.5 and give 16.
    const float end = std::trunc(third->localPosition.z + third->GetChild(0)->localScale.z);
    EXPECT_EQ(&finish->transform(), track->transform().GetChild(3));
    EXPECT_EQ(finish->transform().localPosition, Vec3(0, 0, end));
    // The generator's position follows the cut value, not the third segment's real end.
    EXPECT_EQ(gen->position, end);
    // The finish stretched its runway by the fuel: 10 x 2.
    EXPECT_EQ(runway->transform().localScale, Vec3(3, 1, 20));
    // The runway is 20 long and scales about its centre, so moving it by half its length puts its
    // near edge at the finish.
    EXPECT_FLOAT_EQ(runway->transform().localPosition.z, 10);

    // Fuel is still 10 here, so a repeated finish would show as a fifth child or a changed runway.
    gen->ReportFinish();
    Frames(3);
    EXPECT_EQ(Children(), 4) << "a second report changes nothing";
    EXPECT_EQ(runway->transform().localScale, Vec3(3, 1, 20));
}

TEST_F(GroundGenTest, WithoutTemplatesItSaysSoOnceAndLaysNothing) {
    // Emptied before the first frame, so the generator never had a template to lay.
    gen->pieces.clear();
    // Five frames with a single error show that the complaint is not repeated every frame.
    Frames(5);
    EXPECT_EQ(Children(), 0);
    EXPECT_EQ(Errors().size(), 1u);
}

// Three groups, each a pickup and a zone; every shuffle of (Blue, Green, Red) over them must come up.
TEST_F(GroundGenTest, SegmentColoursCoverEverySixAssignmentsAndABareObjectIsReportedAndSkipped) {
    islet::Material red, green, blue;
    Crossroad::mats = {&red, &green, &blue};
    std::set<std::vector<int>> seen;
    // Stops as soon as all six assignments have come up; 200 only bounds the loop if one never
    // does.
    for (int run = 0; run < 200 && seen.size() < 6; ++run) {
        SceneObject* segment = scene.CreateObject("Segment");
        auto* config = segment->AddComponent<SegmentConfig>();
        std::vector<ZoneCollision*> zones;
        std::vector<PickupCollision*> pickups;
        // Pointers to the three lists let one loop fill them. Index g below follows this order:
        // red, blue, green placeholders.
        for (auto* group : {&config->placeholderRed, &config->placeholderBlue, &config->placeholderGreen}) {
            SceneObject* pickup = scene.CreateObject("Pickup", &segment->transform());
            pickup->AddComponent<islet::MeshRenderer>();
            pickups.push_back(pickup->AddComponent<PickupCollision>());
            SceneObject* zone = scene.CreateObject("Zone", &segment->transform());
            zone->AddComponent<islet::MeshRenderer>();
            zones.push_back(zone->AddComponent<ZoneCollision>());
            *group = {pickup, zone};
        }
        // It has neither a pickup nor a zone to colour. It is added in the first run only, so
        // exactly one error is expected over all the runs.
        if (run == 0) config->placeholderBlue.push_back(scene.CreateObject("Bare", &segment->transform()));
        Frame();
        std::vector<int> colours;
        for (int g = 0; g < 3; ++g) {
            // The pickup and zone of a group must agree, or the runner would collect one colour
            // and meet a zone of another.
            ASSERT_EQ(pickups[g]->blockColor, zones[g]->zoneColor);
            colours.push_back(static_cast<int>(pickups[g]->blockColor));
            EXPECT_EQ(pickups[g]->GetComponent<islet::MeshRenderer>()->material.get(),
                      Crossroad::mats[static_cast<std::size_t>(colours.back())].get());
        }
        // Sorting a copy shows that each colour is used exactly once; the unsorted list is what
        // tells the assignments apart.
        std::vector<int> sorted = colours;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{0, 1, 2}));
        seen.insert(colours);
        scene.Remove(*segment);
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(Errors().size(), 1u) << "the bare object of the first segment";
}

}  // namespace
}  // namespace game::testing
