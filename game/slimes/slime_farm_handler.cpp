/*
 * Runs a farm pen that stores slimes, earns gold from them and loses one each night. Slimes arrive
 * from the player's jar on a collision, from the companion through the trigger, or by loading; all
 * three ways meet in AddSlimeToPen, which counts the slime, clones it and leaves the placing to a
 * delayed routine. A second routine restarts itself to add gold, which waits in earnedGold until
 * the player touches the farm. slimeInBarnCount drives the capacity checks and the saved value,
 * while slimesInBarn holds the clones in order of arrival.
 */
#include "game/slimes/slime_farm_handler.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/data/clone.h"
#include "engine/data/registry.h"
#include "engine/physics/colliders.h"
#include "engine/physics/queries.h"
#include "engine/prefs/prefs.h"
#include "engine/present/particle_effect.h"
#include "engine/present/renderer.h"
#include "engine/ui/text_label.h"
#include "game/common/game_manager.h"
#include "game/common/pref_keys.h"
#include "game/common/saturating.h"
#include "game/common/score_handler.h"
#include "game/defence/day_night_cycle.h"
#include "game/player/slime_pick_up_handler.h"
#include "game/progress/gold_lerp.h"
#include "game/progress/references.h"
#include "game/slimes/companion_ai.h"
#include "game/slimes/slime_farm_load.h"

namespace game {

using islet::Prefs;

ISLET_REGISTER(SlimeFarmHandler) {
    type.Field("load", &SlimeFarmHandler::load)
        .Field("slimeCapacity", &SlimeFarmHandler::slimeCapacity)
        .Field("slimeInBarnCount", &SlimeFarmHandler::slimeInBarnCount)
        .Field("slimeTemplate", &SlimeFarmHandler::slimeTemplate)
        .Field("slimeParent", &SlimeFarmHandler::slimeParent)
        .Field("mask", &SlimeFarmHandler::mask)
        .Field("maxGold", &SlimeFarmHandler::maxGold)
        .Field("goldBackground", &SlimeFarmHandler::goldBackground)
        .Field("goldText", &SlimeFarmHandler::goldText)
        .Field("capacityText", &SlimeFarmHandler::capacityText)
        .Field("gold", &SlimeFarmHandler::gold)
        .Field("col", &SlimeFarmHandler::col)
        .Field("slimesInBarn", &SlimeFarmHandler::slimesInBarn)
        .Field("slimes", &SlimeFarmHandler::slimes)
        .Field("earnedGold", &SlimeFarmHandler::earnedGold)
        .Op("UpdateCapacityText", &SlimeFarmHandler::UpdateCapacityText)
        .Op("PutSlimeInFarm", &SlimeFarmHandler::PutSlimeInFarm)
        .Op("CompanionPutSlimeInFarm", &SlimeFarmHandler::CompanionPutSlimeInFarm)
        .Op("LoadSlimeInFarm", &SlimeFarmHandler::LoadSlimeInFarm)
        .Op("RemoveSlime", &SlimeFarmHandler::RemoveSlime)
        .Op("Collect", &SlimeFarmHandler::Collect)
        .Op("Upgrade", &SlimeFarmHandler::Upgrade);
}

namespace {

// A free point of the pen is drawn at most this often; past it the slime is not placed.
constexpr int kMaxPlacementDraws = 48;
constexpr float kPenMargin = 0.8f;
// Used as the world height of each placed slime, not as an offset from the pen's floor.
constexpr float kSlimeHeight = 0.7f;

}  // namespace

void SlimeFarmHandler::OnEnable() {
    // The event is static and the callback captures this, so the subscription has to end in
    // OnDisable. A disabled farm therefore loses no slime at night.
    DayNightCycle::OnNightHappened.Subscribe(this, [this] { OnNightHappened(); });
}

void SlimeFarmHandler::OnDisable() {
    DayNightCycle::OnNightHappened.Unsubscribe(this);
}

void SlimeFarmHandler::OnFirstFrame() {
    col = GetComponent<islet::BoxCollider>();
    StartRoutine(GetGold());
    // The companion picks its target from this list, so a farm becomes a destination only after
    // its first frame.
    if (GameManager* hub = GameManager::Instance.get()) hub->allUnlockedSlimeFarms.emplace_back(this);
    UpdateCapacityText();
}

void SlimeFarmHandler::UpdateCapacityText() {
    if (capacityText) capacityText->text = std::to_string(slimeInBarnCount) + "/" + std::to_string(slimeCapacity);
}

void SlimeFarmHandler::OnCollisionBegin(const islet::Collision& collision) {
    if (!collision.CompareTag("Player")) return;
    GameManager* hub = GameManager::Instance.get();
    SlimePickUpHandler* jar = hub ? hub->SlimePickupHandler.get() : nullptr;
    if (jar && jar->slimeCount > 0 && slimeInBarnCount < slimeCapacity) {
        // The jar's count is copied first, so the number of passes stays fixed while
        // PutSlimeInFarm takes slimes off the ledger. With 5 in the jar and 3 of 6 places taken,
        // three passes add a slime and the last two do nothing.
        slimes = jar->slimeCount;
        for (int i = 0; i < slimes; ++i)
            if (slimeInBarnCount + 1 <= slimeCapacity) PutSlimeInFarm(1);
    }
    // Gold is collected on the same touch, even when the jar is empty or the farm is full.
    if (earnedGold > 0) Collect();
}

// Checking on every stay, not just on entry, lets a companion waiting at a full farm deliver once
// a place frees up. Its PutSlimeInFarm clears isHoldingSlime, which keeps the next call from
// adding the same slime again.
void SlimeFarmHandler::OnTriggerStay(const islet::Collider& other) {
    auto* companion = other.object().GetComponent<CompanionAI>();
    if (!companion || slimeInBarnCount >= slimeCapacity || !companion->isHoldingSlime) return;
    CompanionPutSlimeInFarm();
    companion->PutSlimeInFarm();
}

// Each call puts one slime in the pen; slimeCount is only the amount taken off the ledger, which
// is why the collision loop passes 1 each time.
void SlimeFarmHandler::PutSlimeInFarm(int slimeCount) {
    GameManager* hub = GameManager::Instance.get();
    SlimePickUpHandler* jar = hub ? hub->SlimePickupHandler.get() : nullptr;
    AddSlimeToPen(jar ? jar->GetSlimeMaterial() : nullptr);
    if (ScoreHandler* ledger = ScoreHandler::Instance.get()) ledger->RemoveSlimes(slimeCount);
    StoreCount();
    UpdateCapacityText();
}

void SlimeFarmHandler::CompanionPutSlimeInFarm() {
    GameManager* hub = GameManager::Instance.get();
    CompanionAI* companion = hub ? hub->companion.get() : nullptr;
    AddSlimeToPen(companion ? companion->slimeMat.get() : nullptr);
    // The drop is stored at once, so slimes the companion brings survive the next start.
    StoreCount();
    UpdateCapacityText();
}

// StoreCount saves a number and no colours, so a loaded slime gets a random one. The argument is
// ignored and one slime is added per call. With no colour table the clone keeps the template's
// material.
void SlimeFarmHandler::LoadSlimeInFarm(int) {
    islet::Material* color = nullptr;
    if (References* table = References::Instance.get(); table && !table->slimeMats.empty()) {
        int index = scene().random.Range(0, static_cast<int>(table->slimeMats.size()));
        color = table->slimeMats[static_cast<std::size_t>(index)].get();
    }
    AddSlimeToPen(color);
    UpdateCapacityText();
}

void SlimeFarmHandler::AddSlimeToPen(islet::Material* color) {
    // The count rises before the clone is placed, so the capacity check in the collision loop sees
    // it on the very next pass. Capacity itself is not checked here.
    slimeInBarnCount = SaturatingAdd(slimeInBarnCount, 1);
    if (!slimeTemplate) return;
    islet::SceneObject* clone = islet::Clone(*slimeTemplate, slimeParent ? &slimeParent->transform() : nullptr);
    if (!clone) return;
    // The coloured renderer is expected on the clone's second child; if the child, the renderer or
    // the colour is missing, the material stays as it was.
    if (islet::Transform* body = clone->transform().GetChild(1); body && color)
        if (auto* renderer = body->object().GetComponent<islet::Renderer>()) renderer->material = color;
    StartRoutine(RandomPoint(clone));
    slimesInBarn.emplace_back(clone);
}

islet::Routine SlimeFarmHandler::RandomPoint(islet::Ref<islet::SceneObject> go) {
    co_await islet::Seconds(0.1);
    // The clone may have been removed during the wait, for example by nightfall, so the reference
    // is tested again.
    if (!go || !col) co_return;
    for (int draw = 0; draw < kMaxPlacementDraws; ++draw) {
        islet::Bounds pen = col->WorldBounds();
        // A pen from 0 to 10 draws between 0.8 and 9.2; one from 0 to 1.5 would give 0.7 below
        // 0.8, so it uses 0.75.
        auto axis = [&](float lo, float hi) {
            // A pen narrower than its margins draws at its centre.
            if (hi - kPenMargin < lo + kPenMargin) return (lo + hi) * 0.5f;
            return scene().random.Range(lo + kPenMargin, hi - kPenMargin);
        };
        float x = axis(pen.min().x, pen.max().x);
        float z = axis(pen.min().z, pen.max().z);
        islet::Vec3 point{x, kSlimeHeight, z};
        // Anything on the mask's layers within 0.25 units of the point rejects this draw.
        if (DetectCollisions(point) != 0) continue;
        go->transform().SetPosition(point);
        go->SetActive(true);
        co_return;
    }
    // No free room: give the slime up rather than keep an invisible clone; the count follows the list.
    scene().log.Warning(object().Path() + ": no free point in the pen; a farm slime was not placed");
    // The entry is found by object, not by position, because older slimes may have left the front
    // of the list since it was added.
    std::erase_if(slimesInBarn, [&](const islet::Ref<islet::SceneObject>& s) { return s == go; });
    scene().Remove(*go);
    slimeInBarnCount = std::max(0, SaturatingAdd(slimeInBarnCount, -1));
    // Without this the saved count would still include the slime that was given up.
    StoreCount();
    UpdateCapacityText();
}

int SlimeFarmHandler::DetectCollisions(const islet::Vec3& pos) {
    return islet::OverlapSphereCount(scene(), pos, 0.25f, mask);
}

// One round waits 5 seconds, adds one gold per slime up to maxGold, then starts the next round,
// even when the pen is empty. With 3 slimes, 24 earned and a limit of 25, the first slime brings
// it to 25 and the other two add nothing.
islet::Routine SlimeFarmHandler::GetGold() {
    co_await islet::Seconds(5);
    if (slimeInBarnCount > 0) {
        if (goldBackground && !goldBackground->activeInHierarchy()) goldBackground->SetActive(true);
        for (int i = 0; i < slimeInBarnCount; ++i) {
            if (earnedGold < maxGold) {
                ++earnedGold;
                ShowGold();
            }
        }
    }
    StartRoutine(GetGold());
}

void SlimeFarmHandler::Collect() {
    // The ledger has to be paid before earnedGold is cleared on the next line.
    if (ScoreHandler* ledger = ScoreHandler::Instance.get()) ledger->AddGold(earnedGold);
    earnedGold = 0;
    ShowGold();
    if (goldBackground) goldBackground->SetActive(false);
    if (GameManager* hub = GameManager::Instance.get(); hub && hub->GoldLerp && goldBackground)
        hub->GoldLerp->StartCoinAnim(goldBackground->transform());
    if (gold) gold->Play(true);
}

void SlimeFarmHandler::RemoveSlime() {
    if (!slimesInBarn.empty()) {
        slimeInBarnCount = SaturatingAdd(slimeInBarnCount, -1);
        // The reference is copied because erasing the entry destroys the one in the list. Taking
        // the front removes the slime that has been here longest.
        islet::Ref<islet::SceneObject> oldest = slimesInBarn.front();
        slimesInBarn.erase(slimesInBarn.begin());
        if (oldest) scene().Remove(*oldest);
        // When the last slime leaves, gold not yet collected is forfeited: 7 waiting becomes 0 and
        // the display is hidden.
        if (slimeInBarnCount == 0) {
            earnedGold = 0;
            ShowGold();
            if (goldBackground) goldBackground->SetActive(false);
        }
    }
    StoreCount();
    UpdateCapacityText();
}

// Each upgrade adds 2 places and raises the gold limit by 25, so a farm for 5 slimes then holds 7.
void SlimeFarmHandler::Upgrade() {
    maxGold = SaturatingAdd(maxGold, 25);
    slimeCapacity = SaturatingAdd(slimeCapacity, 2);
    auto& prefs = Prefs::Of(scene());
    prefs.SetInt(prefkey::slimeCapacity, slimeCapacity);
    // The shared key holds only the farm upgraded last; each farm restores from its own.
    if (load) prefs.SetInt(prefkey::Keyed(prefkey::slimeCapacity, load->id), slimeCapacity);
    UpdateCapacityText();
}

void SlimeFarmHandler::OnNightHappened() {
    RemoveSlime();
}

void SlimeFarmHandler::StoreCount() {
    // The key includes the farm's id, so farms don't overwrite each other's counts; a farm without
    // load saves nothing.
    if (load) Prefs::Of(scene()).SetInt(prefkey::Keyed(prefkey::slimesInFarm, load->id), slimeInBarnCount);
}

void SlimeFarmHandler::ShowGold() {
    if (goldText) goldText->text = std::to_string(earnedGold);
}

}  // namespace game
