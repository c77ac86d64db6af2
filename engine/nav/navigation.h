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
//
// Builders ask for builds (WalkableSurfaceBuilder::Rebuild) rather than build
// at once: a frame that restores two dozen floors asks two dozen times and
// builds once. What was asked for is built before anything reads the mesh or
// an agent (every query below and NavAgent's readers build it first), when
// navigation advances at step 6, and at the end of the frame, so no reader
// can tell a request from a build done on the spot.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/system.h"
#include "engine/nav/nav_mesh.h"

class dtCrowd;
class dtNavMesh;

namespace islet {

class NavAgent;
class Scene;
class WalkableSurfaceBuilder;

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
    // Builds asked for and not yet done come first.
    NavBuildResult Build(Scene& scene, const NavBuildSettings& settings, const NavGeometry& geometry);
    // The walkable mesh, with every build asked for done.
    const NavMesh& mesh();

    // Asks for the builder's build; asking again before it is done changes nothing but the order of
    // builders (the last asked builds last).
    void RequestBuild(WalkableSurfaceBuilder& builder);
    // Does the builds asked for, in order; at once when none is waiting.
    void BuildRequested() {
        if (!requested_.empty()) BuildRequestedNow();
    }
    bool buildRequested() const { return !requested_.empty(); }
    // Builds done since the scene began (each asked-for build and each call of Build that built).
    std::uint64_t buildCount() const { return buildCount_; }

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
    void EndOfFrame(Scene& scene) override;
    void SceneClearing(Scene& scene) override;

private:
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };

    void BuildRequestedNow();
    bool EnsureCrowd(std::size_t agents, float radius);
    void ResetCrowd(int capacity, float maxRadius);
    // Puts an agent on the nearest polygon at its object's position; false when none is near.
    bool Place(NavAgent& agent);
    void Unplace(NavAgent& agent);
    void RequestMove(NavAgent& agent);
    // Moves the end of a walking agent's path to a point of the polygon it ends in; false when that path
    // cannot be kept (still searched for, or ending short of the destination).
    bool MoveTarget(NavAgent& agent, const Vec3& point);
    void ApplyParams(NavAgent& agent);
    bool PathTouchesReplacedPolygon(const NavAgent& agent) const;
    void AfterBuild();
    void ReadBack(NavAgent& agent, float deltaTime);

    NavMesh mesh_;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    std::uint64_t crowdMeshId_ = 0;  // the mesh the crowd was made for
    int crowdCapacity_ = 0;
    float crowdRadius_ = 0;
    std::vector<NavAgent*> agents_;                       // in the order they were enabled
    std::vector<Ref<WalkableSurfaceBuilder>> requested_;  // builds asked for, in the order they run
    std::uint64_t buildCount_ = 0;
};

}  // namespace islet
