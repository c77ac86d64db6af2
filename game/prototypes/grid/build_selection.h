#pragma once
// The build menu: BuildSelection spawns buildings (the command center first,
// and only with 20 gold); Buttns keeps a menu button locked until the
// command center exists and the gold exceeds the button's price.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"

namespace game {

class BuildSelection : public islet::Component {
    ISLET_COMPONENT(BuildSelection)
public:
    islet::Ref<islet::SceneObject> slimeFactory;
    islet::Ref<islet::SceneObject> commandCenter;
    islet::Ref<islet::SceneObject> market;
    islet::Ref<islet::SceneObject> levelingStation;
    islet::Ref<islet::SceneObject> medBay;
    islet::Ref<islet::SceneObject> turrets;
    bool cM = false;  // the command center was spawned

    void spawnSlimeFactory();
    // Clones the command center's template only with at least 20 gold.
    void spawnCommandCenter();
    void spawnMarket();
    void spawnLevelingStation();
    void spawnMedbay();
    void spawnTurrets();
};

class Buttns : public islet::Component {
    ISLET_COMPONENT(Buttns)
public:
    islet::Ref<islet::Button> btn;
    int price = 0;
    islet::Ref<BuildSelection> builder;
    islet::Ref<islet::SceneObject> canvas;  // carries the BuildSelection
    bool hub = false;                       // the builder's cM, copied each frame

    void OnWake() override;
    void OnFirstFrame() override;
    void OnFrame() override;
};

}  // namespace game
