#pragma once
// The Bullet side of the physics world, shared by the sources of
// engine/physics only: no public header includes it, and the game never sees
// a Bullet type.
//
// Bullet objects and who owns them:
//   - a static solid collider: its own static collision object;
//   - a trigger volume: its own collision object without contact response,
//     moved to its object's pose at every step (also when it rides a body);
//   - the solid colliders of a body: one rigid body, with the collider's
//     shape itself or, for several colliders or an offset one, a compound
//     whose child index is the collider's place in BodyProxy::children;
//   - a character mover: its own kinematic collision object.
// Every collision object's user pointer is its ColliderProxy or BodyProxy;
// the user index tells which (kUserCollider, kUserBody), and the second user
// index is its version, new whenever the world gives it a shape or a pose
// (kPoseTracked for what moves by other hands: dynamic bodies, which Bullet
// moves, and character movers, which move themselves), and the third its
// build, new whenever its shape is made anew. Trigger
// volumes that ride no body sleep in Bullet, as static colliders do: the world
// moves their boxes itself when they move. A kinematic body without
// colliders stays out of Bullet while no spring joint could need it.

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/pair_order.h"

namespace islet {

class CharacterMover;
class PhysicsBody;
class Scene;
class SpringJoint;
struct BodyProxy;
struct ColliderProxy;
struct PhysicsWorldImpl;

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

enum : int { kUserCollider = 1, kUserBody = 2 };
constexpr int kPoseTracked = -1;

enum class ProxyKind : std::uint8_t { Static, Trigger, BodyChild, Mover };

// What a collider's Bullet shape was built from; a change rebuilds it.
struct ShapeKey {
    ColliderShape shape;
    Vec3 scale{1, 1, 1};
    Vec3 relPos{0, 0, 0};  // body children: pose in the body object's frame
    Quat relRot{1, 0, 0, 0};
    bool trigger = false;
    bool operator==(const ShapeKey& o) const;
};

// A collider pair that touches: key = lower id << 32 | higher id; a is the lower id.
struct ContactPair {
    std::uint64_t key = 0;
    ColliderProxy* a = nullptr;
    ColliderProxy* b = nullptr;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};  // from b toward a
    bool trigger = false;
    bool reported = true;  // its enter or begin has been dispatched
};

struct ColliderProxy {
    Collider* collider = nullptr;
    CharacterMover* mover = nullptr;  // set for a character mover
    PhysicsWorldImpl* world = nullptr;
    std::uint32_t id = 0;     // order of joining the world; orders events and query results
    std::uint32_t slot = 0;   // index in PhysicsWorldImpl::colliders
    ProxyKind kind = ProxyKind::Static;
    BodyProxy* body = nullptr;   // the body it moves with
    const void* owner = nullptr;  // colliders with the same owner never pair (one body, one mover)
    int childIndex = -1;
    int layer = 0;
    bool built = false;
    bool needsAttach = true;
    ShapeKey key;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // own object (static, trigger, mover)
    bool inWorld = false;
    Vec3 pos{0, 0, 0};  // last pose given to the own object
    Quat rot{1, 0, 0, 0};
    // The transform's change mark when Bullet last had its pose (own objects) or its key (body children);
    // 0 before the first.
    std::uint64_t mark = 0;
    // Movers only: a fatter capsule for finding what it touches, and what moves ran into since the step.
    std::unique_ptr<btCollisionShape> probeShape;
    std::unique_ptr<btCollisionObject> probe;
    struct MoveContact {
        ColliderProxy* other;
        Vec3 point, normal;
    };
    std::vector<MoveContact> moveContacts;
    // What the probe met at its last test, in the order Bullet visited it, and the pairs it found: while the
    // probe and all it meets keep their poses and shapes, the same test would find the same.
    struct ProbeMet {
        const btCollisionObject* object;
        int version, build;
        btTransform pose;  // for kPoseTracked objects
    };
    std::vector<ProbeMet> probeMet, probeMetNow;
    std::vector<ContactPair> probeFound;
    btTransform probePose;
    bool probeKnown = false;
};

struct BodyProxy {
    PhysicsBody* body = nullptr;
    std::uint32_t slot = 0;
    std::vector<ColliderProxy*> children;  // solid colliders, in compound child order
    std::unique_ptr<btCollisionShape> shape;  // compound or empty; null when the single child's shape serves
    std::unique_ptr<btRigidBody> rigid;
    btCollisionShape* usedShape = nullptr;
    bool needsRebuild = true;
    bool inWorld = false;
    bool kinematic = false;
    bool settingUp = false;
    int riders = 0;  // trigger volumes that move with it  // RebuildBody gives Bullet every setting again
    Vec3 com{0, 0, 0};  // centre of mass in the body object's frame (unrotated, scaled)
    Vec3 pos{0, 0, 0};  // the object's pose as last read or written
    Quat rot{1, 0, 0, 0};
    std::uint64_t mark = 0;  // the transform's change mark for pos and rot; 0 before the first
    Vec3 lastVelocity{0, 0, 0};
    Vec3 lastAngularVelocity{0, 0, 0};
    float mass = -1, drag = -1, angularDrag = -1;
    int constraints = -1;
    int useGravity = -1;
    std::uint32_t layerBits = 0;
};

// One broadphase pair as its narrowphase last saw it. While neither object moved or was rebuilt, a pair with
// a trigger volume still overlaps as it did, and a pair that Bullet does not simulate (nothing dynamic in it)
// keeps its contacts: neither is tested again.
struct PairTest {
    const btCollisionObject* a;
    const btCollisionObject* b;
    int versionA, versionB;
    std::uint32_t first, count;  // trigger pairs: its overlapping collider pairs in triggerFound
    std::uint32_t poses;         // where a's and b's poses are kept when either is kPoseTracked
    bool held = false;           // a deep box contact kept without Bullet's narrowphase (heldFound)
};

enum class EventKind : std::uint8_t { Enter, Stay, Leave };

// An event waiting for its turn: its pair is at contacts[at] (enter, stay; while contacts keeps its edits) or
// previous[at] (leave).
struct PendingEvent {
    std::uint64_t key;
    ColliderProxy* a;
    ColliderProxy* b;
    std::uint32_t at;
    EventKind kind;
    bool consumed;
};

// Runs Bullet's narrowphase for solid pairs only: a pair with a trigger volume needs no contact points,
// just whether the shapes overlap, which the world decides itself (contact_events.cpp).
class Dispatcher : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* config, PhysicsWorldImpl& world);
    PhysicsWorldImpl& world;
    // Spheres against boxes in closed form (Bullet's default is GJK): the slimes' jellies rest on boxes.
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
};

class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(PhysicsWorldImpl& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

private:
    PhysicsWorldImpl& world_;
};

struct PhysicsWorldImpl {
    explicit PhysicsWorldImpl(Scene& scene);
    ~PhysicsWorldImpl();

    Scene& scene;
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config, *this};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter{*this};

    std::uint32_t layerRows[LayerMask::kMaxLayers];  // bit b of row a: layers a and b touch
    std::uint32_t nextId = 1;
    std::uint32_t nextVersion = 1;  // numbers the Bullet objects' shapes and poses (their second user index)
    std::vector<std::unique_ptr<ColliderProxy>> colliders;
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    std::vector<ColliderProxy*> movers;
    std::vector<SpringJoint*> joints;
    bool structureDirty = false;
    bool refilterAll = false;
    float lastStep = 0.02f;
    bool inStep = false;
    int dispatchDepth = 0;
    std::vector<std::unique_ptr<ColliderProxy>> retired;  // removed while events may still name them
    std::vector<Ref<Collider>> flipped;

    std::vector<ContactPair> contacts;    // touching as reported, sorted by key
    std::vector<ContactPair> found;       // this step's, sorted by key
    std::vector<ContactPair> solidFound;  // this step's solid pairs, as Bullet and the movers' probes found them
    std::vector<ContactPair> heldFound;   // this step's deep box contacts that skipped Bullet's narrowphase
    btManifoldArray heldManifolds;
    std::vector<ContactPair> previous;    // the last step's, while its leaves are dispatched
    // The pair tests of this step's narrowphase and of the last one; a broadphase pair keeps the index of
    // its test (plus one) in m_internalInfo1.
    std::vector<PairTest> pairTests, lastPairTests;
    std::vector<btTransform> pairPoses, lastPairPoses;
    bool reuseRestingPairs = true;
    std::vector<ContactPair> triggerFound, lastTriggerFound;  // overlapping collider pairs, by test
    std::vector<PendingEvent> events;
    std::uint32_t contactEdits = 0;  // counts removals from contacts, which move the pairs after them
    // The found pairs' keys as they came and the places that sort them (one per key), kept from the last step.
    PairOrder foundOrder;
    std::size_t eventCursor = 0;
    std::vector<Ref<Component>> receivers;
    std::vector<ColliderProxy*> queryHits;
    std::vector<const btCollisionObject*> candidates;

    // Membership (physics_world.cpp).
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(PhysicsBody& b);
    void RemoveBody(PhysicsBody& b);
    void AddJoint(SpringJoint& j);
    void RemoveJoint(SpringJoint& j);
    void MarkSubtreeForAttach(SceneObject& root);

    // Bringing Bullet up to the components (physics_world.cpp).
    void Sync(bool poses);
    void Attach(ColliderProxy& p);
    void BuildOwnObject(ColliderProxy& p);
    void RemoveOwnObject(ColliderProxy& p);
    void RebuildBody(BodyProxy& b);
    void RemoveBodyFromWorld(BodyProxy& b);
    // Whether Bullet needs the body: it has colliders, is simulated, or a spring joint may pull it.
    bool NeedsBullet(const BodyProxy& b) const;
    int NewVersion() { return static_cast<int>(nextVersion++ & 0x7fffffffu); }
    int NewBuild() { return NewVersion(); }
    // A Bullet object the world just moved or reshaped.
    void Changed(btCollisionObject& o) {
        if (o.getUserIndex2() != kPoseTracked) o.setUserIndex2(NewVersion());
    }
    void SyncBody(BodyProxy& b, bool poses);
    void SyncOwnObject(ColliderProxy& p, bool poses);
    // Brings a moved object's box in the broadphase up to date.
    void UpdateBox(btCollisionObject& o);
    // Whether the collider's Bullet shape no longer fits it; moved: its transform changed since the key was made.
    bool KeyStale(const ColliderProxy& p, bool moved) const;
    void ApplyJoints(float dt);
    void WriteBack();
    ShapeKey KeyOf(const ColliderProxy& p) const;
    bool Collide(std::uint32_t bitsA, std::uint32_t bitsB) const;
    bool Pairable(const ColliderProxy& a, const ColliderProxy& b) const;

    // Events (contact_events.cpp).
    void CollectContacts();
    void BeginPairTests();
    // Records the pair's test of this step; true when its last test saw both objects as they are now.
    bool RecordPairTest(btBroadphasePair& pair);
    void TestTriggerPair(btBroadphasePair& pair);
    // A touching pair of boxes that nothing simulates and whose cores still cross keeps touching: it is kept
    // as it was (heldFound) and its manifold emptied. False when the pair needs Bullet's narrowphase.
    bool HoldDeepBoxContact(btBroadphasePair& pair);
    void TestTriggerShapes(const btCollisionObject* a, const btCollisionObject* b);
    void CollectMoverContacts(ColliderProxy& mover);
    // Whether the mover's probe and everything its box meets are as at its last test (lists them either way).
    bool ProbeUnchanged(ColliderProxy& mover);
    void DiffAndDispatch();
    void Dispatch(EventKind kind, const ContactPair& pair);
    void DispatchTo(SceneObject& receiver, const ColliderProxy& self, const ColliderProxy& other, EventKind kind,
                    bool trigger, const Vec3& point, const Vec3& normal);
    void EndPairsOf(ColliderProxy& p);
    void DropContacts();

    // Queries (queries.cpp): fills queryHits in joining order.
    void OverlapSphere(const Vec3& center, float radius, LayerMask mask, bool includeTriggers);
    // Movers (character_mover.cpp).
    unsigned Move(ColliderProxy& mover, const Vec3& displacement);

    // Lookups.
    ColliderProxy* ColliderOf(const btCollisionObject* object, int childIndex) const;
    static ColliderProxy* ProxyOf(const Collider& c) { return c.proxy_; }
};

// The pose Bullet gets for a collider's own object: the shape's centre, turned with the object (movers stay upright).
void OwnPose(const ColliderProxy& p, Vec3& pos, Quat& rot);
// Whether two convex shapes overlap or touch, as trigger volumes decide it: closed forms for spheres and boxes,
// GJK on the cores and then the margins otherwise.
bool ShapesTouch(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb);
// Bullet shapes for a collider's geometry at a world scale.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& shape, const Vec3& scale);

}  // namespace islet
