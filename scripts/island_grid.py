#!/usr/bin/env python3
"""Writes content/main/templates/island_grid.yaml: the island's map tiles, their
prices and the buildings on them. Change the layout here and run it again
(python3 scripts/island_grid.py from the repository's root)."""
import itertools
import math
import os

out = []
w = out.append
w("""# Written by scripts/island_grid.py: change that and run it again.
#
# The island's land beyond the start floor: a 5 x 5 grid of 10 x 10 map
# tiles around the start (the start floor itself is the centre), with walls
# at the grid's outer edge. Prices rise with the distance from the start. The
# tutorial farm stands on the start floor; buying it opens the tiles to its
# right and left (the right one is the first tile offered). The first turret
# stands on the right tile, so the first night comes once the player has a
# farm. Buildings on a tile sit under its floor and appear when it is bought.
assets:
  - file: materials/island.yaml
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

# The tiles next to the start are priced by hand (the two the tutorial opens come
# within a minute or so of farming); the others rise with the distance, in tens.
prices = {(1, 0): 20, (-1, 0): 30, (0, 1): 60, (0, -1): 60}


def price(x, z):
    if (x, z) in prices:
        return prices[(x, z)]
    return int(round(45 * math.hypot(x, z) ** 1.6 / 10.0)) * 10


# Buildings per tile: (template, local x, local z, overrides). Farm 1 is the tutorial's.
farm_ids = itertools.count(2)
turret_ids = itertools.count(1)


def farm(px, pz, cost):
    return ("buildings/farm_slot", px, pz, {"#SlimeFarmLoad.id": next(farm_ids), "Locked#BuildingHandler.price": cost})


def turret(px, pz, cost):
    return ("buildings/turret_slot", px, pz, {"#TurretLoad.id": next(turret_ids), "Locked#BuildingHandler.price": cost})


buildings = {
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
tile_id = 1
for z in range(-2, 3):
    for x in range(-2, 3):
        if (x, z) == (0, 0):
            continue
        p = price(x, z)
        speed = max(30, p // 2)
        w(f"""  - template: map_tile
    name: Tile_{x}_{z}
    position: [{x * 10}, 0, {z * 10}]
    set:
      "#MapTile.tileID": {tile_id}
      "Handler#TileByingHandler.tilePrice": {p}
      "Handler#TileByingHandler.speed": {speed}""")
        # The price sign stands toward the start, where a player coming from owned land sees it first.
        d = math.hypot(x, z)
        w(f"""      "Handler/PriceMarker.position": [{round(-x / d * 4.2, 2)}, 0, {round(-z / d * 4.2, 2)}]""")
        if (x, z) == (1, 0):
            w("""      "Handler#TileByingHandler.firstBuyableTile": true""")
        if (x, z) in buildings:
            w("""    add:
      Floor:""")
            for (tpl, px, pz, sets) in buildings[(x, z)]:
                # The floor's centre is 0.5 below the ground.
                w(f"""        - template: {tpl}
          position: [{px}, 0.5, {pz}]""")
                if sets:
                    w("""          set:""")
                    for k, v in sets.items():
                        w(f"""            "{k}": {v}""")
        tile_id += 1
w("""  - name: Edge
    children:
      - {name: North, position: [0, 2, 25.3], components: [{type: BoxCollider, size: [51, 4, 0.6]}]}
      - {name: South, position: [0, 2, -25.3], components: [{type: BoxCollider, size: [51, 4, 0.6]}]}
      - {name: East, position: [25.3, 2, 0], components: [{type: BoxCollider, size: [0.6, 4, 51]}]}
      - {name: West, position: [-25.3, 2, 0], components: [{type: BoxCollider, size: [0.6, 4, 51]}]}""")
open(os.path.join(os.path.dirname(__file__), "..", "content", "main", "templates", "island_grid.yaml"), "w").write("\n".join(out) + "\n")
