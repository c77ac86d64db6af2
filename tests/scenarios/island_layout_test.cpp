// Every game's every scene loaded in process and run for a while, and the
// main game's island as its content lays it out: the ids that saves name stay
// unique and where earlier islands had them, and everything stands within the
// shore walls, the walkable mesh's area and the sea.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/data/content_error.h"
#include "engine/data/game_file.h"
#include "engine/nav/walkable_surface_builder.h"
#include "engine/physics/colliders.h"
#include "engine/present/water_surface.h"
#include "game/defence/event_spawn_handler.h"
#include "game/defence/medbay_persistence.h"
#include "game/defence/turret_persistence.h"
#include "game/slimes/slime_farm_load.h"
#include "game/world/map_tile.h"
#include "game/world/market_persistence.h"
#include "tests/support/scene_fixture.h"

namespace islet::scenarios {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(ISLET_SOURCE_DIR) / "content";

std::vector<std::string> LoggedAtLeast(const Scene& scene, LogLevel level) {
    std::vector<std::string> lines;
    for (const LogLine& line : scene.log.lines())
        if (line.level >= level) lines.push_back(line.text);
    return lines;
}

// Each game found under content/, each of its scenes on a fresh scene with an empty store, two
// seconds of frames: nothing logged as an error on the way.
TEST(EveryGame, EachSceneLoadsAndRunsWithoutErrors) {
    int games = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(kContent)) {
        if (!fs::exists(entry.path() / "game.yaml")) continue;
        ++games;
        ContentErrors errors;
        std::optional<GameInfo> info = ReadGame(entry.path(), errors);
        ASSERT_TRUE(info) << entry.path() << "\n" << errors.Format();
        auto game = std::make_shared<const GameInfo>(*info);
        ASSERT_FALSE(game->scenes.empty()) << entry.path();
        for (int index = 0; index < static_cast<int>(game->scenes.size()); ++index) {
            SCOPED_TRACE(entry.path().filename().string() + " scene " + std::to_string(index));
            Scene scene;
            InstallGame(scene, game);
            ASSERT_TRUE(scene.LoadSceneNow(index));
            for (int frame = 0; frame < 120; ++frame) scene.RunFrame(1.0f / 60.0f);
            const std::vector<std::string> bad = LoggedAtLeast(scene, LogLevel::Error);
            EXPECT_TRUE(bad.empty()) << bad.front();
        }
    }
    EXPECT_GE(games, 4) << "main, grid, runner and softbody at least";
}

class IslandLayoutTest : public islet::testing::SceneFixture {
protected:
    void SetUp() override {
        ContentErrors errors;
        auto info = ReadGame(kContent / "main", errors);
        ASSERT_TRUE(info) << errors.Format();
        InstallGame(scene, std::make_shared<const GameInfo>(*info));
        ASSERT_TRUE(scene.LoadSceneNow(1));
        Frame();
    }

    // The name of the map tile an object stands on ("Tile_1_0"), or "" when it stands on none.
    static std::string TileOf(const SceneObject& object) {
        for (const Transform* t = &object.transform(); t; t = t->parent())
            if (t->object().GetComponent<game::MapTile>()) return t->object().name;
        return "";
    }

    // How many tiles out from the start floor a tile named "Tile_<x>_<z>" lies; 0 for "".
    static int Ring(const std::string& tile) {
        int x = 0, z = 0;
        if (std::sscanf(tile.c_str(), "Tile_%d_%d", &x, &z) != 2) return 0;
        return std::max(std::abs(x), std::abs(z));
    }

    // The ids of one kind of saved building, by the tile it stands on; every id must be new.
    template <typename Load>
    std::map<std::string, std::vector<int>> IdsByTile(const char* kind) {
        std::map<std::string, std::vector<int>> byTile;
        std::set<int> seen;
        for (Load* load : scene.FindObjectsOfType<Load>(true)) {
            EXPECT_GT(load->id, 0) << kind << " on " << TileOf(load->object());
            EXPECT_TRUE(seen.insert(load->id).second) << kind << " id " << load->id << " given twice";
            byTile[TileOf(load->object())].push_back(load->id);
        }
        return byTile;
    }
};

// Saves name tiles and buildings by id ("MapTile13", "Turret1"): a stored game of the smaller island
// must find its tiles and buildings where they were.
TEST_F(IslandLayoutTest, IdsAreUniqueAndTheFirstIslandKeepsItsOwn) {
    std::map<std::string, int> tiles;
    std::set<int> ids;
    for (game::MapTile* tile : scene.FindObjectsOfType<game::MapTile>(true)) {
        tiles[tile->object().name] = tile->tileID;
        EXPECT_TRUE(ids.insert(tile->tileID).second) << "tileID " << tile->tileID << " given twice";
    }
    ASSERT_GE(tiles.size(), 48u) << "at least 7 x 7 tiles round the start floor";
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), static_cast<int>(tiles.size())) << "ids run 1 to the number of tiles";
    const std::map<std::string, int> kept = {{"Tile_-2_-2", 1}, {"Tile_1_-2", 4}, {"Tile_-1_0", 12}, {"Tile_1_0", 13},
                                             {"Tile_2_0", 14},  {"Tile_0_1", 17}, {"Tile_2_2", 24}};
    for (const auto& [name, id] : kept) EXPECT_EQ(tiles[name], id) << name;
    // The ring beyond the first island comes after its 24.
    EXPECT_GT(tiles["Tile_3_0"], 24);
    EXPECT_GT(tiles["Tile_-3_-3"], 24);

    auto farms = IdsByTile<game::SlimeFarmLoad>("farm");
    auto turrets = IdsByTile<game::TurretLoad>("turret");
    auto medbays = IdsByTile<game::MedbayLoad>("medbay");
    auto markets = IdsByTile<game::MarketLoad>("market");
    struct Kept {
        std::map<std::string, std::vector<int>>* kind;
        const char* tile;
        std::vector<int> ids;
    } buildings[] = {
        {&farms, "", {1}},  // the tutorial farm, on the start floor
        {&farms, "Tile_1_0", {2}},
        {&farms, "Tile_-1_0", {3}},
        {&farms, "Tile_1_1", {4}},
        {&farms, "Tile_-1_1", {5}},
        {&farms, "Tile_2_0", {6}},
        {&farms, "Tile_-2_0", {7}},
        {&turrets, "Tile_1_0", {1}},
        {&turrets, "Tile_-1_0", {2}},
        {&turrets, "Tile_1_-1", {3}},
        {&turrets, "Tile_-1_-1", {4}},
        {&turrets, "Tile_0_2", {5}},
        {&turrets, "Tile_0_-2", {6}},
        {&medbays, "Tile_0_-1", {1}},
        {&markets, "Tile_0_1", {1}},
    };
    for (const Kept& b : buildings) EXPECT_EQ((*b.kind)[b.tile], b.ids) << b.tile;
    size_t farmCount = 0, turretCount = 0, outerTurrets = 0;
    for (const auto& [tile, list] : farms) farmCount += list.size();
    for (const auto& [tile, list] : turrets) {
        turretCount += list.size();
        if (Ring(tile) == 3) outerTurrets += list.size();
    }
    EXPECT_GT(farmCount, 7u) << "the outer land brings more farm slots";
    EXPECT_GE(turretCount, 4u);
    EXPECT_GE(outerTurrets, 2u) << "turret slots on the outer ring hold its nights";

    std::set<int> events;
    for (game::EventSpawnHandler* camp : scene.FindObjectsOfType<game::EventSpawnHandler>(true)) {
        EXPECT_TRUE(events.insert(camp->eventID).second) << "event " << camp->eventID << " twice";
        const std::string tile = TileOf(camp->object());
        EXPECT_EQ(Ring(tile), 3) << "camp " << camp->eventID << " on " << tile << ", not far out";
    }
    EXPECT_EQ(events, (std::set<int>{1, 2}));
}

// Walls keep the player on the land, the walkable mesh covers all of it and the sea reaches past it.
TEST_F(IslandLayoutTest, TheWallsTheWalkableMeshAndTheSeaEncloseEveryTile) {
    Bounds land;
    bool first = true;
    for (game::MapTile* tile : scene.FindObjectsOfType<game::MapTile>(true)) {
        Transform* floor = tile->transform().Find("Floor");
        ASSERT_NE(floor, nullptr) << tile->object().name;
        BoxCollider* box = floor->object().GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        // Off until the tile is bought, where it will stand.
        const Bounds b = box->WorldBounds();
        if (first) land = b;
        land.Encapsulate(b.min());
        land.Encapsulate(b.max());
        first = false;
    }
    ASSERT_FALSE(first);
    EXPECT_GE(land.size().x, 70.0f);
    EXPECT_GE(land.size().z, 70.0f);

    SceneObject* edge = scene.FindByPath("/Island/Edge");
    ASSERT_NE(edge, nullptr);
    struct Wall {
        const char* name;
        int axis;
        float sign;
    } walls[] = {{"North", 2, 1}, {"South", 2, -1}, {"East", 0, 1}, {"West", 0, -1}};
    for (const Wall& w : walls) {
        SCOPED_TRACE(w.name);
        Transform* wall = edge->transform().Find(w.name);
        ASSERT_NE(wall, nullptr);
        const Bounds b = wall->object().GetComponent<BoxCollider>()->WorldBounds();
        const float inner = w.sign > 0 ? b.min()[w.axis] : -b.max()[w.axis];
        const float landEdge = w.sign > 0 ? land.max()[w.axis] : -land.min()[w.axis];
        EXPECT_GE(inner, landEdge - 0.31f) << "the wall stands at the shore, not inside the land";
        EXPECT_LE(inner, landEdge + 0.5f) << "nor out in the sea";
        const int along = w.axis == 0 ? 2 : 0;
        EXPECT_LE(b.min()[along], land.min()[along]) << "the wall runs the whole shore";
        EXPECT_GE(b.max()[along], land.max()[along]);
    }

    auto* builder = scene.FindObjectOfType<WalkableSurfaceBuilder>();
    ASSERT_NE(builder, nullptr);
    const Vec3 navCentre = builder->object().transform().position() + builder->center;
    const Bounds nav{navCentre, builder->size * 0.5f};
    for (int axis : {0, 2}) {
        EXPECT_LE(nav.min()[axis], land.min()[axis]);
        EXPECT_GE(nav.max()[axis], land.max()[axis]);
    }

    auto* sea = scene.FindObjectOfType<WaterSurface>();
    ASSERT_NE(sea, nullptr);
    const Vec3 seaAt = sea->object().transform().position();
    const Vec3 seaScale = sea->object().transform().lossyScale();
    EXPECT_LE(seaAt.x - sea->size.x * seaScale.x / 2, land.min().x - 40);
    EXPECT_GE(seaAt.x + sea->size.x * seaScale.x / 2, land.max().x + 40);
    EXPECT_LE(seaAt.z - sea->size.y * seaScale.z / 2, land.min().z - 40);
    EXPECT_GE(seaAt.z + sea->size.y * seaScale.z / 2, land.max().z + 40);
}

}  // namespace
}  // namespace islet::scenarios
