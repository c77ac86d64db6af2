#pragma once
// Bounds: an axis-aligned box in world space.

#include "engine/core/math.h"

namespace islet {

struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};  // half the size on each axis

    static Bounds FromMinMax(const Vec3& min, const Vec3& max) { return Bounds{(min + max) * 0.5f, (max - min) * 0.5f}; }

    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    // Inside or on the surface.
    bool Contains(const Vec3& point) const {
        return glm::all(glm::lessThanEqual(glm::abs(point - center), extents));
    }
    bool Intersects(const Bounds& other) const {
        return glm::all(glm::lessThanEqual(glm::abs(other.center - center), extents + other.extents));
    }
    // Grows to take in the point.
    void Encapsulate(const Vec3& point) { *this = FromMinMax(glm::min(min(), point), glm::max(max(), point)); }
};

}  // namespace islet
