/*
 * Builds a camera's matrices and view planes once, then answers questions from them: where a world
 * point lands on the screen, which way a pixel looks, and whether a sphere may be visible. Make
 * must fill the structure first, because the queries rely on its combined matrix, its size and its
 * normalised planes.
 */
#include "apps/islet/window/camera_view.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace islet::window {

CameraView CameraView::Make(const Vec3& position, const Quat& rotation, float fovDegrees, float nearClip,
                            float farClip, int width, int height) {
    CameraView c;
    // At least one pixel each way keeps the aspect ratio and the divisions in ScreenDirection
    // finite.
    c.width = std::max(width, 1);
    c.height = std::max(height, 1);
    c.position = position;
    Mat4 pose = glm::translate(Mat4(1), position) * glm::mat4_cast(glm::normalize(rotation));
    c.view = glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(pose);
    float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
    float fov = glm::radians(std::clamp(fovDegrees, 1.0f, 179.0f));
    nearClip = std::max(nearClip, 1e-3f);
    // Keeps the depth range from collapsing: near 0.5 with far 0.6 becomes 0.5 to 1.0.
    farClip = std::max(farClip, nearClip * 2);
    c.projection = glm::perspective(fov, aspect, nearClip, farClip);
    c.viewProjection = c.projection * c.view;
    // Each plane is the sum or difference of the matrix's last row and one other row.
    const Mat4& m = c.viewProjection;
    Vec4 rows[4];
    // GLM stores columns, so a row is gathered from one component of each.
    for (int r = 0; r < 4; ++r) rows[r] = Vec4(m[0][r], m[1][r], m[2][r], m[3][r]);
    for (int axis = 0; axis < 3; ++axis) {
        c.planes[axis * 2] = rows[3] + rows[axis];
        c.planes[axis * 2 + 1] = rows[3] - rows[axis];
    }
    // Unit normals make plane distances world lengths, which SeesSphere compares with a radius.
    for (Vec4& plane : c.planes) plane /= glm::length(Vec3(plane));
    return c;
}

Vec3 CameraView::WorldToScreen(const Vec3& world) const {
    Vec4 clip = viewProjection * Vec4(world, 1);
    // Points at or behind the eye have no usable perspective divide; depth -1 marks them as off
    // the view.
    if (clip.w <= 1e-6f) return {0, 0, -1};
    Vec3 ndc = Vec3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(width), (ndc.y * 0.5f + 0.5f) * static_cast<float>(height),
            ndc.z * 0.5f + 0.5f};
}

bool CameraView::SeesSphere(const Vec3& center, float radius) const {
    for (const Vec4& plane : planes)
        if (glm::dot(Vec3(plane), center) + plane.w < -radius) return false;
    return true;
}

Vec3 CameraView::ScreenDirection(const Vec2& pixels) const {
    Vec2 ndc{pixels.x / static_cast<float>(width) * 2 - 1, pixels.y / static_cast<float>(height) * 2 - 1};
    Mat4 inverse = glm::inverse(viewProjection);
    Vec4 nearPoint = inverse * Vec4(ndc, -1, 1);
    Vec4 farPoint = inverse * Vec4(ndc, 1, 1);
    return glm::normalize(Vec3(farPoint) / farPoint.w - Vec3(nearPoint) / nearPoint.w);
}

}  // namespace islet::window
