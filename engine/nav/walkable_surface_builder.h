#pragma once
// WalkableSurfaceBuilder: builds the scene's walkable mesh on request from
// the physics colliders inside its area: the solid colliders on the walkable
// layer are floor, the other static solid colliders are obstacles. A rebuild
// redoes only the tiles whose colliders changed, and keeps every agent where
// it stands, walking on to its destination. Requests made in one frame are
// built together, once (NavigationSystem says when).

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"

namespace islet {

class WalkableSurfaceBuilder : public Component {
    ISLET_COMPONENT(WalkableSurfaceBuilder)
public:
    float agentRadius = 0.5f;  // agents keep this far from walls and drops, units
    float agentHeight = 2.0f;  // free space an agent needs above the floor, units
    float agentClimb = 0.4f;   // highest step an agent walks up, units
    float agentSlope = 45.0f;  // steepest walkable slope, degrees
    Vec3 center{0, 0, 0};      // the area's centre, from the object's position (the area does not turn)
    Vec3 size{100, 40, 100};   // the area's size, units
    float tileSize = 10.0f;    // edge of a square tile of the mesh, units
    float cellSize = 0.25f;    // sampling step, rounded so that a tile holds whole cells
    std::string walkableLayer = "Walkable";

    // Asks for the mesh to be built from the colliders in the area, as they are when it is built:
    // before anything reads the mesh or an agent, and within this frame. Errors go to the log.
    void Rebuild();
    // What the last rebuild did (a rebuild asked for is done first).
    const NavBuildResult& lastBuild();

private:
    friend class NavigationSystem;
    void BuildNow();

    NavGeometry geometry_;  // kept between rebuilds for its buffers
    NavBuildResult lastBuild_;
    bool warnedLayer_ = false;
};

}  // namespace islet
