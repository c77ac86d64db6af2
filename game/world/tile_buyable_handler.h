#pragma once
// TileBuyableHandler: a trigger volume that puts its tile on offer when owned
// land (a collider on the layer "Walkable") touches it.

#include "engine/core/component.h"

namespace game {

class TileBuyableHandler : public islet::Component {
    ISLET_COMPONENT(TileBuyableHandler)
public:
    void OnTriggerEnter(const islet::Collider& other) override;
};

}  // namespace game
