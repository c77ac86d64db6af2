// libFuzzer target for hand-edited saves: fills a store with keys of the
// main game's catalogue (its fixed keys, and each keyed family with the ids
// of the island's own tiles, farms, turrets, medbays, markets and events, or
// with ids no island has) holding extreme ints, NaN and infinite floats, or
// a value of the other type, then starts the island (build index 1) from it
// for a little over half a second, past every restore of the scene's start.
// It must never crash, and its work must stay bounded: the scene must not
// grow without end whatever the save claims.
//
// The input is read as a list of entries, each a choice of key and of value.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/data/content_error.h"
#include "engine/data/game_file.h"
#include "engine/data/registry.h"
#include "engine/data/snapshot.h"
#include "engine/prefs/prefs.h"
#include "game/common/pref_keys.h"

namespace islet::fuzz {

namespace {

namespace key = game::prefkey;

const char* const kFixedKeys[] = {key::score,         key::slimeCount,      key::capacity,    key::size,
                                  key::vacuumSpeed,   key::vacuumUnlocked,  key::jarUnlocked, key::companionUnlocked,
                                  key::slimeCapacity, key::enemySpawnCount, key::dayNight,    key::firstTurretUnlocked};
const char* const kFamilies[] = {
    key::mapTile,        key::mapTilePrice, key::slimeFarm,     key::slimeFarmUpgrade,   key::slimeFarmUpgradePrice,
    key::slimesInFarm,   key::turret,       key::turretUpgrade, key::turretUpgradePrice, key::medbay,
    key::marketUnlocked, key::event,        key::reward,        key::slimeCapacity};

constexpr int kGameScene = 1;
// A little over the scene's start: tiles unlock at 0.1 s, the walkable mesh at 0.2 s, farms reload at 0.3 s.
constexpr int kFrames = 40;
// However large the save's numbers, the island may not grow past this many objects.
constexpr std::size_t kMaxObjects = 20'000;

struct Game {
    std::shared_ptr<const GameInfo> info;
    std::vector<int> ids;  // every id and tileID the game scene's components hold
};

std::filesystem::path ContentFolder() {
    if (const char* content = std::getenv("ISLET_CONTENT")) return std::filesystem::path(content) / "main";
    return std::filesystem::path(ISLET_FUZZ_SOURCE_DIR) / "content/main";
}

class NoPaths : public WriteContext {
public:
    std::string PathOf(const Object&) override { return {}; }
};

const Game& TheGame() {
    static const Game game = [] {
        Game g;
        ContentErrors errors;
        std::optional<GameInfo> info = ReadGame(ContentFolder(), errors);
        if (!info) {
            std::fprintf(stderr, "save_fuzz: the main game does not load:\n%s", errors.Format().c_str());
            std::abort();
        }
        g.info = std::make_shared<const GameInfo>(std::move(*info));
        Scene scratch;
        if (!LoadGameScene(scratch, *g.info, kGameScene, errors)) {
            std::fprintf(stderr, "save_fuzz: the island does not load:\n%s", errors.Format().c_str());
            std::abort();
        }
        std::set<int> ids;
        NoPaths paths;
        scratch.ForEachObject([&](SceneObject& object) {
            for (const auto& component : object.components())
                for (const char* field : {"id", "tileID"}) {
                    Json value = ReadFieldJson(*component, field, paths);
                    if (value.is_number_integer()) ids.insert(value.get<int>());
                }
        });
        g.ids.assign(ids.begin(), ids.end());
        return g;
    }();
    return game;
}

int PickId(FuzzedDataProvider& in, const std::vector<int>& ids) {
    switch (in.ConsumeIntegralInRange(0, 5)) {
        case 0:
            return std::numeric_limits<int>::max();
        case 1:
            return std::numeric_limits<int>::min();
        case 2:
            return in.ConsumeIntegral<int>();
        case 3:
            return in.ConsumeIntegralInRange(-3, 3);
        default:
            return ids.empty() ? 0 : ids[in.ConsumeIntegralInRange<std::size_t>(0, ids.size() - 1)];
    }
}

std::string PickKey(FuzzedDataProvider& in, const std::vector<int>& ids) {
    switch (in.ConsumeIntegralInRange(0, 9)) {
        case 0:
            return in.ConsumeRandomLengthString(24);  // any bytes
        case 1:
        case 2:
        case 3:
            return kFixedKeys[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kFixedKeys) - 1)];
        default:
            return key::Keyed(kFamilies[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kFamilies) - 1)],
                              PickId(in, ids));
    }
}

std::int32_t PickInt(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 7)) {
        case 0:
            return std::numeric_limits<std::int32_t>::max();
        case 1:
            return std::numeric_limits<std::int32_t>::min();
        case 2:
            return in.ConsumeIntegral<std::int32_t>();
        case 3:
            return in.ConsumeIntegralInRange(-2, 2);
        case 4:
            return in.ConsumeIntegralInRange(1'000'000, std::numeric_limits<std::int32_t>::max());
        default:
            return in.ConsumeIntegralInRange(0, 20);
    }
}

float PickFloat(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 8)) {
        case 0:
            return std::numeric_limits<float>::quiet_NaN();
        case 1:
            return std::numeric_limits<float>::infinity();
        case 2:
            return -std::numeric_limits<float>::infinity();
        case 3:
            return std::numeric_limits<float>::max();
        case 4:
            return std::numeric_limits<float>::denorm_min();
        case 5:
            return -0.0f;
        case 6:
            return in.ConsumeFloatingPoint<float>();
        default:
            return static_cast<float>(in.ConsumeIntegralInRange(-5, 200)) / 4.0f;
    }
}

}  // namespace

}  // namespace islet::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    islet::fuzz::TheGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace islet;
    const fuzz::Game& game = fuzz::TheGame();
    FuzzedDataProvider in(data, size);

    std::unique_ptr<PreferenceStore> store = MakeMemoryStore();
    for (int entries = 0; entries < 64 && in.remaining_bytes() > 0; ++entries) {
        std::string key = fuzz::PickKey(in, game.ids);
        // The type of the value is the fuzzer's: a float where the game keeps an int is a wrong type.
        if (in.ConsumeBool())
            store->SetInt(key, fuzz::PickInt(in));
        else
            store->SetFloat(key, fuzz::PickFloat(in));
    }

    Scene scene;
    Prefs::Install(scene, std::move(store));
    scene.random.Seed(1);
    InstallGame(scene, game.info);
    ContentErrors errors;
    if (!LoadGameScene(scene, *game.info, fuzz::kGameScene, errors)) {
        std::fprintf(stderr, "save_fuzz: the island stopped loading:\n%s", errors.Format().c_str());
        std::abort();
    }
    for (int frame = 0; frame < fuzz::kFrames; ++frame) {
        scene.RunFrame(1.0f / 60.0f);
        std::size_t objects = 0;
        scene.ForEachObject([&](SceneObject&) { ++objects; });
        if (objects > fuzz::kMaxObjects) {
            std::fprintf(stderr, "save_fuzz: the island grew to %zu objects by frame %d\n", objects, frame + 1);
            std::abort();
        }
    }
    static const bool verbose = std::getenv("FUZZ_VERBOSE") != nullptr;
    if (verbose) {
        std::string snapshot = WriteSnapshot(scene);
        std::fprintf(stderr, "%s\n", snapshot.substr(snapshot.find("\"prefs\"")).c_str());
    }
    return 0;
}
