"""Low-poly props of the four worlds, as mesh part lists (the format of assets/meshes/*.json).

Every prop stands on y = 0 at its origin. Boxes are axis-aligned; spheres with few subdivisions give the
faceted look (0: an icosahedron). levelgen.py writes each entry to assets/meshes/<name>.json.
"""


def box(lo, hi, color):
    return {"shape": "box", "min": list(lo), "max": list(hi), "color": color}


def ball(center, radius, color, sub=0):
    return {"shape": "sphere", "center": list(center), "radius": radius, "subdivisions": sub, "color": color}


def column(x, z, w, h, color, y=0.0):
    return box((x - w, y, z - w), (x + w, y + h, z + w), color)


def stack(x, z, levels, color_a, color_b, y0=0.0):
    """A stepped pyramid: (half-width, height) per level, alternating two colours."""
    parts, y = [], y0
    for i, (w, h) in enumerate(levels):
        parts.append(box((x - w, y, z - w), (x + w, y + h, z + w), color_a if i % 2 == 0 else color_b))
        y += h
    return parts


STONE, STONE_DARK, MOSS = "#E8DCC4", "#C9B896", "#7FA35A"
SAND, SAND_DARK, RUST, RUST_DARK = "#E8C08A", "#C98F5A", "#C46A3C", "#9A4B2C"
SNOW, ICE, PINE, PINE_DARK, BARK = "#F7FAFC", "#A8D8F0", "#2F6B4A", "#24543A", "#6B4A34"
WALL, WALL_B, ROOF, ROOF_B, WINDOW, LAMP, POST = "#D8C8B0", "#B8A890", "#8A3A3A", "#5E4A6E", "#FFD36A", "#FFC24A", "#3A3440"

PROPS = {
    # meadow with temple ruins
    "prop_ruin_broken": [
        box((-0.55, -0.05, -0.55), (0.55, 0.25, 0.55), STONE_DARK),
        column(0, 0, 0.4, 1.6, STONE, 0.25),
        box((-0.25, 1.85, -0.3), (0.35, 2.15, 0.3), STONE),
        box((0.6, 0, 0.2), (1.4, 0.35, 0.7), STONE_DARK),
        ball((-0.7, 0.15, -0.5), 0.3, MOSS),
    ],
    "prop_ruin_arch": [
        column(-1.4, 0, 0.38, 3.4, STONE),
        column(1.4, 0, 0.38, 3.4, STONE),
        box((-1.95, 3.4, -0.5), (1.95, 3.9, 0.5), STONE_DARK),
        box((-1.6, 3.9, -0.4), (1.6, 4.15, 0.4), STONE),
        box((-1.9, -0.05, -0.55), (-0.9, 0.25, 0.55), STONE_DARK),
        box((0.9, -0.05, -0.55), (1.9, 0.25, 0.55), STONE_DARK),
    ],
    "prop_meadow_tree": [
        column(0, 0, 0.16, 1.6, BARK),
        ball((0, 2.1, 0), 1.05, "#4FA844", 1),
        ball((0.55, 1.7, 0.2), 0.6, "#5DBE4E", 0),
        ball((-0.45, 2.5, -0.2), 0.55, "#47963C", 0),
    ],
    "prop_meadow_rock": [
        ball((0, 0.3, 0), 0.55, "#9AA0A6"),
        ball((0.55, 0.15, 0.25), 0.32, "#858C92"),
        ball((-0.3, 0.5, -0.2), 0.25, MOSS),
    ],
    # desert canyon
    "prop_canyon_mesa": stack(0, 0, [(2.4, 1.6), (2.1, 1.4), (1.9, 1.6), (1.5, 1.2)], RUST, RUST_DARK)
    + [box((-1.7, 5.8, -1.7), (1.7, 6.0, 1.7), SAND_DARK)],
    "prop_canyon_spire": stack(0, 0, [(0.9, 1.2), (0.7, 1.5), (0.55, 1.4), (0.4, 1.2), (0.25, 0.8)], RUST, SAND_DARK),
    "prop_canyon_cactus": [
        column(0, 0, 0.18, 2.2, "#4E8F3A"),
        box((0.18, 0.9, -0.1), (0.6, 1.1, 0.1), "#4E8F3A"),
        column(0.5, 0, 0.1, 0.7, "#5AA044", 1.1),
        box((-0.55, 1.3, -0.1), (-0.18, 1.5, 0.1), "#4E8F3A"),
        column(-0.46, 0, 0.1, 0.6, "#5AA044", 1.5),
        ball((0, 2.22, 0), 0.14, "#FF6FA0", 0),
    ],
    "prop_canyon_rock": [
        ball((0, 0.35, 0), 0.7, RUST_DARK),
        ball((0.7, 0.2, -0.2), 0.4, RUST),
        box((-0.9, 0, 0.3), (-0.3, 0.25, 0.9), SAND_DARK),
    ],
    # snowy pass
    "prop_snow_pine": [column(0, 0, 0.16, 0.8, BARK)]
    + stack(0, 0, [(1.2, 0.7), (0.95, 0.7), (0.7, 0.7), (0.45, 0.7), (0.2, 0.5)], PINE, PINE_DARK, 0.8)
    + [box((-0.22, 4.1, -0.22), (0.22, 4.2, 0.22), SNOW)],
    "prop_snow_pine_small": [column(0, 0, 0.12, 0.5, BARK)]
    + stack(0, 0, [(0.8, 0.5), (0.6, 0.5), (0.35, 0.5), (0.15, 0.3)], PINE_DARK, PINE, 0.5),
    "prop_snow_rock": [
        ball((0, 0.4, 0), 0.8, "#8C96A0"),
        ball((0, 0.75, 0), 0.55, SNOW),
        ball((0.8, 0.2, 0.3), 0.35, "#7A848E"),
    ],
    "prop_snow_crystal": [
        column(0, 0, 0.22, 1.7, ICE),
        column(0.35, 0.1, 0.15, 1.1, "#C8ECFF"),
        column(-0.3, -0.15, 0.12, 0.8, ICE),
        box((-0.6, 0, -0.5), (0.6, 0.15, 0.5), SNOW),
    ],
    # lantern town at night
    "prop_town_house": [
        box((-1.6, 0, -1.3), (1.6, 2.6, 1.3), WALL),
        box((-1.8, 2.6, -1.5), (1.8, 2.9, 1.5), ROOF),
        box((-1.4, 2.9, -1.1), (1.4, 3.3, 1.1), ROOF),
        box((-0.9, 3.3, -0.6), (0.9, 3.6, 0.6), ROOF),
        box((0.7, 3.3, 0.2), (1.0, 4.0, 0.5), WALL_B),
        box((-1.0, 1.2, 1.3), (-0.4, 1.9, 1.36), WINDOW),
        box((0.4, 1.2, 1.3), (1.0, 1.9, 1.36), WINDOW),
        box((-1.0, 1.2, -1.36), (-0.4, 1.9, -1.3), WINDOW),
        box((-0.3, 0, -1.36), (0.3, 1.1, -1.3), "#5A3A2A"),
    ],
    "prop_town_house_tall": [
        box((-1.2, 0, -1.2), (1.2, 4.4, 1.2), WALL_B),
        box((-1.4, 4.4, -1.4), (1.4, 4.7, 1.4), ROOF_B),
        box((-1.0, 4.7, -1.0), (1.0, 5.1, 1.0), ROOF_B),
        box((-0.5, 5.1, -0.5), (0.5, 5.4, 0.5), ROOF_B),
        box((-0.8, 1.2, 1.2), (-0.2, 1.9, 1.26), WINDOW),
        box((0.2, 2.8, 1.2), (0.8, 3.5, 1.26), WINDOW),
        box((0.2, 1.2, -1.26), (0.8, 1.9, -1.2), WINDOW),
        box((-0.8, 2.8, -1.26), (-0.2, 3.5, -1.2), WINDOW),
    ],
    "prop_town_lantern": [
        box((-0.25, 0, -0.25), (0.25, 0.2, 0.25), POST),
        column(0, 0, 0.07, 2.6, POST, 0.2),
        box((0, 2.6, -0.05), (0.6, 2.7, 0.05), POST),
        box((0.42, 2.1, -0.18), (0.78, 2.5, 0.18), LAMP),
        box((0.38, 2.5, -0.22), (0.82, 2.58, 0.22), POST),
        ball((0.6, 2.3, 0), 0.3, "#FFE9A8", 1),
    ],
    "prop_town_wall": [
        box((-2.5, 0, -0.3), (2.5, 1.2, 0.3), WALL_B),
        box((-2.6, 1.2, -0.4), (2.6, 1.35, 0.4), WALL),
        column(-2.3, 0, 0.35, 1.7, WALL),
        column(2.3, 0, 0.35, 1.7, WALL),
        ball((-2.3, 1.9, 0), 0.22, LAMP, 1),
        ball((2.3, 1.9, 0), 0.22, LAMP, 1),
    ],
    # rails under the path points, one look per world
    "rail_meadow": [box((-0.9, 0, -0.5), (0.9, 0.08, 0.5), "#A08060"), box((-0.8, 0.08, -0.06), (0.8, 0.14, 0.06), "#D9C7A7")],
    "rail_canyon": [box((-0.9, 0, -0.5), (0.9, 0.08, 0.5), "#9A6A44"), box((-0.8, 0.08, -0.06), (0.8, 0.14, 0.06), "#5A3A24")],
    "rail_snow": [box((-0.9, 0, -0.5), (0.9, 0.08, 0.5), "#6E8AA8"), box((-0.8, 0.08, -0.06), (0.8, 0.14, 0.06), "#DCEBFA")],
    "rail_town": [box((-0.9, 0, -0.5), (0.9, 0.08, 0.5), "#4A4060"), box((-0.8, 0.08, -0.06), (0.8, 0.14, 0.06), LAMP)],
}

# The town's lamps, lantern glass and windows are lit: drawn at their own colour whatever the night's light.
GLOWS = {LAMP: 1.0, "#FFE9A8": 1.0, WINDOW: 0.85}
for _parts in PROPS.values():
    for _part in _parts:
        if _part.get("color") in GLOWS:
            _part["glow"] = GLOWS[_part["color"]]

# Soft light round the town's lamps: still camera-facing discs, larger and fainter outward, about each lit
# part (its centre in the prop's own space and its radius).
HALOS = {
    "prop_town_lantern": [((0.6, 2.3, 0.0), 0.3)],
    "prop_town_wall": [((-2.3, 1.9, 0.0), 0.22), ((2.3, 1.9, 0.0), 0.22)],
}
HALO_LAYERS = ((2.4, "40"), (3.3, "2A"), (4.4, "1A"), (5.7, "10"), (7.2, "08"))  # across in radii, alpha
