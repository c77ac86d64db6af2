#pragma once
// NavigationSystem: the scene's walkable mesh and the crowd of navigation
// agents on it. It advances at step 6 of the frame, after animation and
// tweens: agents steer along their paths with local avoidance between them,
// then their objects are moved and turned.
//
// A rebuild replaces polygons, and an agent's path through a replaced
// polygon no longer leads anywhere. After every build each agent whose path
// or destination touches a replaced polygon is put back on the nearest
// polygon, keeps its velocity, and its destination is requested again.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/system.h"
#include "engine/nav/nav_mesh.h"

class dtCrowd;
class dtNavMesh;

namespace islet {

class NavAgent;
class Scene;

// One agent's way ahead for drawing: from its position through the corners of its path.
struct NavDebugPath {
    std::string agent;  // the agent's object path
    Vec3 position{0, 0, 0};
    Vec3 destination{0, 0, 0};
    std::vector<Vec3> corners;  // turning points after the position, the last at the destination
    bool stopped = false;
};

struct NavDebugData {
    std::vector<NavDebugPolygon> polygons;
    std::vector<NavDebugPath> paths;
};

class NavigationSystem : public System {
public:
    NavigationSystem();
    ~NavigationSystem() override;

    // The scene's navigation, created on first use.
    static NavigationSystem& Of(Scene& scene);

    // After animation (0) and tweens.
    int order() const override { return 20; }

    // Builds the tiles whose input changed, then puts the agents back on the mesh; errors go to the log.
    NavBuildResult Build(Scene& scene, const NavBuildSettings& settings, const NavGeometry& geometry);
    const NavMesh& mesh() const { return mesh_; }

    // Agents join when enabled and leave when disabled (NavAgent does this).
    void AddAgent(NavAgent& agent);
    void RemoveAgent(NavAgent& agent);
    std::size_t agentCount() const { return agents_.size(); }

    // See NavAgent::SetDestination and ResetPath.
    bool SetDestination(NavAgent& agent, const Vec3& point);
    void ResetPath(NavAgent& agent);

    // The mesh's polygons and every agent's path, for the window's debug view.
    NavDebugData DebugData() const;

    void Advance(Scene& scene, float deltaTime) override;
    void SceneClearing(Scene& scene) override;

private:
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };

    bool EnsureCrowd(std::size_t agents, float radius);
    void ResetCrowd(int capacity, float maxRadius);
    // Puts an agent on the nearest polygon at its object's position; false (and one warning) when none is near.
    bool Place(NavAgent& agent);
    void Unplace(NavAgent& agent);
    void RequestMove(NavAgent& agent);
    void ApplyParams(NavAgent& agent);
    bool PathTouchesReplacedPolygon(const NavAgent& agent) const;
    void AfterBuild();
    void ReadBack(NavAgent& agent, float deltaTime);

    NavMesh mesh_;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    std::uint64_t crowdMeshId_ = 0;  // the mesh the crowd was made for
    int crowdCapacity_ = 0;
    float crowdRadius_ = 0;
    std::vector<NavAgent*> agents_;  // in the order they were enabled
};

}  // namespace islet
