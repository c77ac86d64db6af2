#!/usr/bin/env python3
"""Writes content/main/templates/dressing/*.yaml: the decoration areas of the
island's floors, with the decorations a designer placed in them and the grass
patches beside them. Each area is a DecorationHandler over its floor (a box
of 10 x 10 that stays out of the physics world), so more can be placed or the
last ones taken away with its operations.

Spots are given by hand, in the floor's own space at ground height, clear of
the buildings, slots and drop-off points that stand on each floor.
"""
from pathlib import Path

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
    for name, area in AREAS.items():
        write(name, area)
