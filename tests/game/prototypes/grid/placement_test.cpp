// Placing objects on the building grid: the footprint of a kind in each
// facing, its turn and the offset of its turned model, the building grid
// itself, placed objects, and the placer that puts kinds on free cells.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/data/clone.h"
#include "engine/input/input.h"
#include "engine/physics/colliders.h"
#include "engine/present/camera.h"
#include "engine/present/material.h"
#include "engine/present/renderer.h"
#include "game/prototypes/grid/grid_building_system_3d.h"
#include "game/prototypes/grid/grid_placer.h"
#include "game/prototypes/grid/placed_object_done.h"
#include "game/prototypes/grid/placed_object_type_so.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using Dir = PlacedObjectTypeSO::Dir;
using islet::SceneObject;
using islet::Vec3;

// The template bears the plain name that a lookup such as scene.Find("Hall") asks for, and it
// stays detached, so such a lookup can only meet a placed clone. With the template in the scene,
// the check after DestroySelf would fail.
class PlacementTest : public islet::testing::SceneFixture {
protected:
    // A kind width x height with a template that carries a PlacedObject_Done, both outside the scene.
    PlacedObjectTypeSO* MakeKind(const std::string& name, int width, int height) {
        SceneObject* kindHolder = scene.CreateDetached("Kind" + name);
        auto* kind = kindHolder->AddComponent<PlacedObjectTypeSO>();
        kind->nameString = name;
        kind->width = width;
        kind->height = height;
        SceneObject* model = scene.CreateDetached(name);
        model->AddComponent<PlacedObject_Done>();
        kind->objectTemplate = model;
        return kind;
    }
};

// The footprint is 2 cells by 3 for Down and Up and 3 by 2 for Left and Right, growing from the
// origin cell in the positive directions. The lists are compared as vectors, so their order counts
// too: x is the outer step, y the inner one.
TEST_F(PlacementTest, ATwoByThreeKindCoversItsCellsInEveryFacing) {
    PlacedObjectTypeSO* kind = MakeKind("Hall", 2, 3);
    struct Case {
        Dir dir;
        std::vector<Int2> cells;
        // In cells. A turn swings the model about its origin corner and out of the footprint; the
        // offset brings it back. Facing Left, the width of 2 runs from 0 down to -2 along z, so
        // (0, 2) lifts it to 0 to 2.
        Int2 offset;
        int angle;
    } cases[] = {
        {Dir::Down, {{4, 5}, {4, 6}, {4, 7}, {5, 5}, {5, 6}, {5, 7}}, {0, 0}, 0},
        {Dir::Left, {{4, 5}, {4, 6}, {5, 5}, {5, 6}, {6, 5}, {6, 6}}, {0, 2}, 90},
        {Dir::Up, {{4, 5}, {4, 6}, {4, 7}, {5, 5}, {5, 6}, {5, 7}}, {2, 3}, 180},
        {Dir::Right, {{4, 5}, {4, 6}, {5, 5}, {5, 6}, {6, 5}, {6, 6}}, {3, 0}, 270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.dir));
        EXPECT_EQ(kind->GetGridPositionList({4, 5}, c.dir), c.cells);
        EXPECT_EQ(kind->GetRotationOffset(c.dir), c.offset);
        EXPECT_EQ(kind->GetRotationAngle(c.dir), c.angle);
    }
    // 7 is none of the four facings. Offset and angle fall back to the values of Down, and the
    // footprint still has 2 x 3 = 6 cells; the size alone does not tell which way they lie.
    auto odd = static_cast<Dir>(7);
    EXPECT_EQ(kind->GetRotationOffset(odd), (Int2{0, 0}));
    EXPECT_EQ(kind->GetRotationAngle(odd), 0);
    EXPECT_TRUE(kind->GetGridPositionList({0, 0}, odd).size() == 6u);
}

TEST_F(PlacementTest, TheFacingTurnsAQuarterAtATime) {
    Dir dir = Dir::Down;
    std::vector<Dir> seen;
    // Each result is the next input, so the fourth entry shows the wrap from Right back to Down.
    for (int i = 0; i < 4; ++i) seen.push_back(dir = PlacedObjectTypeSO::GetNextDir(dir));
    EXPECT_EQ(seen, (std::vector<Dir>{Dir::Left, Dir::Up, Dir::Right, Dir::Down}));
    // A value outside the four facings steps to Left, just as Down does.
    EXPECT_EQ(PlacedObjectTypeSO::GetNextDir(static_cast<Dir>(-1)), Dir::Left);
}

TEST_F(PlacementTest, TheBuildingGridLabelsEveryCellWithItsCoordinates) {
    SceneObject* holder = scene.CreateObject("BuildingGrid");
    auto* system = holder->AddComponent<GridBuildingSystem3D>();
    // The grid exists as soon as the component is added, before any frame has run. The assertion
    // stops the test here because the next line dereferences it.
    ASSERT_TRUE(system->grid);
    auto& grid = *system->grid;
    EXPECT_EQ(grid.GetWidth(), 10);
    EXPECT_EQ(grid.GetHeight(), 10);
    EXPECT_EQ(grid.GetCellSize(), 10.0f);
    auto cell = grid.GetGridObject(3, 7);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->ToString(), "3, 7");
    EXPECT_EQ(cell->grid, &grid);
    EXPECT_EQ(grid.GetDebugText(0, 0)->text, "0, 0");
    // Cell (0, 0) starts at 200 along x and z, and its label stands in the middle: 200 + 10 / 2 =
    // 205.
    EXPECT_EQ(grid.GetDebugText(0, 0)->transform().position(), Vec3(205, 0, 205));
    // x 199 is just below the grid's start at 200 while z 250 is within it: one coordinate off the
    // grid is enough to get no cell.
    EXPECT_FALSE(grid.GetGridObject(Vec3(199, 0, 250)));
}

TEST_F(PlacementTest, CreatePlacesATurnedCloneThatKnowsItsKindCellAndFacing) {
    PlacedObjectTypeSO* kind = MakeKind("Hall", 2, 3);
    // The world position and the cell are separate arguments. (240, 250) is the plain corner of
    // cell (4, 5), and the clone lands exactly there: Create adds no offset for the turn, so the
    // caller has to include it.
    PlacedObject_Done* placed = PlacedObject_Done::Create({240, 0, 250}, {4, 5}, Dir::Left, *kind);
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(placed->object().activeInHierarchy());
    EXPECT_EQ(placed->transform().position(), Vec3(240, 0, 250));
    EXPECT_NEAR(placed->transform().eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(placed->placedObjectTypeSO.get(), kind);
    EXPECT_EQ(placed->origin, (Int2{4, 5}));
    EXPECT_EQ(placed->dir, Dir::Left);
    EXPECT_EQ(placed->ToString(), "Hall");
    // The placed object works out its cells from the kind, origin and facing it was given, so a
    // change to one of these three would change the cells it claims.
    EXPECT_EQ(placed->GetGridPositionList(), kind->GetGridPositionList({4, 5}, Dir::Left));

    placed->DestroySelf();
    Frame();
    EXPECT_EQ(scene.Find("Hall"), nullptr);

    // Without a template there is nothing to clone; Create answers with null, which callers have
    // to expect.
    kind->objectTemplate = nullptr;
    EXPECT_EQ(PlacedObject_Done::Create({0, 0, 0}, {0, 0}, Dir::Down, *kind), nullptr);
}

TEST_F(PlacementTest, ThePlacerPutsKindsOnlyOnFreeCellsOfTheGrid) {
    auto* system = scene.CreateObject("BuildingGrid")->AddComponent<GridBuildingSystem3D>();
    auto* placer = system->object().AddComponent<GridPlacer>();
    placer->buildingSystem = system;
    placer->kinds = {MakeKind("Hall", 2, 3), MakeKind("House", 1, 1)};

    // Facing Left the hall covers (4..6, 5..6); its model sits shifted by (0, 2) cells.
    placer->Rotate();
    // One turn from Down gives Left. The corner of (4, 5) is (240, 250), and the offset of 2 cells
    // adds 20 along z, hence 270.
    PlacedObject_Done* hall = placer->TryPlace({4, 5});
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->transform().position(), Vec3(240, 0, 270));
    EXPECT_EQ(hall->dir, Dir::Left);

    placer->Select(1);
    // Tried in order with the 1 x 1 kind: the hall's far corner, its origin, the cells just past
    // it along x and along y, then one column beyond the last (9) and one before the first. A
    // placing that succeeds takes its cell for the later cases.
    struct Case {
        Int2 origin;
        bool fits;
    } cases[] = {{{6, 6}, false}, {{4, 5}, false}, {{7, 6}, true}, {{6, 7}, true}, {{10, 0}, false}, {{-1, 3}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.origin.x) + ", " + std::to_string(c.origin.y));
        EXPECT_EQ(placer->TryPlace(c.origin) != nullptr, c.fits);
    }
    // A hall facing Left from (8, 0) would reach x 10: off the grid.
    placer->Select(0);
    // This also shows that Select keeps the facing: turned Down, the hall would cover only x 8 to
    // 9 and fit.
    EXPECT_EQ(placer->TryPlace({8, 0}), nullptr);
    // From x 7 the hall covers 7 to 9 and ends on the last column.
    EXPECT_NE(placer->TryPlace({7, 0}), nullptr);

    // A removed object frees its cells.
    hall->DestroySelf();
    Frame();
    placer->Select(1);
    // (5, 6) lay inside the removed hall's cells, x 4 to 6 and y 5 to 6.
    EXPECT_NE(placer->TryPlace({5, 6}), nullptr);
}

TEST_F(PlacementTest, ThePointerPlacesTheKindAndItsModelShowsWhereItWouldGo) {
    islet::Input::Of(scene).SetScreenSize(1000, 1000);
    SceneObject* camera = scene.CreateObject("Main Camera");
    camera->tag = "MainCamera";
    // Looking straight down from here, the ray through the middle of the screen comes down at
    // (255, 255), the centre of cell (5, 5).
    camera->transform().SetPosition({255, 100, 255});
    camera->transform().SetEulerAngles({90, 0, 0});
    camera->AddComponent<islet::Camera>();
    SceneObject* land = scene.CreateObject("Land");
    // The box is 1 high and centred at -0.5, so its top is at height 0. It spans 200 to 300 along
    // x and z, the same area as the grid.
    land->transform().SetPosition({250, -0.5f, 250});
    land->AddComponent<islet::BoxCollider>()->size = {100, 1, 100};

    PlacedObjectTypeSO* hall = MakeKind("Hall", 2, 3);
    // The display model: under the template's root, a box over the footprint, solid like the real one.
    SceneObject* model = scene.CreateDetached("Model");
    model->transform().SetParent(&hall->objectTemplate->transform());
    // The middle of the unturned footprint: 2 x 3 cells of 10 measure 20 by 30, half of which is
    // 10 and 15.
    model->transform().localPosition = {10, 2, 15};
    model->AddComponent<islet::BoxCollider>();
    model->AddComponent<islet::MeshRenderer>();
    hall->visual = model;

    auto* system = scene.CreateObject("BuildingGrid")->AddComponent<GridBuildingSystem3D>();
    auto* placer = system->object().AddComponent<GridPlacer>();
    placer->buildingSystem = system;
    placer->kinds = {hall};
    islet::Material fit, blocked;
    placer->fitMaterial = &fit;
    placer->blockedMaterial = &blocked;

    // The pointer in the middle of the screen points at cell (5, 5).
    islet::Input::Of(scene).SetPointer({500, 500}, false);
    Frames(2);
    SceneObject* preview = scene.Find("Model");
    ASSERT_NE(preview, nullptr);
    // The corner of cell (5, 5) is (250, 250); the model's own (10, 2, 15) is added to it.
    EXPECT_EQ(preview->transform().position(), Vec3(260, 2, 265));
    EXPECT_EQ(preview->GetComponent<islet::MeshRenderer>()->material.get(), &fit);
    EXPECT_FALSE(preview->GetComponent<islet::BoxCollider>()->enabled()) << "the preview stops no ray";

    // Turned Left the footprint covers cells 5 to 7 along x and 5 to 6 along z: the model sits over their middle.
    placer->Rotate();
    Frame();
    // The quarter turn takes the model's (10, 15) to (15, -10). With the offset of 20 along z that
    // gives 250 + 15 = 265 and 250 + 20 - 10 = 260.
    EXPECT_NEAR(preview->transform().position().x, 265, 1e-3);
    EXPECT_NEAR(preview->transform().position().z, 260, 1e-3);

    islet::Input::Of(scene).SetPointer({500, 500}, true);
    Frame();
    ASSERT_EQ(placer->placed.size(), 1u);
    EXPECT_EQ(placer->placed[0]->origin, (Int2{5, 5}));
    // The pointer stays on the same cell after the release, so the preview now overlaps the hall
    // just placed there.
    islet::Input::Of(scene).SetPointer({500, 500}, false);
    Frame();
    EXPECT_EQ(preview->GetComponent<islet::MeshRenderer>()->material.get(), &blocked) << "the cells are taken now";

    // Off the grid there is no preview.
    islet::Ref<SceneObject> shown = preview;
    // The middle of the screen now looks down at (150, 150), outside both the land and the grid,
    // which start at 200.
    camera->transform().SetPosition({150, 100, 150});
    Frames(2);
    // The Ref reads as empty once its object is gone; the raw preview pointer could not be asked.
    EXPECT_FALSE(shown);
}

}  // namespace
}  // namespace game
