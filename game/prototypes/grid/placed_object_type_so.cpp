/*
 * Works out how a kind of width x height cells lies on the grid for each of four facings, a
 * quarter turn apart. Angle, offset and cell list belong together: changing one of them for a
 * facing means changing the others, or the model no longer stands on the cells it claims.
 */
#include "game/prototypes/grid/placed_object_type_so.h"

#include "engine/data/registry.h"

namespace game {

ISLET_REGISTER(PlacedObjectTypeSO) {
    type.Field("nameString", &PlacedObjectTypeSO::nameString)
        .Field("objectTemplate", &PlacedObjectTypeSO::objectTemplate)
        .Field("visual", &PlacedObjectTypeSO::visual)
        .Field("width", &PlacedObjectTypeSO::width)
        .Field("height", &PlacedObjectTypeSO::height);
}

using Dir = PlacedObjectTypeSO::Dir;

Dir PlacedObjectTypeSO::GetNextDir(Dir dir) {
    switch (dir) {
        case Dir::Down:
            return Dir::Left;
        case Dir::Left:
            return Dir::Up;
        case Dir::Up:
            return Dir::Right;
        case Dir::Right:
            return Dir::Down;
    }
    return Dir::Left;
}

int PlacedObjectTypeSO::GetRotationAngle(Dir dir) const {
    switch (dir) {
        case Dir::Down:
            return 0;
        case Dir::Left:
            return 90;
        case Dir::Up:
            return 180;
        case Dir::Right:
            return 270;
    }
    return 0;
}

// Turning the model about its root swings it off its footprint, and this shift in cells brings it
// back. A 3 x 2 kind gets (0, 3) for Left, (3, 2) for Up and (2, 0) for Right.
Int2 PlacedObjectTypeSO::GetRotationOffset(Dir dir) const {
    switch (dir) {
        case Dir::Down:
            return {0, 0};
        case Dir::Left:
            return {0, width};
        case Dir::Up:
            return {width, height};
        case Dir::Right:
            return {height, 0};
    }
    return {0, 0};
}

// offset is the footprint's lowest cell in both axes, whatever the facing. A 3 x 1 kind at (4, 5)
// covers (4, 5) to (6, 5) facing Down, but (4, 5) to (4, 7) facing Left.
std::vector<Int2> PlacedObjectTypeSO::GetGridPositionList(Int2 offset, Dir dir) const {
    bool turned = dir == Dir::Left || dir == Dir::Right;
    int alongX = turned ? height : width;
    int alongZ = turned ? width : height;
    std::vector<Int2> cells;
    for (int x = 0; x < alongX; ++x)
        for (int y = 0; y < alongZ; ++y) cells.push_back({offset.x + x, offset.y + y});
    return cells;
}

}  // namespace game
