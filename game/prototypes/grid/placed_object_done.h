#pragma once
// PlacedObject_Done: the component on an object placed on the grid, which
// remembers its kind, the cell at its footprint's origin and its facing.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/prototypes/grid/placed_object_type_so.h"

namespace game {

class PlacedObject_Done : public islet::Component {
    ISLET_COMPONENT(PlacedObject_Done)
public:
    islet::Ref<PlacedObjectTypeSO> placedObjectTypeSO;
    Int2 origin;
    PlacedObjectTypeSO::Dir dir = PlacedObjectTypeSO::Dir::Down;

    // Clones the kind's template at worldPosition, turned by the facing's angle, and sets up its
    // PlacedObject_Done; nullptr (logged) when the kind has no template or the template no PlacedObject_Done.
    static PlacedObject_Done* Create(const islet::Vec3& worldPosition, Int2 origin, PlacedObjectTypeSO::Dir dir,
                                     PlacedObjectTypeSO& placedObjectTypeSO);

    // The cells this object covers.
    std::vector<Int2> GetGridPositionList() const;
    // Removes the placed object's scene object.
    void DestroySelf();
    // The kind's name.
    std::string ToString() const;
};

}  // namespace game
