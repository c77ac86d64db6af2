#include "game/slimes/companion_ai.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/data/clone.h"
#include "engine/data/registry.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/present/animation_controller.h"
#include "engine/present/renderer.h"
#include "game/common/game_manager.h"
#include "game/player/holding_slime.h"
#include "game/player/player.h"
#include "game/slimes/slime_farm_handler.h"
#include "game/slimes/slime_movement.h"
#include "game/slimes/slime_suction_handler.h"

namespace game {

using islet::SceneObject;
using islet::Vec3;

ISLET_REGISTER(CompanionAI) {
    type.Field("anim", &CompanionAI::anim)
        .Field("agent", &CompanionAI::agent)
        .Field("slimeToHold", &CompanionAI::slimeToHold)
        .Field("slimeHoldPos", &CompanionAI::slimeHoldPos)
        .Field("slimeToChase", &CompanionAI::slimeToChase)
        .Field("holdingSlime", &CompanionAI::holdingSlime)
        .Field("slimeFarmToGoTo", &CompanionAI::slimeFarmToGoTo)
        .Field("player", &CompanionAI::player)
        .Field("isHoldingSlime", &CompanionAI::isHoldingSlime)
        .Field("movingToSlime", &CompanionAI::movingToSlime)
        .Field("moveToPlayer", &CompanionAI::moveToPlayer)
        .Field("moveToFarm", &CompanionAI::moveToFarm)
        .Field("maxDistanceFromPlayer", &CompanionAI::maxDistanceFromPlayer)
        .Field("slimeMat", &CompanionAI::slimeMat)
        .Op("StopMovement", &CompanionAI::StopMovement)
        .Op("PutSlimeInFarm", &CompanionAI::PutSlimeInFarm);
}

namespace {
// A chased slime closer than this is caught.
constexpr float kCatchDistance = 1;
// The caught wild slime stays in sight this long, while the held one is already carried.
constexpr float kCaughtSlimeLinger = 0.2f;
constexpr char kDropOffPoint[] = "CompanionDropOffPoint";

// The wild slime's root: its suction trigger sits three levels below it.
SceneObject* SlimeRoot(const islet::Collider& suction) {
    islet::Transform* t = &suction.transform();
    for (int level = 0; level < 3 && t; ++level) t = t->parent();
    return t ? &t->object() : nullptr;
}
}  // namespace

void CompanionAI::OnFirstFrame() {
    player = Player::Find(scene());
    if (GameManager* hub = GameManager::Instance.get()) hub->companion = this;
}

void CompanionAI::OnFrame() {
    FollowPlayer();
    GoToFarm();
    Chase();
}

void CompanionAI::FollowPlayer() {
    const Player* target = player.get();
    if (!target) return;
    const Vec3 playerAt = target->transform().position();
    if (glm::distance(transform().position(), playerAt) > maxDistanceFromPlayer) {
        // A companion that carries a slime never starts following.
        if (!isHoldingSlime && !moveToPlayer) {
            Walk();
            moveToPlayer = true;
        }
    } else if (moveToPlayer) {
        StopMovement();
    }
    if (moveToPlayer) SetDestination(playerAt);
}

void CompanionAI::GoToFarm() {
    // A slime caught while every farm was full, or a farm filled meanwhile: look again every frame and
    // go as soon as some farm has room (when none has, keep waiting where it is headed).
    if (isHoldingSlime && !HasRoom(FarmToGoTo()) && ChooseFarm()) StartFarmRun();
    if (!moveToFarm || !slimeFarmToGoTo) return;
    const islet::Transform* dropOff = slimeFarmToGoTo->Find(kDropOffPoint);
    SetDestination(dropOff ? dropOff->position() : slimeFarmToGoTo->position());
}

void CompanionAI::Chase() {
    if (!movingToSlime || isHoldingSlime) {
        // The chased slime left the volumes since the last frame.
        if (chasing_ && !isHoldingSlime) GiveUpChase();
        chasing_ = false;
        return;
    }
    chasing_ = true;
    SceneObject* slime = slimeToChase.get();
    if (!slime) {
        movingToSlime = false;
        if (agent) agent->ResetPath();
        GiveUpChase();
        return;
    }
    // The vacuum took it first: it is the player's now.
    if (const SlimeSuctionHandler* handler = chased_.get(); handler && handler->moveSlimePart) {
        movingToSlime = false;
        slimeToChase = nullptr;
        if (agent) agent->ResetPath();
        GiveUpChase();
        return;
    }
    const Vec3 slimeAt = slime->transform().position();
    const float distance = glm::distance(transform().position(), slimeAt);
    SetDestination(slimeAt);
    if (distance < kCatchDistance) Catch(*slime);
}

void CompanionAI::Catch(SceneObject& slime) {
    const SlimeMovement* movement = slime.GetComponent<SlimeMovement>();
    slimeMat = movement && movement->icosphere ? movement->icosphere->material.get() : nullptr;
    if (SceneObject* model = slimeToHold.get(); model && slimeHoldPos) {
        SceneObject* held =
            islet::Clone(*model, slimeHoldPos->position(), slimeHoldPos->rotation(), slimeHoldPos.get());
        holdingSlime = held;
        if (held)
            if (auto* shown = held->GetComponent<HoldingSlime>(); shown && shown->icosphere)
                shown->icosphere->material = slimeMat;
    }
    if (ChooseFarm()) StartFarmRun();
    // From the catch on the slime is the companion's: the vacuum leaves it alone in its last moments.
    if (SlimeSuctionHandler* handler = chased_.get()) handler->ChasedByCompanion();
    scene().Remove(slime, kCaughtSlimeLinger);
    isHoldingSlime = true;
    movingToSlime = false;
    chasing_ = false;
    chased_ = nullptr;
}

void CompanionAI::GiveUpChase() {
    chasing_ = false;
    chased_ = nullptr;
    if (!moveToPlayer && !isHoldingSlime) StopMovement();
}

bool CompanionAI::ChooseFarm() {
    GameManager* hub = GameManager::Instance.get();
    if (!hub) return false;
    std::vector<SlimeFarmHandler*> withRoom;
    for (const islet::Ref<SlimeFarmHandler>& farm : hub->allUnlockedSlimeFarms)
        if (HasRoom(farm.get())) withRoom.push_back(farm.get());
    if (withRoom.empty()) return false;
    const int pick = scene().random.Range(0, static_cast<int>(withRoom.size()));
    slimeFarmToGoTo = &withRoom[static_cast<std::size_t>(pick)]->transform();
    return true;
}

void CompanionAI::StartFarmRun() {
    if (agent) agent->ResetPath();
    moveToPlayer = false;
    moveToFarm = true;
    Walk();
}

bool CompanionAI::HasRoom(const SlimeFarmHandler* farm) {
    return farm && farm->slimeInBarnCount < farm->slimeCapacity;
}

SlimeFarmHandler* CompanionAI::FarmToGoTo() const {
    return slimeFarmToGoTo ? slimeFarmToGoTo->object().GetComponent<SlimeFarmHandler>() : nullptr;
}

void CompanionAI::StopMovement() {
    moveToPlayer = false;
    moveToFarm = false;
    SetMoving(false);
    if (agent) agent->isStopped = true;
}

void CompanionAI::PutSlimeInFarm() {
    if (holdingSlime) scene().Remove(*holdingSlime);
    holdingSlime = nullptr;
    isHoldingSlime = false;
    moveToFarm = false;
    // Delivered: it waits by the farm until the player is far enough to follow, or a slime comes by.
    if (!moveToPlayer) StopMovement();
}

void CompanionAI::Walk() {
    if (agent) agent->isStopped = false;
    SetMoving(true);
}

void CompanionAI::SetMoving(bool moving) {
    if (anim) anim->SetBool("IsMoving", moving);
}

void CompanionAI::SetDestination(const Vec3& point) {
    if (agent) agent->SetDestination(point);
}

void CompanionAI::OnTriggerEnter(const islet::Collider& other) {
    if (!other.object().GetComponent<SlimeSuctionHandler>()) return;
    for (auto& [slime, volumes] : slimesInside_)
        if (slime.get() == &other) {
            ++volumes;
            return;
        }
    // Slimes removed while inside leave no entry worth keeping.
    std::erase_if(slimesInside_, [](const auto& entry) { return !entry.first; });
    slimesInside_.emplace_back(const_cast<islet::Collider*>(&other), 1);
}

void CompanionAI::OnTriggerStay(const islet::Collider& other) {
    auto* handler = other.object().GetComponent<SlimeSuctionHandler>();
    // Neither a slime the vacuum has grabbed nor one caught already, still in sight for a moment.
    if (!handler || handler->moveSlimePart || handler->chasedByCompanion || isHoldingSlime) return;
    SceneObject* root = SlimeRoot(other);
    if (!root) return;
    // A chase also walks a companion that StopMovement left standing.
    if (!movingToSlime) Walk();
    slimeToChase = root;
    chased_ = handler;
    movingToSlime = true;
}

void CompanionAI::OnTriggerLeave(const islet::Collider& other) {
    if (!other.object().GetComponent<SlimeSuctionHandler>()) return;
    auto inside = std::find_if(slimesInside_.begin(), slimesInside_.end(),
                               [&](const auto& entry) { return entry.first.get() == &other; });
    if (inside != slimesInside_.end() && --inside->second > 0) return;
    if (inside != slimesInside_.end()) slimesInside_.erase(inside);
    movingToSlime = false;
}

}  // namespace game
