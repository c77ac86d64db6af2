#pragma once
// The debug overlay's lines in the world: the walkable mesh's polygons, the
// agents' paths ahead, collider outlines, and the lines game code draws.

namespace islet {
class Scene;
}

namespace islet::window {

struct DrawList;

// Outlines of the walkable mesh and each agent's path, when the scene has navigation.
void PaintNavigation(Scene& scene, DrawList& list);
// Outlines of every enabled collider of an active object: solids green, trigger volumes orange.
void PaintColliders(Scene& scene, DrawList& list);
// The debug lines that game code asked for and that are still alive, each in its own colour.
void PaintDebugLines(Scene& scene, DrawList& list);

}  // namespace islet::window
