#pragma once
// CompanionAI: the bought companion that catches wild slimes and carries them to the farms.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/present/material.h"

namespace game {

class CompanionAI : public islet::Component {
    ISLET_COMPONENT(CompanionAI)
public:
    islet::Ref<islet::SceneObject> slimeToHold;
    islet::Ref<islet::Transform> slimeHoldPos;
    islet::Ref<islet::SceneObject> slimeToChase;
    islet::Ref<islet::SceneObject> holdingSlime;
    islet::Ref<islet::Transform> slimeFarmToGoTo;
    bool isHoldingSlime = false;
    bool movingToSlime = false;
    bool moveToPlayer = false;
    bool moveToFarm = false;
    float maxDistanceFromPlayer = 3;
    islet::AssetRef<islet::Material> slimeMat;  // the colour of the slime caught last

    // The drop at a farm: the carried slime goes, the companion is free again.
    void PutSlimeInFarm();
};

}  // namespace game
