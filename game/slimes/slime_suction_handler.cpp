/*
 * Runs a catch through flags that OnFrame reads. A vacuum trigger leads to TryGrab, which takes
 * the jar's lock and starts MoveSlime. During its wait OnFrame pulls only the grabbed part;
 * afterwards DrawIn pulls and shrinks the whole slime until HandOver gives the colour to the jar
 * and removes the body. holdsJar_ is true from the grab to the hand-over, and OnRemove relies on
 * it to free the jar and the player when the slime goes early. OnFirstFrame has to come first, as
 * it finds the player and the nozzle.
 */
#include "game/slimes/slime_suction_handler.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "engine/present/particle_effect.h"
#include "engine/present/renderer.h"
#include "engine/present/shape_effects.h"
#include "game/common/game_manager.h"
#include "game/defence/player_hp.h"
#include "game/player/player.h"
#include "game/player/slime_pick_up_handler.h"
#include "game/slimes/slime_movement.h"

namespace game {

ISLET_REGISTER(SlimeSuctionHandler) {
    type.Field("player", &SlimeSuctionHandler::player)
        .Field("col", &SlimeSuctionHandler::col)
        .Field("slimeParts", &SlimeSuctionHandler::slimeParts)
        .Field("slimeMovement", &SlimeSuctionHandler::slimeMovement)
        .Field("icosphere", &SlimeSuctionHandler::icosphere)
        .Field("rend", &SlimeSuctionHandler::rend)
        .Field("getClosestPoint", &SlimeSuctionHandler::getClosestPoint)
        .Field("closestPoint", &SlimeSuctionHandler::closestPoint)
        .Field("target", &SlimeSuctionHandler::target)
        .Field("moveSlimePart", &SlimeSuctionHandler::moveSlimePart)
        .Field("moveSlime", &SlimeSuctionHandler::moveSlime)
        .Field("addSlime", &SlimeSuctionHandler::addSlime)
        .Field("getCollider", &SlimeSuctionHandler::getCollider)
        .Field("chasedByCompanion", &SlimeSuctionHandler::chasedByCompanion)
        .Op("ChasedByCompanion", &SlimeSuctionHandler::ChasedByCompanion)
        .Op("GetClosestPoint", &SlimeSuctionHandler::GetClosestPoint);
}

namespace {
// Units per second: the grabbed part's pull, the parts' flight and shrink, the handler's own shrink.
constexpr float kPartPullSpeed = 5;
constexpr float kDrawInSpeed = 3;
constexpr float kSelfShrinkSpeed = 5;
// Compared with a squared length, so a part counts as gone once its scale vector is shorter than
// 0.00001.
constexpr float kGoneScaleSquared = 1e-10f;
constexpr int kHeldMoveSpeed = 1;

// The jelly's look at the catch: a squash as the vacuum grabs it, a stretch as it goes in.
void Jiggle(islet::SceneObject* body, float speed) {
    if (!body) return;
    if (auto* look = body->GetComponent<islet::SquashStretch>()) look->Kick(speed);
}

// A kinematic body is no longer driven by forces, so physics does not fight the positions set each
// frame.
void MakeKinematic(islet::Transform& part) {
    if (auto* body = part.object().GetComponent<islet::PhysicsBody>()) body->isKinematic = true;
}
}  // namespace

SlimePickUpHandler* SlimeSuctionHandler::Jar() {
    GameManager* hub = GameManager::Instance.get();
    return hub ? hub->SlimePickupHandler.get() : nullptr;
}

void SlimeSuctionHandler::OnFirstFrame() {
    player = Player::Find(scene());
    addSlime = true;
    getClosestPoint = true;
    SlimePickUpHandler* jar = Jar();
    target = jar ? jar->vacuum.get() : nullptr;
}

void SlimeSuctionHandler::SetMaterial(islet::Material* mat) {
    if (rend) rend->material = mat;
}

// Blocks only grabs still to come; a catch already under way runs on.
void SlimeSuctionHandler::ChasedByCompanion() {
    chasedByCompanion = true;
}

islet::Transform* SlimeSuctionHandler::GetClosestPoint() {
    islet::Transform* best = nullptr;
    float bestDistance = 0;
    const islet::Vec3 nozzle = target ? target->position() : transform().position();
    for (const islet::Ref<islet::Transform>& part : slimeParts) {
        islet::Transform* t = part.get();
        if (!t) continue;
        float d = glm::distance(t->position(), nozzle);
        if (!best || d < bestDistance) {
            best = t;
            bestDistance = d;
        }
    }
    return best;
}

void SlimeSuctionHandler::OnTriggerEnter(const islet::Collider& other) {
    if (other.CompareTag("Vacuum") && getClosestPoint) TryGrab();
    if (other.CompareTag("Floor") && getCollider) {
        col = const_cast<islet::Collider*>(&other);
        getCollider = false;
    }
}

void SlimeSuctionHandler::TryGrab() {
    SlimePickUpHandler* jar = Jar();
    // Every refusal comes before the first change, so a refused slime keeps wandering and the jar
    // is untouched.
    if (!jar || jar->slimeCapacity == jar->slimeCount || jar->inUse || chasedByCompanion) return;
    closestPoint = GetClosestPoint();
    if (closestPoint) MakeKinematic(*closestPoint);
    if (slimeMovement) slimeMovement->StopMovement();
    StartRoutine(MoveSlime(player ? player->vacuumWaitSpeed : 0));
    moveSlimePart = true;
    getClosestPoint = false;
    jar->inUse = true;
    // inUse alone does not tell which slime took the lock; this flag does, and OnRemove depends on
    // it.
    holdsJar_ = true;
    Jiggle(icosphere.get(), -6);
}

islet::Routine SlimeSuctionHandler::MoveSlime(float speed) {
    if (Player* p = player.get()) {
        p->EnableParticleEffect();
        p->isVacuuming = true;
        p->SetMovementSpeed(kHeldMoveSpeed);
        p->slimeToLookAt = &transform();
    }
    // Nothing shrinks before this wait is over, since moveSlime is set after it; without a player
    // the wait is 0.
    co_await islet::Seconds(speed);
    moveSlime = true;
    Jiggle(icosphere.get(), 8);
    // Until now only the grabbed part was made kinematic; the rest must follow before DrawIn sets
    // their positions.
    for (const islet::Ref<islet::Transform>& part : slimeParts)
        if (part) MakeKinematic(*part);
}

void SlimeSuctionHandler::OnFrame() {
    const float dt = scene().time.deltaTime;
    if (moveSlimePart && closestPoint && target)
        closestPoint->SetPosition(
            islet::MoveTowards(closestPoint->position(), target->position(), kPartPullSpeed * dt));
    // moveSlimePart stays on, so from here the grabbed part is moved twice a frame, at up to 5 + 3
    // = 8 units per second.
    if (moveSlime) DrawIn(dt);
}

void SlimeSuctionHandler::DrawIn(float dt) {
    const islet::Vec3 zero(0);
    if (icosphere) {
        islet::Transform& mesh = icosphere->transform();
        mesh.localScale = islet::MoveTowards(mesh.localScale, zero, kDrawInSpeed * dt);
    }
    transform().localScale = islet::MoveTowards(transform().localScale, zero, kSelfShrinkSpeed * dt);
    // The first part to vanish ends the catch; the others are still moved this frame.
    for (const islet::Ref<islet::Transform>& ref : slimeParts) {
        islet::Transform* part = ref.get();
        if (!part) continue;
        if (target) part->SetPosition(islet::MoveTowards(part->position(), target->position(), kDrawInSpeed * dt));
        // The step is measured along the scale vector: from (1, 1, 1), which is 1.73 long, a part
        // is gone after about 0.58 seconds.
        part->localScale = islet::MoveTowards(part->localScale, zero, kDrawInSpeed * dt);
        // HandOver clears addSlime, so several parts vanishing in one frame still give the jar a
        // single slime.
        if (glm::dot(part->localScale, part->localScale) < kGoneScaleSquared && addSlime) HandOver();
    }
}

void SlimeSuctionHandler::HandOver() {
    ReleasePlayer();
    // Cleared before the removal below, or OnRemove would release the jar and the player a second
    // time.
    holdsJar_ = false;
    if (SlimePickUpHandler* jar = Jar()) jar->AddSlime(rend ? rend->material.get() : nullptr);
    if (icosphere) {
        islet::SceneObject* whole = icosphere->parent() ? icosphere->parent() : icosphere.get();
        scene().Remove(*whole);
    }
    moveSlime = false;
    addSlime = false;
}

void SlimeSuctionHandler::ReleasePlayer() {
    Player* p = player.get();
    if (!p) return;
    p->isVacuuming = false;
    p->slimeToLookAt = nullptr;
    // A player who died during the catch keeps still; the respawn gives the speed back.
    const PlayerHP* health = p->GetComponent<PlayerHP>();
    const bool alive = !health || health->currentHealth > 0;
    // The speed comes from the hub and not from a value kept at the grab, so a change made during
    // the catch counts.
    if (GameManager* hub = GameManager::Instance.get(); hub && alive)
        p->moveForce = static_cast<float>(hub->playerMoveSpeed);
    if (islet::ParticleEffect* swirl = p->tornadoEffect.get()) swirl->Stop();
}

void SlimeSuctionHandler::OnRemove() {
    // A slime that never grabbed, or has handed over, must leave inUse alone, because another
    // catch may hold it.
    if (!holdsJar_) return;
    holdsJar_ = false;
    // Taken away in flight (by the companion, or anything else): nobody else would ever release these.
    if (SlimePickUpHandler* jar = Jar()) jar->inUse = false;
    ReleasePlayer();
}

}  // namespace game
