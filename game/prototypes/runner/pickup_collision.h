#pragma once
// PickupCollision: a coloured pickup on the track. Running into it puts a
// copy of it on top of the runner's backpack as a block and removes it.
// PickupChangeCol, on a child with a blend shape, takes the pickup's colour
// and opens the shape over ten frames once the pickup is collected.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/asset.h"
#include "engine/present/material.h"
#include "game/prototypes/runner/block_color.h"

namespace game {

class PickupCollision : public islet::Component {
    ISLET_COMPONENT(PickupCollision)
public:
    BlockColor blockColor = BlockColor::Nil;
    islet::Ref<islet::SceneObject> DestroyParticle;  // the effect template the block will burst into

    // Takes the colour and paints the pickup with the registry's material of it.
    void Config(BlockColor color);

private:
    void OnTriggerEnter(const islet::Collider& other) override;
};

class PickupChangeCol : public islet::Component {
    ISLET_COMPONENT(PickupChangeCol)
public:
    islet::AssetRef<islet::Material> Col;  // taken from Par's renderer
    islet::Ref<islet::SceneObject> Par;    // whose material is copied: the pickup
    float t = 0;                           // blend-shape weight reached, 0 to 100
    bool picked = false;                   // collected: the shape opens

private:
    void OnFirstFrame() override;
    void OnFrame() override;
};

}  // namespace game
