#include "engine/nav/navigation.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/scene.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/walkable_surface_builder.h"

namespace islet {

namespace {

// Below this an agent counts as at its destination even with a stopping distance of 0:
// the crowd slows down toward the end and would otherwise creep on for a long time.
constexpr float kArriveDistance = 0.05f;
constexpr float kProgressWindow = 0.25f;  // seconds
constexpr int kMinCrowdCapacity = 64;
constexpr int kMaxDebugCorners = 256;
constexpr float kWidestLookInRadii = 12;
constexpr float kNarrowestLookInRadii = 4;
constexpr int kNeighboursInSight = 2;
// The crowd's avoidance profiles (see ChooseAvoidance).
constexpr unsigned char kFineAvoidance = 0;
constexpr unsigned char kCoarseAvoidance = 1;
constexpr int kCrowdedFrom = 4;  // neighbours in sight

Vec3 ToVec3(const float* v) {
    return Vec3(v[0], v[1], v[2]);
}

// The lower limits let a thin or flat agent still find the mesh: radius 0.3 searches with 1
// across, radius 0.8 with 1.6.
Vec3 PlacementExtents(const NavAgent& agent) {
    const float across = std::max(2 * agent.radius, 1.0f);
    return Vec3(across, std::max(agent.height, 2.0f), across);
}

// A waiting agent (no walk asked of it, stopped, or there) plans no velocity: it only has to be
// pushed out of the way of others, so it skips avoidance and looks for neighbours only as far as
// one could overlap it. That keeps a crowd of resting slimes cheap.
dtCrowdAgentParams CrowdParams(const NavAgent& agent, bool waiting, float crowdRadius) {
    dtCrowdAgentParams p{};
    p.radius = std::max(agent.radius, 0.01f);
    p.height = std::max(agent.height, 0.01f);
    p.maxAcceleration = std::max(agent.acceleration, 0.0f);
    // The avoidance sampling divides by the top speed.
    p.maxSpeed = std::max(agent.speed, 0.001f);
    // A walker's look narrows where others crowd it (NeighbourRange); it starts wide.
    p.collisionQueryRange = p.radius * kWidestLookInRadii;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    // No separation force: it pushes over the whole query range, so a crowd nearby would shove an
    // agent off its way; avoidance and the crowd's overlap resolution keep agents apart.
    p.updateFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = kFineAvoidance;
    p.queryFilterType = 0;
    if (waiting) {
        p.updateFlags = 0;
        p.collisionQueryRange = 2 * p.radius + crowdRadius;
    }
    return p;
}

// How far a walker looks for neighbours and walls in the next update. In open ground it looks
// twelve radii around and sees others early; where others crowd it, only as far as its two nearest
// stood in the last update, and a radius more, but never under four radii. Seen whole, a crowd made
// every agent sort through more neighbours the denser it got (the proximity grid's query and the
// avoidance both grow with them), and of more than 32 agents in sight the crowd keeps the first 32
// the grid lists, not the nearest, so packed agents walked into each other.
float NeighbourRange(const dtCrowdAgent& ag) {
    const float radius = ag.params.radius;
    const float widest = radius * kWidestLookInRadii;
    if (ag.nneis >= kNeighboursInSight)
        return std::clamp(std::sqrt(ag.neis[kNeighboursInSight - 1].dist) + radius, radius * kNarrowestLookInRadii,
                          widest);
    // Fewer in sight: the look widens again, a quarter a frame.
    return std::min(widest, ag.params.collisionQueryRange * 1.25f);
}

// How a walker avoids others in the next update, by what the last one found around it (lookedWidest: the
// last update looked for neighbours as far as a walker ever does). With nobody in sight of that widest look
// there is nothing to avoid, and its path keeps it off walls: it skips avoidance. Each sample
// of a velocity is tested against every neighbour in sight, so where four or more crowd it a walker samples
// more coarsely (one ring of 7 directions instead of two, each refined once: 16 samples instead of 30).
// With two or three in sight the coarse samples let fewer through a crowd marching the other way.
void ChooseAvoidance(dtCrowdAgent& ag, bool lookedWidest) {
    if (lookedWidest && ag.nneis == 0) {
        ag.params.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
        return;
    }
    ag.params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    ag.params.obstacleAvoidanceType = ag.nneis >= kCrowdedFrom ? kCoarseAvoidance : kFineAvoidance;
}

// Smallest power of two not below v: 0 and 1 give 1, 64 gives 64, 65 gives 128.
int NextPow2(std::size_t v) {
    int p = 1;
    while (static_cast<std::size_t>(p) < v) p <<= 1;
    return p;
}

}  // namespace

// The crowd comes from dtAllocCrowd, so it has to go back through Detour's own allocator, not
// through delete.
void NavigationSystem::CrowdDeleter::operator()(dtCrowd* crowd) const {
    dtFreeCrowd(crowd);
}

NavigationSystem::NavigationSystem() = default;
NavigationSystem::~NavigationSystem() {
    for (NavAgent* agent : agents_) {
        agent->registered_ = false;
        agent->system_ = nullptr;
        agent->crowdIndex_ = -1;
    }
}

NavigationSystem& NavigationSystem::Of(Scene& scene) {
    return scene.GetOrAddSystem<NavigationSystem>();
}

// --- Building ----------------------------------------------------------------

NavBuildResult NavigationSystem::Build(Scene& scene, const NavBuildSettings& settings, const NavGeometry& geometry) {
    BuildRequested();
    const std::uint64_t before = mesh_.version();
    NavBuildResult result = mesh_.Build(settings, geometry);
    ++buildCount_;
    if (!result.ok) scene.log.Error(result.error);
    if (mesh_.version() != before || result.newMesh) AfterBuild();
    return result;
}

const NavMesh& NavigationSystem::mesh() {
    BuildRequested();
    return mesh_;
}

void NavigationSystem::RequestBuild(WalkableSurfaceBuilder& builder) {
    auto same = std::find(requested_.begin(), requested_.end(), &builder);
    if (same != requested_.end()) requested_.erase(same);
    requested_.emplace_back(builder);
}

void NavigationSystem::BuildRequestedNow() {
    // The list is taken first, so that a build that reads the mesh or an agent does not start again.
    std::vector<Ref<WalkableSurfaceBuilder>> building;
    building.swap(requested_);
    for (const Ref<WalkableSurfaceBuilder>& builder : building)
        if (WalkableSurfaceBuilder* b = builder.get()) b->BuildNow();
}

void NavigationSystem::AfterBuild() {
    if (!mesh_.hasPolygons()) {
        for (NavAgent* agent : agents_) {
            agent->crowdIndex_ = -1;
            agent->moving_ = false;
            agent->velocity_ = Vec3(0);
        }
        crowd_.reset();
        return;
    }
    // A crowd keeps its own query on the mesh it was made for.
    if (!crowd_ || crowdMeshId_ != mesh_.meshId()) {
        float radius = 0;
        for (NavAgent* agent : agents_) radius = std::max(radius, agent->radius);
        ResetCrowd(std::max(kMinCrowdCapacity, NextPow2(agents_.size())), radius);
        return;
    }
    for (NavAgent* agent : agents_) {
        if (!agent->OnMesh()) {
            Place(*agent);
        } else if (PathTouchesReplacedPolygon(*agent)) {
            const Vec3 velocity = ToVec3(crowd_->getAgent(agent->crowdIndex_)->vel);
            Unplace(*agent);
            if (Place(*agent)) dtVcopy(crowd_->getEditableAgent(agent->crowdIndex_)->vel, &velocity.x);
        }
    }
}

// Needs an agent with a slot. The destination is checked apart from the corridor because a pending
// or partial path may not reach it yet, and a stopped agent has no targetRef in the crowd at all.
bool NavigationSystem::PathTouchesReplacedPolygon(const NavAgent& agent) const {
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    if (!mesh_.IsValid(ag->corridor.getFirstPoly())) return true;
    if (agent.hasPath_ && !mesh_.IsValid(agent.destinationPolygon_)) return true;
    if (ag->targetRef && !mesh_.IsValid(ag->targetRef)) return true;
    const dtPolyRef* path = ag->corridor.getPath();
    for (int i = 0; i < ag->corridor.getPathCount(); ++i)
        if (!mesh_.IsValid(path[i])) return true;
    return false;
}

// --- The crowd ---------------------------------------------------------------

void NavigationSystem::ResetCrowd(int capacity, float maxRadius) {
    std::vector<Vec3> velocities;
    velocities.reserve(agents_.size());
    for (NavAgent* agent : agents_) {
        velocities.push_back(crowd_ && agent->OnMesh() ? ToVec3(crowd_->getAgent(agent->crowdIndex_)->vel) : Vec3(0));
        agent->crowdIndex_ = -1;
    }
    crowd_.reset(dtAllocCrowd());
    crowdMeshId_ = mesh_.meshId();
    crowdCapacity_ = capacity;
    crowdRadius_ = std::max(maxRadius, 0.5f);
    if (!crowd_ || !crowd_->init(capacity, crowdRadius_, mesh_.detourMesh())) {
        crowd_.reset();
        crowdMeshId_ = 0;
        return;
    }
    dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(kFineAvoidance);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 7;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(kFineAvoidance, &avoidance);
    avoidance.adaptiveRings = 1;
    crowd_->setObstacleAvoidanceParams(kCoarseAvoidance, &avoidance);
    for (std::size_t i = 0; i < agents_.size(); ++i)
        if (Place(*agents_[i])) dtVcopy(crowd_->getEditableAgent(agents_[i]->crowdIndex_)->vel, &velocities[i].x);
}

// True means a crowd that fits the current mesh, the count and the radius. It may have been made
// anew on the way, so slot indexes and dtCrowdAgent pointers read before the call must not be used
// after it.
bool NavigationSystem::EnsureCrowd(std::size_t agents, float radius) {
    if (!mesh_.hasPolygons()) return false;
    if (crowd_ && crowdMeshId_ == mesh_.meshId() && static_cast<int>(agents) <= crowdCapacity_ &&
        radius <= crowdRadius_)
        return true;
    float maxRadius = radius;
    for (NavAgent* agent : agents_) maxRadius = std::max(maxRadius, agent->radius);
    // At least doubling keeps remakes rare as agents join: the 65th agent on a capacity of 64
    // gives 128.
    ResetCrowd(std::max({kMinCrowdCapacity, NextPow2(agents), crowdCapacity_ * 2}), maxRadius);
    return crowd_ != nullptr;
}

bool NavigationSystem::Place(NavAgent& agent) {
    if (!EnsureCrowd(agents_.size(), agent.radius)) return false;
    if (agent.OnMesh()) return true;  // the crowd was just made again, with this agent on it
    Transform& transform = agent.transform();
    Vec3 at;
    if (!mesh_.NearestPoint(transform.position(), PlacementExtents(agent), &at)) return false;
    const dtCrowdAgentParams params = CrowdParams(agent, true, crowdRadius_);
    const int index = crowd_->addAgent(&at.x, &params);
    if (index < 0) return false;
    agent.crowdIndex_ = index;
    agent.warned_ = false;
    agent.appliedSpeed_ = agent.speed;
    agent.appliedAcceleration_ = agent.acceleration;
    agent.appliedRadius_ = agent.radius;
    agent.appliedHeight_ = agent.height;
    agent.appliedWaiting_ = true;
    transform.SetPosition(at);
    agent.placedAt_ = transform.position();
    agent.moving_ = false;
    if (agent.hasPath_) {
        // The destination is asked for again: the mesh near it may have changed too.
        if (mesh_.NearestPointAnywhere(agent.requested_, &agent.destination_, &agent.destinationPolygon_)) {
            agent.arrived_ = false;
            RequestMove(agent);
        } else {
            agent.hasPath_ = false;
            agent.remaining_ = 0;
        }
    }
    return true;
}

// Leaves hasPath_ and the destination alone, so a following Place takes the move up again.
void NavigationSystem::Unplace(NavAgent& agent) {
    if (agent.crowdIndex_ >= 0 && crowd_) crowd_->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    agent.moving_ = false;
    agent.velocity_ = Vec3(0);
}

void NavigationSystem::RequestMove(NavAgent& agent) {
    if (!agent.OnMesh()) return;
    if (agent.hasPath_ && !agent.isStopped && !agent.arrived_) {
        crowd_->requestMoveTarget(agent.crowdIndex_, agent.destinationPolygon_, &agent.destination_.x);
        agent.moving_ = true;
        return;
    }
    const float still[3] = {0, 0, 0};
    if (agent.hasPath_)
        crowd_->requestMoveVelocity(agent.crowdIndex_, still);
    else
        crowd_->resetMoveTarget(agent.crowdIndex_);
    agent.moving_ = false;
}

void NavigationSystem::ApplyParams(NavAgent& agent) {
    const bool waiting = !agent.moving_;
    if (agent.speed == agent.appliedSpeed_ && agent.acceleration == agent.appliedAcceleration_ &&
        agent.radius == agent.appliedRadius_ && agent.height == agent.appliedHeight_ &&
        waiting == agent.appliedWaiting_)
        return;
    const dtCrowdAgentParams params = CrowdParams(agent, waiting, crowdRadius_);
    crowd_->updateAgentParameters(agent.crowdIndex_, &params);
    // Walls were looked for only as far as a waiting agent looks: look again, as far as a walker does.
    if (agent.appliedWaiting_ && !waiting) crowd_->getEditableAgent(agent.crowdIndex_)->boundary.reset();
    agent.appliedWaiting_ = waiting;
    agent.appliedSpeed_ = agent.speed;
    agent.appliedAcceleration_ = agent.acceleration;
    agent.appliedRadius_ = agent.radius;
    agent.appliedHeight_ = agent.height;
}

// --- Agents ------------------------------------------------------------------

void NavigationSystem::AddAgent(NavAgent& agent) {
    if (agent.registered_) return;
    agent.registered_ = true;
    agent.system_ = this;
    agents_.push_back(&agent);
    if (mesh_.hasPolygons()) Place(agent);
}

void NavigationSystem::RemoveAgent(NavAgent& agent) {
    if (!agent.registered_) return;
    Unplace(agent);
    agents_.erase(std::find(agents_.begin(), agents_.end(), &agent));
    agent.registered_ = false;
    agent.system_ = nullptr;
    agent.hasPath_ = false;
    agent.arrived_ = false;
    agent.remaining_ = 0;
}

bool NavigationSystem::SetDestination(NavAgent& agent, const Vec3& point) {
    if (!agent.registered_) return false;
    BuildRequested();
    // Off the mesh is no fault until the agent is asked to walk: a clone is often switched on where it
    // was made, or stands where a rebuilt mesh no longer reaches, and is put in its place a frame later.
    if (!agent.OnMesh() && !Place(agent)) {
        if (!agent.warned_) {
            agent.warned_ = true;
            const Vec3 at = agent.transform().position();
            char where[96];
            std::snprintf(where, sizeof where, " at (%.2f, %.2f, %.2f)", at.x, at.y, at.z);
            agent.scene().log.Warning(agent.object().Path() + ": the navigation agent is not on the walkable mesh" +
                                      where + " and stays where it is");
        }
        return false;
    }
    Vec3 nearest;
    std::uint32_t polygon = 0;
    if (!mesh_.NearestPointAnywhere(point, &nearest, &polygon)) return false;
    agent.requested_ = point;
    // Asking again for the same point keeps the path (slimes ask every physics step).
    if (agent.hasPath_ && polygon == agent.destinationPolygon_ && nearest == agent.destination_) return true;
    // A point moved within the same polygon (an enemy's player a step further on) keeps the path there and
    // only moves its end, instead of searching again every step.
    if (agent.moving_ && polygon == agent.destinationPolygon_ && MoveTarget(agent, nearest)) {
        agent.destination_ = nearest;
        return true;
    }
    agent.destination_ = nearest;
    agent.destinationPolygon_ = polygon;
    agent.hasPath_ = true;
    agent.arrived_ = false;
    agent.remaining_ = glm::distance(agent.transform().position(), nearest);
    RequestMove(agent);
    return true;
}

bool NavigationSystem::MoveTarget(NavAgent& agent, const Vec3& point) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
    // A path still being searched for, or one that ends short of the destination, is asked for again.
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->corridor.getLastPoly() != agent.destinationPolygon_)
        return false;
    if (!ag->corridor.moveTargetPosition(&point.x, mesh_.query(), crowd_->getFilter(0))) return false;
    dtVcopy(ag->targetPos, ag->corridor.getTarget());
    return true;
}

void NavigationSystem::ResetPath(NavAgent& agent) {
    BuildRequested();
    agent.hasPath_ = false;
    agent.arrived_ = false;
    agent.remaining_ = 0;
    RequestMove(agent);
}

// --- The frame ---------------------------------------------------------------

void NavigationSystem::Advance(Scene&, float deltaTime) {
    BuildRequested();
    if (!crowd_ || agents_.empty() || deltaTime <= 0) return;
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        NavAgent& agent = *agents_[i];
        if (!agent.OnMesh()) continue;
        // Something else moved the object: the agent goes on from where it was put.
        const Vec3 at = agent.transform().position();
        if (glm::distance(at, agent.placedAt_) > 1e-3f) {
            Unplace(agent);
            if (!Place(agent)) continue;
        }
        if (agent.radius > crowdRadius_ && !EnsureCrowd(agents_.size(), agent.radius)) return;
        const bool wantMove = agent.hasPath_ && !agent.isStopped && !agent.arrived_;
        if (wantMove != agent.moving_) {
            RequestMove(agent);
            if (agent.isStopped) {
                dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
                dtVset(ag->vel, 0, 0, 0);
                dtVset(ag->nvel, 0, 0, 0);
                dtVset(ag->dvel, 0, 0, 0);
            }
        }
        const dtCrowdAgentParams& last = crowd_->getAgent(agent.crowdIndex_)->params;
        const bool lookedWidest =
            !agent.appliedWaiting_ && last.collisionQueryRange >= last.radius * kWidestLookInRadii;
        ApplyParams(agent);
        if (agent.moving_) {
            dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
            ChooseAvoidance(*ag, lookedWidest);
            ag->params.collisionQueryRange = NeighbourRange(*ag);
        }
    }
    crowd_->update(deltaTime, nullptr);
    for (NavAgent* agent : agents_)
        if (agent->OnMesh()) ReadBack(*agent, deltaTime);
}

void NavigationSystem::ReadBack(NavAgent& agent, float deltaTime) {
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    Transform& transform = agent.transform();
    const Vec3 position = ToVec3(ag->npos);
    transform.SetPosition(position);
    // Without this the next Advance would take the crowd's own movement for a teleport.
    agent.placedAt_ = transform.position();
    agent.velocity_ = ToVec3(ag->vel);

    // Height is dropped so slopes do not tilt the agent. The squared limit of 1e-4 means speeds up
    // to 0.01 units per second do not turn it, as their direction is mostly noise.
    const Vec3 flat(agent.velocity_.x, 0, agent.velocity_.z);
    if (agent.angularSpeed > 0 && glm::dot(flat, flat) > 1e-4f)
        transform.SetRotation(RotateTowards(transform.rotation(), LookRotation(flat), agent.angularSpeed * deltaTime));

    // A full path is known only once the request is answered; until then the estimate stays.
    if (!agent.moving_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return;
    const Vec3 end = ToVec3(ag->corridor.getTarget());
    float remaining = 0;
    Vec3 from = position;
    for (int c = 0; c < ag->ncorners; ++c) {
        const Vec3 corner = ToVec3(&ag->cornerVerts[c * 3]);
        remaining += glm::distance(from, corner);
        from = corner;
    }
    // The crowd looks only a few corners ahead. When the last is not the path's end, the rest is
    // taken as a straight line: legs of 3 and 4 plus 5 to the target give 12, a low estimate if
    // more turns follow.
    if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        remaining += glm::distance(from, end);
    agent.remaining_ = remaining;
    bool arrived = remaining <= std::max(agent.stoppingDistance, kArriveDistance);
    // A destination on the mesh's edge cannot quite be reached: the crowd keeps agents a radius
    // off walls. Close by and no longer getting closer counts as there.
    if (!arrived && remaining < agent.radius) {
        agent.progressTime_ += deltaTime;
        if (agent.progressTime_ >= kProgressWindow) {
            // Less than a tenth gained in the window means stuck: from a mark of 0.40, 0.38 left
            // counts as arrived (above 0.36), while 0.30 goes on with 0.30 as the new mark.
            arrived = remaining > agent.progressMark_ * 0.9f;
            agent.progressMark_ = remaining;
            agent.progressTime_ = 0;
        }
    } else {
        // Further out the mark follows the distance, so the window starts fresh when the agent
        // comes within its radius.
        agent.progressMark_ = remaining;
        agent.progressTime_ = 0;
    }
    if (arrived) {
        // Set before RequestMove, which then asks for zero velocity and clears moving_; later
        // frames return early and remaining_ keeps its last value.
        agent.arrived_ = true;
        RequestMove(agent);
    }
}

void NavigationSystem::EndOfFrame(Scene&) {
    BuildRequested();
}

void NavigationSystem::SceneClearing(Scene&) {
    requested_.clear();
    for (NavAgent* agent : agents_) {
        agent->registered_ = false;
        agent->system_ = nullptr;
        agent->crowdIndex_ = -1;
        agent->hasPath_ = false;
    }
    agents_.clear();
    crowd_.reset();
    crowdMeshId_ = 0;
    mesh_.Clear();
}

// --- Debug drawing -------------------------------------------------------------

NavDebugData NavigationSystem::DebugData() const {
    NavDebugData data;
    data.polygons = mesh_.DebugPolygons();
    if (!crowd_) return data;
    dtQueryFilter filter;
    std::vector<float> corners(kMaxDebugCorners * 3);
    for (const NavAgent* agent : agents_) {
        if (!agent->OnMesh() || !agent->hasPath_) continue;
        const dtCrowdAgent* ag = crowd_->getAgent(agent->crowdIndex_);
        NavDebugPath path;
        path.agent = agent->object().Path();
        path.position = ToVec3(ag->npos);
        path.destination = agent->destination_;
        path.stopped = agent->isStopped;
        int count = 0;
        if (ag->corridor.getPathCount() > 0 &&
            dtStatusSucceed(mesh_.query()->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                                                            ag->corridor.getPathCount(), corners.data(), nullptr,
                                                            nullptr, &count, kMaxDebugCorners))) {
            for (int c = 0; c < count; ++c) {
                const Vec3 corner = ToVec3(&corners[c * 3]);
                if (c == 0 && glm::distance(corner, path.position) < 1e-3f) continue;
                path.corners.push_back(corner);
            }
        }
        data.paths.push_back(std::move(path));
    }
    return data;
}

}  // namespace islet
