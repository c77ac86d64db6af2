#pragma once
// GridXZ<T>: a grid of square cells lying in the horizontal plane (cells
// along world x and z), one object of type T per cell. It converts between
// world positions and cells, stores and fetches cell objects, announces each
// change, and shows every cell's object as a floating label, with white
// debug lines along the cell borders for 100 s.
//
// T's empty value (T{}: a null pointer for pointer types) stands for "no
// object": reads outside the grid give it, and a cell holding it shows no
// text. The grid lives in the scene it is given; its labels are objects of
// that scene.

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/debug_lines.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/ui/text_label.h"
#include "game/prototypes/grid/grid_text.h"

namespace game {

template <class T>
class GridXZ {
public:
    struct OnGridObjectChangedEventArgs {
        int x = 0;
        int z = 0;
    };
    using CreateGridObject = std::function<T(GridXZ<T>& grid, int x, int z)>;

    // Raised with this grid and the changed cell when a cell's object was set or a change was announced.
    islet::Event<GridXZ<T>&, const OnGridObjectChangedEventArgs&> OnGridObjectChanged;

    // Fills every cell from createGridObject, x outer and z inner, then labels the cells and draws their borders.
    GridXZ(islet::Scene& scene, int width, int height, float cellSize, const islet::Vec3& originPosition,
           const CreateGridObject& createGridObject)
        : scene_(scene),
          width_(std::max(width, 0)),
          height_(std::max(height, 0)),
          cellSize_(cellSize),
          originPosition_(originPosition),
          gridArray_(static_cast<std::size_t>(width_) * height_) {
        for (int x = 0; x < width_; ++x)
            for (int z = 0; z < height_; ++z) gridArray_[Index(x, z)] = createGridObject(*this, x, z);

        const islet::Color white = islet::Color::White();
        debugTextArray_.resize(gridArray_.size());
        for (int x = 0; x < width_; ++x) {
            for (int z = 0; z < height_; ++z) {
                islet::Vec3 centre = GetWorldPosition(x, z) + islet::Vec3(cellSize_ * 0.5f, 0, cellSize_ * 0.5f);
                debugTextArray_[Index(x, z)] =
                    islet::CreateWorldText(scene_, GridText(gridArray_[Index(x, z)]), nullptr, centre, 15, white,
                                           islet::TextAnchor::MiddleCenter, islet::TextAnchor::MiddleCenter, 5000);
                islet::DrawDebugLine(scene_, GetWorldPosition(x, z), GetWorldPosition(x, z + 1), white, 100);
                islet::DrawDebugLine(scene_, GetWorldPosition(x, z), GetWorldPosition(x + 1, z), white, 100);
            }
        }
        islet::DrawDebugLine(scene_, GetWorldPosition(0, height_), GetWorldPosition(width_, height_), white, 100);
        islet::DrawDebugLine(scene_, GetWorldPosition(width_, 0), GetWorldPosition(width_, height_), white, 100);

        OnGridObjectChanged.Subscribe(nullptr, [this](GridXZ<T>&, const OnGridObjectChangedEventArgs& e) {
            if (!IsInside(e.x, e.z)) return;
            if (islet::WorldText* label = debugTextArray_[Index(e.x, e.z)].get())
                label->text = GridText(gridArray_[Index(e.x, e.z)]);
        });
    }
    GridXZ(const GridXZ&) = delete;
    GridXZ& operator=(const GridXZ&) = delete;

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    float GetCellSize() const { return cellSize_; }

    // The corner of cell (x, z), not its centre.
    islet::Vec3 GetWorldPosition(int x, int z) const {
        return originPosition_ + islet::Vec3(static_cast<float>(x) * cellSize_, 0, static_cast<float>(z) * cellSize_);
    }
    // The cell under a world position, rounded toward negative infinity; outside the grid it is not clamped.
    void GetXZ(const islet::Vec3& worldPosition, int& x, int& z) const {
        x = CellIndex((static_cast<double>(worldPosition.x) - originPosition_.x) / cellSize_);
        z = CellIndex((static_cast<double>(worldPosition.z) - originPosition_.z) / cellSize_);
    }

    // Stores value in the cell and announces it; a cell outside the grid is ignored.
    void SetGridObject(int x, int z, T value) {
        if (!IsInside(x, z)) return;
        gridArray_[Index(x, z)] = std::move(value);
        TriggerGridObjectChanged(x, z);
    }
    void SetGridObject(const islet::Vec3& worldPosition, T value) {
        int x = 0, z = 0;
        GetXZ(worldPosition, x, z);
        SetGridObject(x, z, std::move(value));
    }
    // Raises OnGridObjectChanged for (x, z) without any test of the range.
    void TriggerGridObjectChanged(int x, int z) {
        OnGridObjectChanged.Raise(*this, OnGridObjectChangedEventArgs{x, z});
    }

    // The cell's object, or T's empty value outside the grid.
    T GetGridObject(int x, int z) const { return IsInside(x, z) ? gridArray_[Index(x, z)] : T{}; }
    T GetGridObject(const islet::Vec3& worldPosition) const {
        int x = 0, z = 0;
        GetXZ(worldPosition, x, z);
        return GetGridObject(x, z);
    }

    // The position with x clamped to 0 .. width - 1 and y to 0 .. height - 1.
    Int2 ValidateGridPosition(Int2 gridPosition) const {
        return {std::clamp(gridPosition.x, 0, std::max(width_ - 1, 0)),
                std::clamp(gridPosition.y, 0, std::max(height_ - 1, 0))};
    }

    // The label of cell (x, z), absent outside the grid or once removed.
    islet::WorldText* GetDebugText(int x, int z) const {
        return IsInside(x, z) ? debugTextArray_[Index(x, z)].get() : nullptr;
    }

private:
    bool IsInside(int x, int z) const { return x >= 0 && z >= 0 && x < width_ && z < height_; }
    std::size_t Index(int x, int z) const { return static_cast<std::size_t>(x) * height_ + z; }

    islet::Scene& scene_;
    int width_;
    int height_;
    float cellSize_;
    islet::Vec3 originPosition_;
    std::vector<T> gridArray_;  // [x, z], x major
    std::vector<islet::Ref<islet::WorldText>> debugTextArray_;
};

}  // namespace game
