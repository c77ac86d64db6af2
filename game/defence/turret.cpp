/*
 * Splits the turret's work between a slow timer and the frame. The timer searches the scene by tag
 * and stores its pick in target; the frame reads that reference, turns the head and counts down to
 * the next shot. Shoot clones the bullet template and passes the same target on, so the bullet
 * does its own homing. With no target the frame ends early, and neither the head nor the countdown
 * moves.
 */
#include "game/defence/turret.h"

#include <limits>

#include "engine/core/scene.h"
#include "engine/data/clone.h"
#include "engine/data/registry.h"
#include "engine/present/renderer.h"
#include "game/defence/bullet.h"

namespace game {

using islet::Quat;
using islet::Vec3;

namespace {
constexpr float pickPeriod = 0.5f;
const char* const pickName = "UpdateTarget";
}  // namespace

ISLET_REGISTER(Turret) {
    type.Field("target", &Turret::target)
        .Field("rend", &Turret::rend)
        .Field("turretDamage", &Turret::turretDamage)
        .Field("speed", &Turret::speed)
        .Field("rotatingPart", &Turret::rotatingPart)
        .Field("enemyTag", &Turret::enemyTag)
        .Field("range", &Turret::range)
        .Field("fireRate", &Turret::fireRate)
        .Field("fireCountdown", &Turret::fireCountdown)
        .Field("bulletTemplate", &Turret::bulletTemplate)
        .Field("firePoint", &Turret::firePoint)
        .Op("UpdateTarget", &Turret::UpdateTarget)
        .Op("Shoot", &Turret::Shoot);
}

void Turret::OnFirstFrame() {
    InvokeRepeating(pickName, 0, pickPeriod, [this] { UpdateTarget(); });
}

void Turret::UpdateTarget() {
    scene().FindObjectsWithTag(enemyTag, candidates_);
    const Vec3 here = transform().position();
    // Starting at infinity lets the first candidate win; the strict comparison keeps the earlier
    // one of two at equal distance.
    float shortest = std::numeric_limits<float>::infinity();
    islet::SceneObject* nearest = nullptr;
    for (islet::SceneObject* enemy : candidates_) {
        const float distance = glm::distance(here, enemy->transform().position());
        if (distance < shortest) {
            shortest = distance;
            nearest = enemy;
        }
    }
    // A failed pick leaves target as it was. With range 5 and the nearest enemy at 6, the turret
    // goes on aiming at its former target, if that still exists.
    if (nearest && shortest <= range && rend && rend->isVisible()) target = &nearest->transform();
}

void Turret::OnFrame() {
    islet::Transform* aim = target.get();
    if (!aim) return;
    if (islet::SceneObject* head = rotatingPart.get()) {
        const Vec3 toward = aim->position() - transform().position();
        // Straight above or below there is no heading to turn to.
        if (toward.x != 0 || toward.z != 0) {
            const Quat look = islet::LookRotation(toward);
            // At speed 10 a frame of 0.02 s turns 0.2 of the way. Frames of 0.1 s or longer give
            // 1, and the clamp keeps slerp from overshooting.
            const float fraction = glm::clamp(scene().time.deltaTime * speed, 0.0f, 1.0f);
            const Quat turned = glm::slerp(head->transform().rotation(), look, fraction);
            // Just the heading is kept, so the head stays level when the target is higher or
            // lower.
            head->transform().SetEulerAngles(Vec3(0, islet::QuatToEuler(turned).y, 0));
        }
    }
    // Fires at most once a frame, and the reset drops any overshoot. At 5 shots per second the
    // wait is 0.2 s; with frames of 0.06 s the next shot comes after four frames, at 0.24 s.
    if (fireCountdown <= 0) {
        Shoot();
        // A rate of 0 or less would make the wait infinite or negative: such a turret does not fire again.
        fireCountdown = fireRate > 0 ? 1 / fireRate : std::numeric_limits<float>::infinity();
    }
    fireCountdown -= scene().time.deltaTime;
}

void Turret::Shoot() {
    if (!bulletTemplate) return;
    const islet::Transform* from = firePoint.get();
    const Vec3 position = from ? from->position() : transform().position();
    const Quat rotation = from ? from->rotation() : transform().rotation();
    islet::SceneObject* bullet = islet::Clone(*bulletTemplate, position, rotation);
    if (!bullet) return;
    if (Bullet* shot = bullet->GetComponent<Bullet>()) {
        // Speed is not set here, so the bullet keeps its template's value.
        shot->target = target;
        shot->damage = turretDamage;
    }
}

}  // namespace game
