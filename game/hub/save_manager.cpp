/*
 * Brings saved progress back on the first frame, in a fixed order: gold, then market purchases,
 * then the slimes carried in the jar. A walkable surface rebuild follows after a short wait.
 * Values come from the preferences store and are handed to the components that own them, reached
 * through the hub, the score ledger or the market reference. A missing owner skips its own part
 * and leaves the rest running.
 */
#include "game/hub/save_manager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/nav/walkable_surface_builder.h"
#include "engine/prefs/prefs.h"
#include "engine/present/material.h"
#include "game/common/game_manager.h"
#include "game/common/pref_keys.h"
#include "game/common/score_handler.h"
#include "game/common/stored_values.h"
#include "game/player/slime_pick_up_handler.h"
#include "game/world/market_handler.h"

namespace game {

using islet::Prefs;

namespace {
// Bought tiles restore 0.1 s after their first frame; the rebuild waits until they have.
constexpr double navMeshRefreshDelay = 0.2;
// The market's rows end at these purchase counts.
constexpr int maxVacuumPurchases = 3;
constexpr int maxJarPurchases = 2;
}  // namespace

ISLET_REGISTER(SaveManager) {
    type.Field("resetStats", &SaveManager::resetStats)
        .Field("marketHandler", &SaveManager::marketHandler)
        .Field("companionSpawnPos", &SaveManager::companionSpawnPos)
        .Op("LoadVariables", &SaveManager::LoadVariables)
        .Op("UnlockMarketUpgrades", &SaveManager::UnlockMarketUpgrades);
}

void SaveManager::OnFirstFrame() {
    // Wiping the store replaces the whole restore: the scene keeps its starting values, and no
    // surface rebuild is scheduled.
    if (resetStats) {
        Prefs::Of(scene()).DeleteAll();
        return;
    }
    LoadVariables();
    UnlockMarketUpgrades();
    StartRoutine(NavMeshRefresh());
}

void SaveManager::LoadVariables() {
    auto& prefs = Prefs::Of(scene());
    ScoreHandler* ledger = ScoreHandler::Instance.get();
    // Without a stored score the ledger keeps the gold it already has.
    if (!ledger || !prefs.HasKey(prefkey::score)) return;
    ledger->ownedGold = ReadStoredInt(scene(), prefkey::score, ledger->ownedGold);
    // The sum was assigned directly above; a change of 0 sends it through the ledger's usual entry
    // without altering it.
    ledger->AddGold(0);
}

void SaveManager::UnlockMarketUpgrades() {
    auto& prefs = Prefs::Of(scene());
    // Read before the jar's restore: an enlargement empties the jar and stores 0.
    const int carried = ReadStoredInt(scene(), prefkey::slimeCount, 0);
    if (MarketHandler* market = marketHandler.get()) {
        if (prefs.HasKey(prefkey::companionUnlocked) && companionSpawnPos) market->LoadCompanion(*companionSpawnPos);
        // The key is tested first, so a vacuum that was never bought causes no load call, not even
        // one with 0.
        if (prefs.HasKey(prefkey::vacuumUnlocked))
            market->LoadVacuum(ReadStoredInt(scene(), prefkey::vacuumUnlocked, 0, 0, maxVacuumPurchases));
        if (prefs.HasKey(prefkey::jarUnlocked))
            market->LoadJar(ReadStoredInt(scene(), prefkey::jarUnlocked, 0, 0, maxJarPurchases));
    }
    // Must come after LoadJar, so that the room is measured on the restored jar and the slimes are
    // not emptied out again.
    RefillJar(carried);
}

void SaveManager::RefillJar(int carried) {
    GameManager* hub = GameManager::Instance.get();
    SlimePickUpHandler* jar = hub ? hub->SlimePickupHandler.get() : nullptr;
    if (!jar || carried <= 0) return;
    // A capacity of 20 with 5 inside leaves room for 15, so 18 carried slimes give a warning and
    // 15 are put back. The lower limit of 0 covers a jar already over its capacity.
    const int room = std::max(0, jar->slimeCapacity - jar->slimeCount);
    if (carried > room)
        scene().log.Warning(fmt::format("{} holds {} slimes, more than the jar's room for {}; {} are put back",
                                        prefkey::slimeCount, carried, room, room));
    const int colours = static_cast<int>(jar->randomMaterials.size());
    // Room was fixed before the loop, so the slimes added here do not shorten it.
    for (int i = 0; i < std::min(carried, room); ++i) {
        // Stays null when the jar has no materials; otherwise each slime draws a colour afresh, as
        // the count is all that is read back.
        islet::Material* colour = nullptr;
        if (colours > 0)
            colour = jar->randomMaterials[static_cast<std::size_t>(scene().random.Range(0, colours))].get();
        jar->AddSlime(colour);
    }
}

islet::Routine SaveManager::NavMeshRefresh() {
    co_await islet::Seconds(navMeshRefreshDelay);
    // Looked up after the wait, because the hub could have gone in the meantime.
    GameManager* hub = GameManager::Instance.get();
    if (hub && hub->WalkableSurface) hub->WalkableSurface->Rebuild();
}

}  // namespace game
