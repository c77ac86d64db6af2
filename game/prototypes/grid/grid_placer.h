#pragma once
// GridPlacer: places kinds on the building grid by hand. A press on the
// grid (not on the interface, and not while a blueprint is out) places the
// chosen kind with its footprint's origin at the cell under the pointer, if
// every cell it would cover lies on the grid and is free; R turns the
// facing a quarter, keys 1 to 9 choose the kind. While the pointer is over
// the grid, the kind's display model shows where it would go, in fitMaterial
// or, where it does not fit, in blockedMaterial. A label tells the kind, the
// facing and the last refusal.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/asset.h"
#include "engine/present/material.h"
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
    islet::AssetRef<islet::Material> fitMaterial;
    islet::AssetRef<islet::Material> blockedMaterial;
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
    PlacedObjectTypeSO* Chosen() const;
    // Why the chosen kind does not fit with its origin at the cell; empty when it fits.
    std::string Refusal(Int2 origin);
    // Where the model of the chosen kind stands for a footprint from the cell: the turned model's corner.
    islet::Vec3 ModelPosition(Int2 origin) const;
    // The cell under the pointer, when the pointer points at the grid and nothing else claims it.
    bool PointedCell(Int2& cell);
    void ShowPreview(bool shown, Int2 origin);
    void ShowState();

    std::string refusal_;
    islet::Ref<islet::SceneObject> preview_;
    islet::Ref<PlacedObjectTypeSO> previewKind_;
};

}  // namespace game
