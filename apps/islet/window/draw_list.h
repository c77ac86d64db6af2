#pragma once
// What one frame draws, gathered from the scene before any GL call: meshes
// grouped by primitive (drawn instanced), see-through meshes, unlit
// triangles (line ribbons, particles), debug lines and the lights. The lists
// keep their capacity from frame to frame, so steady frames allocate nothing.

#include <algorithm>
#include <array>
#include <vector>

#include "apps/islet/window/camera_view.h"
#include "apps/islet/window/primitive_meshes.h"
#include "engine/core/math.h"

namespace islet::window {

struct MeshInstance {
    Mat4 model{1};
    Vec4 color{1, 1, 1, 1};
};

struct SeeThroughMesh {
    Primitive kind = Primitive::Box;
    MeshInstance instance;
    float depth = 0;  // distance to the camera, for back-to-front order
};

struct ColorVertex {
    Vec3 position;
    Vec4 color;
};

struct PointLight {
    Vec3 position{0, 0, 0};
    float range = 10;
    Vec3 color{1, 1, 1};  // colour times intensity
};

inline constexpr int kMaxPointLights = 4;
inline constexpr int kPrimitiveCount = static_cast<int>(Primitive::Count);

struct DrawList {
    std::array<std::vector<MeshInstance>, kPrimitiveCount> meshes;
    std::vector<SeeThroughMesh> seeThrough;
    std::vector<ColorVertex> unlitTriangles;
    std::vector<ColorVertex> debugLines;

    Vec4 clearColor{0.53f, 0.74f, 0.90f, 1};
    Vec3 ambient{0.35f, 0.38f, 0.45f};
    // The direction sunlight travels, and its colour times intensity.
    Vec3 sunDirection{-0.4f, -1.0f, 0.3f};
    Vec3 sunColor{0.9f, 0.88f, 0.82f};
    std::array<PointLight, kMaxPointLights> pointLights{};
    int pointLightCount = 0;
    std::size_t culled = 0;  // meshes left out this frame as outside the view

    // Adds a mesh the camera can see; one outside the view or fully transparent is left out.
    void AddMesh(Primitive kind, const Mat4& model, const Vec4& color, const CameraView& camera) {
        if (color.a <= 0) return;
        Vec3 center(model[3]);
        float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
        if (!camera.SeesSphere(center, BoundingRadius(kind) * scale)) {
            ++culled;
            return;
        }
        if (color.a < 0.999f) {
            float depth = glm::length(center - camera.position);
            seeThrough.push_back({kind, {model, color}, depth});
        } else {
            meshes[static_cast<int>(kind)].push_back({model, color});
        }
    }
    void AddPointLight(const PointLight& light) {
        if (pointLightCount < kMaxPointLights) pointLights[pointLightCount++] = light;
    }
    std::size_t MeshCount() const {
        std::size_t n = seeThrough.size();
        for (const auto& list : meshes) n += list.size();
        return n;
    }

    // Empties every list, keeping capacity and the light settings' defaults.
    void Clear() {
        for (auto& list : meshes) list.clear();
        seeThrough.clear();
        unlitTriangles.clear();
        debugLines.clear();
        pointLightCount = 0;
        culled = 0;
    }
};

}  // namespace islet::window
