/*
 * Drives the run once the shared start flag is set: each frame the object advances, its capsule
 * follows the height of its second child, and the pointer shifts the character and the look-at
 * object sideways. The flag is static, so OnFirstFrame clears whatever an earlier level left
 * before Delay raises it again. lastMousePos carries the pointer between frames, which makes a
 * drag a series of per-frame steps.
 */
#include "game/prototypes/runner/char_move.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/physics/colliders.h"
#include "engine/present/animation_controller.h"
#include "engine/routine/routine.h"

namespace game {

using namespace islet;

bool CharMove::start = false;

ISLET_REGISTER(CharMove) {
    type.Field("movespeed", &CharMove::movespeed)
        .SharedField("start", &CharMove::start)
        .Field("MoveSpeedSide", &CharMove::MoveSpeedSide)
        .Field("bounds", &CharMove::bounds)
        .Field("character", &CharMove::character)
        .Field("Anims", &CharMove::Anims)
        .Field("Models", &CharMove::Models)
        .Field("LookAt", &CharMove::LookAt)
        .Field("lastMousePos", &CharMove::lastMousePos)
        .Field("maxNormSwipe", &CharMove::maxNormSwipe)
        .Field("x", &CharMove::x)
        .Field("ForceMax", &CharMove::ForceMax)
        .Field("HoverboardPos", &CharMove::HoverboardPos)
        .Op("StartGame", &CharMove::StartGame);
}

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

void SetX(Transform& t, float x) {
    Vec3 p = t.position();
    t.SetPosition(Vec3(x, p.y, p.z));
}

void KeepWithin(Transform& t, float bounds) {
    const float x = t.position().x;
    if (x < -bounds) SetX(t, -bounds);
    if (x > bounds) SetX(t, bounds);
}

}  // namespace

void CharMove::StartGame() {
    StartRoutine(Delay());
}

Routine CharMove::Delay() {
    co_await Seconds(1);
    start = true;
    for (const Ref<AnimationController>& anim : Anims)
        if (AnimationController* a = anim.get()) a->SetBool("Run", true);
}

void CharMove::OnFirstFrame() {
    start = false;
    StartRoutine(Delay());
}

void CharMove::OnFrame() {
    if (!start) return;
    const float dt = scene().time.deltaTime;
    Transform& self = transform();
    self.Translate(self.forward() * (dt * movespeed));

    if (Transform* second = self.GetChild(1))
        if (auto* capsule = GetComponent<CapsuleCollider>()) capsule->center = Vec3(0, second->position().y + 1, 0);

    const Input& input = Input::Of(scene());
    const Vec2 pointer = input.primaryPosition();
    // Storing the pointer on the press makes the first step of a drag 0 instead of a jump from
    // where the last drag ended.
    if (input.primaryPressedThisFrame()) lastMousePos = Vec3(pointer, 0);
    if (input.primaryHeld()) {
        // A screen narrower than two pixels has no half to measure a drag by.
        const int half = input.screenWidth() / 2;
        float offset = 0;
        // On a screen 1000 pixels wide, a step of 50 pixels with maxNormSwipe 15 gives 15 * 50 /
        // 500 = 1.5 units.
        if (half > 0)
            offset = std::clamp(maxNormSwipe * ((pointer.x - lastMousePos.x) / static_cast<float>(half)), -maxNormSwipe,
                                maxNormSwipe);
        // Written on every held frame, so a value set in the scene has no effect on dragging.
        MoveSpeedSide = 3;
        Transform& body = character->transform();
        // Only part of the offset is applied: at a frame time of 0.02 s the share is 0.06, so an
        // offset of 1.5 moves the character by 0.09.
        const float bodyX = body.position().x + offset * Clamp01(dt * MoveSpeedSide);
        SetX(body, bodyX);
        if (Transform* lead = LookAt.get()) {
            const float leadX = lead->position().x;
            // The share reaches 1 at a frame time of 0.0005 s, so in ordinary frames the lead
            // lands exactly on bodyX + offset.
            SetX(*lead, leadX + ((bodyX + offset) - leadX) * Clamp01(dt * 2000));
        }
        // The limits come after both moves and apply to each object separately, so at an edge the
        // two can end at the same x.
        KeepWithin(body, bounds);
        if (Transform* lead = LookAt.get()) KeepWithin(*lead, bounds);
        lastMousePos = Vec3(pointer, 0);
    }
    if (input.primaryReleasedThisFrame()) {
        if (Transform* lead = LookAt.get()) {
            // On release the lead returns to straight ahead of the character along z, keeping its
            // own height, which ends the sideways aim.
            const Vec3 body = character->transform().position();
            lead->SetPosition(Vec3(body.x, lead->position().y, body.z + 3.86f));
        }
    }
}

}  // namespace game
