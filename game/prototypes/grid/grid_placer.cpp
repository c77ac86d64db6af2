/*
 * Handles the keys first in each frame, then finds the pointed cell, places on a press and updates
 * the preview last, so the preview already reflects this frame's choice and placement. TryPlace
 * and ShowPreview share Refusal for the fit and ModelPosition for the place, which keeps the
 * preview and the placed object in agreement. Only TryPlace stores the answer in refusal_, so the
 * label keeps the result of the last attempt while the preview moves about.
 */
#include "game/prototypes/grid/grid_placer.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/data/clone.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "engine/present/camera.h"
#include "engine/present/renderer.h"
#include "engine/ui/ui_system.h"
#include "game/prototypes/grid/blue_print.h"

namespace game {

ISLET_REGISTER(GridPlacer) {
    type.Field("buildingSystem", &GridPlacer::buildingSystem)
        .Field("kinds", &GridPlacer::kinds)
        .Field("selected", &GridPlacer::selected)
        .Field("dir", &GridPlacer::dir)
        .Field("rotateKey", &GridPlacer::rotateKey)
        .Field("label", &GridPlacer::label)
        .Field("fitMaterial", &GridPlacer::fitMaterial)
        .Field("blockedMaterial", &GridPlacer::blockedMaterial)
        .Field("placed", &GridPlacer::placed)
        .Op("Rotate", &GridPlacer::Rotate)
        .Op("Select", &GridPlacer::Select);
}

namespace {
const char* DirName(PlacedObjectTypeSO::Dir dir) {
    switch (dir) {
        case PlacedObjectTypeSO::Dir::Down:
            return "Down";
        case PlacedObjectTypeSO::Dir::Left:
            return "Left";
        case PlacedObjectTypeSO::Dir::Up:
            return "Up";
        case PlacedObjectTypeSO::Dir::Right:
            return "Right";
    }
    return "?";
}
}  // namespace

void GridPlacer::OnFirstFrame() {
    ShowState();
}

void GridPlacer::Rotate() {
    dir = PlacedObjectTypeSO::GetNextDir(dir);
    ShowState();
}

void GridPlacer::Select(int index) {
    if (index < 0 || index >= static_cast<int>(kinds.size())) return;
    selected = index;
    ShowState();
}

PlacedObjectTypeSO* GridPlacer::Chosen() const {
    // selected is also a registered public field and can be set without going through Select, so
    // the range is tested here again.
    return selected >= 0 && selected < static_cast<int>(kinds.size()) ? kinds[selected].get() : nullptr;
}

// Tests each cell of the footprint against the grid and then against the cells of the objects in
// placed. That list alone decides what is taken; the grid's own cells record no occupancy.
std::string GridPlacer::Refusal(Int2 origin) {
    GridBuildingSystem3D* system = buildingSystem.get();
    PlacedObjectTypeSO* kind = Chosen();
    if (!system || !system->grid || !kind) return "nothing to place";
    // Must run before the loop below, which dereferences each entry: objects may have been removed
    // since the last call.
    std::erase_if(placed, [](const islet::Ref<PlacedObject_Done>& p) { return !p; });
    for (const Int2& cell : kind->GetGridPositionList(origin, dir)) {
        if (!system->grid->GetGridObject(cell.x, cell.y)) return "it would reach off the grid";
        for (const auto& other : placed) {
            std::vector<Int2> taken = other->GetGridPositionList();
            if (std::find(taken.begin(), taken.end(), cell) != taken.end())
                return "cell " + std::to_string(cell.x) + ", " + std::to_string(cell.y) + " is taken";
        }
    }
    return {};
}

// Uses the building system, its grid and the chosen kind unchecked. TryPlace calls it only after
// an empty Refusal, ShowPreview only with a pointed cell and a kind that has a visual.
islet::Vec3 GridPlacer::ModelPosition(Int2 origin) const {
    const GridBuildingSystem3D::BuildingGrid& grid = *buildingSystem->grid;
    // The turned model is shifted by whole cells so that its footprint covers the same cells.
    Int2 offset = Chosen()->GetRotationOffset(dir);
    // For a kind of width 2 facing Left the offset is (0, 2); with cells of 10 units the model
    // stands 20 units further along z than the origin cell's corner.
    return grid.GetWorldPosition(origin.x, origin.y) +
           islet::Vec3(static_cast<float>(offset.x), 0, static_cast<float>(offset.y)) * grid.GetCellSize();
}

PlacedObject_Done* GridPlacer::TryPlace(Int2 origin) {
    refusal_ = Refusal(origin);
    PlacedObject_Done* done = nullptr;
    if (refusal_.empty()) {
        done = PlacedObject_Done::Create(ModelPosition(origin), origin, dir, *Chosen());
        if (done) placed.push_back(done);
    }
    ShowState();
    return done;
}

// cell means something only when this returns true: a ray that hits something beside the grid
// still writes the coordinates it found there.
bool GridPlacer::PointedCell(Int2& cell) {
    if (!buildingSystem || !buildingSystem->grid) return false;
    if (islet::UiSystems::Ensure(scene()).IsPointerOverUi() || scene().FindObjectOfType<BluePrint>()) return false;
    islet::Camera* camera = islet::Camera::Main(scene());
    if (!camera) return false;
    islet::Input& input = islet::Input::Of(scene());
    islet::Ray ray = camera->ScreenPointToRay(input.primaryPosition());
    islet::RaycastHit hit;
    if (!islet::Raycast(scene(), ray.origin, ray.direction, 50000, hit)) return false;
    buildingSystem->grid->GetXZ(hit.point, cell.x, cell.y);
    return static_cast<bool>(buildingSystem->grid->GetGridObject(cell.x, cell.y));
}

void GridPlacer::OnFrame() {
    islet::Input& input = islet::Input::Of(scene());
    if (!rotateKey.empty() && input.GetKeyDown(rotateKey)) Rotate();
    // Keys 1 to 9 stand for indices 0 to 8; Select ignores those beyond the end of kinds.
    for (int i = 0; i < 9; ++i)
        if (input.GetKeyDown(std::to_string(i + 1))) Select(i);

    Int2 cell;
    bool pointed = PointedCell(cell);
    if (pointed && input.primaryPressedThisFrame()) TryPlace(cell);
    ShowPreview(pointed, cell);
}

void GridPlacer::ShowPreview(bool shown, Int2 origin) {
    PlacedObjectTypeSO* kind = Chosen();
    islet::SceneObject* visual = kind ? kind->visual.get() : nullptr;
    // The copy is dropped when the pointer leaves the grid or another kind is chosen. A mere turn
    // keeps it, since position, rotation and material are set anew below on each call.
    if (preview_ && (!shown || previewKind_.get() != kind)) {
        scene().Remove(*preview_);
        preview_ = nullptr;
    }
    if (!shown || !visual) return;
    if (!preview_) {
        islet::SceneObject* copy = islet::Clone(*visual);
        if (!copy) return;
        // A preview is seen only: nothing bumps into it and no ray stops at it.
        for (islet::Collider* collider : copy->GetComponentsInChildren<islet::Collider>(true))
            collider->SetEnabled(false);
        preview_ = copy;
        previewKind_ = kind;
    }
    // Right after a successful placement the same cells are taken, so the preview changes to
    // blockedMaterial in that very frame. An unset material leaves the renderers as they are.
    const islet::AssetRef<islet::Material>& look = Refusal(origin).empty() ? fitMaterial : blockedMaterial;
    if (look)
        for (islet::Renderer* renderer : preview_->GetComponentsInChildren<islet::Renderer>(true))
            renderer->material = look;
    // The display model sits where the kind's template puts it under the placed object's root.
    islet::Quat turn = islet::EulerToQuat({0, static_cast<float>(kind->GetRotationAngle(dir)), 0});
    // The visual's local offset is relative to the placed object's root, so it has to turn with
    // the facing; added unturned, it would put the preview beside the spot where the placed model
    // appears.
    preview_->transform().SetPosition(ModelPosition(origin) + turn * visual->transform().localPosition);
    preview_->transform().SetRotation(turn * visual->transform().localRotation);
}

void GridPlacer::ShowState() {
    islet::TextLabel* text = label.get();
    if (!text) return;
    PlacedObjectTypeSO* kind = Chosen();
    text->text = std::string("Grid: ") + (kind ? kind->nameString : "-") + " facing " + DirName(dir) +
                 "  (R turns, 1-" + std::to_string(kinds.size()) + " picks)";
    if (!refusal_.empty()) text->text += "\nNot here: " + refusal_;
}

}  // namespace game
