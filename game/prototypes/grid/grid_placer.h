#pragma once
// GridPlacer: places kinds on the building grid by hand. A press on the
// grid (not on the interface, and not while a blueprint is out) places the
// chosen kind with its footprint's origin at the cell under the pointer, if
// every cell it would cover lies on the grid and is free; R turns the
// facing a quarter, keys 1 to 9 choose the kind. A label tells the kind, the
// facing and the last refusal.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text_label.h"
#include "game/prototypes/grid/grid_building_system_3d.h"
#include "game/prototypes/grid/placed_object_done.h"
#include "game/prototypes/grid/placed_object_type_so.h"

namespace game {

class GridPlacer : public islet::Component {
    ISLET_COMPONENT(GridPlacer)
public:
    islet::Ref<GridBuildingSystem3D> buildingSystem;
    std::vector<islet::Ref<PlacedObjectTypeSO>> kinds;
    int selected = 0;  // index into kinds
    PlacedObjectTypeSO::Dir dir = PlacedObjectTypeSO::Dir::Down;
    std::string rotateKey = "R";
    islet::Ref<islet::TextLabel> label;
    std::vector<islet::Ref<PlacedObject_Done>> placed;  // what was placed and still stands

    // Places the chosen kind with its origin at the cell; nullptr when it does not fit (the label says why).
    PlacedObject_Done* TryPlace(Int2 origin);
    // Turns the facing a quarter.
    void Rotate();
    // Chooses a kind by index; out of range is ignored.
    void Select(int index);

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void ShowState();
    std::string refusal_;
};

}  // namespace game
