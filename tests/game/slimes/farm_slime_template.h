#pragma once
// The smallest farm slime template the farm accepts: detached, switched off,
// its second child carrying the renderer the farm colours.

#include "engine/core/scene.h"
#include "engine/present/renderer.h"

namespace game::testing {

inline islet::SceneObject* MakeFarmSlimeTemplate(islet::Scene& scene) {
    islet::SceneObject* slime = scene.CreateDetached("FarmSlime");
    slime->SetActive(false);
    scene.CreateDetached("Part")->transform().SetParent(&slime->transform());
    islet::SceneObject* body = scene.CreateDetached("Body");
    body->transform().SetParent(&slime->transform());
    body->AddComponent<islet::MeshRenderer>();
    return slime;
}

}  // namespace game::testing
