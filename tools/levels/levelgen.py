#!/usr/bin/env python3
"""Turns the level descriptions in levels.txt and the worlds in worlds.json into the level scenes.

    tools/levels/levelgen.py            writes assets/scenes/Level1..40.json, the prop meshes, docs/levels.md
                                        and docs/images/difficulty.png
    tools/levels/levelgen.py --check    fails when a written file differs from what the descriptions give
    tools/levels/levelgen.py --pictures BUILD/railblade
                                        also renders each world with the game's renderer: the
                                        LevelProgressUI icons (assets/ui/worlds/) and docs/images/world-N.png

Only the standard library is used. The format of levels.txt is described at its top.
"""
import json
import math
import os
import random
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

import pngfile  # noqa: E402
import props  # noqa: E402

EYE = 1.6  # the rider's height above the ground
# Enemies stand this far to the left of the route, facing the rider: the rider runs into the body, while
# the resting blade (held on the right) passes it by. Their field-of-view zone sits on the route line
# (the prefabs place it), so the camera turning toward it keeps the blade off the body too.
ENEMY_SIDE = 0.55
# Keys and tokens float left of the route too: collecting one takes a swing.
ITEM_SIDE = 0.55
CHORD = 2.0  # length of each chord of a turn
TURN_STEP = 15.0  # degrees per chord at most

# What each word of a segment line places. run_up: the straight stretch the rider needs before the enemy
# so that it enters the enemy's zones heading at it (its range zone radius, and a little).
ENEMIES = {
    "sword": {"prefab": "enemy_sword", "run_up": 5.0, "threat": 1.0},
    "swordten": {"prefab": "enemy_swordten", "run_up": 5.0, "threat": 1.1},
    "shield": {"prefab": "enemy_shield", "run_up": 6.0, "threat": 0.6},  # + 0.4 per hit
    "pistol": {"prefab": "enemy_pistol", "run_up": 8.0, "threat": 1.3},
    "bazooka": {"prefab": "enemy_bazooka", "run_up": 10.0, "threat": 0.8},  # + 0.35 per rocket
    "shuriken": {"prefab": "enemy_shuriken", "run_up": 8.0, "threat": 1.4},
}
ITEMS = ("key", "token", "frisbee")
TYPE_ORDER = ["sword", "swordten", "shield", "pistol", "bazooka", "shuriken"]

# The screens every level shows: the shared screens prefab (tools/make_screens_prefab), one instance.
SCREENS = {"name": "Canvas", "prefab": "screens"}


class DescriptionError(Exception):
    pass


# ---------------------------------------------------------------------------------------------- reading


def parse_levels(text):
    """levels.txt -> list of level dicts."""
    levels, cur = [], None
    for n, raw in enumerate(text.splitlines(), 1):
        line = raw.split("#", 1)[0].rstrip()
        if not line.strip():
            continue
        words = line.split()
        where = f"levels.txt:{n}"
        if not raw.startswith((" ", "\t")):
            if words[0] != "level" or len(words) < 3:
                raise DescriptionError(f"{where}: expected 'level N WORLD [speed S] [kills N]'")
            cur = {"number": int(words[1]), "world": words[2], "speed": 4.5, "kills": None, "segments": [],
                   "line": n}
            rest = words[3:]
            while rest:
                if rest[0] == "speed" and len(rest) > 1:
                    cur["speed"] = float(rest[1])
                elif rest[0] == "kills" and len(rest) > 1:
                    cur["kills"] = int(rest[1])
                else:
                    raise DescriptionError(f"{where}: unknown level option '{rest[0]}'")
                rest = rest[2:]
            levels.append(cur)
            continue
        if cur is None:
            raise DescriptionError(f"{where}: a segment before the first level line")
        kind = words[0]
        if kind in ("left", "right"):
            if len(words) != 2:
                raise DescriptionError(f"{where}: expected '{kind} DEGREES'")
            angle = float(words[1])
            cur["segments"].append({"turn": -angle if kind == "left" else angle, "line": n})
        elif kind == "straight":
            if len(words) < 2:
                raise DescriptionError(f"{where}: expected 'straight LENGTH [WHAT AT[:N]]...'")
            seg = {"length": float(words[1]), "things": [], "line": n}
            for w in words[2:]:
                m = re.fullmatch(r"([a-z]+)@([0-9.]+)(?::([0-9]+))?", w)
                if not m:
                    raise DescriptionError(f"{where}: '{w}' is not WHAT@DISTANCE or WHAT@DISTANCE:N")
                what, at, count = m.group(1), float(m.group(2)), m.group(3)
                if what not in ENEMIES and what not in ITEMS:
                    raise DescriptionError(f"{where}: unknown thing '{what}'")
                seg["things"].append({"what": what, "at": at, "n": int(count) if count else None})
            cur["segments"].append(seg)
        else:
            raise DescriptionError(f"{where}: expected straight, left or right, got '{kind}'")
    return levels


# ---------------------------------------------------------------------------------------------- geometry


def forward(h):
    r = math.radians(h)
    return (math.sin(r), math.cos(r))


def right_of(h):
    r = math.radians(h)
    return (math.cos(r), -math.sin(r))


def r2(v):
    return round(v, 3)


def lay_route(level):
    """Walks the segments: path points (x, z, heading) and the things at their places."""
    x, z, h = 0.0, 0.0, 0.0
    points = [(x, z, h)]
    placed, length = [], 0.0
    for seg in level["segments"]:
        where = f"levels.txt:{seg['line']}"
        if "turn" in seg:
            steps = max(1, math.ceil(abs(seg["turn"]) / TURN_STEP))
            for _ in range(steps):
                h += seg["turn"] / steps
                fx, fz = forward(h)
                x, z = x + fx * CHORD, z + fz * CHORD
                points.append((x, z, h))
                length += CHORD
            continue
        fx, fz = forward(h)
        rx, rz = right_of(h)
        for t in seg["things"]:
            at = t["at"]
            if not 0 <= at <= seg["length"]:
                raise DescriptionError(f"{where}: {t['what']}@{at} is beyond the straight's {seg['length']}")
            px, pz = x + fx * at, z + fz * at
            if t["what"] in ENEMIES:
                need = ENEMIES[t["what"]]["run_up"]
                if at < need:
                    raise DescriptionError(f"{where}: {t['what']}@{at} needs {need} of straight before it")
                if seg["length"] - at < 1.5:
                    raise DescriptionError(f"{where}: {t['what']}@{at} stands too close to the turn after it")
            placed.append({**t, "x": px, "z": pz, "h": h, "rx": rx, "rz": rz, "dist": length + at})
        x, z = x + fx * seg["length"], z + fz * seg["length"]
        points.append((x, z, h))
        length += seg["length"]
    enemies = sorted((p for p in placed if p["what"] in ENEMIES), key=lambda p: p["dist"])
    for a, b in zip(enemies, enemies[1:]):
        if b["dist"] - a["dist"] < 6.0:
            raise DescriptionError(
                f"level {level['number']}: {a['what']} and {b['what']} stand {b['dist'] - a['dist']:.1f} apart "
                "along the route (at least 6)")
    return points, placed, length


def near_route(points, x, z, clearance):
    for (ax, az, _), (bx, bz, _) in zip(points, points[1:]):
        dx, dz = bx - ax, bz - az
        l2 = dx * dx + dz * dz
        t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / l2))
        if math.hypot(ax + dx * t - x, az + dz * t - z) < clearance:
            return True
    return False


# ---------------------------------------------------------------------------------------------- scene


def obj(name, position=None, rotation=None, scale=None, **rest):
    o = {"name": name}
    o.update({k: v for k, v in rest.items() if k not in ("components", "children")})
    t = {}
    if position is not None:
        t["position"] = [r2(v) for v in position]
    if rotation is not None:
        t["rotation"] = [r2(v) for v in rotation]
    if scale is not None:
        t["scale"] = [r2(v) for v in scale]
    if t:
        o["transform"] = t
    for k in ("components", "children"):
        if k in rest:
            o[k] = rest[k]
    return o


def halos(name, scale):
    """The glow round a prop's lamps: one still particle per layer, sized in world units (a particle's size
    is not scaled with its object)."""
    out = []
    for i, (centre, radius) in enumerate(props.HALOS.get(name, [])):
        for k, (across, alpha) in enumerate(props.HALO_LAYERS):
            size = r2(radius * across * scale)
            out.append(obj(f"Halo{i}_{k}", centre, components=[{
                "type": "ParticleEffect", "count": 1, "lifetime": 100000, "speed": 0, "spread": 0, "gravity": 0,
                "startSize": size, "endSize": size, "color": props.LAMP + alpha, "endColor": props.LAMP + alpha,
                "playOnEnable": True}]))
    return out


def scatter_props(level, world, points, rng):
    """Props beside the route: a near row that frames it and a far row for the skyline."""
    names = list(world["props"])
    weights = [world["props"][n] for n in names]
    near_names = [n for n in names if n not in world.get("farOnly", [])]
    near_weights = [world["props"][n] for n in near_names]
    out, spots = [], []
    total = 0.0
    for (ax, az, _), (bx, bz, h) in zip(points, points[1:]):
        total += math.hypot(bx - ax, bz - az)
    step = 3.2
    d = 2.0
    segs = list(zip(points, points[1:]))
    while d < total + 6:
        # the point at distance d along the route (beyond the end, along the last heading)
        acc, px, pz, ph = 0.0, points[-1][0], points[-1][1], points[-1][2]
        for (ax, az, _), (bx, bz, bh) in segs:
            l = math.hypot(bx - ax, bz - az)
            if acc + l >= d and l > 0:
                t = (d - acc) / l
                px, pz, ph = ax + (bx - ax) * t, az + (bz - az) * t, bh
                break
            acc += l
        else:
            fx, fz = forward(ph)
            px, pz = px + fx * (d - total), pz + fz * (d - total)
        rx, rz = right_of(ph)
        for side in (-1, 1):
            for band, lo, hi, chance in (("near", 3.8, 8.0, 0.55), ("far", 11.0, 22.0, 0.35)):
                if rng.random() > chance:
                    continue
                off = side * rng.uniform(lo, hi)
                x, z = px + rx * off, pz + rz * off
                if near_route(points, x, z, lo - 0.6):
                    continue
                if any(math.hypot(x - sx, z - sz) < (2.6 if band == "near" else 4.5) for sx, sz in spots):
                    continue
                spots.append((x, z))
                name = rng.choices(names, weights)[0]
                if band == "near" and name in world.get("farOnly", []):
                    # Too big to stand beside the route: it would wall off a fifth of the view.
                    name = rng.choices(near_names, near_weights)[0]
                s = rng.uniform(0.85, 1.25) * (1.5 if band == "far" else 1.0)
                glow = halos(name, s)
                out.append(obj(f"Prop{len(out)}", (x, 0, z), (0, rng.uniform(0, 360), 0), (s, s, s),
                               components=[{"type": "MeshRenderer", "mesh": name}], **({"children": glow} if glow else {})))
        d += step
    for i, (x, z, _) in enumerate(points):
        out.append(obj(f"Rail{i}", (x, 0, z), (0, points[min(i + 1, len(points) - 1)][2], 0),
                       components=[{"type": "MeshRenderer", "mesh": world["rail"]}]))
    return out


def build_scene(level, world):
    points, placed, length = lay_route(level)
    rng = random.Random(1000 + level["number"])
    speed = level["speed"]
    objects = [
        obj("Sky", components=[{"type": "SkySettings", "environment": world["sky"]}]),
        obj("Ground", components=[{"type": "GroundPlane"}]),
        obj("Route", components=[{"type": "Path", "_pathPoints": [f"Route/P{i}" for i in range(len(points))]}],
            children=[obj(f"P{i}", (x, EYE, z), (0, h, 0)) for i, (x, z, h) in enumerate(points)]),
        obj("Rider", (0, EYE, -1), prefab="rider",
            overrides={"": {"CameraMovement": {"_path": "Route", "_defaultMoveSpeed": speed,
                                                "_slowMoveSpeed": r2(speed * 0.4)}}}),
        obj("Combo", components=[{"type": "ComboSystem", "_maxSecondsBetweenKills": 2.0}]),
        obj("SlowMotion", components=[{"type": "SlowEffect", "_duration": 0.6, "_slowTime": 0.35,
                                       "_playAfterKillEnemy": True}]),
    ]
    if level["kills"]:
        objects.append(obj("KillCount", components=[{"type": "CameraMovementTen", "_enemyCount": level["kills"]}]))
    counts = {t: 0 for t in TYPE_ORDER}
    keys = tokens = 0
    threat = 0.0
    for i, p in enumerate(placed):
        what = p["what"]
        if what in ENEMIES:
            counts[what] += 1
            x, z = p["x"] - p["rx"] * ENEMY_SIDE, p["z"] - p["rz"] * ENEMY_SIDE
            o = obj(f"Enemy{sum(counts.values())}", (x, 0, z), (0, (p["h"] + 180) % 360, 0),
                    prefab=ENEMIES[what]["prefab"])
            threat += ENEMIES[what]["threat"]
            if what == "shield":
                hits = p["n"] or 3
                o["overrides"] = {"Enemy": {"EnemyShield": {"_shieldXPCount": hits}}}
                threat += 0.4 * hits
            elif what == "bazooka":
                rockets = p["n"] or 3
                o["overrides"] = {"Enemy": {"EnemyBazooka": {"_bulletsCount": rockets}}}
                threat += 0.35 * rockets
            elif p["n"] is not None:
                raise DescriptionError(f"level {level['number']}: {what} takes no count")
            objects.append(o)
        elif what == "key":
            keys += 1
            objects.append(obj(f"Key{keys}", (p["x"] - p["rx"] * ITEM_SIDE, 1.4, p["z"] - p["rz"] * ITEM_SIDE), (0, p["h"], 0),
                               prefab="key"))
        elif what == "token":
            tokens += 1
            o = obj(f"SkinToken{tokens}", (p["x"] - p["rx"] * ITEM_SIDE, 1.4, p["z"] - p["rz"] * ITEM_SIDE), (0, p["h"], 0),
                    prefab="skin_token")
            if p["n"]:
                o["overrides"] = {"": {"CollectableSkins": {"skinId": p["n"]}}}
            objects.append(o)
        elif what == "frisbee":
            side = 1 if i % 2 == 0 else -1
            objects.append(obj(f"Frisbee{i}", (p["x"] + p["rx"] * 4.5 * side, 3.9, p["z"] + p["rz"] * 4.5 * side),
                               (0, p["h"] + 90, 0), prefab="frisbee"))
    objects.append(obj("Props", children=scatter_props(level, world, points, rng)))
    objects.append(dict(SCREENS))
    enemies = sum(counts.values())
    if enemies == 0:
        raise DescriptionError(f"level {level['number']}: no enemy")
    if level["kills"] and level["kills"] > enemies:
        raise DescriptionError(f"level {level['number']}: kills {level['kills']} with {enemies} enemies")
    # Riding time: the route at full speed, plus the stretches the slow zones make the rider ride slowly
    # (about 4 units at 40 % of the speed per enemy).
    seconds = length / speed + enemies * 4.0 / (speed * 0.4) - enemies * 4.0 / speed
    stats = {"number": level["number"], "world": world["name"], "length": length, "seconds": seconds,
             "counts": counts, "keys": keys, "tokens": tokens, "kills": level["kills"], "speed": speed,
             "difficulty": threat / (seconds / 10.0) * (speed / 4.5)}
    return {"name": f"Level{level['number']}", "objects": objects}, stats


# ---------------------------------------------------------------------------------------------- outputs


def dump(data):
    return json.dumps(data, indent=1, ensure_ascii=False) + "\n"


FONT = {  # 3 x 5 digits and the few letters the chart needs
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111", "3": "111001111001111",
    "4": "101101111001001", "5": "111100111001111", "6": "111100111101111", "7": "111001001001001",
    "8": "111101111101111", "9": "111101111001111", ".": "000000000000010", " ": "000000000000000",
}


def chart(stats, worlds):
    """Bars of the difficulty of each level, coloured by world, with the level numbers every five."""
    w, h, pad = 960, 420, 40
    img = [bytearray(b"\xf6\xf4\xee" * w) for _ in range(h)]

    def rect(x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(h, y1)):
            img[y][3 * max(0, x0):3 * min(w, x1)] = bytes(c) * (min(w, x1) - max(0, x0))

    def text(s, x, y, scale, c):
        for ch in s:
            g = FONT.get(ch, FONT[" "])
            for k, bit in enumerate(g):
                if bit == "1":
                    rect(x + (k % 3) * scale, y + (k // 3) * scale, x + (k % 3 + 1) * scale, y + (k // 3 + 1) * scale, c)
            x += 4 * scale

    top = max(s["difficulty"] for s in stats) * 1.1
    colours = {"meadow": (88, 176, 72), "canyon": (214, 120, 60), "snow": (110, 160, 210), "town": (90, 70, 150)}
    base = h - pad
    rect(pad, pad // 2, pad + 2, base, (60, 60, 60))
    rect(pad, base, w - pad // 2, base + 2, (60, 60, 60))
    for v in range(1, int(top) + 1):
        y = base - int(v / top * (base - pad))
        rect(pad - 6, y, w - pad // 2, y + 1, (215, 210, 200))
        text(str(v), 8, y - 5, 2, (80, 80, 80))
    bw = (w - pad * 2) // len(stats)
    for i, s in enumerate(stats):
        x = pad + 6 + i * bw
        y = base - int(s["difficulty"] / top * (base - pad))
        c = colours.get(s["world"], (120, 120, 120))
        rect(x, y, x + bw - 6, base, c)
        if s["kills"]:
            rect(x, y - 6, x + bw - 6, y - 3, (40, 40, 40))
        if s["number"] % 5 == 0 or s["number"] == 1:
            text(str(s["number"]), x + (bw - 6) // 2 - 4 * len(str(s["number"])), base + 8, 2, (60, 60, 60))
    return w, h, img


def levels_doc(stats, worlds):
    lines = [
        "# The forty levels",
        "",
        "Written by `tools/levels/levelgen.py` from `tools/levels/levels.txt` (routes and placements) and",
        "`tools/levels/worlds.json` (sky, fog, ground, light and props of each world). Edit those and run the",
        "tool; do not edit the scene files by hand. `levelgen.py --check` (in the test suite) fails when the",
        "scenes and this page are not what the descriptions give.",
        "",
        "Levels 1 to 10 bring the six enemy types in one at a time and then mix them; each later block is",
        "denser and faster, and its tail (19, 29, 39) and level 40 are the hardest of their block. Keys come",
        "in levels 1, 4, 8 and then in two levels of each shuffled block and its tail, so the chest room opens",
        "every eight to twelve levels whatever the shuffle.",
        "",
        "| world | levels | look |",
        "|---|---|---|",
    ]
    for wd in worlds:
        lines.append(f"| {wd['name']} | {wd['levels'][0]}-{wd['levels'][1]} | {wd['title']} |")
    lines += [
        "",
        "Length: the route in world units. Time: the riding time it gives (full speed, and the slow zones).",
        "Difficulty: enemy threat per ten seconds of riding, scaled by the rider's speed.",
        "",
        "| level | world | length | time (s) | speed | sword | swordten | shield | pistol | bazooka | shuriken "
        "| keys | tokens | finish | difficulty |",
        "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|",
    ]
    for s in stats:
        c = s["counts"]
        finish = f"{s['kills']} kills" if s["kills"] else "route end"
        lines.append(
            f"| {s['number']} | {s['world']} | {s['length']:.0f} | {s['seconds']:.0f} | {s['speed']} | "
            + " | ".join(str(c[t]) for t in TYPE_ORDER)
            + f" | {s['keys']} | {s['tokens']} | {finish} | {s['difficulty']:.2f} |")
    lines += [
        "",
        "![Difficulty of each level, coloured by world; a dark tick marks a kill-count finish](images/difficulty.png)",
        "",
        "## Worlds",
        "",
        "| " + " | ".join(wd["name"] for wd in worlds) + " |",
        "|" + "---|" * len(worlds),
        "| " + " | ".join(f"![{wd['title']}](images/world-{i + 1}.png)" for i, wd in enumerate(worlds)) + " |",
        "",
        "The town's lamps, lantern glass and windows glow (a mesh part's `glow`: drawn at its own colour whatever",
        "the night's light), and each lamp carries a halo: still particles (no speed, so they draw no random",
        "number) in five camera-facing discs, wider and fainter outward (`HALOS` and `HALO_LAYERS` in",
        "`tools/levels/props.py`).",
        "",
        "The pictures (and the LevelProgressUI icons in `assets/ui/worlds/`) are rendered by the game's own",
        "renderer from each world's first level: `tools/levels/levelgen.py --pictures build/dev/railblade`.",
        "",
    ]
    return "\n".join(lines)


def outputs():
    worlds = json.load(open(os.path.join(HERE, "worlds.json")))["worlds"]
    by_name = {wd["name"]: wd for wd in worlds}
    levels = parse_levels(open(os.path.join(HERE, "levels.txt"), encoding="utf-8").read())
    numbers = [lv["number"] for lv in levels]
    if sorted(numbers) != list(range(1, 41)):
        raise DescriptionError("levels.txt must describe levels 1 to 40 once each")
    files, stats = {}, []
    for lv in sorted(levels, key=lambda lv: lv["number"]):
        wd = by_name.get(lv["world"])
        if wd is None:
            raise DescriptionError(f"level {lv['number']}: unknown world '{lv['world']}'")
        if not wd["levels"][0] <= lv["number"] <= wd["levels"][1]:
            raise DescriptionError(f"level {lv['number']} is not in the block of world '{wd['name']}'")
        scene, st = build_scene(lv, wd)
        files[f"assets/scenes/Level{lv['number']}.json"] = dump(scene)
        stats.append(st)
    for name, parts in props.PROPS.items():
        files[f"assets/meshes/{name}.json"] = dump({"parts": parts})
    files["docs/levels.md"] = levels_doc(stats, worlds)
    return files, stats, worlds


PLAY_FRAMES = [420, 380, 400, 360]  # a moment with an enemy in view, per world


def render_pictures(binary, worlds):
    """Each world's first level, seen from its start with the screens hidden, through the game's renderer."""
    import shutil
    import subprocess
    import tempfile

    os.makedirs(os.path.join(ROOT, "assets", "ui", "worlds"), exist_ok=True)
    for i, wd in enumerate(worlds):
        first = wd["levels"][0]
        with tempfile.TemporaryDirectory() as tmp:
            assets = os.path.join(tmp, "assets")
            shutil.copytree(os.path.join(ROOT, "assets"), assets)
            scene = json.load(open(os.path.join(assets, "scenes", f"Level{first}.json")))
            scene["objects"] = [o for o in scene["objects"] if o["name"] != SCREENS["name"]]
            # the view: a bare camera in place of the rider, from behind the start, raised, down the route
            scene["objects"] = [o for o in scene["objects"] if o["name"] != "Rider"]
            scene["objects"].append(obj("View", (1.5, 3.2, -5), (9, -6, 0), tag="MainCamera",
                                        components=[{"type": "Camera", "fieldOfView": 60}]))
            json.dump(scene, open(os.path.join(assets, "scenes", f"Level{first}.json"), "w"))
            shot = os.path.join(tmp, "shot.png")
            script = f'{{"cmd":"step"}}\n{{"cmd":"load","index":{first}}}\n{{"cmd":"step","frames":3}}\n' \
                     f'{{"cmd":"screenshot","file":"{shot}"}}\n{{"cmd":"quit"}}\n'
            subprocess.run([binary, "--driver", "--assets", assets, "--store", os.path.join(tmp, "s.db"),
                            "--seed", "1"], input=script.encode(), check=True, cwd=tmp,
                           stdout=subprocess.DEVNULL)
            w, h, rows = pngfile.read(shot)
            side = w * 2 // 3  # the middle of the view, around the horizon
            icon = pngfile.crop_scale(rows, (w - side) // 2, h * 3 // 10, side, side, 256, 256)
            pngfile.write(os.path.join(ROOT, "assets", "ui", "worlds", f"world_{i + 1}.png"), 256, 256,
                          pngfile.badge(icon, 256, 8), alpha=True)
            # for the docs: the world in play, the bot riding its third level for a few seconds
            script = f'{{"cmd":"step"}}\n{{"cmd":"load","index":{first + 2}}}\n{{"cmd":"step","frames":{PLAY_FRAMES[i]}}}\n' \
                     f'{{"cmd":"screenshot","file":"{shot}"}}\n{{"cmd":"quit"}}\n'
            subprocess.run([binary, "--driver", "--autoplay", "--store", os.path.join(tmp, "p.db"), "--seed", "1"],
                           input=script.encode(), check=True, cwd=tmp, stdout=subprocess.DEVNULL)
            w, h, rows = pngfile.read(shot)
            doc = pngfile.crop_scale(rows, 0, 0, w, h, w // 3, h // 3)
            pngfile.write(os.path.join(ROOT, "docs", "images", f"world-{i + 1}.png"), w // 3, h // 3, doc)
        print(f"levelgen: rendered world {i + 1} ({wd['name']})")


def main(argv):
    try:
        files, stats, worlds = outputs()
    except DescriptionError as e:
        print(f"levelgen: {e}", file=sys.stderr)
        return 1
    w, h, img = chart(stats, worlds)
    if "--check" in argv:
        stale = [p for p, text in files.items()
                 if not os.path.exists(os.path.join(ROOT, p)) or open(os.path.join(ROOT, p), encoding="utf-8").read() != text]
        if stale:
            print("levelgen: out of date (run tools/levels/levelgen.py): " + ", ".join(stale), file=sys.stderr)
            return 1
        return 0
    written = 0
    for path, text in files.items():
        full = os.path.join(ROOT, path)
        if os.path.exists(full) and open(full, encoding="utf-8").read() == text:
            continue
        # through a temporary file, so that a game reading the scenes meanwhile never sees half of one
        with open(full + ".tmp", "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(full + ".tmp", full)
        written += 1
    pngfile.write(os.path.join(ROOT, "docs", "images", "difficulty.png"), w, h, img)
    print(f"levelgen: {written} of {len(files)} files changed")
    if "--pictures" in argv:
        render_pictures(os.path.abspath(argv[argv.index("--pictures") + 1]), worlds)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
