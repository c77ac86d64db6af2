/*
 * Works out the world box of what a renderer draws and asks cameras whether they see it. Each
 * concrete renderer supplies half-sizes in its own space through WorldBounds, LocalBoundsToWorld
 * turns these into an axis-aligned world box, and the visibility checks pass that box to Camera.
 * The box is computed anew on each call, so it follows the transform without a cache.
 */
#include "engine/present/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/present/camera.h"

namespace islet {

ISLET_REGISTER(Renderer) { type.Field("material", &Renderer::material); }

ISLET_REGISTER(MeshRenderer) {
    type.Base<Renderer>()
        .Field("mesh", &MeshRenderer::mesh)
        .Field("meshName", &MeshRenderer::meshName)
        .Field("meshExtents", &MeshRenderer::meshExtents);
}

ISLET_REGISTER(SkinnedMeshRenderer) {
    type.Base<Renderer>()
        .Field("meshName", &SkinnedMeshRenderer::meshName)
        .Field("meshExtents", &SkinnedMeshRenderer::meshExtents)
        .Field("blendShapeWeights", &SkinnedMeshRenderer::blendShapeWeights);
}

bool Renderer::isVisible() const {
    return isActiveAndEnabled() && Camera::AnySees(scene(), WorldBounds());
}

bool Renderer::IsVisibleFrom(const Camera& camera) const {
    return isActiveAndEnabled() && camera.isActiveAndEnabled() && camera.SeesBounds(WorldBounds());
}

Bounds Renderer::LocalBoundsToWorld(const Vec3& localCenter, const Vec3& localExtents) const {
    Mat4 m = transform().localToWorld();
    Bounds out;
    out.center = Vec3(m * Vec4(localCenter, 1));
    // The world box of a rotated box: each world axis gathers the absolute projections of the local axes.
    for (int row = 0; row < 3; ++row) {
        float e = 0;
        // m[col] is a column in glm. A box with half-sizes 0.5 turned 45 degrees about y gets
        // 0.707 * 0.5 twice along x, so 0.707; without abs, opposite signs could cancel and shrink
        // it.
        for (int col = 0; col < 3; ++col) e += std::abs(m[col][row]) * localExtents[col];
        out.extents[row] = e;
    }
    return out;
}

Bounds MeshRenderer::WorldBounds() const {
    Vec3 extents;
    switch (mesh) {
        case PrimitiveMesh::Box:
        case PrimitiveMesh::Sphere: extents = {0.5f, 0.5f, 0.5f}; break;
        case PrimitiveMesh::Capsule:
        case PrimitiveMesh::Cylinder: extents = {0.5f, 1.0f, 0.5f}; break;
        case PrimitiveMesh::Plane: extents = {5.0f, 0.0f, 5.0f}; break;
        case PrimitiveMesh::Named: extents = meshExtents; break;
    }
    return LocalBoundsToWorld({0, 0, 0}, extents);
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    // Checked before the cast, since a negative index would become a huge size_t.
    if (index < 0) return;
    // Setting index 3 in an empty list makes four weights, the first three 0.
    if (static_cast<std::size_t>(index) >= blendShapeWeights.size()) blendShapeWeights.resize(index + 1, 0.0f);
    blendShapeWeights[index] = weight;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= blendShapeWeights.size()) return 0;
    return blendShapeWeights[index];
}

Bounds SkinnedMeshRenderer::WorldBounds() const { return LocalBoundsToWorld({0, 0, 0}, meshExtents); }

}  // namespace islet
