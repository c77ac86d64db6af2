#pragma once
// PlacedObjectTypeSO: one kind of object that the grid places, with its
// footprint (width x height cells when facing Down) and the arithmetic of
// its four facings: which cells it covers, how far it turns, and how its
// model is offset so that the turned footprint stays on the same cells.
//
// A kind is data, not a placed object: it sits on a template that is never
// placed in the scene, and placed objects name it.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/data/registry.h"
#include "game/prototypes/grid/grid_text.h"

namespace game {

class PlacedObjectTypeSO : public islet::Component {
    ISLET_COMPONENT(PlacedObjectTypeSO)
public:
    enum class Dir { Down = 0, Left = 1, Up = 2, Right = 3 };

    std::string nameString;
    islet::Ref<islet::SceneObject> objectTemplate;  // cloned when an object of this kind is placed
    islet::Ref<islet::SceneObject> visual;          // a display-only model of the kind
    int width = 1;                                  // cells along x when facing Down
    int height = 1;                                 // cells along z when facing Down

    // Down -> Left -> Up -> Right -> Down; any other value gives Left.
    static Dir GetNextDir(Dir dir);
    // Degrees about the vertical axis: Down 0, Left 90, Up 180, Right 270; any other value 0.
    int GetRotationAngle(Dir dir) const;
    // The turned model's offset in cells: Down (0, 0), Left (0, width), Up (width, height), Right (height, 0).
    Int2 GetRotationOffset(Dir dir) const;
    // The cells covered from offset, column by column along x; Left and Right swap the two extents.
    std::vector<Int2> GetGridPositionList(Int2 offset, Dir dir) const;
};

ISLET_ENUM(PlacedObjectTypeSO::Dir, {"Down", 0}, {"Left", 1}, {"Up", 2}, {"Right", 3})

}  // namespace game
