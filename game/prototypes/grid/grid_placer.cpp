#include "game/prototypes/grid/grid_placer.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "engine/physics/queries.h"
#include "engine/present/camera.h"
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

PlacedObject_Done* GridPlacer::TryPlace(Int2 origin) {
    GridBuildingSystem3D* system = buildingSystem.get();
    PlacedObjectTypeSO* kind =
        selected >= 0 && selected < static_cast<int>(kinds.size()) ? kinds[selected].get() : nullptr;
    if (!system || !system->grid || !kind) {
        refusal_ = "nothing to place";
        ShowState();
        return nullptr;
    }
    GridBuildingSystem3D::BuildingGrid& grid = *system->grid;
    std::erase_if(placed, [](const islet::Ref<PlacedObject_Done>& p) { return !p; });
    for (const Int2& cell : kind->GetGridPositionList(origin, dir)) {
        if (!grid.GetGridObject(cell.x, cell.y)) {
            refusal_ = "it would reach off the grid";
            ShowState();
            return nullptr;
        }
        for (const auto& other : placed) {
            std::vector<Int2> taken = other->GetGridPositionList();
            if (std::find(taken.begin(), taken.end(), cell) != taken.end()) {
                refusal_ = "cell " + std::to_string(cell.x) + ", " + std::to_string(cell.y) + " is taken";
                ShowState();
                return nullptr;
            }
        }
    }
    // The turned model is shifted by whole cells so that its footprint covers the same cells.
    Int2 offset = kind->GetRotationOffset(dir);
    islet::Vec3 at = grid.GetWorldPosition(origin.x, origin.y) +
                     islet::Vec3(static_cast<float>(offset.x), 0, static_cast<float>(offset.y)) * grid.GetCellSize();
    PlacedObject_Done* done = PlacedObject_Done::Create(at, origin, dir, *kind);
    if (done) placed.push_back(done);
    refusal_.clear();
    ShowState();
    return done;
}

void GridPlacer::OnFrame() {
    islet::Input& input = islet::Input::Of(scene());
    if (!rotateKey.empty() && input.GetKeyDown(rotateKey)) Rotate();
    for (int i = 0; i < 9; ++i)
        if (input.GetKeyDown(std::to_string(i + 1))) Select(i);

    if (!input.primaryPressedThisFrame() || !buildingSystem || !buildingSystem->grid) return;
    if (islet::UiSystems::Ensure(scene()).IsPointerOverUi() || scene().FindObjectOfType<BluePrint>()) return;
    islet::Camera* camera = islet::Camera::Main(scene());
    if (!camera) return;
    islet::Ray ray = camera->ScreenPointToRay(input.primaryPosition());
    islet::RaycastHit hit;
    if (!islet::Raycast(scene(), ray.origin, ray.direction, 50000, hit)) return;
    int x = 0, z = 0;
    buildingSystem->grid->GetXZ(hit.point, x, z);
    if (!buildingSystem->grid->GetGridObject(x, z)) return;
    TryPlace({x, z});
}

void GridPlacer::ShowState() {
    islet::TextLabel* text = label.get();
    if (!text) return;
    PlacedObjectTypeSO* kind =
        selected >= 0 && selected < static_cast<int>(kinds.size()) ? kinds[selected].get() : nullptr;
    text->text = std::string("Grid: ") + (kind ? kind->nameString : "-") + " facing " + DirName(dir) +
                 "  (R turns, 1-" + std::to_string(kinds.size()) + " picks)";
    if (!refusal_.empty()) text->text += "\nNot here: " + refusal_;
}

}  // namespace game
