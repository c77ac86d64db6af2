#pragma once
// Reads the walkable mesh's input from the scene's physics colliders.

#include "engine/nav/nav_geometry.h"
#include "engine/physics/bounds.h"

namespace islet {

class Scene;

// Adds every active solid collider that reaches into area: those on walkableLayer as walkable
// surfaces, the static others as obstacles. Trigger volumes, colliders that move with a physics
// body, character movers and colliders on objects that carry a navigation agent are left out
// (they move; a hole cut where they stood would outlive them). walkableLayer -1: none is walkable.
void GatherColliderGeometry(Scene& scene, int walkableLayer, const Bounds& area, NavGeometry& out);

}  // namespace islet
