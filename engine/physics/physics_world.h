#pragma once
// PhysicsWorld: the scene's simulation, joined to the frame as a System. It
// is added to a scene on first use (PhysicsWorld::Of); colliders, bodies,
// joints and movers join it when they are enabled and leave it when they are
// disabled, switched off or removed.
//
// One physics step: read the components' fields and poses, simulate one
// fixed step, write dynamic bodies' poses back, then report trigger and
// collision events in a stable order (by the order in which the two
// colliders joined the world, the earlier collider's components first).
// A collider that leaves the world reports its leave and end events at once,
// before the call that made it leave returns.
//
// Queries see colliders where the last physics step (or SyncTransforms) put
// them, and colliders added since.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/system.h"
#include "engine/physics/layer_mask.h"

namespace islet {

class Collider;
class Scene;
struct PhysicsWorldImpl;

struct RaycastHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};   // of the surface hit, unit length
    float distance = 0;     // from the ray's origin, metres
    Collider* collider = nullptr;
};

class PhysicsWorld : public System {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    // The scene's world, added to the scene on first use.
    static PhysicsWorld& Of(Scene& scene);
    // The scene's world if it has one.
    static PhysicsWorld* Find(const Scene& scene);

    // Metres per second squared; default (0, -9.81, 0).
    Vec3 gravity() const;
    void SetGravity(const Vec3& gravity);

    // Whether colliders on layers a and b (indexes 0..31) touch; every pair does by default.
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;

    // The number of colliders on layers in mask overlapping the sphere. By default trigger volumes do not
    // count and every layer does: a floor's trigger volume never makes a point look occupied.
    int OverlapSphereCount(const Vec3& center, float radius, LayerMask mask = LayerMask::All(),
                           bool includeTriggers = false);
    // The same colliders, in the order they joined the world.
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, LayerMask mask = LayerMask::All(),
                                         bool includeTriggers = false);
    // The nearest collider on layers in mask along the ray within maxDistance; trigger volumes only when asked.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask, RaycastHit& hit,
                 bool includeTriggers = false);

    // Brings every collider to its object's current pose now, for queries after moving objects in a frame.
    void SyncTransforms();

    // Counts, for diagnostics and benchmarks.
    int colliderCount() const;
    int bodyCount() const;
    int awakeBodyCount() const;
    // Collider pairs touching after the last step (triggers and collisions).
    int touchingPairCount() const;
    // Pairs of Bullet objects whose boxes overlap, each tested at every step.
    int overlappingBoxPairCount() const;
    // Pairs whose sides neither moved nor changed keep their last test (the default): a trigger pair its
    // overlap, a pair with nothing simulated in it its contacts; and two touching boxes with nothing
    // simulated keep touching untested while their cores cross. False tests every pair at every step; the
    // events are the same either way.
    void SetReuseRestingPairTests(bool reuse);

    // System.
    void Simulate(Scene& scene, float fixedDeltaTime) override;
    void SceneClearing(Scene& scene) override;

    PhysicsWorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace islet
