#!/usr/bin/env python3
"""Writes content/main/templates/dressing/*.yaml: the decoration areas of the
island's floors, with the decorations a designer placed in them and the grass
patches beside them. Each area is a DecorationHandler over its floor (a box
of 10 x 10 that stays out of the physics world), so more can be placed or the
last ones taken away with its operations.

Spots on the floors nearest the start are given by hand, in the floor's own
space at ground height, clear of the buildings, slots and drop-off points that
stand on each floor. The outer ring's floors are dressed from a seeded draw
per tile (the same every run): decorations along the tile's rim and a grass
patch on every other tile, kept clear of the buildings that
scripts/island_grid.py puts there. Run scripts/island_grid.py after this one:
it adds a tile's dressing when its file exists.
"""
import random
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import island_grid  # noqa: E402

OUT = Path(__file__).resolve().parent.parent / "content/main/templates/dressing"

# Per area: decorations as (template, x, z, turn in degrees), then grass patches as (x, z).
AREAS = {
    "start": {
        "about": "The start floor: the tutorial farm stands north of the start, its drop-off point east of it.",
        "decorations": [
            ("tree", -4.0, -4.0, 20), ("bush", -3.1, -4.3, 75), ("flower_red", 3.6, -3.9, 0),
            ("flower_yellow", 4.1, -3.3, 40), ("rock", -4.2, 1.2, 130), ("pine", -4.1, 4.2, 0),
            ("flower_red", -3.3, 4.4, 210),
        ],
        "grass": [(-3.4, -1.6)],
    },
    "tile_1_0": {
        "about": "The first tile east of the start: its farm lies south-west, its turret slot north-east.",
        "decorations": [
            ("tree", -4.0, 4.1, 300), ("bush", -3.0, 4.3, 10), ("boulder", 4.2, -4.2, 45),
            ("flower_yellow", 3.9, -1.0, 0), ("flower_red", 4.3, -0.3, 90), ("rock", -4.3, 1.0, 200),
        ],
        "grass": [(3.4, -3.3)],
    },
    "tile_-1_0": {
        "about": "The first tile west of the start: its farm lies north, its turret slot south-west.",
        "decorations": [
            ("pine", -4.1, 4.2, 0), ("tree", 4.2, -4.0, 140), ("rock", -4.3, 0.4, 60),
            ("flower_red", 1.0, -4.2, 0), ("flower_yellow", 1.7, -4.0, 70), ("bush", 0.2, -4.4, 300),
        ],
        "grass": [(-3.3, -4.0)],
    },
    "tile_0_1": {
        "about": "The market's tile north of the start: the stall stands at its middle, a bought companion east of it.",
        "decorations": [
            ("tree", -4.0, 4.0, 80), ("pine", 4.1, 4.1, 0), ("bush", -4.2, -3.8, 160),
            ("flower_yellow", 4.2, -4.0, 0), ("flower_red", 3.6, -4.3, 30), ("boulder", -4.3, 0.6, 250),
        ],
        "grass": [(-3.2, -1.8)],
    },
}

# Each shore of the outer ring has its own mix: pines to the north, flowers to the south.
SHORE_MIX = {
    "north": ["pine", "pine", "tree", "rock", "boulder", "bush"],
    "south": ["flower_red", "flower_yellow", "bush", "tree", "rock", "flower_red"],
    "east": ["tree", "bush", "flower_yellow", "boulder", "tree", "rock"],
    "west": ["pine", "tree", "bush", "flower_red", "rock", "boulder"],
}

# Half the width and depth of the ground a building keeps clear, from its slot's centre
# (a farm's drop-off point lies 2.9 east of its pen).
CLEAR = {
    "buildings/farm_slot": (-2.7, 4.0, -2.7, 2.7),
    "buildings/turret_slot": (-2.0, 2.0, -2.0, 2.0),
}
# A camp fills its tile but for the corners.
CAMP_CLEAR = (-3.6, 3.6, -4.0, 4.0)


def blocked(x, z, keep_out, margin):
    return any(x0 - margin < x < x1 + margin and z0 - margin < z < z1 + margin for x0, x1, z0, z1 in keep_out)


def drawn_area(x, z):
    """The dressing of an outer tile at grid (x, z): a seeded draw, the same every run."""
    rng = random.Random(f"tile_{x}_{z}")
    shore = island_grid.side_of(x, z)
    keep_out = []
    for template, px, pz, _ in island_grid.BUILDINGS.get((x, z), []):
        x0, x1, z0, z1 = CLEAR[template]
        keep_out.append((px + x0, px + x1, pz + z0, pz + z1))
    if (x, z) in island_grid.CAMPS:
        keep_out.append(CAMP_CLEAR)
    decorations, spots = [], []
    mix = SHORE_MIX[shore]
    for attempt in range(200):
        if len(decorations) == 5:
            break
        px, pz = round(rng.uniform(-4.4, 4.4), 1), round(rng.uniform(-4.4, 4.4), 1)
        if max(abs(px), abs(pz)) < 3.3 or blocked(px, pz, keep_out, 0.4):
            continue
        if any((px - qx) ** 2 + (pz - qz) ** 2 < 1.4 ** 2 for qx, qz in spots):
            continue
        spots.append((px, pz))
        decorations.append((mix[len(decorations) % len(mix)], px, pz, rng.randrange(0, 360, 5)))
    grass = []
    if (x + z) % 2 == 0:
        for attempt in range(200):
            px, pz = round(rng.uniform(-3.2, 3.2), 1), round(rng.uniform(-3.2, 3.2), 1)
            if blocked(px, pz, keep_out, 1.2) or any((px - qx) ** 2 + (pz - qz) ** 2 < 1.6 ** 2 for qx, qz in spots):
                continue
            grass.append((px, pz))
            break
    kinds = {"buildings/farm_slot": "a farm slot", "buildings/turret_slot": "a turret slot"}
    held = ", ".join(kinds[t] for t, *_ in island_grid.BUILDINGS.get((x, z), []))
    if (x, z) in island_grid.CAMPS:
        held = "an event camp"
    about = f"An outer tile on the {shore} shore" + (f", holding {held}" if held else "") + ": decorations drawn along its rim."
    return {"about": about, "decorations": decorations, "grass": grass}


def outer_areas():
    areas = {}
    for x, z in island_grid.tile_order():
        if max(abs(x), abs(z)) == island_grid.REACH:
            areas[f"tile_{x}_{z}"] = drawn_area(x, z)
    return areas


TEMPLATES = {
    "trees": ["decoration_tree", "decoration_pine"],
    "bushes": ["decoration_bush"],
    "flowers": ["decoration_flower_red", "decoration_flower_yellow"],
    "rocks": ["decoration_rock", "decoration_boulder"],
}


def write(name, area):
    lines = [
        "# Written by scripts/island_dressing.py: change that and run it again.",
        "#",
        "# " + area["about"],
        "name: Dressing",
        "components:",
        "  - {type: BoxCollider, enabled: false, size: [10, 1, 10], center: [0, 0.5, 0]}",
        "  - type: DecorationHandler",
    ]
    for field, names in TEMPLATES.items():
        quoted = ", ".join('"@' + n + '"' for n in names)
        lines.append(f"    {field}: [{quoted}]")
    lines.append('    col: "/#BoxCollider"')
    names, children, seen = [], [], {}
    for template, x, z, turn in area["decorations"]:
        base = template.split("/")[-1].title().replace("_", "")
        seen[base] = seen.get(base, 0) + 1
        child = base if seen[base] == 1 else f"{base}{seen[base]}"
        names.append("/" + child)
        children.append(f"  - {{template: decoration_{template}, name: {child}, position: [{x}, 0, {z}], rotation: [0, {turn}, 0]}}")
    lines.append(f"    added: [{', '.join(names)}]")
    lines.append("children:")
    lines += children
    for i, (x, z) in enumerate(area["grass"]):
        lines.append(f"  - {{template: grass_patch, name: Grass{i}, position: [{x}, 0, {z}]}}")
    (OUT / f"{name}.yaml").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    OUT.mkdir(parents=True, exist_ok=True)
    for name, area in {**AREAS, **outer_areas()}.items():
        write(name, area)
