/*
 * Checks the coins that fly from a farm sign to the gold counter on the screen canvas.
 * StartCoinAnim only schedules them; they appear as children of the canvas while frames run, so
 * the tests step time and look the coins up again by name.
 */
#include <gtest/gtest.h>

#include "engine/present/camera.h"
#include "engine/ui/canvas.h"
#include "game/progress/gold_lerp.h"
#include "tests/support/game_builders.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using islet::SceneObject;
using islet::Vec3;

// A screen canvas with a gold counter, a coin template, a main camera and a farm sign in view.
class CoinFlightTest : public islet::testing::SceneFixture {
protected:
    SceneObject* canvas = nullptr;
    SceneObject* counter = nullptr;
    SceneObject* sign = nullptr;
    GoldLerp* flight = nullptr;

    void SetUp() override {
        const testing::Screen screen = testing::AddScreen(scene);
        canvas = screen.canvas;
        counter = scene.CreateObject("GoldCounter", &canvas->transform());
        counter->AddComponent<islet::UiRect>()->anchoredPosition = {-300, 800};
        SceneObject* coin = scene.CreateDetached("Coin");
        coin->AddComponent<islet::UiRect>()->size = {70, 70};
        sign = scene.CreateObject("Sign");
        sign->transform().SetPosition({0, -5, 20});  // the coins start 5 above it: the centre of the view
        flight = scene.CreateObject("CoinFlight")->AddComponent<GoldLerp>();
        flight->target = counter;
        flight->goldTemplate = coin;
        flight->canvasRect = screen.canvasRect;
        flight->goldAmmount = 3;
        Frame();
    }

    // Finds coins by name among the canvas's direct children. The template is detached and so
    // never counted. The order is that of the children, which the first test relies on to match
    // the newest coin with its time.
    std::vector<SceneObject*> Coins() const {
        std::vector<SceneObject*> coins;
        for (islet::Transform* child : canvas->transform().children())
            if (child->object().name == "Coin") coins.push_back(&child->object());
        return coins;
    }
};

TEST_F(CoinFlightTest, CoinsLeaveOneTenthOfASecondApartFromAboveTheSign) {
    const float dt = 0.01f;
    double start = scene.time.time;
    flight->StartCoinAnim(sign->transform());
    EXPECT_TRUE(Coins().empty()) << "the first coin waits 0.1 s";
    std::vector<double> appeared;
    std::vector<Vec3> firstSeenAt;
    while (scene.time.time - start < 0.6) {
        Frame(dt);
        // A loop rather than a single check, so two coins appearing in one frame would both be
        // recorded.
        while (Coins().size() > appeared.size()) {
            appeared.push_back(scene.time.time - start);
            firstSeenAt.push_back(Coins()[appeared.size() - 1]->transform().position());
        }
    }
    ASSERT_EQ(appeared.size(), 3u);
    // Coins are due at 0.1, 0.2 and 0.3 s; being seen only at frame ends, each may be up to one
    // frame off.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(appeared[i], 0.1 * (i + 1), dt + 1e-6) << "coin " << i;

    // A coin starts where the point 5 above the sign is on the screen, the screen's centre here,
    // and has flown one frame's share (1%) of the way to the counter when first seen.
    islet::Vec2 centre = canvas->GetComponent<islet::UiRect>()->screenRect().center();
    Vec3 goal = counter->transform().position();
    float way = glm::length(islet::Vec2(goal.x, goal.y) - centre);
    // The bound below is a share of this distance, so a counter close to the centre would make it
    // meaningless.
    ASSERT_GT(way, 100);
    for (const Vec3& at : firstSeenAt) EXPECT_LT(glm::length(islet::Vec2(at.x, at.y) - centre), 0.02f * way);
}

TEST_F(CoinFlightTest, EachCoinEndsShrunkOverTheCounter) {
    flight->ease = islet::Ease::OutQuad;
    flight->StartCoinAnim(sign->transform());
    // The third coin leaves at 0.3 s, which gives it 1.2 s to arrive.
    RunFor(1.5, 0.02f);
    ASSERT_EQ(Coins().size(), 3u) << "the flight itself removes no coin";
    Vec3 goal = counter->transform().position();
    for (SceneObject* coin : Coins()) {
        Vec3 at = coin->transform().position();
        EXPECT_NEAR(at.x, goal.x, 1e-3);
        EXPECT_NEAR(at.y, goal.y, 1e-3);
        EXPECT_EQ(coin->transform().localScale, Vec3(0, 0, 0));
    }
}

TEST_F(CoinFlightTest, NoCoinsForACountOfZeroOrLessAndFlightsOverlap) {
    struct Case {
        int count;
        std::size_t coins;
    } cases[] = {{0, 0}, {-2, 0}, {2, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // Landed coins stay on the canvas, so those of the previous case must go at once or they
        // would be counted again.
        for (SceneObject* coin : Coins()) scene.RemoveNow(*coin);
        flight->goldAmmount = c.count;
        flight->StartCoinAnim(sign->transform());
        // Starts a second flight while the first still waits for its first coin. Neither cancels
        // the other, so a count of 2 gives 4 coins.
        flight->StartCoinAnim(sign->transform());
        // Both flights send their second and last coin at 0.2 s, well within this time.
        RunFor(0.5, 0.02f);
        EXPECT_EQ(Coins().size(), c.coins);
    }
}

}  // namespace
}  // namespace game
