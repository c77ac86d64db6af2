#pragma once
// Grid<T>: a grid of square cells standing in the vertical x-y plane (cells
// along world x and y), one object of type T per cell; otherwise the same as
// GridXZ (grid_xz.h), without the clamp of positions. See cell_grid.h.

#include "game/prototypes/grid/cell_grid.h"

namespace game {

struct UprightPlane {
    struct ChangedArgs {
        int x = 0;
        int y = 0;
    };
    static constexpr bool kUpright = true;
    static constexpr int kLabelSize = 20;
    static islet::Vec3 Along(float x, float y) { return {x, y, 0}; }
    static double SecondAxis(const islet::Vec3& p) { return p.y; }
    static int Second(const ChangedArgs& e) { return e.y; }
};

template <class T>
using Grid = CellGrid<T, UprightPlane>;

}  // namespace game
