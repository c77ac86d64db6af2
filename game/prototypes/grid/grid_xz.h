#pragma once
// GridXZ<T>: a grid of square cells lying in the horizontal plane (cells
// along world x and z), one object of type T per cell. See cell_grid.h.

#include "game/prototypes/grid/cell_grid.h"

namespace game {

struct FlatPlane {
    struct ChangedArgs {
        int x = 0;
        int z = 0;
    };
    static constexpr bool kUpright = false;
    static constexpr int kLabelSize = 15;
    static islet::Vec3 Along(float x, float z) { return {x, 0, z}; }
    static double SecondAxis(const islet::Vec3& p) { return p.z; }
    static int Second(const ChangedArgs& e) { return e.z; }
};

template <class T>
using GridXZ = CellGrid<T, FlatPlane>;

}  // namespace game
