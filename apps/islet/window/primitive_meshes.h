#pragma once
// The primitive meshes the window draws, generated once as flat-shaded
// triangle lists (each triangle carries its own face normal: the low-poly look).
//
// Sizes in local units: box 1 × 1 × 1; sphere diameter 1; cylinder and
// capsule diameter 1 and height 2 along Y; plane 10 × 10 on XZ facing +Y;
// quad 1 × 1 on XY facing -Z (toward a camera looking along +Z). All centred
// on the origin.

#include <vector>

#include "engine/core/math.h"

namespace islet::window {

enum class Primitive { Box, Sphere, Capsule, Cylinder, Plane, Quad, Count };

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

// The radius of the smallest sphere about the origin that holds the primitive.
float BoundingRadius(Primitive kind);

// Three vertices per triangle.
std::vector<MeshVertex> BuildPrimitive(Primitive kind);

}  // namespace islet::window
