// Overlap and ray queries. Candidates come from Bullet's broadphase; a
// sphere overlap is then decided exactly against each collider's own shape,
// so a query counts colliders (each child of a compound body on its own), not
// Bullet objects.

#include "engine/physics/queries.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/world_impl.h"

namespace islet {

namespace {

// Gathers into the caller's vector whatever object the broadphase box test reports. These are only
// bounding-box matches, so the exact test still has to follow.
class Candidates : public btBroadphaseAabbCallback {
public:
    explicit Candidates(std::vector<const btCollisionObject*>& out) : out_(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        out_.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }

private:
    std::vector<const btCollisionObject*>& out_;
};

// The filter both query kinds share. A proxy without a collider is turned away first, because the
// layer is read through the collider's object. That layer is the object's current one, not the
// proxy's stored copy.
bool Accepts(const ColliderProxy& p, LayerMask mask, bool includeTriggers) {
    if (!p.collider) return false;
    if (p.kind == ProxyKind::Trigger && !includeTriggers) return false;
    return mask.Contains(p.collider->object().layer);
}

bool Overlaps(const ColliderProxy& p, const Vec3& center, float radius) {
    Vec3 closest = p.collider->ClosestPoint(center);
    Vec3 d = closest - center;
    // Comparing squares avoids a root, and an exact touch counts: a closest point offset by (3, 4,
    // 0) gives 25, which a radius of 5 still accepts.
    return glm::dot(d, d) <= radius * radius;
}

}  // namespace

void PhysicsWorldImpl::OverlapSphere(const Vec3& center, float radius, LayerMask mask, bool includeTriggers) {
    // Colliders may have joined or left since the last step; this brings Bullet up to date without
    // asking for a pose sync.
    if (structureDirty) Sync(false);
    queryHits.clear();
    candidates.clear();
    // The negated comparison also rejects a NaN radius, and one non-finite coordinate makes the
    // sum non-finite. The hits are already cleared, so such input yields an empty result rather
    // than the previous query's.
    if (!(radius >= 0) || !std::isfinite(center.x + center.y + center.z)) return;
    Candidates collect(candidates);
    // The box reaches past the sphere at its corners: with radius 1, an offset of (0.9, 0.9, 0.9)
    // lies inside the box but about 1.56 from the centre.
    broadphase.aabbTest(ToBt(center - Vec3(radius)), ToBt(center + Vec3(radius)), collect);
    for (const btCollisionObject* o : candidates) {
        if (o->getUserIndex() == kUserCollider) {
            auto* p = static_cast<ColliderProxy*>(o->getUserPointer());
            if (Accepts(*p, mask, includeTriggers) && Overlaps(*p, center, radius)) queryHits.push_back(p);
        } else if (o->getUserIndex() == kUserBody) {
            // One rigid body stands for several colliders, so each child is tested by itself: a
            // body with three children, two of them in reach, adds two hits.
            for (ColliderProxy* p : static_cast<const BodyProxy*>(o->getUserPointer())->children)
                if (Accepts(*p, mask, includeTriggers) && Overlaps(*p, center, radius)) queryHits.push_back(p);
        }
    }
    std::sort(queryHits.begin(), queryHits.end(), [](const ColliderProxy* a, const ColliderProxy* b) { return a->id < b->id; });
    // unique drops only adjacent repeats, so it relies on the sort by id just before it.
    queryHits.erase(std::unique(queryHits.begin(), queryHits.end()), queryHits.end());
}

int PhysicsWorld::OverlapSphereCount(const Vec3& center, float radius, LayerMask mask, bool includeTriggers) {
    impl_->OverlapSphere(center, radius, mask, includeTriggers);
    return static_cast<int>(impl_->queryHits.size());
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, LayerMask mask, bool includeTriggers) {
    impl_->OverlapSphere(center, radius, mask, includeTriggers);
    // Copied out because queryHits is shared scratch space that the next overlap query refills.
    std::vector<Collider*> hits;
    hits.reserve(impl_->queryHits.size());
    for (ColliderProxy* p : impl_->queryHits) hits.push_back(p->collider);
    return hits;
}

namespace {

class RayCallback : public btCollisionWorld::RayResultCallback {
public:
    RayCallback(PhysicsWorldImpl& world, LayerMask mask, bool includeTriggers)
        : world_(world), mask_(mask), includeTriggers_(includeTriggers) {}

    // Bullet may report hits in any order, so the nearest accepted one is kept: fractions 0.6,
    // 0.3, 0.5 leave 0.3. The returned fraction limits the rest of the search, so a rejected hit
    // returns it unchanged and the ray goes on through that collider.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet passes the child index in m_triangleIndex, which matches the
        // place in BodyProxy::children; without shape info it is -1.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* p = world_.ColliderOf(r.m_collisionObject, child);
        if (!p || !Accepts(*p, mask_, includeTriggers_) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = p;
        // A normal given in the object's own frame is only rotated into world space, since a
        // direction takes no translation.
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return m_closestHitFraction;
    }

    ColliderProxy* hit = nullptr;
    btVector3 normal{0, 0, 0};

private:
    PhysicsWorldImpl& world_;
    LayerMask mask_;
    bool includeTriggers_;
};

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask, RaycastHit& hit,
                           bool includeTriggers) {
    PhysicsWorldImpl& w = *impl_;
    if (w.structureDirty) w.Sync(false);
    float length = glm::length(direction);
    // The negated tests also catch NaN. On each false return hit keeps what the caller had in it.
    if (!(length > 0) || !(maxDistance > 0) || !std::isfinite(length)) return false;
    // The cap keeps the end point finite: an infinite distance times a zero direction component
    // would be NaN.
    float reach = std::min(maxDistance, 1e6f);
    Vec3 dir = direction / length;
    Vec3 to = origin + dir * reach;
    RayCallback callback(w, mask, includeTriggers);
    w.world.rayTest(ToBt(origin), ToBt(to), callback);
    if (!callback.hit) return false;
    float fraction = callback.m_closestHitFraction;
    // The fraction is relative to reach, not to maxDistance or the length of direction: 0.25 of a
    // reach of 20 gives 5.
    hit.distance = fraction * reach;
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(FromBt(callback.normal));
    hit.collider = callback.hit->collider;
    return true;
}

// These free functions go through Of, so a query on a scene without a physics world adds one.
int OverlapSphereCount(Scene& scene, const Vec3& center, float radius, LayerMask mask, bool includeTriggers) {
    return PhysicsWorld::Of(scene).OverlapSphereCount(center, radius, mask, includeTriggers);
}

std::vector<Collider*> OverlapSphere(Scene& scene, const Vec3& center, float radius, LayerMask mask, bool includeTriggers) {
    return PhysicsWorld::Of(scene).OverlapSphere(center, radius, mask, includeTriggers);
}

bool Raycast(Scene& scene, const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask, RaycastHit& hit,
             bool includeTriggers) {
    return PhysicsWorld::Of(scene).Raycast(origin, direction, maxDistance, mask, hit, includeTriggers);
}

bool Raycast(Scene& scene, const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit) {
    return PhysicsWorld::Of(scene).Raycast(origin, direction, maxDistance, LayerMask::All(), hit);
}

}  // namespace islet
