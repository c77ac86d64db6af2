#pragma once
// Turret: a built turret. Twice a second it picks the nearest object tagged
// enemyTag within range while its model is on screen; every frame it turns
// its head toward the target about the vertical axis and fires homing
// bullets at fireRate shots per second. A target is kept until it is removed
// or a nearer one is picked.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace islet {
class MeshRenderer;
}

namespace game {

class Turret : public islet::Component {
    ISLET_COMPONENT(Turret)
public:
    islet::Ref<islet::Transform> target;          // the current aim; absent until the first pick
    islet::Ref<islet::MeshRenderer> rend;         // new targets are picked only while it is visible
    int turretDamage = 35;                        // per bullet
    float speed = 10;                             // turning rate factor, per second
    islet::Ref<islet::SceneObject> rotatingPart;  // the head that turns
    std::string enemyTag = "Enemy";
    float range = 5;                                // pick range, units
    float fireRate = 5;                             // shots per second
    float fireCountdown = 0;                        // seconds until the next shot
    islet::Ref<islet::SceneObject> bulletTemplate;  // carries Bullet
    islet::Ref<islet::Transform> firePoint;         // where bullets start, with its rotation

    // Picks the nearest tagged object within range while the model is visible; keeps the target otherwise.
    void UpdateTarget();
    // A bullet from the fire point, homing in on the target with turretDamage.
    void Shoot();

private:
    void OnFirstFrame() override;
    void OnFrame() override;

    std::vector<islet::SceneObject*> candidates_;  // reused by every pick
};

}  // namespace game
