#pragma once
// NavAgent: walks its object over the walkable mesh to a destination.
// It moves and turns the object at step 6 of every frame, keeping clear of
// other agents. A stopped agent keeps its path but does not move; setting a
// destination or clearing the path leaves the stop flag as it is. An agent
// that is not on the mesh stays where it is.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace islet {

class NavigationSystem;

class NavAgent : public Component {
    ISLET_COMPONENT(NavAgent)
public:
    float speed = 3.5f;             // top speed, units per second
    float acceleration = 8.0f;      // units per second squared
    float angularSpeed = 120.0f;    // turning speed, degrees per second
    float stoppingDistance = 0.0f;  // stops this close to the destination, units
    float radius = 0.5f;            // units
    float height = 2.0f;            // units
    bool isStopped = false;         // keeps the path but does not move

    // Plans a path to the nearest reachable point of the mesh to point; false when the agent
    // is disabled or not on the mesh, or no part of the mesh is near the point.
    bool SetDestination(const Vec3& point);
    // Drops the path and the destination; the agent comes to rest.
    void ResetPath();

    // The readers below first do the mesh builds asked for (see NavigationSystem).
    bool hasPath() const;
    // The point the agent walks to (on the mesh); meaningful while hasPath().
    Vec3 destination() const;
    // Along the path's next turning points, then straight to the destination, units; 0 without a path.
    float remainingDistance() const;
    // Units per second, world space.
    Vec3 velocity() const;
    bool isOnNavMesh() const;

private:
    friend class NavigationSystem;

    void OnEnable() override;
    void OnDisable() override;
    void BuildRequested() const;
    bool OnMesh() const { return crowdIndex_ >= 0; }

    int crowdIndex_ = -1;
    NavigationSystem* system_ = nullptr;  // while registered
    bool registered_ = false;
    bool hasPath_ = false;
    bool moving_ = false;  // the crowd has our move request (not stopped, not arrived)
    bool arrived_ = false;
    bool warned_ = false;        // logged that we are not on the mesh, until we are again
    Vec3 requested_{0, 0, 0};    // the destination as asked for
    Vec3 destination_{0, 0, 0};  // its nearest point on the mesh
    std::uint32_t destinationPolygon_ = 0;
    float remaining_ = 0;
    float progressMark_ = 0;  // remaining distance when the last progress check began
    float progressTime_ = 0;
    Vec3 velocity_{0, 0, 0};
    Vec3 placedAt_{0, 0, 0};  // where we last put the object; anything else means it was moved
    float appliedSpeed_ = -1, appliedAcceleration_ = -1, appliedRadius_ = -1, appliedHeight_ = -1;
    bool appliedWaiting_ = true;
};

}  // namespace islet
