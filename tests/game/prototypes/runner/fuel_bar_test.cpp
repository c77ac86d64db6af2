/*
 * Checks a fuel gauge in its two modes, draining while it consumes and otherwise easing toward the
 * score, and a trigger that raises that score. The score is static in Crossroad and is the only
 * link between the two: the trigger writes it, the gauge reads it each frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/colliders.h"
#include "engine/ui/gradient.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/prototypes/runner/crossroad.h"
#include "game/prototypes/runner/fuel_bar.h"
#include "game/prototypes/runner/hops_points.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using namespace islet;

class FuelBarTest : public islet::testing::SceneFixture {
protected:
  Slider *slider = nullptr;
  Image *fill = nullptr;
  FuelBar *gauge = nullptr;
  islet::Gradient redToGreen;

  void SetUp() override {
    // Reset before and after each test, because the static value would otherwise leak between
    // tests in both directions.
    Crossroad::score = 0;
    SceneObject *bar = scene.CreateObject("Fuel");
    slider = bar->AddComponent<Slider>();
    fill = scene.CreateObject("Fill", &bar->transform())->AddComponent<Image>();
    redToGreen.keys = {{0, Color(1, 0, 0, 1)}, {1, Color(0, 1, 0, 1)}};
    gauge = bar->AddComponent<FuelBar>();
    gauge->slider = slider;
    gauge->fill = fill;
    gauge->Gradient = &redToGreen;
  }
  void TearDown() override { Crossroad::score = 0; }
};

TEST_F(FuelBarTest, TheGaugeHoldsUpTo150AndSetFuelSetsIt) {
  // The gauge sets its maximum in its first frame; before that, SetFuel would be held to another
  // range.
  Frame();
  EXPECT_FLOAT_EQ(slider->maxValue(), 150);
  gauge->SetFuel(40);
  EXPECT_FLOAT_EQ(slider->value(), 40);
  gauge->SetFuel(400);
  EXPECT_FLOAT_EQ(slider->value(), 150);
}

TEST_F(FuelBarTest, ConsumingDrainsTwoAFrameWhateverTheFrameTime) {
  struct Case {
    float dt;
  } cases[] = {{1.0f / 60}, {1.0f / 20}, {0.5f}};
  gauge->Consumpsion = true;
  Frame();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.dt);
    gauge->SetFuel(100);
    Frames(3, c.dt);
    // Three frames take 3 x 2 = 6 from 100 for each frame time.
    EXPECT_FLOAT_EQ(slider->value(), 94);
  }
  gauge->SetFuel(3);
  // 3 goes to 1, and the next step stops at 0 instead of -1.
  Frames(2);
  EXPECT_FLOAT_EQ(slider->value(), 0) << "never below empty";
}

TEST_F(FuelBarTest, OtherwiseTheGaugeEasesTowardTheScoreAndColoursItsFill) {
  Frame();
  Crossroad::score = 150;
  Frame(0.1f);
  // Each frame covers the share dt of the remaining gap: 150 x 0.1 = 15, then 15 + 135 x 0.1 =
  // 28.5.
  EXPECT_FLOAT_EQ(slider->value(), 15);
  Frame(0.1f);
  EXPECT_FLOAT_EQ(slider->value(), 28.5f);
  // The gradient is read at the filled fraction, 28.5 / 150 = 0.19, so the fill is still mostly
  // red.
  Color expected = redToGreen.Evaluate(28.5f / 150);
  EXPECT_FLOAT_EQ(fill->color.r, expected.r);
  EXPECT_FLOAT_EQ(fill->color.g, expected.g);
  Frame(2.0f);
  EXPECT_FLOAT_EQ(slider->value(), 150)
      << "a frame time above 1 goes all the way";
  EXPECT_FLOAT_EQ(fill->color.g, 1);
}

TEST_F(FuelBarTest, AHopTriggerAddsTenToTheScoreForThePlayerOnly) {
  auto *hop = scene.CreateObject("Hop")->AddComponent<HopsPoints>();
  struct Case {
    const char *tag;
    // A running total, not a gain: the Enemy leaves it at 10 and the second Player brings it to
    // 20.
    float score;
  } cases[] = {{"Player", 10}, {"Enemy", 10}, {"Player", 20}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tag);
    SceneObject *other = scene.CreateObject("Other");
    other->tag = c.tag;
    auto *collider = other->AddComponent<SphereCollider>();
    static_cast<Component *>(hop)->OnTriggerEnter(*collider);
    EXPECT_FLOAT_EQ(Crossroad::score, c.score);
  }
}

} // namespace
} // namespace game
