#pragma once
// TileBuyableHandler: a trigger volume that puts its tile on offer when owned
// land (a collider on the layer "Walkable") reaches into it along one of the
// tile's sides. Owned floors overhang their tile a little, so they also reach
// into the volumes of the tiles that touch them only at a corner; those are
// not offered, since no side of owned land leads onto them.

#include "engine/core/bounds.h"
#include "engine/core/component.h"

namespace game {

class TileBuyableHandler : public islet::Component {
    ISLET_COMPONENT(TileBuyableHandler)
public:
    // Land whose overlap with this volume runs along more than half of one side of it. True when the
    // object has no collider of its own to measure against.
    bool SharesASideWith(const islet::Bounds& land) const;
    // A point inside the volume's x range or its z range: across a side of the tile from it, not off a
    // corner. True when the object has no collider of its own.
    bool FacesASide(const islet::Vec3& point) const;

    void OnTriggerEnter(const islet::Collider& other) override;
};

}  // namespace game
