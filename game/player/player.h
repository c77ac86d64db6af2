#pragma once
// Player: the player character's controller. Moves the character with the
// on-screen joystick through its character mover, applies gravity, turns it
// toward the direction of travel (or toward the slime the vacuum holds),
// drives the "Run" and "Die" animation parameters and reacts to the refinery,
// market and medbay trigger volumes.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/layer_mask.h"
#include "game/common/player_life.h"

namespace islet {
class AnimationController;
class CharacterMover;
class Joystick;
class ParticleEffect;
class PhysicsBody;
}  // namespace islet

namespace game {

class PlayerHP;

class Player : public islet::Component, public PlayerLife {
    ISLET_COMPONENT(Player)

public:
    // The first active player in the scene: the hub's, when it names one that is active.
    static Player* Find(islet::Scene& scene);

    float moveForce = 5;       // units per second at full deflection; 0 while dead, 1 while the vacuum holds a slime
    float rotationSpeed = 30;  // turning: interpolation factor per second
    islet::Ref<islet::AnimationController> anim;  // bools "Run" and "Die"
    islet::Ref<islet::PhysicsBody> myBody;        // not used by the behaviour
    islet::Ref<PlayerHP> playerHp;
    islet::Ref<islet::CharacterMover> controller;
    islet::Ref<islet::Transform> groundCheck;  // centre of the ground test, at the feet
    float gravity = -9.81f;                    // units per second squared
    float groundDistance = 0;                  // radius of the ground test sphere
    islet::LayerMask groundMask;               // layers that count as ground
    islet::Ref<islet::Joystick> joystick;
    islet::Ref<islet::ParticleEffect> Coins;  // coin burst at the refinery
    islet::Ref<islet::SceneObject> HealthVFX;
    islet::Ref<islet::SceneObject> marketMenu;
    islet::Ref<islet::ParticleEffect> tornadoEffect;  // the suction swirl at the nozzle
    islet::Vec3 velocity{0, 0, 0};                    // the fall; only y changes
    bool isGrounded = false;
    bool isVacuuming = false;  // set by the vacuum while it holds a slime
    islet::Ref<islet::Transform> slimeToLookAt;
    float vacuumWaitSpeed = 1.2f;  // seconds the vacuum holds a caught slime

    // moveForce = moveSpeed.
    void SetMovementSpeed(int moveSpeed);
    // Plays / stops the suction swirl at the nozzle.
    void EnableParticleEffect();
    void DisableParticleEffect();
    // vacuumWaitSpeed = the stored "VacuumSpeed", when the store holds a finite 0 to 10 (else it stays,
    // with a warning).
    void LoadVacuumValues();
    // Health reached 0: "Die" on, speed 0, the hub shows its respawn panel.
    void Dead() override;
    // Revives the health, restores the hub's playerMoveSpeed, "Die" off. The character is not moved.
    void Respawn();

private:
    void OnWake() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnTriggerEnter(const islet::Collider& other) override;
    void OnTriggerStay(const islet::Collider& other) override;
    void OnTriggerLeave(const islet::Collider& other) override;

    void Move();
    void Turn(float h, float v);
    void FaceSlime();
    void SetAnimBool(const char* name, bool value);
    islet::Vec2 JoystickAxes() const;
};

}  // namespace game
