/*
 * Turns each collider component's settings into a plain ColliderShape, then does the geometry from
 * that. WorldBounds and ClosestPoint call the virtual shape() and apply the object's transform on
 * each call, keeping no cached result. MakeShape builds the matching Bullet shape from the same
 * description and a scale. The sizing rules appear in both paths and have to agree, or queries
 * would answer for a different solid than the one simulated. Enabling joins the scene's physics
 * world, and disabling or destruction leaves it through proxy_.
 */
#include "engine/physics/colliders.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_impl.h"

namespace islet {

ISLET_REGISTER(Collider) { type.Field("isTrigger", &Collider::isTrigger); }

ISLET_REGISTER(BoxCollider) {
    type.Base<Collider>().Field("size", &BoxCollider::size).Field("center", &BoxCollider::center);
}

ISLET_REGISTER(SphereCollider) {
    type.Base<Collider>().Field("radius", &SphereCollider::radius).Field("center", &SphereCollider::center);
}

ISLET_REGISTER(CapsuleCollider) {
    type.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("axis", &CapsuleCollider::axis)
        .Field("center", &CapsuleCollider::center);
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    // The field is a plain int that can hold anything, while later code indexes vectors with it; 5
    // becomes 2 and -1 becomes 0.
    s.axis = std::clamp(axis, 0, 2);
    return s;
}

void Collider::OnEnable() { PhysicsWorld::Of(scene()).impl().AddCollider(*this); }

void Collider::OnDisable() {
    if (proxy_) proxy_->world->RemoveCollider(*this);
}

Collider::~Collider() {
    // The derived part is already destroyed here, so nothing reached from this call may use
    // shape(), which is pure in Collider.
    if (proxy_) proxy_->world->RemoveCollider(*this);
}

PhysicsBody* Collider::attachedBody() const { return proxy_ && proxy_->body ? proxy_->body->body : nullptr; }

namespace {

// Negative scale mirrors an object but must not give a negative size, so magnitudes are compared.
float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// A capsule's segment ends and radius in world space.
void CapsuleWorld(const Collider& c, const ColliderShape& s, Vec3& a, Vec3& b, float& radius) {
    const Transform& t = c.transform();
    Vec3 scale = t.lossyScale();
    if (dynamic_cast<const CharacterMover*>(&c)) {
        // Movers stay upright whatever their rotation.
        radius = s.radius * MaxAbs(scale.x, scale.z);
        // Half the distance between the cap centres: height 2, radius 0.5 and scale 1 give 0.5. A
        // height below the diameter gives 0, so both ends coincide and the capsule becomes a
        // sphere.
        float half = std::max(0.0f, s.height * std::fabs(scale.y) * 0.5f - radius);
        // The offset is scaled but not rotated, in keeping with the upright axis.
        Vec3 centre = t.position() + s.center * scale;
        a = centre - Vec3(0, half, 0);
        b = centre + Vec3(0, half, 0);
        return;
    }
    int axis = s.axis;
    // The larger of the two scales across the axis keeps the section round. With axis 1, scale (2,
    // 3, 1), radius 0.5 and height 2, the radius becomes 1 and half becomes 3 - 1 = 2.
    float other = axis == 0 ? MaxAbs(scale.y, scale.z) : axis == 1 ? MaxAbs(scale.x, scale.z) : MaxAbs(scale.x, scale.y);
    radius = s.radius * other;
    float half = std::max(0.0f, s.height * std::fabs(scale[axis]) * 0.5f - radius);
    Vec3 dir(0);
    dir[axis] = 1;
    Quat rot = t.rotation();
    // Scale acts along the object's own axes, so it is applied before the rotation.
    Vec3 centre = t.position() + rot * (s.center * scale);
    a = centre - rot * dir * half;
    b = centre + rot * dir * half;
}

Vec3 ClosestOnSegment(const Vec3& a, const Vec3& b, const Vec3& p) {
    Vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // A capsule shrunk to a sphere has a == b; the test avoids dividing zero by zero and yields a.
    float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return a + ab * t;
}

}  // namespace

Bounds Collider::WorldBounds() const {
    ColliderShape s = shape();
    const Transform& t = transform();
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            // The matrix keeps any skew that parents' rotations and scales add, so the box stays inside.
            Mat4 m = t.localToWorld();
            Vec3 centre = Vec3(m * Vec4(s.center, 1));
            Vec3 half = glm::abs(s.size) * 0.5f;
            Vec3 extents(0);
            // Each world extent sums what the three local half edges contribute, signs dropped;
            // glm indexes the column first. A unit cube turned 45 degrees about y gets x extent
            // 0.354 + 0.354 = 0.707.
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 3; ++col) extents[row] += std::fabs(m[col][row]) * half[col];
            return Bounds{centre, extents};
        }
        case ColliderShape::Kind::Sphere: {
            Vec3 scale = t.lossyScale();
            // A sphere stays a sphere under uneven scale by taking the largest: radius 0.5 at
            // scale (1, 3, 2) becomes 1.5.
            float r = s.radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
            return Bounds{t.position() + t.rotation() * (s.center * scale), Vec3(r)};
        }
        case ColliderShape::Kind::Capsule: {
            Vec3 a, b;
            float r;
            CapsuleWorld(*this, s, a, b, r);
            // Rotation can put either end lower on any axis, hence the componentwise min and max
            // before growing by the radius.
            return Bounds::FromMinMax(glm::min(a, b) - Vec3(r), glm::max(a, b) + Vec3(r));
        }
    }
    return Bounds{};
}

Vec3 Collider::ClosestPoint(const Vec3& p) const {
    ColliderShape s = shape();
    const Transform& t = transform();
    Vec3 scale = t.lossyScale();
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            Quat rot = t.rotation();
            Vec3 centre = t.position() + rot * (s.center * scale);
            // The absolute value keeps -half no greater than half under negative scale, as the
            // clamp below requires.
            Vec3 half = glm::abs(s.size * scale) * 0.5f;
            // Undoes rotation only, since half already includes the scale. With half 0.5 on each
            // axis, local (2, 0.1, 0) clamps to (0.5, 0.1, 0).
            Vec3 local = glm::inverse(rot) * (p - centre);
            return centre + rot * glm::clamp(local, -half, half);
        }
        case ColliderShape::Kind::Sphere: {
            float r = s.radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
            Vec3 centre = t.position() + t.rotation() * (s.center * scale);
            Vec3 d = p - centre;
            float len = glm::length(d);
            // Returning p at len <= r also covers p at the centre, where the division would be by
            // zero.
            return len <= r ? p : centre + d * (r / len);
        }
        case ColliderShape::Kind::Capsule: {
            Vec3 a, b;
            float r;
            CapsuleWorld(*this, s, a, b, r);
            // From the nearest point on the segment onward, the capsule is handled like a sphere
            // centred there.
            Vec3 q = ClosestOnSegment(a, b, p);
            Vec3 d = p - q;
            float len = glm::length(d);
            return len <= r ? p : q + d * (r / len);
        }
    }
    return p;
}

// Scale is baked into the dimensions, but s.center is not used: the shape sits around its own
// origin and the caller must place it.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s, const Vec3& scaleIn) {
    constexpr float kMin = 1e-4f;
    Vec3 scale = glm::abs(scaleIn);
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            // The floor keeps a zero size or scale from producing a box with no thickness.
            Vec3 half = glm::max(glm::abs(s.size * scale) * 0.5f, Vec3(kMin));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Bullet keeps the margin inside the box; tiny boxes need a tiny one.
            float smallest = std::min({half.x, half.y, half.z});
            // A smallest half edge of 0.1 gives a margin of 0.02; from 0.2 upward the 0.04 cap
            // applies.
            box->setMargin(std::min(0.04f, smallest * 0.2f));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(kMin, s.radius * std::max({scale.x, scale.y, scale.z})));
        case ColliderShape::Kind::Capsule: {
            int axis = std::clamp(s.axis, 0, 2);
            float other = axis == 0 ? std::max(scale.y, scale.z) : axis == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y);
            float r = std::max(kMin, s.radius * other);
            // Bullet takes the length between the cap centres, not the whole height: height 2 with
            // r 0.5 passes 1. The floor at 0 matches CapsuleWorld, leaving a sphere when the caps
            // use up the height.
            float cylinder = std::max(0.0f, s.height * scale[axis] - 2 * r);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
    }
    return nullptr;
}

}  // namespace islet
