/*
 * Moves the character every frame, alive or dead, and lets the joystick drive animation and
 * heading only while health is above zero, so a dead body still falls. Other code steers it
 * through public fields: moveForce scales the walk, and isVacuuming hands the heading over from
 * the direction of travel to slimeToLookAt. Dead and Respawn form a pair around the hub: the first
 * zeroes the speed and opens the panel, the second revives and takes the speed back from the hub.
 * Trigger volumes are told apart by their tags.
 */
#include "game/player/player.h"

#include <cmath>
#include <numbers>

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/queries.h"
#include "engine/present/animation_controller.h"
#include "engine/present/particle_effect.h"
#include "engine/ui/joystick.h"
#include "game/common/game_manager.h"
#include "game/common/pref_keys.h"
#include "game/common/score_system.h"
#include "game/common/stored_values.h"
#include "game/defence/player_hp.h"

namespace game {

using namespace islet;

namespace {
// The debug key's blow.
constexpr int debugDamage = 5;
// Seconds; a stored hold longer than this (or not a number) would keep every caught slime for good.
constexpr float maxVacuumWait = 10;
// Pressed into the ground so the mover keeps touching it.
constexpr float groundedFallSpeed = -2;
// Damage and revive are reached by their registered names: a health component that does not offer
// them is skipped.
void CallHealth(PlayerHP& health, const char* op, const OpArg& arg) {
    if (health.Type().FindOp(op)) InvokeOperation(health, op, arg);
}
}  // namespace

ISLET_REGISTER(Player) {
    type.Field("moveForce", &Player::moveForce)
        .Field("rotationSpeed", &Player::rotationSpeed)
        .Field("anim", &Player::anim)
        .Field("myBody", &Player::myBody)
        .Field("playerHp", &Player::playerHp)
        .Field("controller", &Player::controller)
        .Field("groundCheck", &Player::groundCheck)
        .Field("gravity", &Player::gravity)
        .Field("groundDistance", &Player::groundDistance)
        .Field("groundMask", &Player::groundMask)
        .Field("joystick", &Player::joystick)
        .Field("Coins", &Player::Coins)
        .Field("HealthVFX", &Player::HealthVFX)
        .Field("marketMenu", &Player::marketMenu)
        .Field("tornadoEffect", &Player::tornadoEffect)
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

Player* Player::Find(islet::Scene& scene) {
    // Every slime looks for the player on its first frame; the hub spares it a walk through the whole island.
    if (GameManager* hub = GameManager::Instance.get())
        if (islet::SceneObject* o = hub->player.get(); o && o->activeInHierarchy())
            if (Player* player = o->GetComponent<Player>()) return player;
    // Reached when there is no hub, when its player is unset or inactive, or when that object
    // carries no Player component.
    return scene.FindObjectOfType<Player>();
}

// Overwrites whatever speed is in force, including the 0 that Dead sets; Move reads the new value
// on its next run.
void Player::SetMovementSpeed(int moveSpeed) {
    moveForce = static_cast<float>(moveSpeed);
}

void Player::EnableParticleEffect() {
    if (ParticleEffect* swirl = tornadoEffect.get()) swirl->Play();
}

void Player::DisableParticleEffect() {
    if (ParticleEffect* swirl = tornadoEffect.get()) swirl->Stop();
}

void Player::LoadVacuumValues() {
    vacuumWaitSpeed = ReadStoredFloat(scene(), prefkey::vacuumSpeed, vacuumWaitSpeed, 0, maxVacuumWait);
}

void Player::Dead() {
    SetAnimBool("Die", true);
    // Stops the walk because Move multiplies the joystick by it. The fall is kept apart in
    // velocity and goes on.
    moveForce = 0;
    if (GameManager* hub = GameManager::Instance.get()) hub->EnableRespawnPanel();
}

void Player::Respawn() {
    if (PlayerHP* health = playerHp.get()) CallHealth(*health, "Revive", OpArg{});
    // Without a hub the normal speed is the hub's default, so a respawned player can always move.
    GameManager* hub = GameManager::Instance.get();
    moveForce = static_cast<float>(hub ? hub->playerMoveSpeed : 5);
    SetAnimBool("Die", false);
}

// Keeps the coin burst silent until OnTriggerEnter decides to play it.
void Player::OnWake() {
    if (ParticleEffect* coins = Coins.get()) coins->Stop();
}

void Player::OnFirstFrame() {
    if (CharacterMover* mover = controller.get()) mover->detectCollisions = true;
}

// The movement comes first and outside the health check. For a dead player "Run" and the heading
// stay as they last were.
void Player::OnFrame() {
    Move();
    // A player without a health component cannot die, so it counts as alive.
    const PlayerHP* health = GetComponent<PlayerHP>();
    if (!health || health->currentHealth > 0) {
        const Vec2 axes = JoystickAxes();
        if (axes.x != 0 || axes.y != 0) {
            SetAnimBool("Run", true);
            // "Run" follows the joystick even while vacuuming, but the turn is left to FaceSlime;
            // otherwise both would write the rotation in the same frame.
            if (!isVacuuming) Turn(axes.x, axes.y);
        } else {
            SetAnimBool("Run", false);
        }
        if (isVacuuming) FaceSlime();
    }
    // Stands outside the health check, so the key works on a dead player too. The blow goes to the
    // health component the hub names, not to playerHp.
    if (Input::Of(scene()).GetKeyDown("Space")) {
        GameManager* hub = GameManager::Instance.get();
        OpArg blow;
        blow.kind = ArgKind::Int;
        blow.i = debugDamage;
        if (PlayerHP* hubHealth = hub ? hub->PlayerHP.get() : nullptr) CallHealth(*hubHealth, "TakeDamage", blow);
    }
}

// Order matters: the ground test decides whether the fall speed is reset, gravity is then added,
// and the result is used for this frame's fall. With no groundCheck the player counts as airborne
// and the fall speed keeps growing.
void Player::Move() {
    Scene& owner = scene();
    const float dt = owner.time.deltaTime;
    const Transform* check = groundCheck.get();
    isGrounded = check && OverlapSphereCount(owner, check->position(), groundDistance, groundMask) > 0;
    // Only a downward speed is reset, so an upward one would survive touching the ground. At 0.02
    // s a frame, -2 becomes -2.1962 after gravity, and it starts from -2 again on the next
    // grounded frame instead of building up.
    if (isGrounded && velocity.y < 0) velocity.y = groundedFallSpeed;
    velocity.y += gravity * dt;

    CharacterMover* mover = controller.get();
    // isGrounded and velocity are already updated here, so they stay current even without a mover.
    if (!mover) return;
    // Joystick up is world +z and right is world +x, whatever the camera sees.
    const Vec2 axes = JoystickAxes();
    const Vec3 move{axes.x, 0, axes.y};
    // The threshold is on the squared length, so deflections under 0.00001 count as none. The axes
    // are not normalised, so half deflection gives half speed: 0.5 at moveForce 5 over 0.02 s is
    // 0.05 units.
    if (glm::dot(move, move) >= 1e-10f) mover->Move(move * moveForce * dt);
    mover->Move(velocity * dt);
}

void Player::Turn(float h, float v) {
    // The arguments are swapped from the usual y, x order so that 0 degrees is world +z and angles
    // grow toward +x: (1, 0) gives 90 and (0, -1) gives 180.
    const float heading = std::atan2(h, v) * 180.0f / std::numbers::pi_v<float>;
    // The share of the remaining turn made this frame: at rotationSpeed 30 and 0.02 s it is 0.6.
    // From 1/30 s upward the clamp holds it at 1, so a slow frame lands on the heading rather than
    // passing it.
    const float factor = glm::clamp(scene().time.deltaTime * rotationSpeed, 0.0f, 1.0f);
    transform().SetRotation(glm::slerp(transform().rotation(), EulerToQuat({0, heading, 0}), factor));
}

void Player::FaceSlime() {
    const Transform* slime = slimeToLookAt.get();
    if (!slime) return;
    const Vec3 own = transform().position();
    // Takes the slime's x and z but the player's own height, so the character turns about the
    // vertical axis without tilting up or down.
    const Vec3 point{slime->position().x, own.y, slime->position().z};
    // Standing on the slime gives no direction to face.
    if (glm::dot(point - own, point - own) > 1e-12f) transform().LookAt(point, kUp);
}

void Player::OnTriggerEnter(const Collider& other) {
    if (ParticleEffect* coins = Coins.get()) {
        // The burst needs a slimeScore of at least 3. Entering a trigger with another tag also
        // stops a burst that is still playing.
        if (other.CompareTag("Refinery") && ScoreSystem::slimeScore > 2)
            coins->Play();
        else
            coins->Stop();
    }
    if (other.CompareTag("Market"))
        if (SceneObject* menu = marketMenu.get()) menu->SetActive(true);
}

void Player::OnTriggerStay(const Collider& other) {
    if (!other.CompareTag("MedBay")) return;
    SceneObject* effect = HealthVFX.get();
    // Runs repeatedly while the player is inside, so an effect switched off meanwhile comes back;
    // the check avoids activating it again when it already shows.
    if (effect && !effect->activeInHierarchy()) effect->SetActive(true);
}

void Player::OnTriggerLeave(const Collider& other) {
    if (other.CompareTag("MedBay"))
        if (SceneObject* effect = HealthVFX.get()) effect->SetActive(false);
    if (other.CompareTag("Market"))
        if (SceneObject* menu = marketMenu.get()) menu->SetActive(false);
}

void Player::SetAnimBool(const char* name, bool value) {
    if (AnimationController* controllerOfAnim = anim.get()) controllerOfAnim->SetBool(name, value);
}

// A missing joystick reads as centred: the player stands still but still falls.
Vec2 Player::JoystickAxes() const {
    const Joystick* stick = joystick.get();
    return stick ? Vec2(stick->Horizontal(), stick->Vertical()) : Vec2(0, 0);
}

}  // namespace game
