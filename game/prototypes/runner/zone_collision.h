#pragma once
// ZoneCollision: a coloured zone across the track. Running through it tints
// the runner's light with the zone's material and removes every block of
// its colour from the backpack.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/prototypes/runner/block_color.h"

namespace game {

class ZoneCollision : public islet::Component {
    ISLET_COMPONENT(ZoneCollision)
public:
    BlockColor zoneColor = BlockColor::Nil;
    std::vector<islet::Ref<islet::SceneObject>> Visibles;  // further meshes painted in the zone's colour

    // Takes the colour and paints the zone and its Visibles with the registry's material of it.
    void Config(BlockColor color);

private:
    void OnTriggerEnter(const islet::Collider& other) override;
};

}  // namespace game
