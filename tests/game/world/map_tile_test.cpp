/*
 * Tests how a land tile is offered, bought and restored. A purchase begins in the handler's
 * OnTriggerEnter, takes gold from the ledger over the following frames while the remaining price
 * falls, and ends with the floor on and the handler off. The remainder and the ownership are kept
 * in Prefs, where a tile built later finds them. The tests call the trigger methods by hand, and a
 * new tile is given a frame before its triggers are used.
 */
#include "game/world/map_tile.h"

#include <gtest/gtest.h>

#include "engine/physics/colliders.h"
#include "engine/prefs/prefs.h"
#include "game/common/game_manager.h"
#include "game/common/score_handler.h"
#include "game/defence/player_hp.h"
#include "game/world/tile_buyable_handler.h"
#include "game/world/tile_bying_handler.h"
#include "tests/support/game_builders.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using islet::Prefs;
using islet::SceneObject;
using islet::Vec3;

// One tile laid out as the tile components expect:
// Tile / Handler (purchase area) / Buyable, Tile / Floor, Tile / Marker / Price, Tile / Cols / Col.
struct Tile {
    SceneObject* root;
    TileByingHandler* handler;
    TileBuyableHandler* buyable;
    SceneObject* floor;
    SceneObject* marker;
    SceneObject* col;
    MapTile* mapTile;
};

class MapTileTest : public islet::testing::SceneFixture {
protected:
    ScoreHandler* ledger = nullptr;
    SceneObject* player = nullptr;
    islet::BoxCollider* playerCollider = nullptr;

    void SetUp() override {
        scene.SetLayers({"Default", "Walkable"});
        // A drain case steps at most 2000 frames of 0.05 seconds, 100 seconds in all, so a fixed
        // step of 1000 stays out of reach and physics adds no trigger calls of its own.
        scene.time.fixedDeltaTime = 1000;  // triggers are called directly in these tests
        ledger = testing::AddLedger(scene);
        playerCollider = testing::AddPlayerBody(scene);
        player = &playerCollider->object();
        testing::AddHub(scene)->PlayerHP = player->AddComponent<PlayerHP>();
    }

    // Creates the objects, then wires the components by hand. The tests read the label, or a
    // remainder taken from Prefs, only after the next frame. The id becomes part of the Prefs
    // keys, so two tiles with the same id share saved state, which the resume test relies on.
    Tile MakeTile(const std::string& name, int id, int price, float speed, Vec3 at = {0, 0, 0}) {
        Tile t;
        t.root = scene.CreateObject(name);
        t.root->transform().localPosition = at;
        SceneObject* handlerObject = scene.CreateObject("Handler", &t.root->transform());
        t.handler = handlerObject->AddComponent<TileByingHandler>();
        t.buyable = scene.CreateObject("Buyable", &handlerObject->transform())->AddComponent<TileBuyableHandler>();
        t.floor = scene.CreateObject("Floor", &t.root->transform());
        t.floor->layer = scene.LayerIndex("Walkable");
        t.floor->SetActive(false);
        t.marker = scene.CreateObject("Marker", &t.root->transform());
        t.marker->SetActive(false);
        SceneObject* priceObject = scene.CreateObject("Price", &t.marker->transform());
        priceObject->AddComponent<islet::WorldText>();
        SceneObject* cols = scene.CreateObject("Cols", &t.root->transform());
        t.col = scene.CreateObject("Col", &cols->transform());
        t.col->tag = "Col";
        t.col->AddComponent<islet::BoxCollider>();
        t.mapTile = t.root->AddComponent<MapTile>();
        t.mapTile->tileID = id;
        t.mapTile->tileHandler = t.handler;
        t.floor->AddComponent<SaveMapTile>()->mapTile = t.mapTile;
        t.handler->tilePrice = price;
        t.handler->speed = speed;
        t.handler->price = priceObject;
        t.handler->priceParent = t.marker;
        t.handler->floorObject = t.floor;
        t.handler->currentTileCollider = t.col;
        t.handler->trans = &t.root->transform();
        return t;
    }
    // Asks for both signs of a finished purchase. A floor that is on while the handler is still
    // active, as when a test switches a floor on by hand, does not count.
    bool Owned(const Tile& t) { return t.floor->activeSelf() && !t.handler->object().activeSelf(); }
    std::string Label(const Tile& t) { return t.handler->priceText ? t.handler->priceText->text : "(none)"; }
    void Enter(const Tile& t) { t.handler->OnTriggerEnter(*playerCollider); }
    void Leave(const Tile& t) { t.handler->OnTriggerLeave(*playerCollider); }
};

TEST_F(MapTileTest, DrainChargesExactlyThePriceAndNeverShowsBelowZero) {
    struct Case {
        const char* name;
        int price;
        float speed;
        // Multiplied by speed this gives about 0.17, 1 and 5 for the three cases. Whole steps of 5
        // would take a price of 12 to 7, 2 and then -3, so the last case shows whether the drain
        // stops at the remainder.
        float frameTime;
    } cases[] = {
        {"slow drain", 30, 10, 1.0f / 60},
        {"fast drain, frame time x speed = 1", 12, 50, 0.02f},
        {"fast drain, frame time x speed above 1", 12, 100, 0.05f},
    };
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tile t = MakeTile(std::string("Tile") + std::to_string(id), id, c.price, c.speed);
        ++id;
        Frame(c.frameTime);  // first frames: the label shows the price
        ledger->ownedGold = 1000;
        EXPECT_EQ(Label(t), std::to_string(c.price));
        Enter(t);
        int lowest = c.price;
        // The limit turns a stalled drain into a failed Owned check below instead of an endless
        // loop.
        for (int i = 0; i < 2000 && !Owned(t); ++i) {
            Frame(c.frameTime);
            // Followed frame by frame, since a price that dipped below zero and was corrected
            // later would escape a single look at the end.
            lowest = std::min(lowest, t.handler->tilePrice);
            EXPECT_GE(std::stoi(Label(t)), 0);
        }
        EXPECT_TRUE(Owned(t));
        EXPECT_EQ(1000 - ledger->ownedGold, c.price);
        EXPECT_EQ(lowest, 0);
        EXPECT_FALSE(t.marker->activeSelf());
        EXPECT_FALSE(t.col->activeSelf());
        // The stored value is the tile's own id, not a plain 1.
        EXPECT_EQ(Prefs::Of(scene).GetInt("MapTile" + std::to_string(t.mapTile->tileID)), t.mapTile->tileID);
        EXPECT_EQ(Prefs::Of(scene).GetInt("Score"), ledger->ownedGold);
    }
}

// Gold may equal the price, but the distance must be less than 10: 9.99 away starts the purchase
// and 10 away does not.
TEST_F(MapTileTest, PurchaseStartsOnlyWithEnoughGoldAndCloseEnough) {
    struct Case {
        const char* name;
        int gold;
        float distance;
        bool starts;
    } cases[] = {
        {"gold equal to the price", 40, 0, true},
        {"one gold less", 39, 0, false},
        {"distance exactly 10", 40, 10, false},
        {"just inside 10", 40, 9.99f, true},
    };
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tile t = MakeTile("T" + std::to_string(id), id, 40, 10, {0, 0, 100.0f * id});
        ++id;
        player->transform().localPosition = t.root->transform().position() + Vec3(c.distance, 0, 0);
        Frame();
        ledger->ownedGold = c.gold;
        Enter(t);
        EXPECT_EQ(t.handler->isBuying, c.starts);
        // Stops a drain that did start; otherwise it could go on taking gold from the shared
        // ledger during the next case.
        Leave(t);
    }
}

TEST_F(MapTileTest, ZeroPriceCompletesAtOnceWithoutCharge) {
    Tile t = MakeTile("T", 1, 0, 10);
    Frame();
    ledger->ownedGold = 5;
    Enter(t);
    // No frame is stepped after Enter, so a price of 0 has to complete inside the trigger call.
    EXPECT_TRUE(Owned(t));
    EXPECT_EQ(ledger->ownedGold, 5);
}

TEST_F(MapTileTest, LeavingPausesWithTheRemainderAndReentryResumesFromIt) {
    Tile t = MakeTile("T", 7, 60, 30);
    Frame();
    ledger->ownedGold = 100;
    Enter(t);
    Enter(t);  // a second entry while buying starts no second routine
    while (t.handler->tilePrice > 37) Frame();
    Leave(t);
    int remainder = t.handler->tilePrice;
    int goldAtLeave = ledger->ownedGold;
    EXPECT_EQ(100 - goldAtLeave, 60 - remainder) << "charged exactly what the price fell";
    Frames(30);
    EXPECT_EQ(t.handler->tilePrice, remainder);
    EXPECT_EQ(Label(t), std::to_string(remainder));
    EXPECT_FALSE(t.handler->isBuying);
    // At most 37, this is too little for the full price of 60. Reentry can start only if the gold
    // is checked against the remainder, and paying exactly that must leave 0.
    ledger->ownedGold = remainder;
    Enter(t);
    while (!Owned(t)) Frame();
    EXPECT_EQ(ledger->ownedGold, 0);
}

TEST_F(MapTileTest, UnfinishedPurchaseResumesAtTheNextStartAndIsIgnoredOnceOwned) {
    auto& prefs = Prefs::Of(scene);
    {
        Tile t = MakeTile("T", 3, 80, 30);
        Frame();
        ledger->ownedGold = 200;
        Enter(t);
        while (t.handler->tilePrice > 50) Frame();
        Leave(t);
        EXPECT_EQ(prefs.GetInt("MapTilePrice3"), t.handler->tilePrice);
        // Stands for the end of a session: the tile's objects go, and only the Prefs keys reach
        // the tile built next.
        scene.RemoveNow(*t.root);
    }
    int remainder = prefs.GetInt("MapTilePrice3");
    Tile again = MakeTile("T", 3, 80, 30);
    Frame();
    EXPECT_EQ(again.handler->tilePrice, remainder);
    EXPECT_EQ(Label(again), std::to_string(remainder));

    // Marks tile 4 as owned and leaves a remainder beside it. The 12 would replace the price of 80
    // if it were read without regard to ownership.
    prefs.SetInt("MapTile4", 4);
    prefs.SetInt("MapTilePrice4", 12);
    Tile owned = MakeTile("U", 4, 80, 30);
    Frame();
    EXPECT_EQ(owned.handler->tilePrice, 80) << "an owned tile ignores a stale remainder";
}

TEST_F(MapTileTest, RestoredTileIsOwnedAfterATenthOfASecondWithoutGoldAndKeyKept) {
    auto& prefs = Prefs::Of(scene);
    // The tile's id is 9, so a save during the restore would show as 9 here. The value also
    // differs from the id on purpose: the tile comes back as owned all the same.
    prefs.SetInt("MapTile9", 999);  // the restore never rewrites the key
    Tile t = MakeTile("T", 9, 50, 10);
    auto* anim = t.root->AddComponent<islet::AnimationController>();
    t.mapTile->anim = anim;
    ledger->ownedGold = 10;
    // Half of the 0.1 second delay has passed, so the tile is not restored yet; the 0.06 that
    // follows takes the clock beyond it.
    Frame(0.05f);
    EXPECT_FALSE(Owned(t));
    RunFor(0.06, 0.05f);
    EXPECT_TRUE(Owned(t));
    EXPECT_FALSE(anim->enabled());
    EXPECT_EQ(ledger->ownedGold, 10);
    EXPECT_EQ(prefs.GetInt("MapTile9"), 999);
}

TEST_F(MapTileTest, OnlyWalkableLandOffersAndOwnedTilesAreNeverOfferedAgain) {
    Tile t = MakeTile("T", 1, 50, 10);
    Tile other = MakeTile("O", 2, 50, 10);
    Frame();
    auto* stone = scene.CreateObject("Stone")->AddComponent<islet::BoxCollider>();
    t.buyable->OnTriggerEnter(*stone);
    EXPECT_FALSE(t.marker->activeSelf());
    // Switched on by hand in place of a purchase; MakeTile has already put it on the Walkable
    // layer.
    other.floor->SetActive(true);
    auto* land = other.floor->AddComponent<islet::BoxCollider>();
    t.buyable->OnTriggerEnter(*land);
    EXPECT_TRUE(t.marker->activeSelf());

    t.handler->Buy();
    EXPECT_FALSE(t.marker->activeSelf());
    t.handler->EnableBuying();
    EXPECT_FALSE(t.marker->activeSelf());
}

// The island's measures: 10 x 10 tiles, owned floors 0.3 wider on every side, an offer volume 0.1
// inside the tile's edges.
constexpr float kTile = 10, kFloor = 10.6f, kOffer = 9.8f;

// From the tile's centre the offer volume reaches 4.9 each way. Land to the west spans x from
// -15.3 to -4.7, so the two overlap by 0.2 in x and by the full 9.8 in z. Corner to corner they
// still overlap, by 0.2 in both directions, so mere contact is not enough for an offer.
TEST_F(MapTileTest, LandOffersOnlyTheTilesItSharesASideWith) {
    struct Case {
        const char* what;
        Vec3 landAt;
        float landSize;
        bool offered;
    } cases[] = {
        {"the tile to the west", {-kTile, 0, 0}, kFloor, true},
        {"the tile to the north", {0, 0, kTile}, kFloor, true},
        {"the tile to the south-west, corner to corner", {-kTile, 0, -kTile}, kFloor, false},
        {"the tile to the north-east, corner to corner", {kTile, 0, kTile}, kFloor, false},
        {"a floor as large as the tile, under it", {0, 0, 0}, kTile, true},
    };
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vec3 at(0, 0, 100.0f * id);
        Tile t = MakeTile("T" + std::to_string(id), id, 50, 10, at);
        ++id;
        t.buyable->object().AddComponent<islet::BoxCollider>()->size = {kOffer, 1, kOffer};
        SceneObject* land = scene.CreateObject("Land");
        land->layer = scene.LayerIndex("Walkable");
        land->transform().SetPosition(at + c.landAt);
        auto* floor = land->AddComponent<islet::BoxCollider>();
        floor->size = {c.landSize, 1, c.landSize};
        Frame();
        t.buyable->OnTriggerEnter(*floor);
        EXPECT_EQ(t.marker->activeSelf(), c.offered);
    }
}

// The offer volume ends 4.9 from the centre. At (-5.4, -4.6) the player is outside it in x only,
// at (0, -5.4) in z only, and at (-5.4, -5.4) in both. That last spot is about 7.6 away, within
// the distance limit of 10, so it is the corner that refuses it.
TEST_F(MapTileTest, APurchaseStartsFromAcrossASideButNotOffACorner) {
    struct Case {
        const char* what;
        Vec3 standing;  // from the tile's centre
        bool starts;
    } cases[] = {
        {"on the land to the west, near its corner", {-5.4f, 0, -4.6f}, true},
        {"on the land to the south", {0, 0, -5.4f}, true},
        {"off the tile's south-west corner", {-5.4f, 0, -5.4f}, false},
    };
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tile t = MakeTile("T" + std::to_string(id), id, 40, 10, {0, 0, 100.0f * id});
        ++id;
        t.buyable->object().AddComponent<islet::BoxCollider>()->size = {kOffer, 1, kOffer};
        player->transform().localPosition = t.root->transform().position() + c.standing;
        Frame();
        ledger->ownedGold = 100;
        Enter(t);
        EXPECT_EQ(t.handler->isBuying, c.starts);
        Leave(t);
    }
}

TEST_F(MapTileTest, NeighboursCollidersAreCollectedAndSwitchedOffOnPurchase) {
    Tile t = MakeTile("T", 1, 10, 10);
    Tile next = MakeTile("N", 2, 10, 10);
    Frame();
    t.handler->OnTriggerEnter(*t.col->GetComponent<islet::BoxCollider>());     // its own: skipped
    t.handler->OnTriggerEnter(*next.col->GetComponent<islet::BoxCollider>());  // a neighbour's: kept
    ASSERT_EQ(t.handler->neighbourTileColliders.size(), 1u);
    // Called directly, without a drain: switching off the collected colliders is part of
    // completing a purchase, not of paying for it.
    t.handler->Buy();
    EXPECT_FALSE(next.col->activeSelf());
}

}  // namespace
}  // namespace game
