#pragma once
// Grid<T>: a grid of square cells standing in the vertical x-y plane (cells
// along world x and y), one object of type T per cell; otherwise the same as
// GridXZ (grid_xz.h), without the clamp of positions.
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
class Grid {
public:
    struct OnGridObjectChangedEventArgs {
        int x = 0;
        int y = 0;
    };
    using CreateGridObject = std::function<T(Grid<T>& grid, int x, int y)>;

    // Raised with this grid and the changed cell when a cell's object was set or a change was announced.
    islet::Event<Grid<T>&, const OnGridObjectChangedEventArgs&> OnGridObjectChanged;

    // Fills every cell from createGridObject, x outer and y inner, then labels the cells and draws their borders.
    Grid(islet::Scene& scene, int width, int height, float cellSize, const islet::Vec3& originPosition,
         const CreateGridObject& createGridObject)
        : scene_(scene),
          width_(std::max(width, 0)),
          height_(std::max(height, 0)),
          cellSize_(cellSize),
          originPosition_(originPosition),
          gridArray_(static_cast<std::size_t>(width_) * height_) {
        for (int x = 0; x < width_; ++x)
            for (int y = 0; y < height_; ++y) gridArray_[Index(x, y)] = createGridObject(*this, x, y);

        const islet::Color white = islet::Color::White();
        debugTextArray_.resize(gridArray_.size());
        for (int x = 0; x < width_; ++x) {
            for (int y = 0; y < height_; ++y) {
                islet::Vec3 centre = GetWorldPosition(x, y) + islet::Vec3(cellSize_ * 0.5f, cellSize_ * 0.5f, 0);
                debugTextArray_[Index(x, y)] =
                    islet::CreateWorldText(scene_, GridText(gridArray_[Index(x, y)]), nullptr, centre, 20, white,
                                           islet::TextAnchor::MiddleCenter, islet::TextAnchor::MiddleCenter, 5000);
                islet::DrawDebugLine(scene_, GetWorldPosition(x, y), GetWorldPosition(x, y + 1), white, 100);
                islet::DrawDebugLine(scene_, GetWorldPosition(x, y), GetWorldPosition(x + 1, y), white, 100);
            }
        }
        islet::DrawDebugLine(scene_, GetWorldPosition(0, height_), GetWorldPosition(width_, height_), white, 100);
        islet::DrawDebugLine(scene_, GetWorldPosition(width_, 0), GetWorldPosition(width_, height_), white, 100);

        OnGridObjectChanged.Subscribe(nullptr, [this](Grid<T>&, const OnGridObjectChangedEventArgs& e) {
            if (!IsInside(e.x, e.y)) return;
            if (islet::WorldText* label = debugTextArray_[Index(e.x, e.y)].get())
                label->text = GridText(gridArray_[Index(e.x, e.y)]);
        });
    }
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    float GetCellSize() const { return cellSize_; }

    // The corner of cell (x, y), not its centre.
    islet::Vec3 GetWorldPosition(int x, int y) const {
        return originPosition_ + islet::Vec3(static_cast<float>(x) * cellSize_, static_cast<float>(y) * cellSize_, 0);
    }
    // The cell under a world position, rounded toward negative infinity; outside the grid it is not clamped.
    void GetXY(const islet::Vec3& worldPosition, int& x, int& y) const {
        x = CellIndex((static_cast<double>(worldPosition.x) - originPosition_.x) / cellSize_);
        y = CellIndex((static_cast<double>(worldPosition.y) - originPosition_.y) / cellSize_);
    }

    // Stores value in the cell and announces it; a cell outside the grid is ignored.
    void SetGridObject(int x, int y, T value) {
        if (!IsInside(x, y)) return;
        gridArray_[Index(x, y)] = std::move(value);
        TriggerGridObjectChanged(x, y);
    }
    void SetGridObject(const islet::Vec3& worldPosition, T value) {
        int x = 0, y = 0;
        GetXY(worldPosition, x, y);
        SetGridObject(x, y, std::move(value));
    }
    // Raises OnGridObjectChanged for (x, y) without any test of the range.
    void TriggerGridObjectChanged(int x, int y) {
        OnGridObjectChanged.Raise(*this, OnGridObjectChangedEventArgs{x, y});
    }

    // The cell's object, or T's empty value outside the grid.
    T GetGridObject(int x, int y) const { return IsInside(x, y) ? gridArray_[Index(x, y)] : T{}; }
    T GetGridObject(const islet::Vec3& worldPosition) const {
        int x = 0, y = 0;
        GetXY(worldPosition, x, y);
        return GetGridObject(x, y);
    }

    // The label of cell (x, y), absent outside the grid or once removed.
    islet::WorldText* GetDebugText(int x, int y) const {
        return IsInside(x, y) ? debugTextArray_[Index(x, y)].get() : nullptr;
    }

private:
    bool IsInside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(x) * height_ + y; }

    islet::Scene& scene_;
    int width_;
    int height_;
    float cellSize_;
    islet::Vec3 originPosition_;
    std::vector<T> gridArray_;  // [x, y], x major
    std::vector<islet::Ref<islet::WorldText>> debugTextArray_;
};

}  // namespace game
