#include "game/player/player.h"

#include <cmath>

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/prefs/prefs.h"
#include "game/progress/game_manager.h"
#include "game/progress/pref_keys.h"

namespace game {

using namespace islet;

ISLET_REGISTER(Player) {
    type.Field("moveForce", &Player::moveForce)
        .Field("rotationSpeed", &Player::rotationSpeed)
        .Field("groundCheck", &Player::groundCheck)
        .Field("gravity", &Player::gravity)
        .Field("groundDistance", &Player::groundDistance)
        .Field("HealthVFX", &Player::HealthVFX)
        .Field("marketMenu", &Player::marketMenu)
        .Field("velocity", &Player::velocity)
        .Field("isGrounded", &Player::isGrounded)
        .Field("isVacuuming", &Player::isVacuuming)
        .Field("slimeToLookAt", &Player::slimeToLookAt)
        .Field("vacuumWaitSpeed", &Player::vacuumWaitSpeed)
        .Op("SetMovementSpeed", &Player::SetMovementSpeed)
        .Op("EnableParticleEffect", &Player::EnableParticleEffect)
        .Op("DisableParticleEffect", &Player::DisableParticleEffect)
        .Op("LoadVacuumValues", &Player::LoadVacuumValues)
        .Op("Dead", &Player::Dead)
        .Op("Respawn", &Player::Respawn);
}

void Player::SetMovementSpeed(int moveSpeed) { moveForce = static_cast<float>(moveSpeed); }

void Player::EnableParticleEffect() {}

void Player::DisableParticleEffect() {}

void Player::LoadVacuumValues() {
    PreferenceStore& prefs = Prefs::Of(scene());
    if (prefs.HasKey(prefkey::vacuumSpeed)) vacuumWaitSpeed = prefs.GetFloat(prefkey::vacuumSpeed);
}

void Player::Dead() {
    moveForce = 0;
    if (GameManager* hub = GameManager::Instance.get()) hub->EnableRespawnPanel();
}

void Player::Respawn() {
    // Without a hub the normal speed is the hub's default, so a respawned player can always move.
    GameManager* hub = GameManager::Instance.get();
    moveForce = static_cast<float>(hub ? hub->playerMoveSpeed : 5);
}

void Player::OnWake() {}

void Player::OnFirstFrame() {}

void Player::OnFrame() {
    Move();
    const Vec2 axes = JoystickAxes();
    if (axes.x != 0 || axes.y != 0) {
        if (!isVacuuming) Turn(axes.x, axes.y);
    }
    if (isVacuuming) {
        if (Transform* slime = slimeToLookAt.get()) {
            const Vec3 own = transform().position();
            const Vec3 slimePosition = slime->position();
            const Vec3 point{slimePosition.x, own.y, slimePosition.z};
            if (glm::dot(point - own, point - own) > 1e-12f) transform().LookAt(point, kUp);
        }
    }
}

void Player::OnTriggerEnter(const Collider&) {}

void Player::OnTriggerStay(const Collider&) {}

void Player::OnTriggerLeave(const Collider&) {}

void Player::Move() {}

void Player::Turn(float h, float v) {
    const float heading = std::atan2(h, v) * 180.0f / 3.14159265358979f;
    const float factor = glm::clamp(scene().time.deltaTime * rotationSpeed, 0.0f, 1.0f);
    transform().SetRotation(glm::slerp(transform().rotation(), EulerToQuat({0, heading, 0}), factor));
}

Vec2 Player::JoystickAxes() const { return {0, 0}; }

}  // namespace game
