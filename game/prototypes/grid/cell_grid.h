#pragma once
// CellGrid<T, Plane>: a grid of square cells in one plane of the world, one
// object of type T per cell. It converts between world positions and cells,
// stores and fetches cell objects, announces each change, and shows every
// cell's object as a floating label, with white debug lines along the cell
// borders for 100 s. Grid (grid.h) stands upright in x-y, GridXZ (grid_xz.h)
// lies flat in x-z; a Plane says which world axis a cell's second
// coordinate runs along and how its change events name it.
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

template <class T, class Plane>
class CellGrid {
public:
    using OnGridObjectChangedEventArgs = typename Plane::ChangedArgs;
    using CreateGridObject = std::function<T(CellGrid& grid, int x, int second)>;

    // Raised with this grid and the changed cell when a cell's object was set or a change was announced.
    islet::Event<CellGrid&, const OnGridObjectChangedEventArgs&> OnGridObjectChanged;

    // Fills every cell from createGridObject, x outer and the second coordinate inner, then labels the
    // cells and draws their borders.
    CellGrid(islet::Scene& scene, int width, int height, float cellSize, const islet::Vec3& originPosition,
             const CreateGridObject& createGridObject)
        : scene_(scene),
          width_(std::max(width, 0)),
          height_(std::max(height, 0)),
          cellSize_(cellSize),
          originPosition_(originPosition),
          gridArray_(static_cast<std::size_t>(width_) * height_) {
        for (int x = 0; x < width_; ++x)
            for (int j = 0; j < height_; ++j) gridArray_[Index(x, j)] = createGridObject(*this, x, j);

        const islet::Color white = islet::Color::White();
        debugTextArray_.resize(gridArray_.size());
        for (int x = 0; x < width_; ++x) {
            for (int j = 0; j < height_; ++j) {
                islet::Vec3 centre = GetWorldPosition(x, j) + Plane::Along(cellSize_ * 0.5f, cellSize_ * 0.5f);
                debugTextArray_[Index(x, j)] = islet::CreateWorldText(
                    scene_, GridText(gridArray_[Index(x, j)]), nullptr, centre, Plane::kLabelSize, white,
                    islet::TextAnchor::MiddleCenter, islet::TextAnchor::MiddleCenter, 5000);
                islet::DrawDebugLine(scene_, GetWorldPosition(x, j), GetWorldPosition(x, j + 1), white, 100);
                islet::DrawDebugLine(scene_, GetWorldPosition(x, j), GetWorldPosition(x + 1, j), white, 100);
            }
        }
        islet::DrawDebugLine(scene_, GetWorldPosition(0, height_), GetWorldPosition(width_, height_), white, 100);
        islet::DrawDebugLine(scene_, GetWorldPosition(width_, 0), GetWorldPosition(width_, height_), white, 100);

        OnGridObjectChanged.Subscribe(nullptr, [this](CellGrid&, const OnGridObjectChangedEventArgs& e) {
            const int j = Plane::Second(e);
            if (!IsInside(e.x, j)) return;
            if (islet::WorldText* label = debugTextArray_[Index(e.x, j)].get())
                label->text = GridText(gridArray_[Index(e.x, j)]);
        });
    }
    CellGrid(const CellGrid&) = delete;
    CellGrid& operator=(const CellGrid&) = delete;

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    float GetCellSize() const { return cellSize_; }

    // The corner of a cell, not its centre.
    islet::Vec3 GetWorldPosition(int x, int j) const {
        return originPosition_ + Plane::Along(static_cast<float>(x) * cellSize_, static_cast<float>(j) * cellSize_);
    }
    // The cell under a world position, rounded toward negative infinity; outside the grid it is not clamped.
    void GetXY(const islet::Vec3& worldPosition, int& x, int& y) const requires Plane::kUpright {
        CellOf(worldPosition, x, y);
    }
    void GetXZ(const islet::Vec3& worldPosition, int& x, int& z) const requires(!Plane::kUpright) {
        CellOf(worldPosition, x, z);
    }

    // Stores value in the cell and announces it; a cell outside the grid is ignored.
    void SetGridObject(int x, int j, T value) {
        if (!IsInside(x, j)) return;
        gridArray_[Index(x, j)] = std::move(value);
        TriggerGridObjectChanged(x, j);
    }
    void SetGridObject(const islet::Vec3& worldPosition, T value) {
        int x = 0, j = 0;
        CellOf(worldPosition, x, j);
        SetGridObject(x, j, std::move(value));
    }
    // Raises OnGridObjectChanged for the cell without any test of the range.
    void TriggerGridObjectChanged(int x, int j) {
        OnGridObjectChanged.Raise(*this, OnGridObjectChangedEventArgs{x, j});
    }

    // The cell's object, or T's empty value outside the grid.
    T GetGridObject(int x, int j) const { return IsInside(x, j) ? gridArray_[Index(x, j)] : T{}; }
    T GetGridObject(const islet::Vec3& worldPosition) const {
        int x = 0, j = 0;
        CellOf(worldPosition, x, j);
        return GetGridObject(x, j);
    }

    // The position with x clamped to 0 .. width - 1 and y to 0 .. height - 1.
    Int2 ValidateGridPosition(Int2 gridPosition) const requires(!Plane::kUpright) {
        return {std::clamp(gridPosition.x, 0, std::max(width_ - 1, 0)),
                std::clamp(gridPosition.y, 0, std::max(height_ - 1, 0))};
    }

    // The label of a cell, absent outside the grid or once removed.
    islet::WorldText* GetDebugText(int x, int j) const {
        return IsInside(x, j) ? debugTextArray_[Index(x, j)].get() : nullptr;
    }

private:
    void CellOf(const islet::Vec3& worldPosition, int& x, int& j) const {
        x = CellIndex((static_cast<double>(worldPosition.x) - originPosition_.x) / cellSize_);
        j = CellIndex((Plane::SecondAxis(worldPosition) - Plane::SecondAxis(originPosition_)) / cellSize_);
    }
    bool IsInside(int x, int j) const { return x >= 0 && j >= 0 && x < width_ && j < height_; }
    std::size_t Index(int x, int j) const { return static_cast<std::size_t>(x) * height_ + j; }

    islet::Scene& scene_;
    int width_;
    int height_;
    float cellSize_;
    islet::Vec3 originPosition_;
    std::vector<T> gridArray_;  // [x, second], x major
    std::vector<islet::Ref<islet::WorldText>> debugTextArray_;
};

}  // namespace game
