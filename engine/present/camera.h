#pragma once
// Camera: a perspective view along its object's forward axis (+Z), with +Y up.
// The screen is the one Input reports (headless: 1080 x 1920, a phone held
// upright); screen points are pixels from the bottom left, with z the
// distance in front of the camera in world units.
//
// The main camera is the first enabled camera on an object tagged
// "MainCamera", or else the first enabled camera of the scene.

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"

namespace islet {

struct Bounds;

class Camera : public Component {
    ISLET_COMPONENT(Camera)
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.45f, 0.65f, 0.85f, 1};
    int depth = 0;  // cameras draw in increasing depth

    // The scene's main camera, or nullptr when no camera is enabled.
    static Camera* Main(Scene& scene);
    // Every enabled camera, in the order they were enabled.
    static std::vector<Camera*> All(Scene& scene);
    // Whether any enabled camera sees a world box.
    static bool AnySees(Scene& scene, const Bounds& bounds);

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;  // width / height

    // A world point as screen pixels (x, y) and distance in front (z; negative behind).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // The ray from the near plane through a screen point in pixels.
    Ray ScreenPointToRay(const Vec2& pixels) const;
    // A screen point (x, y pixels, z distance in front) as a world point.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    // Whether a world box lies at least partly inside the view.
    bool SeesBounds(const Bounds& bounds) const;
    // The projection the window draws with (OpenGL clip space, looking down -Z in view space).
    Mat4 ProjectionMatrix() const;
    // World to view space for ProjectionMatrix.
    Mat4 ViewMatrix() const;

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace islet
