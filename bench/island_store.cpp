/*
 * Builds a SQLite save once and hands out copies of it, so that each benchmark run starts from the
 * same progress. The StoreFolder constructor opens the pristine store and, for a whole island,
 * loads the game scene through ReadIslandIds and passes the ids to OwnWholeIsland, which turns
 * them into preference keys. FreshCopy then works on files alone, so it relies on the constructor
 * having succeeded; check ok() first. The folder lives as long as the object, and paths from
 * FreshCopy die with it.
 */
#include "bench/island_store.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

#include "engine/core/scene.h"
#include "engine/data/content_error.h"
#include "engine/data/game_file.h"
#include "engine/data/registry.h"
#include "engine/prefs/prefs.h"

namespace islet::bench {
namespace {

// Id fields are plain ints: nothing is ever written as a path.
class NoPaths : public WriteContext {
public:
    std::string PathOf(const Object&) override { return {}; }
};

void SortUnique(std::vector<int>& ids) {
    std::sort(ids.begin(), ids.end());
    // std::unique drops only neighbouring repeats, hence the sort first.
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

// Joins without a separator: "MapTile" and 12 give "MapTile12".
std::string Keyed(const char* prefix, int id) {
    return prefix + std::to_string(id);
}

}  // namespace

std::filesystem::path MainGameFolder() {
    return std::filesystem::path(ISLET_SOURCE_DIR) / "content" / "main";
}

IslandIds ReadIslandIds(const GameInfo& game, int buildIndex) {
    IslandIds ids;
    Scene scratch;
    ContentErrors errors;
    if (!LoadGameScene(scratch, game, buildIndex, errors)) {
        std::fprintf(stderr, "%s", errors.Format().c_str());
        return ids;
    }
    // By registered name and field, so the bench needs none of the game's headers.
    struct Family {
        const char* type;
        const char* field;
        std::vector<int>* into;
    };
    const Family families[] = {{"MapTile", "tileID", &ids.tiles},
                               {"SlimeFarmLoad", "id", &ids.farms},
                               {"TurretLoad", "id", &ids.turrets},
                               {"MedbayLoad", "id", &ids.medbays},
                               {"MarketLoad", "id", &ids.markets}};
    NoPaths paths;
    scratch.ForEachObject([&](SceneObject& object) {
        // Names must match exactly; a component of some other type is passed over.
        for (const auto& component : object.components())
            for (const Family& family : families)
                if (std::strcmp(component->TypeName(), family.type) == 0) {
                    Json value = ReadFieldJson(*component, family.field, paths);
                    // A value that is not a whole number is skipped without a message.
                    if (value.is_number_integer()) family.into->push_back(value.get<int>());
                }
    });
    // The order matters beyond tidiness: OwnWholeIsland gives leftover slimes to the first farms,
    // which are now those with the lowest ids.
    for (std::vector<int>* list : {&ids.tiles, &ids.farms, &ids.turrets, &ids.medbays, &ids.markets}) SortUnique(*list);
    return ids;
}

void OwnWholeIsland(PreferenceStore& store, const IslandIds& ids, const OwnedIsland& island) {
    // The keys are the game's save format: presence markers hold the entity's own id.
    store.SetInt("Score", island.gold);
    store.SetInt("DayNight", 1);
    store.SetInt("FirstTurretUnlocked", 1);
    for (int id : ids.tiles) store.SetInt(Keyed("MapTile", id), id);
    const int farms = static_cast<int>(ids.farms.size());
    for (int i = 0; i < farms; ++i) {
        int id = ids.farms[i];
        store.SetInt(Keyed("SlimeFarm", id), id);
        // With 40 slimes and 3 farms, 40 / 3 = 13 and 40 % 3 = 1, so the farms get 14, 13 and 13.
        // With no farms the loop never runs, so nothing divides by zero.
        int slimes = island.farmSlimes / farms + (i < island.farmSlimes % farms ? 1 : 0);
        store.SetInt(Keyed("SlimesInFarm", id), slimes);
    }
    for (int id : ids.turrets) store.SetInt(Keyed("Turret", id), id);
    for (int id : ids.medbays) store.SetInt(Keyed("Medbay", id), id);
    for (int id : ids.markets) store.SetInt(Keyed("MarketUnlocked", id), id);
    if (island.companion && !ids.markets.empty()) store.SetInt("CompanionUnlocked", 1);
}

// The process id keeps parallel runs apart, but two objects with the same tag in one process would
// share a folder.
StoreFolder::StoreFolder(const std::string& tag, bool wholeIsland, const OwnedIsland& island)
    : folder_(std::filesystem::temp_directory_path() / ("islet_" + tag + "_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder_);
    // Declared before the opening, so the log passed to it outlives it.
    Scene scratch;
    StoreOpening opening = OpenSqliteStore(pristine().string(), scratch.log);
    ok_ = opening.store != nullptr;
    if (!ok_) {
        std::fprintf(stderr, "cannot make the store %s\n", pristine().string().c_str());
        return;
    }
    if (!wholeIsland) return;
    ContentErrors errors;
    std::optional<GameInfo> game = ReadGame(MainGameFolder(), errors);
    if (!game) std::fprintf(stderr, "%s", errors.Format().c_str());
    const IslandIds ids = game ? ReadIslandIds(*game) : IslandIds{};
    // ReadIslandIds reports failure as empty lists, so an island without map tiles counts as not
    // read.
    ok_ = !ids.tiles.empty();
    if (ok_) OwnWholeIsland(*opening.store, ids, island);
}

StoreFolder::~StoreFolder() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::string StoreFolder::FreshCopy() const {
    const std::filesystem::path copy = folder_ / "save.sqlite3";
    std::error_code ignored;
    // copy_file refuses an existing target, and a log left from the last run would otherwise sit
    // beside a database it does not belong to.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(copy.string() + suffix, ignored);
    std::filesystem::copy_file(pristine(), copy);
    // A log the store's close left behind holds writes too.
    if (std::filesystem::exists(pristine().string() + "-wal"))
        std::filesystem::copy_file(pristine().string() + "-wal", copy.string() + "-wal");
    return copy.string();
}

}  // namespace islet::bench
