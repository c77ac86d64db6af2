/*
 * Makes a camera trail its target: OnFirstFrame stores the starting offset as a length and a
 * direction, and OnFrame steers toward the target plus that offset. Without a target the camera
 * stays where it is.
 */
#include "game/player/camera_follow.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"

namespace game {

using namespace islet;

namespace {

// Both followers register the same fields; the members live in the shared base.
template <class T>
void DescribeFollower(TypeBuilder<T>& type) {
    type.template Field<float>("distance", &T::distance)
        .template Field<Vec3>("direction", &T::direction)
        .template Field<Ref<Transform>>("target", &T::target)
        .template Field<float>("speedMult", &T::speedMult);
}

}  // namespace

ISLET_REGISTER(CameraFollow) { DescribeFollower(type); }

ISLET_REGISTER(CameraFollowing) { DescribeFollower(type); }

void FollowCameraBase::OnFirstFrame() {
    Transform* followed = target.get();
    if (!followed) return;
    const Vec3 offset = transform().position() - followed->position();
    distance = glm::length(offset);
    // A camera placed exactly on its target gets a zero direction instead of a division by zero.
    direction = distance > 0 ? offset / distance : Vec3(0, 0, 0);
}

void FollowCameraBase::OnFrame() {
    Transform* followed = target.get();
    if (!followed) return;
    const Vec3 desired = followed->position() + direction * distance;
    // With speedMult 5, a frame of 0.02 closes a tenth of the gap; the upper bound keeps a long
    // frame from overshooting.
    const float factor = glm::clamp(scene().time.deltaTime * speedMult, 0.0f, 1.0f);
    const Vec3 current = transform().position();
    transform().SetPosition({current.x + (desired.x - current.x) * factor, desired.y,
                             current.z + (desired.z - current.z) * factor});
}

}  // namespace game
