/*
 * Flies a projectile to its target and deals its damage on contact. Each frame OnFrame removes the
 * bullet if the target is gone, calls HitTarget if it is within reach, or moves one step closer.
 * HitTarget sets hit_ first, and from then on both methods return at once until the object is
 * removed.
 */
#include "game/defence/bullet.h"

#include "engine/core/scene.h"
#include "engine/data/clone.h"
#include "engine/data/registry.h"
#include "game/defence/enemy_hp.h"
#include "game/defence/player_hp.h"

namespace game {

using islet::Vec3;

namespace {
constexpr float enemyBulletLife = 1.5f;
constexpr float impactLife = 2;
}  // namespace

ISLET_REGISTER(Bullet) {
    type.Field("target", &Bullet::target)
        .Field("damage", &Bullet::damage)
        .Field("speed", &Bullet::speed)
        .Field("impactEffect", &Bullet::impactEffect)
        .Field("isEnemyBullet", &Bullet::isEnemyBullet)
        .Op("SetDamage", &Bullet::SetDamage)
        .Op("SetSpeed", &Bullet::SetSpeed)
        .Op("HitTarget", &Bullet::HitTarget);
}

void Bullet::OnFirstFrame() {
    if (isEnemyBullet) scene().Remove(object(), enemyBulletLife);
}

void Bullet::OnFrame() {
    if (hit_) return;
    islet::Transform* aim = target.get();
    if (!aim) {
        scene().Remove(object());
        return;
    }
    const Vec3 dir = aim->position() - transform().position();
    const float step = speed * scene().time.deltaTime;
    // At speed 70 and a 0.02 s frame the step is 1.4, so a target that near is hit instead of
    // overshot. With a step of 0 or more, a bullet exactly on its target also ends here, and
    // normalize below gets no zero vector.
    if (glm::length(dir) <= step) {
        HitTarget();
        return;
    }
    transform().Translate(glm::normalize(dir) * step);
}

void Bullet::HitTarget() {
    if (hit_) return;
    hit_ = true;
    if (impactEffect) {
        if (islet::SceneObject* effect = islet::Clone(*impactEffect, transform().position(), transform().rotation()))
            scene().Remove(*effect, impactLife);
    }
    scene().Remove(object());
    if (isEnemyBullet) {
        // The player is looked up in the scene, so target steers an enemy's bullet but does not
        // choose who is hurt.
        if (PlayerHP* health = PlayerHP::Find(scene())) health->TakeDamage(damage);
    } else if (islet::Transform* aim = target.get()) {
        if (EnemyHP* health = aim->object().GetComponent<EnemyHP>()) health->TakeDamage(damage);
    }
}

}  // namespace game
