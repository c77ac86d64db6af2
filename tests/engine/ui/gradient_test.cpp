/*
 * Checks gradient evaluation directly, with no scene: blending between neighbouring keys, holding
 * the end colours outside them, and the stepped mode.
 */
#include <gtest/gtest.h>

#include "engine/ui/gradient.h"

namespace islet::testing {
namespace {

// Compares channel by channel with a small tolerance, because blended values carry float rounding.
void ExpectColor(const Color& a, const Color& b) {
    EXPECT_NEAR(a.r, b.r, 1e-5f);
    EXPECT_NEAR(a.g, b.g, 1e-5f);
    EXPECT_NEAR(a.b, b.b, 1e-5f);
    EXPECT_NEAR(a.a, b.a, 1e-5f);
}

TEST(GradientTest, EvaluatesBetweenKeysInAnyOrder) {
    const Color red{1, 0, 0, 1}, yellow{1, 1, 0, 1}, green{0, 1, 0, 1};
    Gradient health;
    health.keys = {{1, green}, {0, red}, {0.5f, yellow}};  // as content may list them
    // At 0.25 the position is halfway from red (0) to yellow (0.5), so green is 0.5. Positions -3
    // and 7 take the nearest end colour.
    struct Case {
        float t;
        Color expected;
    } cases[] = {
        {0, red}, {0.25f, {1, 0.5f, 0, 1}}, {0.5f, yellow}, {0.75f, {0.5f, 1, 0, 1}}, {1, green}, {-3, red}, {7, green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        ExpectColor(health.Evaluate(c.t), c.expected);
    }
    // Fixed mode does not blend: 0.75 keeps yellow, the key already passed at 0.5, not green at 1.
    health.mode = GradientMode::Fixed;
    ExpectColor(health.Evaluate(0.75f), yellow);
}

TEST(GradientTest, KeysInsideTheRangeHoldTheirEnds) {
    Gradient g;
    ExpectColor(g.Evaluate(0.3f), Color::White());
    g.keys = {{0.2f, Color(0, 0, 1, 1)}, {0.8f, Color(0, 0, 0, 0)}};
    ExpectColor(g.Evaluate(0.1f), Color(0, 0, 1, 1));
    // (0.5 - 0.2) / (0.8 - 0.2) = 0.5, so blue and alpha are both half.
    ExpectColor(g.Evaluate(0.5f), Color(0, 0, 0.5f, 0.5f));
    ExpectColor(g.Evaluate(0.9f), Color(0, 0, 0, 0));
}

}  // namespace
}  // namespace islet::testing
