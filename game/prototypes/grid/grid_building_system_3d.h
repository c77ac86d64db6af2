#pragma once
// GridBuildingSystem3D: the building prototype's grid, 10 x 10 cells of 10
// units from (200, 0, 200), made when its object wakes; each cell holds a
// GridObject that names its own coordinates.

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/prototypes/grid/grid_xz.h"

namespace game {

class GridBuildingSystem3D : public islet::Component {
    ISLET_COMPONENT(GridBuildingSystem3D)
public:
    class GridObject {
    public:
        GridObject(GridXZ<std::shared_ptr<GridObject>>& grid, int x, int y) : grid(&grid), x(x), y(y) {}
        // "x, y", as the cell's label shows it.
        std::string ToString() const { return std::to_string(x) + ", " + std::to_string(y); }

        GridXZ<std::shared_ptr<GridObject>>* grid;
        int x;
        int y;  // the cell's z coordinate
    };
    using BuildingGrid = GridXZ<std::shared_ptr<GridObject>>;

    islet::Ref<islet::Transform> testTransform;
    std::unique_ptr<BuildingGrid> grid;  // not saved: made anew when the object wakes

    void OnWake() override;
};

}  // namespace game
