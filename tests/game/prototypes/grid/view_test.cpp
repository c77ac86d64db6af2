// The prototype's view and pointer: edge panning, screen rectangles, the
// blueprint that follows the pointer and is placed by a press, and terrain
// pieces that light up under it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/colliders.h"
#include "engine/present/camera.h"
#include "engine/present/renderer.h"
#include "engine/ui/screen_draw.h"
#include "game/prototypes/grid/blue_print.h"
#include "game/prototypes/grid/change_colour.h"
#include "game/prototypes/grid/drag_map.h"
#include "game/prototypes/grid/utils.h"
#include "tests/support/game_builders.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using islet::Input;
using islet::SceneObject;
using islet::TopLeftRect;
using islet::Vec2;
using islet::Vec3;

class ViewTest : public islet::testing::SceneFixture {
protected:
    // Width and height differ, so the right edge and the top edge lie at different distances from
    // the origin at the bottom left.
    void SetUp() override { Input::Of(scene).SetScreenSize(1000, 800); }
    void Pointer(Vec2 at, bool pressed = false) { Input::Of(scene).SetPointer(at, pressed); }
};

TEST_F(ViewTest, TheRigPansWhileThePointerRestsInAnEdgeBand) {
    // The bands are 10 pixels deep and take in their boundary: y 10 pans and y 11 does not, and x
    // 990 is 1000 - 10. Screen y grows upward and maps to world z, so the top edge pans toward
    // positive z. In a corner both axes move at full speed.
    struct Case {
        const char* name;
        Vec2 pointer;
        Vec3 after;  // from the origin, one second at 20 units a second
    } cases[] = {
        {"middle", {500, 400}, {0, 3, 0}},
        {"top edge", {500, 795}, {0, 3, 20}},
        {"bottom edge", {500, 10}, {0, 3, -20}},
        {"right edge", {990, 400}, {20, 3, 0}},
        {"left edge", {4, 400}, {-20, 3, 0}},
        {"top left corner", {0, 800}, {-20, 3, 20}},
        {"just inside the band", {500, 11}, {0, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A scene of its own for each case, so that the rig starts from the origin and no pointer
        // state carries over.
        islet::Scene local;
        Input::Of(local).SetScreenSize(1000, 800);
        SceneObject* rig = local.CreateObject("CameraRig");
        rig->transform().SetPosition({0, 3, 0});
        auto* pan = rig->AddComponent<DragMap>();
        // Far beyond the 20 units a case covers, so the limits play no part here.
        pan->panLimit = {100, 100};
        Input::Of(local).SetPointer(c.pointer, false);
        // 60 frames of 1/60 s at 20 units a second make 20 units. The sum of float steps is why x
        // and z are compared with a tolerance, while the height is left as it was.
        for (int i = 0; i < 60; ++i) local.RunFrame(1.0f / 60.0f);
        Vec3 p = rig->transform().position();
        EXPECT_NEAR(p.x, c.after.x, 0.01);
        EXPECT_FLOAT_EQ(p.y, c.after.y);
        EXPECT_NEAR(p.z, c.after.z, 0.01);
    }
}

TEST_F(ViewTest, PanningStopsAtTheLimits) {
    SceneObject* rig = scene.CreateObject("CameraRig");
    auto* pan = rig->AddComponent<DragMap>();
    // The first number bounds world x, the second world z.
    pan->panLimit = {15, 30};
    Pointer({0, 800});
    // Five seconds would carry the rig 100 units each way, so both axes end on their limits, x on
    // the negative side: the limits hold in both directions.
    RunFor(5);
    EXPECT_EQ(rig->transform().position(), Vec3(-15, 0, 30));
}

TEST_F(ViewTest, APointerThatNeverMovedPansNothing) {
    SceneObject* rig = scene.CreateObject("CameraRig");
    rig->AddComponent<DragMap>()->panLimit = {100, 100};
    // Where the input state starts, the bottom left corner, with nobody at the pointer.
    RunFor(1);
    EXPECT_EQ(rig->transform().position(), Vec3(0, 0, 0));
    // Almost the same corner as before, but now set through the input. That alone makes the
    // difference: in one second the rig moves about 20 units.
    Pointer({1, 1});
    RunFor(1);
    EXPECT_LT(rig->transform().position().x, -19);
}

TEST_F(ViewTest, ScreenRectanglesFlipToATopLeftOrigin) {
    Input::Of(scene).SetScreenSize(200, 100);
    Frame();
    // The corners span x 10 to 50 and y 5 to 20. The upper edge, y 20 from the bottom, becomes 100
    // - 20 = 80 from the top; width and height are 40 and 15. The z values have no effect.
    EXPECT_EQ(Utils::GetScreenRect(scene, {10, 20, 0}, {50, 5, 7}), (TopLeftRect{10, 80, 40, 15}));
    // The same corners dragged the other way give the same rectangle, with no negative size.
    EXPECT_EQ(Utils::GetScreenRect(scene, {50, 5, 0}, {10, 20, 0}), (TopLeftRect{10, 80, 40, 15}));

    // Four bars of thickness 2 are drawn in the order top, left, right, bottom. The right one
    // starts at x 10 - 2 = 8, the bottom one at y 8. They overlap at the corners, which would show
    // with a translucent colour.
    Utils::DrawScreenRectBorder(scene, {0, 0, 10, 10}, 2, islet::Color(1, 0, 0, 1));
    std::vector<TopLeftRect> drawn;
    for (const auto& command : islet::ScreenDraw::Of(scene).commands()) {
        drawn.push_back(command.rect);
        EXPECT_EQ(command.texture, &Utils::WhiteTexture());
        EXPECT_EQ(command.color.g, 0);
    }
    EXPECT_EQ(drawn, (std::vector<TopLeftRect>{{0, 0, 10, 2}, {0, 0, 2, 10}, {8, 0, 2, 10}, {0, 8, 10, 2}}));
    EXPECT_EQ(islet::ScreenDraw::Of(scene).color.b, 1) << "the drawing colour is white again";
    // One opaque white pixel is enough: stretched over a rectangle, it takes on the drawing
    // colour.
    EXPECT_EQ(Utils::WhiteTexture().width(), 1);
    EXPECT_EQ(Utils::WhiteTexture().appliedPixels().at(0).a, 1);
}

class BluePrintTest : public ViewTest {
protected:
    SceneObject* ground = nullptr;
    SceneObject* building = nullptr;

    void SetUp() override {
        ViewTest::SetUp();
        // Replaces the size set by the base SetUp. The screen is square here, so (500, 500) is its
        // middle, right below the camera.
        Input::Of(scene).SetScreenSize(1000, 1000);
        SceneObject* camera = scene.CreateObject("Main Camera");
        camera->tag = "MainCamera";
        camera->transform().SetPosition({0, 50, 0});
        camera->transform().SetEulerAngles({90, 0, 0});
        camera->AddComponent<islet::Camera>();
        ground = scene.CreateObject("Ground");
        ground->tag = "Terrain";
        // Puts the top of the 1 high box at height 0, where the outline is expected to rest.
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<islet::BoxCollider>()->size = {100, 1, 100};
        // Detached, so that scene.Find("Hall") finds a building only once one has been placed.
        building = scene.CreateDetached("Hall");
    }
    // The frame runs before the outline exists, so a pressed pointer already counts as held when
    // the BluePrint gets its first frame. Creating the outline first would turn the same press
    // into a new one.
    BluePrint* Spawn(bool pressed) {
        Pointer({500, 500}, pressed);
        Frame();
        SceneObject* outline = scene.CreateObject("Outline");
        outline->tag = "BluePrint";
        auto* print = outline->AddComponent<BluePrint>();
        print->building = building;
        return print;
    }
};

TEST_F(BluePrintTest, ItFollowsThePointerAndIsPlacedByTheNextPress) {
    BluePrint* print = Spawn(true);  // the press on the menu button is still held
    Frames(3);
    EXPECT_NE(scene.Find("Outline"), nullptr) << "the spawning press places nothing";
    // The release matters as much as the move: without it the later press would be a continuation
    // of the held one and place nothing.
    Pointer({750, 500});
    Frames(2);
    Vec3 at = print->transform().position();
    // 750 is right of the middle at 500, so the outline moves toward positive x. How far depends
    // on the camera, hence only a lower bound.
    EXPECT_GT(at.x, 5);
    EXPECT_NEAR(at.y, 0, 1e-3);
    Pointer({750, 500}, true);
    Frame();
    SceneObject* placed = scene.Find("Hall");
    ASSERT_NE(placed, nullptr);
    // The pointer has not moved between the last two checks, so the building takes exactly the
    // outline's position.
    EXPECT_EQ(placed->transform().position(), at);
    EXPECT_EQ(scene.Find("Outline"), nullptr);
}

TEST_F(BluePrintTest, ABlockedSpotLosesTheOutlineWithoutBuilding) {
    BluePrint* print = Spawn(false);
    Frame();
    // The handler is called directly; no overlap in the physics is needed to block the spot.
    print->OnTriggerEnter(testing::AddTagged(scene, "Building"));
    EXPECT_FALSE(print->canBuild);
    EXPECT_EQ(Infos().back(), "false");
    // The press uses up the outline even when canBuild is false; only the building is left out.
    Pointer({500, 500}, true);
    Frame();
    EXPECT_EQ(scene.Find("Outline"), nullptr);
    EXPECT_EQ(scene.Find("Hall"), nullptr);
}

TEST_F(BluePrintTest, WhatTouchesTheOutlineDecidesWhetherItCanBuild) {
    BluePrint* print = Spawn(false);
    // Building, Enemy and Character block on entry and while staying. UnBuildable blocks on entry,
    // but a stay leaves true standing. Terrain turns false into true in both events. Untagged
    // objects leave the value as it was, which is why they are tried from both.
    struct Case {
        const char* tag;
        bool from;   // canBuild before the event
        bool enter;  // after an entry
        bool stay;   // after a physics step of staying
    } cases[] = {
        {"Building", true, false, false},   {"Enemy", true, false, false},  {"Character", true, false, false},
        {"UnBuildable", true, false, true}, {"Terrain", false, true, true}, {"Untagged", true, true, true},
        {"Untagged", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.from ? " from true" : " from false"));
        islet::Collider& other = testing::AddTagged(scene, c.tag);
        print->canBuild = c.from;
        print->OnTriggerEnter(other);
        EXPECT_EQ(print->canBuild, c.enter);
        // Set back so that the stay is judged from the same start as the entry, not from what the
        // entry left behind.
        print->canBuild = c.from;
        print->OnTriggerStay(other);
        EXPECT_EQ(print->canBuild, c.stay);
    }
}

TEST_F(ViewTest, ATerrainPieceLightsUpUnderABlueprint) {
    islet::Scene& s = scene;
    SceneObject* piece = s.CreateObject("Terrain");
    auto* renderer = piece->AddComponent<islet::MeshRenderer>();
    auto* colour = piece->AddComponent<ChangeColour>();
    islet::Material grass, lit;
    colour->startMaterial = &grass;
    colour->hoverMaterial = &lit;
    islet::Collider& print = testing::AddTagged(s, "BluePrint");
    islet::Collider& normal = testing::AddTagged(s, "Normal");

    colour->OnTriggerEnter(print);
    EXPECT_EQ(renderer->material.get(), &lit);
    colour->OnTriggerLeave(print);
    EXPECT_EQ(renderer->material.get(), &grass);
    colour->OnTriggerEnter(print);
    // A Normal collider puts the start material back although the blueprint has not left.
    colour->OnTriggerEnter(normal);
    EXPECT_EQ(renderer->material.get(), &grass);
    colour->OnTriggerEnter(print);
    // A tap does the same as leaving and also logs a line; the piece is lit again first so that
    // the change can be seen.
    colour->OnTap();
    EXPECT_EQ(renderer->material.get(), &grass);
    EXPECT_EQ(Infos().back(), "Called");
}

}  // namespace
}  // namespace game
