/*
 * Checks a board that hovers by pushing itself up at four corner points wherever there is ground
 * close enough below. The scene holds a floor and a board with a physics body, and one test runs
 * the same board through three situations, judging it by the sign of its vertical velocity. Debug
 * lines drawn from the corners show which of them found ground.
 */
#include "game/prototypes/runner/hover_script.h"

#include <gtest/gtest.h>

#include "engine/core/debug_lines.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_body.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using islet::SceneObject;
using islet::Vec3;

// A board of mass 1 on a body, its four corners just under it, over a floor whose top is 1 unit below.
class HoverScriptTest : public islet::testing::SceneFixture {
protected:
    HoverScript* hover = nullptr;
    islet::PhysicsBody* body = nullptr;
    SceneObject* floor = nullptr;

    void SetUp() override {
        floor = scene.CreateObject("Floor");
        // A box 1 high centred at -0.5 has its top at y = 0.
        floor->transform().localPosition = {0, -0.5f, 0};
        floor->AddComponent<islet::BoxCollider>()->size = {10, 1, 10};
        SceneObject* board = scene.CreateObject("Board");
        board->transform().localPosition = {0, 1, 0};
        board->AddComponent<islet::BoxCollider>()->size = {1, 0.1f, 2};
        body = board->AddComponent<islet::PhysicsBody>();
        hover = board->AddComponent<HoverScript>();
        // The four references are gathered in the order of the positions below, so the loop can
        // pair them by index.
        islet::Ref<islet::Transform>* corners[] = {&hover->CornerPointFL, &hover->CornerPointFR, &hover->CornerPointBL,
                                                   &hover->CornerPointBR};
        // The board's box reaches 0.05 below its centre and the corners sit at 0.1, so they start
        // outside it. With the board at y = 1 they are 0.9 above the floor.
        const Vec3 at[] = {{-0.4f, -0.1f, 0.9f}, {0.4f, -0.1f, 0.9f}, {-0.4f, -0.1f, -0.9f}, {0.4f, -0.1f, -0.9f}};
        for (int i = 0; i < 4; ++i) {
            SceneObject* corner = scene.CreateObject("Corner", &board->transform());
            corner->transform().localPosition = at[i];
            *corners[i] = &corner->transform();
        }
        hover->Distance = 2;
        hover->StandardForce = 5;  // four corners: 20 N and more against 9.81 N of weight
    }
};

// The corners' height of 0.9 decides the cases: a reach of 2 finds the floor, 0.5 does not, and
// without a floor no reach helps.
TEST_F(HoverScriptTest, CornersOverGroundWithinReachLiftTheBoardAndOverNothingItFalls) {
    struct Case {
        const char* name;
        float distance;
        bool floorThere;
        bool rises;
    };
    const Case cases[] = {{"ground within reach", 2, true, true},
                          {"ground beyond reach", 0.5f, true, false},
                          {"over a gap", 2, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hover->Distance = c.distance;
        floor->SetActive(c.floorThere);
        // Position and velocity are both put back, or the motion of the previous case would decide
        // the next one's sign.
        hover->transform().localPosition = {0, 1, 0};
        body->velocity = {0, 0, 0};
        Frames(3, 0.02f);
        EXPECT_EQ(body->velocity.y > 0, c.rises) << body->velocity.y;
        // Four lines after three frames, not twelve, so a line does not outlive its frame.
        EXPECT_EQ(islet::DebugLines::Of(scene).lines().size(), c.rises ? 4u : 0u)
            << "a line down from each corner that finds ground";
    }
    EXPECT_EQ(Infos().back(), "0") << "the forward axis's value, every frame";
}

}  // namespace
}  // namespace game
