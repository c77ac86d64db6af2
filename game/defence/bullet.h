#pragma once
// Bullet: flies straight at its target every frame, at speed units per
// second, and hits it once it is within one step: an impact effect shows and
// the target takes damage (the player's health for an enemy's bullet, the
// enemy's otherwise). A bullet whose target is gone vanishes without effect;
// an enemy's bullet also vanishes 1.5 s after it was fired.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace game {

class Bullet : public islet::Component {
    ISLET_COMPONENT(Bullet)
public:
    islet::Ref<islet::Transform> target;  // what the bullet homes in on
    int damage = 0;
    float speed = 70;                             // units per second
    islet::Ref<islet::SceneObject> impactEffect;  // template shown at impact; removes itself after 2 s
    bool isEnemyBullet = false;                   // set on the template of the ranged enemies' bullets

    void Seek(islet::Ref<islet::Transform> newTarget) { target = newTarget; }
    void SetDamage(int newDamage) { damage = newDamage; }
    void SetSpeed(float newSpeed) { speed = newSpeed; }
    // Shows the impact, removes the bullet and deals its damage.
    void HitTarget();

private:
    void OnFirstFrame() override;
    void OnFrame() override;

    bool hit_ = false;  // a bullet hits once, though its removal waits for the end of the frame
};

}  // namespace game
