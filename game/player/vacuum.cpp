/*
 * Draws an item in after the player touches it and counts it when it meets a suction zone. The
 * player's touch sets suck, which lets OnFrame move and turn the item, and starts a routine that
 * shrinks it on its own clock. The suction zone counts and removes the item whether or not it was
 * being pulled.
 */
#include "game/player/vacuum.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "game/common/score_system.h"

namespace game {

ISLET_REGISTER(Vacuum) {
    type.Field("NewSlimePos", &Vacuum::NewSlimePos)
        .Field("suck", &Vacuum::suck)
        .Field("minScale", &Vacuum::minScale)
        .Field("maxScale", &Vacuum::maxScale)
        .Field("repeatable", &Vacuum::repeatable)
        .Field("speed", &Vacuum::speed)
        .Field("duration", &Vacuum::duration)
        .Field("Icosphere", &Vacuum::Icosphere);
}

namespace {
constexpr float kRemovalDelay = 0.5f;

islet::Quat Nlerp(islet::Quat from, islet::Quat to, float t) {
    // The shorter way round: q and -q are the same rotation.
    if (glm::dot(from, to) < 0) to = -to;
    // A weighted sum of two unit quaternions is usually shorter than 1, so it is scaled back to a
    // valid rotation.
    return glm::normalize(from * (1 - t) + to * t);
}
}  // namespace

void Vacuum::OnTriggerEnter(const islet::Collider& other) {
    if (other.CompareTag("Player")) {
        suck = true;
        StartRoutine(RepeatLerp(maxScale, minScale, duration));
    } else if (other.CompareTag("Vacuum")) {
        // Counted at contact, not when the delayed removal happens.
        ++ScoreSystem::slimeScore;
        scene().Remove(object(), kRemovalDelay);
        if (Icosphere) scene().Remove(*Icosphere, kRemovalDelay);
    }
}

void Vacuum::OnFrame() {
    if (!suck || !NewSlimePos) return;
    // A share of the remaining distance, so the item slows as it nears: speed 2 at 0.02 s covers 4
    // percent a frame. The clamp stops a long frame from overshooting.
    float t = std::clamp(scene().time.deltaTime * speed, 0.0f, 1.0f);
    islet::Transform& self = transform();
    self.SetPosition(islet::Lerp(self.position(), NewSlimePos->position(), t));
    self.SetRotation(Nlerp(self.rotation(), NewSlimePos->rotation(), t));
}

islet::Routine Vacuum::RepeatLerp(islet::Vec3 a, islet::Vec3 b, float time) {
    // A zero duration shrinks in one frame rather than dividing by zero.
    const float rate = time > 0 ? speed / time : 0;
    float i = 0;
    while (i < 1) {
        i = rate > 0 ? i + scene().time.deltaTime * rate : 1;
        transform().localScale = i >= 1 ? b : a + (b - a) * i;
        co_await islet::NextFrame();
    }
}

}  // namespace game
