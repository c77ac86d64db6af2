// The character mover's collide-and-slide on Bullet's convex sweeps.
//
// A move runs in up to three passes: up by stepOffset (only when it moves
// sideways and not upward), sideways with sliding, then down by what it
// climbed plus any downward part of the move; when that does not end on
// walkable ground the step did not exist, and the move runs again sideways
// and down without it. Each pass sweeps the capsule,
// stops skinWidth short of what it hits, and carries on with what is left
// of the motion along the surface; walls and too-steep slopes slide it
// sideways only, so it never climbs them. A last short probe downward tells
// whether it stands on walkable ground.
//
// To bodies the mover is an immovable obstacle: Bullet pushes dynamic bodies
// off its kinematic object, and nothing a body does moves the mover. So only
// static colliders are ever backed away from: a move starts by pushing the
// mover out of static colliders it overlaps and keeps a skin from them, while
// a body that came closer than that, or into the capsule, stops the motion
// toward it where the mover stands. Falls stand on the tops of bodies but
// pass their sides, which would otherwise slide the fall sideways: without
// both, every idle frame's small fall would let a slime that wandered into
// the player carry it along.

#include "engine/physics/character_mover.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_impl.h"

namespace islet {

ISLET_REGISTER(CharacterMover) {
    type.Base<Collider>()
        .Field("radius", &CharacterMover::radius)
        .Field("height", &CharacterMover::height)
        .Field("center", &CharacterMover::center)
        .Field("stepOffset", &CharacterMover::stepOffset)
        .Field("slopeLimit", &CharacterMover::slopeLimit)
        .Field("skinWidth", &CharacterMover::skinWidth)
        .Field("detectCollisions", &CharacterMover::detectCollisions);
}

ColliderShape CharacterMover::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.axis = 1;
    return s;
}

unsigned CharacterMover::Move(const Vec3& displacement) {
    // A mover that is not in the world (disabled, or switched off) does not move.
    ColliderProxy* proxy = PhysicsWorldImpl::ProxyOf(*this);
    if (!proxy) return kMoveHitNone;
    return proxy->world->Move(*proxy, displacement);
}

namespace {

// StepDown is the way down of a step: an edge no higher than the step holds it too.
enum class Pass { Up, Side, Down, StepDown };

struct SweepHit {
    float fraction = 1;
    Vec3 normal{0, 0, 0};
    Vec3 point{0, 0, 0};
    ColliderProxy* other = nullptr;
};

// Which hits a downward sweep keeps of bodies: only ground, walkable or an edge low enough to step onto.
struct GroundOnly {
    bool active = false;
    float cosSlope = 0;
    float edgeTop = -std::numeric_limits<float>::infinity();
};

class SweepCallback : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCallback(PhysicsWorldImpl& world, ColliderProxy& mover, const Vec3& dir, const GroundOnly& ground)
        : world_(world), mover_(mover), dir_(dir), ground_(ground) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != mover_.object.get() && o != mover_.probe.get();
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* other = world_.ColliderOf(r.m_hitCollisionObject, child);
        if (!other || other == &mover_ || other->kind == ProxyKind::Trigger || !world_.Pairable(mover_, *other))
            return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        Vec3 normal = FromBt(n);
        // Touching something it moves away from or along is no hit.
        if (glm::dot(normal, dir_) > -1e-4f) return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        normal = glm::normalize(normal);
        const Vec3 point = FromBt(r.m_hitPointLocal);
        if (ground_.active && other->kind != ProxyKind::Static && normal.y < ground_.cosSlope &&
            point.y > ground_.edgeTop)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit.fraction = r.m_hitFraction;
        hit.normal = normal;
        hit.point = point;
        hit.other = other;
        return m_closestHitFraction;
    }

    SweepHit hit;

private:
    PhysicsWorldImpl& world_;
    ColliderProxy& mover_;
    Vec3 dir_;
    GroundOnly ground_;
};

class PenetrationCallback : public btCollisionWorld::ContactResultCallback {
public:
    PenetrationCallback(PhysicsWorldImpl& world, ColliderProxy& mover) : world_(world), mover_(mover) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != mover_.object.get() && o != mover_.probe.get();
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() >= -1e-4f) return 0;
        bool moverFirst = w0->getCollisionObject() == mover_.object.get();
        const btCollisionObjectWrapper* other = moverFirst ? w1 : w0;
        ColliderProxy* proxy = world_.ColliderOf(other->getCollisionObject(), moverFirst ? index1 : index0);
        if (!proxy || proxy == &mover_ || proxy->kind != ProxyKind::Static || !world_.Pairable(mover_, *proxy))
            return 0;
        Vec3 normal = FromBt(cp.m_normalWorldOnB);
        if (!moverFirst) normal = -normal;
        push += normal * -cp.getDistance();
        return 0;
    }

    Vec3 push{0, 0, 0};

private:
    PhysicsWorldImpl& world_;
    ColliderProxy& mover_;
};

struct MoveState {
    PhysicsWorldImpl& world;
    ColliderProxy& mover;
    float skin;
    float cosSlope;
    float stepTop;  // the highest point it may step onto
    unsigned hits = 0;
    bool grounded = false;

    void Record(const SweepHit& h) {
        for (const auto& mc : mover.moveContacts)
            if (mc.other == h.other) return;
        mover.moveContacts.push_back(ColliderProxy::MoveContact{h.other, h.point, h.normal});
    }

    bool Sweep(const Vec3& from, const Vec3& to, SweepHit& out, const GroundOnly& ground = {}) {
        Vec3 dir = glm::normalize(to - from);
        SweepCallback callback(world, mover, dir, ground);
        const auto* shape = static_cast<const btConvexShape*>(mover.shape.get());
        btQuaternion upright(0, 0, 0, 1);
        world.world.convexSweepTest(shape, btTransform(upright, ToBt(from)), btTransform(upright, ToBt(to)), callback,
                                    0);
        if (!callback.hit.other) return false;
        out = callback.hit;
        return true;
    }

    GroundOnly GroundOnlyFor(Pass pass) const {
        GroundOnly g;
        g.active = pass == Pass::Down || pass == Pass::StepDown;
        g.cosSlope = cosSlope;
        if (pass == Pass::StepDown) g.edgeTop = stepTop;
        return g;
    }

    // Moves pos by up to motion, sliding along what it meets; returns how far it rose.
    float Slide(Vec3& pos, const Vec3& motion, Pass pass) {
        const float startY = pos.y;
        const Vec3 wanted = motion;
        Vec3 remaining = motion;
        for (int iteration = 0; iteration < 4; ++iteration) {
            float length = glm::length(remaining);
            if (length < 1e-6f) break;
            Vec3 dir = remaining / length;
            // The sweep reaches one skin further, so the mover stops a skin short of what it meets, also
            // when it starts closer than that.
            float reach = length + skin;
            SweepHit h;
            if (!Sweep(pos, pos + dir * reach, h, GroundOnlyFor(pass))) {
                pos += remaining;
                break;
            }
            const bool fixed = h.other->kind == ProxyKind::Static;
            float travel = std::min(length, h.fraction * reach - skin);
            if (!fixed) travel = std::max(0.0f, travel);
            pos += dir * travel;
            Record(h);
            Vec3 n = h.normal;
            bool walkable = n.y >= cosSlope;
            // An edge can look walkable from its top face; it only is when it is low enough to step onto.
            if (walkable && pass == Pass::Side && h.point.y > stepTop) walkable = false;
            if (!walkable && pass == Pass::StepDown && h.point.y <= stepTop) walkable = true;
            if (walkable) {
                hits |= kMoveHitBelow;
                if (pass != Pass::Up) grounded = true;
            } else if (n.y <= -0.5f) {
                hits |= kMoveHitAbove;
            } else {
                hits |= kMoveHitSides;
            }
            bool down = pass == Pass::Down || pass == Pass::StepDown;
            if (pass == Pass::Up || (down && walkable)) break;
            Vec3 leftover = dir * std::max(0.0f, length - travel);
            if (pass == Pass::Side && !walkable) {
                // Walls and steep slopes turn it sideways; they never lift it.
                Vec3 flat(n.x, 0, n.z);
                if (glm::dot(flat, flat) > 1e-8f) n = glm::normalize(flat);
            }
            remaining = leftover - n * glm::dot(leftover, n);
            if (down) remaining.y = std::min(remaining.y, 0.0f);
            // In a corner the slides would fight each other; stop instead of jittering.
            if (glm::dot(remaining, wanted) <= 0) break;
        }
        return pos.y - startY;
    }

    // Pushes pos out of static colliders it starts inside (it was put there, or one was moved onto it).
    void Recover(Vec3& pos) {
        btCollisionObject& object = *mover.object;
        const btTransform saved = object.getWorldTransform();
        for (int iteration = 0; iteration < 4; ++iteration) {
            object.setWorldTransform(btTransform(btQuaternion(0, 0, 0, 1), ToBt(pos)));
            PenetrationCallback callback(world, mover);
            world.world.contactTest(&object, callback);
            if (glm::dot(callback.push, callback.push) < 1e-10f) break;
            pos += callback.push;
        }
        object.setWorldTransform(saved);
    }
};

}  // namespace

unsigned PhysicsWorldImpl::Move(ColliderProxy& p, const Vec3& displacement) {
    if (structureDirty) Sync(false);
    if (!p.object || !p.mover) return kMoveHitNone;
    SyncOwnObject(p, true);
    CharacterMover& m = *p.mover;
    if (!std::isfinite(displacement.x + displacement.y + displacement.z)) return kMoveHitNone;

    const Vec3 start = p.pos;
    Vec3 pos = start;
    const float skin = std::max(1e-4f, m.skinWidth);
    const float feet = p.key.shape.height * p.key.scale.y * 0.5f;
    MoveState state{*this, p, skin, std::cos(glm::radians(std::clamp(m.slopeLimit, 0.0f, 90.0f))) - 1e-4f, 0};
    state.Recover(pos);
    state.stepTop = pos.y - feet + std::max(0.0f, m.stepOffset) + skin;

    Vec3 sideways(displacement.x, 0, displacement.z);
    float vertical = displacement.y;
    bool movesSideways = glm::dot(sideways, sideways) > 1e-12f;
    if (vertical > 0) state.Slide(pos, Vec3(0, vertical, 0), Pass::Up);
    // First try the move lifted by the step; it holds only if it comes down on walkable ground.
    bool stepped = false;
    if (movesSideways && m.stepOffset > 0 && vertical <= 0) {
        const Vec3 before = pos;
        const std::size_t contactsBefore = p.moveContacts.size();
        float climbed = state.Slide(pos, Vec3(0, m.stepOffset, 0), Pass::Up);
        state.Slide(pos, sideways, Pass::Side);
        state.grounded = false;
        state.Slide(pos, Vec3(0, -(climbed - vertical), 0), Pass::StepDown);
        stepped = state.grounded;
        if (!stepped) {
            pos = before;
            state.hits = 0;
            p.moveContacts.resize(contactsBefore);
        }
    }
    if (!stepped) {
        if (movesSideways) state.Slide(pos, sideways, Pass::Side);
        if (vertical < 0) state.Slide(pos, Vec3(0, vertical, 0), Pass::Down);
    }
    if (!state.grounded) {
        SweepHit h;
        if (state.Sweep(pos, pos - Vec3(0, state.skin * 2, 0), h, state.GroundOnlyFor(Pass::Down)) &&
            h.normal.y >= state.cosSlope) {
            state.grounded = true;
            state.Record(h);
        }
    }

    Transform& t = m.transform();
    t.SetPosition(pos - p.key.shape.center * p.key.scale);
    OwnPose(p, p.pos, p.rot);
    p.object->setWorldTransform(btTransform(ToBt(p.rot), ToBt(p.pos)));
    if (p.inWorld) world.updateSingleAabb(p.object.get());

    m.grounded_ = state.grounded;
    m.lastHits_ = state.hits;
    float dt = scene.time.deltaTime;
    m.velocity_ = dt > 0 ? (p.pos - start) / dt : Vec3(0);
    return state.hits;
}

}  // namespace islet
