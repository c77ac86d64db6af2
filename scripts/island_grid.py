#!/usr/bin/env python3
"""Writes content/main/templates/island_grid.yaml: the island's map tiles, their
prices and the buildings on them. Change the layout here and run it again
(python3 scripts/island_grid.py from the repository's root; run
scripts/island_dressing.py first when the dressed tiles change, since a tile's
dressing is added here when its file exists).

Saves name tiles and buildings by their ids, so an id once given never moves:
the inner 5 x 5 tiles keep ids 1 to 24 in the order they were first written,
the outer ring's tiles follow from 25, and new buildings take the next ids of
their kind."""
import itertools
import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
DRESSING = os.path.join(ROOT, "content", "main", "templates", "dressing")

# The grid reaches this many tiles out from the start floor on every side.
REACH = 3
TILE = 10

# The tiles next to the start are priced by hand (the two the tutorial opens come
# within a minute or so of farming); the others rise with the distance, in tens.
PRICES = {(1, 0): 20, (-1, 0): 30, (0, 1): 60, (0, -1): 60}


def price(x, z):
    if (x, z) in PRICES:
        return PRICES[(x, z)]
    return int(round(45 * math.hypot(x, z) ** 1.6 / 10.0)) * 10


def tile_order():
    """(x, z) of every map tile in id order: the first island's 5 x 5, then each wider ring."""
    tiles = [(x, z) for z in range(-2, 3) for x in range(-2, 3) if (x, z) != (0, 0)]
    for ring in range(3, REACH + 1):
        tiles += [(x, z) for z in range(-ring, ring + 1) for x in range(-ring, ring + 1) if max(abs(x), abs(z)) == ring]
    return tiles


# Buildings per tile: (template, local x, local z, overrides). Farm 1 is the tutorial's.
farm_ids = itertools.count(2)
turret_ids = itertools.count(1)


def farm(px, pz, cost):
    return ("buildings/farm_slot", px, pz, {"#SlimeFarmLoad.id": next(farm_ids), "Locked#BuildingHandler.price": cost})


def turret(px, pz, cost):
    return ("buildings/turret_slot", px, pz, {"#TurretLoad.id": next(turret_ids), "Locked#BuildingHandler.price": cost})


# The first island's buildings, in the order their ids were given.
BUILDINGS = {
    (1, 0): [turret(2.5, 2.5, 60), farm(-1.5, -2, 60)],
    (-1, 0): [farm(0, 2, 60), turret(-2.5, -2.5, 60)],
    (0, 1): [("buildings/market_slot", 0, 1, {"#MarketLoad.id": 1})],
    (0, -1): [("buildings/medbay_slot", 0, -1, {"#MedbayLoad.id": 1})],
    (1, 1): [farm(0, 0, 100)],
    (-1, 1): [farm(0, 0, 100)],
    (1, -1): [turret(0, 0, 90)],
    (-1, -1): [turret(0, 0, 90)],
    (2, 0): [farm(0, 0, 150)],
    (-2, 0): [farm(0, 0, 150)],
    (0, 2): [turret(0, 0, 120)],
    (0, -2): [turret(0, 0, 120)],
}
# The outer land's: farms on the far corners of the first island and round the outer ring, so
# that each step outward brings room for more slimes; turrets on the outer ring to hold the
# nights out there, two of them beside the event camps' tiles (the camps themselves are
# placed by the scene, on the far north and south tiles named in CAMPS).
BUILDINGS.update({
    (2, 2): [farm(0, 0, 200)],
    (-2, -2): [farm(0, 0, 200)],
    (3, 1): [farm(0, 0, 250)],
    (-3, -1): [farm(0, 0, 250)],
    (1, 3): [farm(0, 0, 250)],
    (-1, -3): [farm(0, 0, 250)],
    (3, -3): [farm(0, 0, 300)],
    (-3, 3): [farm(0, 0, 300)],
    (1, -3): [turret(2.5, 0, 200)],
    (-1, 3): [turret(-2.5, 0, 200)],
    (3, -1): [turret(0, 0, 200)],
    (-3, 1): [turret(0, 0, 200)],
    (3, 3): [turret(0, 0, 250)],
    (-3, -3): [turret(0, 0, 250)],
})
# Tiles whose floor holds an event camp (the scene adds the camps): kept clear of buildings.
CAMPS = {(2, -3): 1, (-2, 3): 2}

# Wild slimes of the outer ring come in the colours of its side; the corners' batches are all of
# one colour. The first island's floors draw from every colour.
SIDE_COLOURS = {
    "north": ["SlimeBlue", "SlimePurple"],
    "south": ["SlimeRed", "SlimeYellow"],
    "east": ["SlimeGreen", "SlimeYellow"],
    "west": ["SlimePurple", "SlimeRed"],
}


def side_of(x, z):
    if max(abs(x), abs(z)) < 3:
        return None
    if abs(z) >= abs(x):
        return "north" if z > 0 else "south"
    return "east" if x > 0 else "west"


def building_cost():
    cost = 0
    for items in BUILDINGS.values():
        for _, _, _, sets in items:
            cost += sets.get("Locked#BuildingHandler.price", 0)
    # The market's and the medbay's prices are their templates'.
    return cost + 150 + 120


def write():
    assert not set(CAMPS) & set(BUILDINGS), "a camp's tile holds no building"
    out = []
    w = out.append
    edge = REACH * TILE + TILE / 2 + 0.3
    width = 2 * edge + 0.4
    side = 2 * REACH + 1
    w(f"""# Written by scripts/island_grid.py: change that and run it again.
#
# The island's land beyond the start floor: a {side} x {side} grid of 10 x 10 map
# tiles around the start (the start floor itself is the centre), with walls
# at the grid's outer edge. Prices rise with the distance from the start. The
# tutorial farm stands on the start floor; buying it opens the tiles to its
# right and left (the right one is the first tile offered). The first turret
# stands on the right tile, so the first night comes once the player has a
# farm. Buildings on a tile sit under its floor and appear when it is bought;
# so do its decorations and grass.
assets:
  - file: materials/island.yaml
  - file: materials/slimes.yaml
name: Island
children:
  - template: buildings/tutorial_farm_slot
    name: TutorialFarm
    position: [0, 0, 3]
    set:
      "#SlimeFarmLoad.id": 1
      "Locked#TutorialFarm.rightTriggers": /Tile_1_0/Handler
      "Locked#TutorialFarm.leftTriggers": /Tile_-1_0/Handler
      "Locked#TutorialFarm.rightPrice": /Tile_1_0/Handler/PriceMarker
      "Locked#TutorialFarm.leftPrice": /Tile_-1_0/Handler/PriceMarker
      "Locked#TutorialFarm.side1": /Tile_1_0/Floor
      "Locked#TutorialFarm.side2": /Tile_-1_0/Floor""")
    for tile_id, (x, z) in enumerate(tile_order(), start=1):
        p = price(x, z)
        speed = max(30, p // 2)
        w(f"""  - template: map_tile
    name: Tile_{x}_{z}
    position: [{x * TILE}, 0, {z * TILE}]
    set:
      "#MapTile.tileID": {tile_id}
      "Handler#TileByingHandler.tilePrice": {p}
      "Handler#TileByingHandler.speed": {speed}""")
        # The price sign stands toward the start, where a player coming from owned land sees it first.
        d = math.hypot(x, z)
        w(f"""      "Handler/PriceMarker.position": [{round(-x / d * 4.2, 2)}, 0, {round(-z / d * 4.2, 2)}]""")
        if (x, z) == (1, 0):
            w("""      "Handler#TileByingHandler.firstBuyableTile": true""")
        colours = SIDE_COLOURS.get(side_of(x, z))
        if colours:
            w(f"""      "Floor#SlimeSpawnHandler.materials": [{", ".join(colours)}]""")
            if abs(x) == abs(z):
                w("""      "Floor#SlimeSpawnHandler.spawnSameColor": true""")
        dressing = f"tile_{x}_{z}"
        dressed = os.path.exists(os.path.join(DRESSING, dressing + ".yaml"))
        items = BUILDINGS.get((x, z), [])
        if items or dressed:
            w("""    add:
      Floor:""")
            for (tpl, px, pz, sets) in items:
                # The floor's centre is 0.5 below the ground.
                w(f"""        - template: {tpl}
          position: [{px}, 0.5, {pz}]""")
                if sets:
                    w("""          set:""")
                    for k, v in sets.items():
                        w(f"""            "{k}": {v}""")
            if dressed:
                w(f"""        - {{template: dressing/{dressing}, position: [0, 0.5, 0]}}""")
    w(f"""  - name: Edge
    children:
      - {{name: North, position: [0, 2, {edge}], components: [{{type: BoxCollider, size: [{width}, 4, 0.6]}}]}}
      - {{name: South, position: [0, 2, {-edge}], components: [{{type: BoxCollider, size: [{width}, 4, 0.6]}}]}}
      - {{name: East, position: [{edge}, 2, 0], components: [{{type: BoxCollider, size: [0.6, 4, {width}]}}]}}
      - {{name: West, position: [{-edge}, 2, 0], components: [{{type: BoxCollider, size: [0.6, 4, {width}]}}]}}""")
    with open(os.path.join(ROOT, "content", "main", "templates", "island_grid.yaml"), "w") as f:
        f.write("\n".join(out) + "\n")
    tiles = sum(price(x, z) for x, z in tile_order())
    print(f"{len(tile_order())} tiles for {tiles} gold, buildings for {building_cost()}", file=sys.stderr)


if __name__ == "__main__":
    write()
