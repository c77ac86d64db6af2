/*
 * Builds the grid on waking, through a factory that gives a cell a shared GridObject with its
 * coordinates and a pointer back to the grid.
 */
#include "game/prototypes/grid/grid_building_system_3d.h"

#include "engine/data/registry.h"

namespace game {

ISLET_REGISTER(GridBuildingSystem3D) {
    type.Field("testTransform", &GridBuildingSystem3D::testTransform);
}

void GridBuildingSystem3D::OnWake() {
    grid = std::make_unique<BuildingGrid>(
        scene(), 10, 10, 10.0f, islet::Vec3(200, 0, 200),
        [](BuildingGrid& g, int x, int z) { return std::make_shared<GridObject>(g, x, z); });
}

}  // namespace game
