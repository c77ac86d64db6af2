#pragma once
// BluePrint: a building's outline that follows the pointer over the terrain
// and, when the pointer is pressed, leaves the real building in its place if
// the spot is free; either way the outline then goes. The spot is free while
// terrain, and nothing built, no enemy and no character, touches the outline.
//
// The press that spawned the outline (a build-menu button) is still held
// when the outline starts; it places nothing: the outline waits for the
// pointer to be let go and pressed again.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"

namespace game {

class BluePrint : public islet::Component {
    ISLET_COMPONENT(BluePrint)
public:
    islet::RaycastHit hit;                    // not saved: the last pointer ray's result, refreshed every frame
    islet::Ref<islet::SceneObject> building;  // cloned where the outline is placed
    bool canBuild = true;

    void OnWake() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnTriggerEnter(const islet::Collider& other) override;
    void OnTriggerStay(const islet::Collider& other) override;

private:
    void Follow();
    void Place();
    bool waitForRelease_ = false;
};

}  // namespace game
