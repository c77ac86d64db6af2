/*
 * Checks two effects by their numbers: a blob shadow's radius and opacity by height, and the
 * squash and stretch of a moving body. The second moves an object by hand, frame by frame, and
 * watches the amount that the component derives from it.
 */
#include "engine/present/shape_effects.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/scene_fixture.h"

namespace islet {
namespace {

class ShapeEffectsTest : public testing::SceneFixture {};

TEST_F(ShapeEffectsTest, AShadowShrinksAndFadesAsItsCasterRises) {
    BlobShadow shadow;
    shadow.radius = 0.8f;
    shadow.opacity = 0.4f;
    shadow.fadeHeight = 2;
    struct Case {
        // A rise equal to fadeHeight halves both values, and 6 leaves a quarter, as 2 / (2 + 6). A
        // caster below the ground counts as standing on it.
        float rise, radius, opacity;
    } cases[] = {{0, 0.8f, 0.4f}, {-1, 0.8f, 0.4f}, {2, 0.4f, 0.2f}, {6, 0.2f, 0.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rise);
        EXPECT_FLOAT_EQ(shadow.RadiusAt(c.rise), c.radius);
        EXPECT_FLOAT_EQ(shadow.OpacityAt(c.rise), c.opacity);
    }
}

// A hop: up at 3 units/s for a third of a second, down as fast, then standing on the ground.
TEST_F(ShapeEffectsTest, AHopStretchesOnTheWayAndSquashesOnLandingThenSettles) {
    SceneObject* body = scene.CreateObject("Body");
    auto* squash = body->AddComponent<SquashStretch>();
    Frame();
    float y = 0, most = 0, least = 0;
    for (int f = 0; f < 40; ++f) {
        y += (f < 20 ? 3.0f : -3.0f) / 60;
        body->transform().SetPosition({0, y, 0});
        Frame();
        // The first six frames are left out of the peak.
        if (f > 5) most = std::max(most, squash->amount);
    }
    EXPECT_GT(most, 0.15f) << "stretched while moving";
    EXPECT_LE(most, squash->maxStretch + 0.05f);
    for (int f = 0; f < 20; ++f) {
        Frame();
        least = std::min(least, squash->amount);
    }
    EXPECT_LT(least, -0.05f) << "squashed as it stopped";
    Frames(120);
    EXPECT_NEAR(squash->amount, 0, 0.01f) << "and back to its shape";
    for (float amount : {-0.4f, 0.0f, 0.3f}) {
        squash->amount = amount;
        Vec3 s = squash->DrawScale();
        // Height and width trade off: at amount 0.3 the height is 1.3, so x times z must be 1 /
        // 1.3.
        EXPECT_NEAR(s.x * s.y * s.z, 1, 1e-4f) << "the volume stays";
        EXPECT_FLOAT_EQ(s.y, 1 + amount);
    }
    // Paused time leaves the shape as it is.
    squash->amount = 0.2f;
    scene.time.timeScale = 0;
    Frames(10);
    EXPECT_FLOAT_EQ(squash->amount, 0.2f);
}

}  // namespace
}  // namespace islet
