#pragma once
// The view and projection of a camera pose. Islet's axes are +X right, +Y up,
// +Z forward as the camera sees them; OpenGL's eye space looks down -Z, so
// the view flips Z after undoing the camera's pose.

#include "engine/core/math.h"

namespace islet::window {

struct CameraView {
    Mat4 view{1};
    Mat4 projection{1};
    Mat4 viewProjection{1};
    Vec3 position{0, 0, 0};
    int width = 1;
    int height = 1;
    // The six planes of the view (normals inward, xyz·p + w >= 0 inside).
    Vec4 planes[6];

    // A camera at position with rotation, vertical field of view in degrees, clip planes in units.
    static CameraView Make(const Vec3& position, const Quat& rotation, float fovDegrees, float nearClip, float farClip,
                           int width, int height);

    // Pixels from the bottom left (x, y) and depth in 0..1; z < 0 or > 1 is off the view.
    Vec3 WorldToScreen(const Vec3& world) const;
    // The world-space direction of the ray through a pixel (from the bottom left).
    Vec3 ScreenDirection(const Vec2& pixels) const;
    // Whether a sphere lies at least partly inside the view.
    bool SeesSphere(const Vec3& center, float radius) const;
};

}  // namespace islet::window
