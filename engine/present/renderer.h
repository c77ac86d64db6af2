#pragma once
// Renderers: what the window draws for an object. A mesh renderer draws a
// primitive shape or a named mesh in its material's colour; a skinned mesh
// renderer adds blend-shape weights. The component's enabled flag hides it.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"
#include "engine/core/bounds.h"
#include "engine/present/material.h"

namespace islet {

class Camera;

// The shape a mesh renderer draws, centred on its object before scaling: Box 1 x 1 x 1,
// Sphere 1 across, Capsule and Cylinder 1 across and 2 tall (along y), Plane 10 x 10 lying
// flat (facing +y). Named draws the mesh called meshName.
enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Plane, Named };
ISLET_ENUM(PrimitiveMesh, {"Box", 0}, {"Sphere", 1}, {"Capsule", 2}, {"Cylinder", 3}, {"Plane", 4}, {"Named", 5})

class Renderer : public Component {
    ISLET_COMPONENT(Renderer)
public:
    AssetRef<Material> material;

    // The material's colour, white when none is set.
    Color color() const { return material ? material->color : Color::White(); }
    // The box around what this renderer draws, in world space.
    virtual Bounds WorldBounds() const = 0;
    // Enabled, on an active object, and inside the view of some enabled camera.
    bool isVisible() const;
    // Enabled, on an active object, and inside this camera's view.
    bool IsVisibleFrom(const Camera& camera) const;

protected:
    // The box of the drawn shape in the object's own space.
    Bounds LocalBoundsToWorld(const Vec3& localCenter, const Vec3& localExtents) const;
};

class MeshRenderer : public Renderer {
    ISLET_COMPONENT(MeshRenderer)
public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    std::string meshName;               // for PrimitiveMesh::Named
    Vec3 meshExtents{0.5f, 0.5f, 0.5f};  // half-size of a named mesh in its own space

    Bounds WorldBounds() const override;
};

class SkinnedMeshRenderer : public Renderer {
    ISLET_COMPONENT(SkinnedMeshRenderer)
public:
    std::string meshName;
    Vec3 meshExtents{0.5f, 1.0f, 0.5f};
    std::vector<float> blendShapeWeights;  // 0..100 each, by blend-shape index

    // Sets one weight; the list grows to hold index. A negative index is ignored.
    void SetBlendShapeWeight(int index, float weight);
    // The weight at index, 0 when it was never set.
    float GetBlendShapeWeight(int index) const;
    Bounds WorldBounds() const override;
};

}  // namespace islet
