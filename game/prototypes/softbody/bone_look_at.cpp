/*
 * Eases a target point and a set of bones a little further each frame. The target first turns
 * toward the owner and then moves to the owner's x and z; the bones then follow the target's new
 * rotation, so they lag behind something that lags itself. The steps scale with the frame time.
 */
#include "game/prototypes/softbody/bone_look_at.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/data/registry.h"

namespace game {

using namespace islet;

ISLET_REGISTER(BoneSpringWeight) {
    type.Field("Weight", &BoneSpringWeight::Weight);
}

ISLET_REGISTER(BoneLookAt) {
    type.Field("Bones", &BoneLookAt::Bones)
        .Field("Target", &BoneLookAt::Target)
        .Field("Spring", &BoneLookAt::Spring)
        .Field("of", &BoneLookAt::of)
        .Field("LightColor", &BoneLookAt::LightColor);
}

namespace {

float Clamp01(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}

// The normalised linear interpolation of two rotations, along the shorter way.
Quat Nlerp(const Quat& from, Quat to, float t) {
    // A quaternion and its negative are the same rotation; flipping one when the dot product is
    // negative avoids the long way round.
    if (glm::dot(from, to) < 0) to = -to;
    Quat mixed = from * (1 - t) + to * t;
    float length = glm::length(mixed);
    return length > 0 ? mixed / length : to;
}

}  // namespace

void BoneLookAt::OnFirstFrame() {
    for (const Ref<Transform>& bone : Bones)
        if (Transform* t = bone.get()) t->object().AddComponent<BoneSpringWeight>();
}

void BoneLookAt::OnFrame() {
    Transform* target = Target.get();
    if (!target) return;
    const float dt = scene().time.deltaTime;
    const Vec3 owner = transform().position();
    const Vec3 from = target->position();

    // With the target right on the owner there is no direction to face: it keeps the aim it had.
    Vec3 toOwner = owner - from;
    Quat aim = target->rotation();
    if (glm::length(toOwner) > 1e-6f) {
        Vec3 euler = QuatToEuler(LookRotation(toOwner, kUp));
        // Dropping z keeps the target free of roll.
        aim = EulerToQuat(Vec3(euler.x, euler.y, 0));
    }
    target->SetRotation(Nlerp(target->rotation(), aim, Clamp01(dt * Spring)));
    // At a frame time of 0.02 this covers 0.08 of the remaining distance. The height stays the
    // target's own.
    target->SetPosition(Lerp(from, Vec3(owner.x, from.y, owner.z), dt * 4));

    // Read after the turn above, so the bones chase this frame's aim.
    const Quat goal = target->rotation() * of;
    for (const Ref<Transform>& bone : Bones)
        if (Transform* t = bone.get()) t->SetRotation(Nlerp(t->rotation(), goal, Clamp01(dt * 5)));
}

}  // namespace game
