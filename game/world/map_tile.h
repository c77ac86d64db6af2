#pragma once
// MapTile: restores an owned tile 0.1 s after the scene's first frame.
// SaveMapTile: records the tile as owned when the tile's floor is enabled.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/present/animation_controller.h"
#include "engine/routine/routine.h"

namespace game {

class TileByingHandler;

class MapTile : public islet::Component {
    ISLET_COMPONENT(MapTile)
public:
    int tileID = 0;
    islet::Ref<TileByingHandler> tileHandler;
    islet::Ref<islet::AnimationController> anim;

    islet::Routine UnlockMap();

    void OnFirstFrame() override;
};

class SaveMapTile : public islet::Component {
    ISLET_COMPONENT(SaveMapTile)
public:
    islet::Ref<MapTile> mapTile;

    void OnEnable() override;
};

}  // namespace game
