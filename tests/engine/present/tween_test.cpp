/*
 * Checks the easing curves, single tweens and sequences by advancing the scene and comparing
 * positions with values worked out by hand. Tests create tweens through the scene's Tweens, which
 * moves them on as frames run, so nothing changes between making a tween and the next frame.
 * Completion callbacks count or record their calls, which shows both whether and in what order
 * things end. The frame counts assume the default step of a sixtieth of a second, and some include
 * an extra frame so that rounding cannot leave a tween just short of its end.
 */
#include <gtest/gtest.h>

#include "engine/present/tween.h"
#include "tests/support/scene_fixture.h"

namespace islet::testing {
namespace {

class TweenTest : public SceneFixture {
protected:
    Tweens& tweens = Tweens::Of(scene);
    Transform& Object(const char* name, Vec3 at = Vec3(0)) {
        SceneObject* o = scene.CreateObject(name);
        o->transform().localPosition = at;
        return o->transform();
    }
};

void ExpectNear(const Vec3& a, const Vec3& b) { EXPECT_NEAR(glm::length(a - b), 0, 1e-4f) << a.x << "," << a.y << "," << a.z; }

TEST_F(TweenTest, EasingKindsStartAtZeroEndAtOneAndBendAsNamed) {
    struct Case {
        Ease ease;
        float atQuarter;
    } cases[] = {
        {Ease::Linear, 0.25f},     {Ease::InQuad, 0.0625f},   {Ease::OutQuad, 0.4375f},    {Ease::InOutQuad, 0.125f},
        {Ease::InCubic, 0.015625f}, {Ease::OutCubic, 0.578125f}, {Ease::InOutCubic, 0.0625f}, {Ease::OutBack, 0.8174f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(EaseValue(c.ease, 0), 0, 1e-6f);
        EXPECT_NEAR(EaseValue(c.ease, 1), 1, 1e-6f);
        EXPECT_NEAR(EaseValue(c.ease, 0.25f), c.atQuarter, 1e-3f);
    }
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1) << "out back overshoots before settling";
}

TEST_F(TweenTest, TweensReachTheirEndValuesAndCallCompletionOnce) {
    Transform& parent = Object("Parent", {10, 0, 0});
    Transform& mover = Object("Mover");
    Transform& local = scene.CreateObject("Local", &parent)->transform();
    Transform& shrinker = Object("Shrinker");
    int completions = 0;
    tweens.Move(mover, {4, 2, 0}, 1).OnComplete([&] { ++completions; });
    tweens.LocalMove(local, {1, 1, 1}, 0.5f, Ease::OutQuad).OnComplete([&] { ++completions; });
    tweens.Scale(shrinker, Vec3(0), 1, Ease::InCubic).OnComplete([&] { ++completions; });
    // Starts outside the range 0 to 8, so a callback that never ran would show.
    float value = -1;
    tweens.Float(0, 8, 1, [&](float v) { value = v; });
    Frames(30);  // half a second
    // Without a named ease the tween is linear: half the time gives half the way.
    ExpectNear(mover.position(), {2, 1, 0});
    ExpectNear(local.localPosition, {1, 1, 1});
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(value, 4, 1e-3f);
    // 61 frames in all, one more than the 60 that make up a second.
    Frames(31);
    ExpectNear(mover.position(), {4, 2, 0});
    // The parent's x of 10 is added to the local end value, as LocalMove works in the parent's
    // space.
    ExpectNear(local.position(), {11, 1, 1});
    ExpectNear(shrinker.localScale, Vec3(0));
    EXPECT_EQ(value, 8);
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, AZeroDurationTweenCompletesOnItsNextUpdate) {
    Transform& block = Object("Block");
    bool done = false;
    tweens.LocalMoveY(block, 1.5f, 0).OnComplete([&] { done = true; });
    EXPECT_EQ(block.localPosition.y, 0) << "nothing moves before the tweens advance";
    Frame();
    EXPECT_EQ(block.localPosition.y, 1.5f);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, ASequencesParallelInsertsWithQuadraticEaseInFinishTogether) {
    std::vector<Transform*> blocks;
    for (int i = 0; i < 3; ++i) blocks.push_back(&Object("Block", {0, 5.0f + i * 3, 0}));
    int completions = 0;
    Sequence drop = tweens.CreateSequence();
    // Parts inserted at time 0 run side by side, so the sequence lasts 0.5 s and not the sum of
    // 1.5 s.
    for (int i = 0; i < 3; ++i) drop.Insert(0, tweens.LocalMoveY(*blocks[i], 0.5f * i, 0.5f));
    drop.SetEase(Ease::InQuad).OnComplete([&] { ++completions; }).Play();
    EXPECT_FLOAT_EQ(drop.duration(), 0.5f);
    Frame(0.25f);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        float start = 5.0f + i * 3, end = 0.5f * i;
        // The ease bends the time of the whole sequence: half time becomes 0.5² = 0.25. The first
        // block has then gone from 5 to 3.75, the second from 8 to 6.125.
        EXPECT_NEAR(blocks[i]->localPosition.y, start + (end - start) * 0.25f, 1e-4f) << "a quarter of the way at half time";
    }
    EXPECT_EQ(completions, 0);
    Frame(0.25f);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(blocks[i]->localPosition.y, 0.5f * i);
    EXPECT_EQ(completions, 1);
    Frame(0.25f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(drop.isActive());
}

TEST_F(TweenTest, ASequenceCompletesWhenOneOfItsObjectsIsRemoved) {
    Transform& kept = Object("Kept", {0, 4, 0});
    Transform& burst = Object("Burst", {0, 8, 0});
    int completions = 0;
    Sequence drop = tweens.CreateSequence();
    // Play is not called here, and the sequence still runs.
    drop.Insert(0, tweens.LocalMoveY(kept, 0, 0.5f)).Insert(0, tweens.LocalMoveY(burst, 1, 0.5f));
    drop.SetEase(Ease::InQuad).OnComplete([&] { ++completions; });
    Frames(10);
    // The removal falls 10 frames into a 30 frame sequence, so one part loses its object half way.
    // The other part must still arrive and the completion must still come, without an error in the
    // log.
    scene.Remove(burst.object());
    Frames(30);
    EXPECT_EQ(kept.localPosition.y, 0);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TweenTest, SequencesRunPartsAtTheirTimes) {
    Transform& a = Object("A");
    std::vector<std::string> order;
    Sequence seq = tweens.CreateSequence();
    seq.Append(tweens.LocalMove(a, {1, 0, 0}, 0.5f).OnComplete([&] { order.push_back("first"); }));
    seq.Append(tweens.LocalMove(a, {1, 1, 0}, 0.5f).OnComplete([&] { order.push_back("second"); }));
    seq.OnComplete([&] { order.push_back("sequence"); });
    Frames(45);
    // At 0.75 s the second part is half done. X is already 1 because that part takes its start
    // position when it begins; a start taken at creation, when the object stood at 0, would give x
    // = 0.5.
    ExpectNear(a.localPosition, {1, 0.5f, 0});
    Frames(16);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "sequence"}));
}

TEST_F(TweenTest, KillsAndRemovedObjectsEndQuietly) {
    Transform& gone = Object("Gone");
    Transform& killed = Object("Killed");
    Transform& finished = Object("Finished");
    int completions = 0;
    tweens.Move(gone, {5, 0, 0}, 1).OnComplete([&] { ++completions; });
    Tween k = tweens.Move(killed, {5, 0, 0}, 1).OnComplete([&] { ++completions; });
    tweens.Move(finished, {5, 0, 0}, 1).OnComplete([&] { ++completions; });
    Frames(6);
    scene.Remove(gone.object());
    k.Kill();
    EXPECT_FALSE(k.isActive());
    // The second argument asks for completion: the object jumps to its end value and the callback
    // runs. The result is the number of tweens ended.
    EXPECT_EQ(tweens.Kill(finished, true), 1);
    ExpectNear(finished.position(), {5, 0, 0});
    EXPECT_EQ(completions, 1) << "only the kill that asked to complete calls back";
    Vec3 stopped = killed.position();
    // More than the 54 frames the tweens had left, so one that was still alive would have moved
    // its object or called back.
    Frames(70);
    EXPECT_EQ(killed.position(), stopped);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, TweensMadeInACompletionStartNextFrameAndFaultsAreLogged) {
    Transform& a = Object("A");
    // The tween made inside the callback has no duration either. If it joined the update already
    // under way, x would be 2 after the first frame and not 1.
    tweens.LocalMove(a, {1, 0, 0}, 0).OnComplete([&] { tweens.LocalMove(a, {2, 0, 0}, 0); });
    Frame();
    EXPECT_EQ(a.localPosition.x, 1);
    Frame();
    EXPECT_EQ(a.localPosition.x, 2);
    // The exception must stay inside the tween update: Frame returns normally and one error is
    // logged.
    tweens.LocalMove(a, {3, 0, 0}, 0).OnComplete([] { throw MissingReference("Ref<Transform>"); });
    Frame();
    EXPECT_EQ(Errors().size(), 1u);
}

}  // namespace
}  // namespace islet::testing
