/*
 * Turns points, rays and boxes between world space and the screen, and finds the cameras a scene
 * has enabled. Cameras enter a per-scene list when enabled and leave it when disabled, and the
 * static lookups walk that list instead of the object tree where they can. The conversions share
 * one model: tan of half the vertical field of view gives the view's half-height at distance 1,
 * and the aspect ratio turns it into the half-width.
 */
#include "engine/present/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/present/renderer.h"

namespace islet {
namespace {

// The enabled cameras of a scene, kept so the main camera is found without a tree walk.
class CameraList : public System {
public:
    std::vector<Ref<Camera>> cameras;

    // A Ref whose camera is gone reads as null; dropping those keeps the list from growing with
    // dead entries.
    void Prune() {
        std::erase_if(cameras, [](const Ref<Camera>& c) { return !c.get(); });
    }
};

CameraList& CamerasOf(Scene& scene) { return scene.GetOrAddSystem<CameraList>(); }

}  // namespace

ISLET_REGISTER(Camera) {
    type.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth);
}

void Camera::OnEnable() {
    CameraList& list = CamerasOf(scene());
    list.Prune();
    list.cameras.push_back(this);
}

void Camera::OnDisable() {
    CameraList& list = CamerasOf(scene());
    std::erase_if(list.cameras, [this](const Ref<Camera>& c) { return c.get() == this || !c.get(); });
}

namespace {

// Returns the first tagged camera at once, and remembers the first usable one in case no tag turns
// up. With an untagged A ahead of a tagged B the result is B; get lets one loop serve both Refs
// and plain pointers.
template <class List, class Get>
Camera* PickMain(const List& cameras, Get get) {
    Camera* first = nullptr;
    for (const auto& item : cameras) {
        Camera* c = get(item);
        if (!c || !c->isActiveAndEnabled()) continue;
        if (c->object().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

}  // namespace

Camera* Camera::Main(Scene& scene) {
    if (Camera* c = PickMain(CamerasOf(scene).cameras, [](const Ref<Camera>& r) { return r.get(); })) return c;
    // While a scene loads, objects wake before any camera is enabled: look through the tree.
    return PickMain(scene.FindObjectsOfType<Camera>(), [](Camera* c) { return c; });
}

std::vector<Camera*> Camera::All(Scene& scene) {
    std::vector<Camera*> all;
    for (const Ref<Camera>& ref : CamerasOf(scene).cameras)
        if (Camera* c = ref.get(); c && c->isActiveAndEnabled()) all.push_back(c);
    return all;
}

bool Camera::AnySees(Scene& scene, const Bounds& bounds) {
    for (const Ref<Camera>& ref : CamerasOf(scene).cameras)
        if (Camera* c = ref.get(); c && c->isActiveAndEnabled() && c->SeesBounds(bounds)) return true;
    return false;
}

int Camera::pixelWidth() const { return Input::Of(scene()).screenWidth(); }
int Camera::pixelHeight() const { return Input::Of(scene()).screenHeight(); }

// A 1080 x 1920 screen gives 0.5625; a screen without height gives 1 instead of a division by
// zero.
float Camera::aspect() const {
    int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

// With a 60 degree view tanHalf is about 0.577, so a point 10 ahead and 5.77 up has ndcY 1 and
// lands on the top edge, y = 1920 on a screen that tall.
Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Transform& t = transform();
    Vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A point in the camera's own plane has no screen position; keep it far off screen, not NaN.
    float depthForDivide = std::abs(local.z) < 1e-6f ? 1e-6f : local.z;
    float ndcX = local.x / (depthForDivide * tanHalf * aspect());
    float ndcY = local.y / (depthForDivide * tanHalf);
    return {(ndcX + 1) * 0.5f * static_cast<float>(pixelWidth()), (ndcY + 1) * 0.5f * static_cast<float>(pixelHeight()),
            local.z};
}

Ray Camera::ScreenPointToRay(const Vec2& pixels) const {
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    float w = static_cast<float>(std::max(pixelWidth(), 1));
    float h = static_cast<float>(std::max(pixelHeight(), 1));
    Vec3 local{(2 * pixels.x / w - 1) * tanHalf * aspect(), (2 * pixels.y / h - 1) * tanHalf, 1};
    const Transform& t = transform();
    Ray ray;
    ray.direction = glm::normalize(t.rotation() * local);
    // The unnormalised local has z = 1, so scaling it by nearClipPlane puts the origin on the near
    // plane itself and not on a sphere around the camera.
    ray.origin = t.position() + t.rotation() * (local * nearClipPlane);
    return ray;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    float w = static_cast<float>(std::max(pixelWidth(), 1));
    float h = static_cast<float>(std::max(pixelHeight(), 1));
    Vec3 local{(2 * screen.x / w - 1) * tanHalf * aspect() * screen.z, (2 * screen.y / h - 1) * tanHalf * screen.z, screen.z};
    return transform().position() + transform().rotation() * local;
}

// Tests the sphere around the box, with r as half the diagonal, so a box just past an edge may
// still count as seen.
bool Camera::SeesBounds(const Bounds& bounds) const {
    const Transform& t = transform();
    Vec3 c = glm::inverse(t.rotation()) * (bounds.center - t.position());
    float r = glm::length(bounds.extents);
    if (c.z < nearClipPlane - r || c.z > farClipPlane + r) return false;
    float tanY = std::tan(glm::radians(fieldOfView) * 0.5f);
    float tanX = tanY * aspect();
    // Signed distances to the four side planes, outward normals.
    auto outside = [&](float along, float tanHalf) {
        // The normal leans outward from the side plane: with tanHalf 1, c.z 10 and r 1, along = 12
        // is 1.41 outside and fails, while 11 is 0.71 outside and still touches.
        Vec2 n = glm::normalize(Vec2(1, -tanHalf));
        return n.x * along + n.y * c.z > r;
    };
    return !outside(c.x, tanX) && !outside(-c.x, tanX) && !outside(c.y, tanY) && !outside(-c.y, tanY);
}

Mat4 Camera::ProjectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // Our camera looks along its +z with +x to the right; the projection looks down -z, so z flips.
    Mat4 cameraToWorld = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    // The flip comes after the inverse: a point 5 units ahead of the camera ends up at view z =
    // -5.
    return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

}  // namespace islet
