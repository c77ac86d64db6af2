// The generic grids: cells from world positions and back, reads and writes
// inside and outside, the change event and the labels it keeps, the border
// lines, and the vertical grid's differences.

#include "game/prototypes/grid/grid.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/debug_lines.h"
#include "game/prototypes/grid/grid_xz.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using islet::Vec3;

class GridTest : public islet::testing::SceneFixture {
protected:
    // A 10 x 10 grid of ints, 10 units a cell, from (200, 0, 200); every cell holds x * 100 + z.
    std::unique_ptr<GridXZ<int>> MakeIntGrid() {
        return std::make_unique<GridXZ<int>>(scene, 10, 10, 10.0f, Vec3(200, 0, 200),
                                             [](GridXZ<int>&, int x, int z) { return x * 100 + z; });
    }
};

TEST_F(GridTest, WorldPositionsMapToCellsRoundingDownAndUnclamped) {
    auto grid = MakeIntGrid();
    // The cell is the offset from the origin divided by 10 and rounded down: 239.9 gives 3.99, so
    // 3. Rounding down matters below the origin, where 199.9 gives -0.01 and must become -1;
    // cutting off the fraction would put it in cell 0. Height is ignored, and 300 gives 10, one
    // past the last cell.
    struct Case {
        Vec3 world;
        int x, z;
    } cases[] = {
        {{215, 7, 239.9f}, 1, 3},    {{199.9f, 0, 200}, -1, 0}, {{200, 0, 200}, 0, 0},
        {{299.9f, 0, 299.9f}, 9, 9}, {{300, 0, 250}, 10, 5},    {{150, 0, 180}, -5, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.world.x) + ", " + testing::PrintToString(c.world.z));
        int x = 0, z = 0;
        grid->GetXZ(c.world, x, z);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(z, c.z);
    }
    EXPECT_EQ(grid->GetGridObject(Vec3(215, 7, 239.9f)), 103);
    EXPECT_EQ(grid->GetGridObject(Vec3(199.9f, 0, 200)), 0) << "outside the grid reads the empty value";
    EXPECT_EQ(grid->GetWorldPosition(0, 0), Vec3(200, 0, 200));
    EXPECT_EQ(grid->GetWorldPosition(10, 10), Vec3(300, 0, 300));
    EXPECT_EQ(grid->GetWorldPosition(1, 3), Vec3(210, 0, 230)) << "a cell's corner, not its centre";
}

TEST_F(GridTest, OnlyCellsInsideTheGridAreWrittenAndAnnounced) {
    auto grid = MakeIntGrid();
    std::vector<std::pair<int, int>> raised;
    grid->OnGridObjectChanged.Subscribe(nullptr,
                                        [&](GridXZ<int>& sender, const GridXZ<int>::OnGridObjectChangedEventArgs& e) {
                                            EXPECT_EQ(&sender, grid.get());
                                            raised.emplace_back(e.x, e.z);
                                        });
    // These three writes each miss the grid by one, past the end in x, past the end in z and
    // before the start in x. None may raise the event.
    grid->SetGridObject(10, 0, 7);
    grid->SetGridObject(0, 10, 7);
    grid->SetGridObject(-1, 0, 7);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(grid->GetGridObject(10, 0), 0);

    grid->SetGridObject(0, 0, 42);
    EXPECT_EQ(raised, (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(grid->GetGridObject(0, 0), 42);
    EXPECT_EQ(grid->GetDebugText(0, 0)->text, "42");

    // A world position is turned into a cell first: 255 is 5.5 cells from the origin, so cell 5,
    // and 201 falls in cell 0.
    grid->SetGridObject(Vec3(255, 0, 201), 5);
    EXPECT_EQ(grid->GetGridObject(5, 0), 5);
    EXPECT_EQ(grid->GetDebugText(5, 0)->text, "5");

    // An announcement outside the grid still reaches subscribers; no label changes.
    grid->TriggerGridObjectChanged(12, -4);
    EXPECT_EQ(raised.back(), std::make_pair(12, -4));
}

TEST_F(GridTest, AGridOfCellSizeZeroMapsNoPositionIntoItself) {
    // Every cell holds 7, so a read that wrongly landed in the grid would differ from the empty
    // value 0.
    GridXZ<int> grid(scene, 3, 3, 0.0f, Vec3(0, 0, 0), [](GridXZ<int>&, int, int) { return 7; });
    struct Case {
        Vec3 world;
    } cases[] = {{{0, 0, 0}}, {{5, 0, -5}}, {{-1e30f, 0, 1e30f}}};
    for (const Case& c : cases) {
        int x = 0, z = 0;
        grid.GetXZ(c.world, x, z);
        EXPECT_FALSE(x >= 0 && x < 3 && z >= 0 && z < 3) << x << ", " << z;
        EXPECT_EQ(grid.GetGridObject(c.world), 0);
    }
    // Far positions of a real grid hold at the ends of int instead of overflowing.
    auto real = MakeIntGrid();
    int x = 0, z = 0;
    // An offset near 3e38 divided by 10 is still far beyond int, and converting such a float
    // directly is undefined in C++, so the result has to be limited first.
    real->GetXZ(Vec3(3e38f, 0, -3e38f), x, z);
    EXPECT_EQ(x, std::numeric_limits<int>::max());
    EXPECT_EQ(z, std::numeric_limits<int>::min());
}

TEST_F(GridTest, PositionsAreClampedIntoTheGrid) {
    auto grid = MakeIntGrid();
    struct Case {
        // Each axis is clamped by itself to 0..9, so {-3, 99} becomes {0, 9}.
        Int2 in, out;
    } cases[] = {{{-3, 99}, {0, 9}}, {{4, 5}, {4, 5}}, {{10, -1}, {9, 0}}};
    for (const Case& c : cases) EXPECT_EQ(grid->ValidateGridPosition(c.in), c.out);
}

TEST_F(GridTest, EveryCellIsLabelledAtItsCentreAndOutlinedForAHundredSeconds) {
    // The labels take their text from ToString, here through a shared pointer. Cell (1, 1) is
    // given a null pointer to cover the case with nothing to call.
    struct Named {
        std::string name;
        std::string ToString() const { return name; }
    };
    GridXZ<std::shared_ptr<Named>> grid(scene, 3, 2, 10.0f, Vec3(200, 0, 200), [](auto&, int x, int z) {
        return x == 1 && z == 1 ? nullptr : std::make_shared<Named>(Named{std::to_string(x) + "/" + std::to_string(z)});
    });
    islet::WorldText* label = grid.GetDebugText(2, 1);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "2/1");
    // The centre is the corner plus half a cell: 200 + 2 * 10 + 5 = 225 and 200 + 10 + 5 = 215.
    EXPECT_EQ(label->transform().position(), Vec3(225, 0, 215));
    EXPECT_EQ(label->fontSize, 15);
    EXPECT_EQ(label->sortingOrder, 5000);
    EXPECT_EQ(label->color.r, 1);
    EXPECT_EQ(grid.GetDebugText(1, 1)->text, "") << "a cell with no object shows no text";
    EXPECT_EQ(grid.GetDebugText(3, 0), nullptr);

    const auto& lines = islet::DebugLines::Of(scene).lines();
    // Two lines for each of the 6 cells and 2 closing borders make 14. The cells draw the sides at
    // their own corner, one along z and one along x, so the far edges at z = 220 and x = 230 need
    // the last two lines.
    ASSERT_EQ(lines.size(), 3u * 2u * 2u + 2u);
    EXPECT_EQ(lines[0].start, Vec3(200, 0, 200));
    EXPECT_EQ(lines[0].end, Vec3(200, 0, 210));
    EXPECT_EQ(lines[1].end, Vec3(210, 0, 200));
    EXPECT_EQ(lines[lines.size() - 2].start, Vec3(200, 0, 220));
    EXPECT_EQ(lines[lines.size() - 2].end, Vec3(230, 0, 220));
    EXPECT_EQ(lines.back().start, Vec3(230, 0, 200));
    EXPECT_EQ(lines.back().end, Vec3(230, 0, 220));
    // The runs end at 99 s and 100.1 s, on either side of the lines' lifetime.
    RunFor(99);
    EXPECT_FALSE(islet::DebugLines::Of(scene).lines().empty());
    RunFor(1.1);
    EXPECT_TRUE(islet::DebugLines::Of(scene).lines().empty());

    // The label must follow the cell both ways, from empty to a name and back to empty text when
    // the object is cleared.
    grid.SetGridObject(1, 1, std::make_shared<Named>(Named{"new"}));
    EXPECT_EQ(grid.GetDebugText(1, 1)->text, "new");
    grid.SetGridObject(1, 1, nullptr);
    EXPECT_EQ(grid.GetDebugText(1, 1)->text, "");
}

TEST_F(GridTest, TheVerticalGridUsesWorldYAndLabelsInItsPlane) {
    Grid<int> grid(scene, 4, 5, 2.0f, Vec3(10, 20, 30), [](Grid<int>&, int x, int y) { return x * 10 + y; });
    int x = 0, y = 0;
    // Here 3.5 / 2 = 1.75 gives column 1 and 7.9 / 2 = 3.95 gives row 3. The z of -500 plays no
    // part, while positions the grid returns carry its origin's z of 30.
    grid.GetXY(Vec3(13.5f, 27.9f, -500), x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 3);
    EXPECT_EQ(grid.GetWorldPosition(1, 3), Vec3(12, 26, 30));
    EXPECT_EQ(grid.GetGridObject(Vec3(13.5f, 27.9f, 0)), 13);
    EXPECT_EQ(grid.GetGridObject(4, 0), 0);
    islet::WorldText* label = grid.GetDebugText(1, 3);
    ASSERT_NE(label, nullptr);
    // Half a cell is 1 unit, added in x and y but not in z, so corner (12, 26) becomes (13, 27).
    EXPECT_EQ(label->transform().position(), Vec3(13, 27, 30));
    EXPECT_EQ(label->fontSize, 20);

    int changes = 0;
    grid.OnGridObjectChanged.Subscribe(nullptr, [&](Grid<int>&, const Grid<int>::OnGridObjectChangedEventArgs& e) {
        ++changes;
        EXPECT_EQ(e.x, 0);
        EXPECT_EQ(e.y, 4);
    });
    // Five rows run from 0 to 4, so the write to row 5 is dropped and just the second one is
    // announced.
    grid.SetGridObject(0, 5, 1);
    grid.SetGridObject(0, 4, 99);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(grid.GetDebugText(0, 4)->text, "99");
}

}  // namespace
}  // namespace game
