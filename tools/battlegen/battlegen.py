#!/usr/bin/env python3
"""Writes the battle content built from primitives: one battle scene per fortress of
assets/tankorb/kwib.json, one tank template per tank and the shell templates.

    tools/battlegen/battlegen.py              rewrite the files under assets/
    tools/battlegen/battlegen.py --out DIR    write them under DIR instead (the tests compare)

Written files (paths under the asset root):
    scenes/Tankorb_Battle<id>.json    for every row of "trips", with its "BattleCtrl" object
    tankorb/tanks/NN.json             for every row of "tanks" (two-digit id)
    tankorb/ammos/<kind>.json         for the shell kinds 1-5, 10 and 11

Units: the rack stands 3, 5 or 8 units into the lane on a ground whose top is at y = -0.3; the
tanks are about 2 units long (the battle kicks them back by 0.2 at every shot) and stand 1.5
units behind the lane's origin; each is built level inside the battle's tilt of its stand.
The output depends only on kwib.json.
"""
import argparse
import colorsys
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
KWIB = os.path.join(ASSETS, "tankorb", "kwib.json")

GROUND_TOP = -0.3
# The rack's places for the chapter distances 1, 2, 3 (the battle's default chapterPositions) and
# the tank stand, both relative to the environment.
RACK_Z = {1: 3.0, 2: 5.0, 3: 8.0}
TANK_STAND_Z = -1.5
# The main camera: far behind and above the tank with a narrow view, so that the near and the
# far rack show at similar sizes, the rack fills the middle of a portrait screen with sky above
# it, and the tank stands at the bottom of the screen below the rack.
CAMERA_EYE = (0.0, 3.25, -8.5)
CAMERA_PITCH = 12.0
CAMERA_FOV = 24.0
SHELL_KINDS = [1, 2, 3, 4, 5, 10, 11]
# The mass the battle gives a shell of tank 1 at launch; the templates start with it.
SHELL_MASS = (1 * 10 + 750) / 100


def r3(v):
    return [round(float(x), 4) for x in v]


def node(name, position=(0, 0, 0), rotation=None, scale=None, children=None, **members):
    n = {"name": name}
    for key in ("tag", "layer"):
        if key in members:
            n[key] = members.pop(key)
    t = {"position": r3(position)}
    if rotation is not None:
        t["rotation"] = r3(rotation)
    if scale is not None:
        t["scale"] = r3(scale) if isinstance(scale, (list, tuple)) else round(float(scale), 4)
    n["transform"] = t
    n.update(members)
    if children:
        n["children"] = children
    return n


def shape(name, kind, size, color, position=(0, 0, 0), rotation=None, scale=None, material="lit",
          shininess=None, children=None, pattern=None, tile=None, **members):
    mat = {"color": r3(color), "kind": material}
    if shininess is not None:
        mat["shininess"] = shininess
    if pattern is not None:
        mat["pattern"] = pattern
    if tile is not None:
        mat["tile"] = tile
    size = r3(size) if isinstance(size, (list, tuple)) else round(float(size), 4)
    return node(name, position, rotation, scale, children,
                mesh={"type": kind, "size": size}, material=mat, **members)


# --- battle scenes ---------------------------------------------------------------------------
# Each fortress: ground colour, sky colour, light, and a scenery builder.
def tree(name, x, z, trunk, leaves, height=0.9):
    return node(name, (x, GROUND_TOP, z), children=[
        shape("trunk", "cylinder", [0.12, height * 0.45], trunk, (0, height * 0.225, 0)),
        shape("crown", "cone", [0.55, height * 0.75], leaves, (0, height * 0.45 + height * 0.3, 0)),
    ])


def round_tree(name, x, z, trunk, leaves, height=0.8):
    return node(name, (x, GROUND_TOP, z), children=[
        shape("trunk", "cylinder", [0.1, height * 0.55], trunk, (0, height * 0.275, 0)),
        shape("crown", "sphere", 0.5, leaves, (0, height * 0.55 + 0.2, 0)),
    ])


def tower(name, x, z, wall, roof, height=2.0, width=0.7):
    return node(name, (x, GROUND_TOP, z), children=[
        shape("body", "cylinder", [width, height], wall, (0, height / 2, 0)),
        shape("roof", "cone", [width * 1.3, width], roof, (0, height + width / 2, 0)),
    ])


def wall(name, x, z, length, height, color, yaw=0.0):
    return shape(name, "box", [length, height, 0.3], color, (x, GROUND_TOP + height / 2, z), (0, yaw, 0))


def hill(name, x, z, width, height, color):
    return shape(name, "sphere", 1, color, (x, GROUND_TOP, z), scale=[width, height * 2, width], shininess=0)


def flag(name, x, z, height, cloth, pole=(0.85, 0.85, 0.88), phase=0.0):
    """A pole with a cloth that swings about the pole (a TurnRound reversing every second)."""
    return node(name, (x, GROUND_TOP, z), children=[
        shape("pole", "cylinder", [0.05, height], pole, (0, height / 2, 0), shininess=48),
        node("hinge", (0, height - 0.18, 0), (0, phase, 0),
             behaviours=[{"type": "TurnRound", "angleSpeedY": 36, "turnBackSeconds": 1.1}],
             children=[shape("cloth", "box", [0.5, 0.3, 0.02], cloth, (0.27, 0, 0), shininess=0)]),
    ])


def far_range(name, z, colour, peaks, pattern=None):
    """A row of low distant hills or peaks just beyond the ground's far edge: the horizon."""
    return node(name, (0, GROUND_TOP, z), children=[
        shape(f"{name} {i}", kind, [w, h] if kind == "cone" else 1, colour, (x, (h / 2 if kind == "cone" else 0), dz),
              scale=None if kind == "cone" else [w, h * 2, w], shininess=0, pattern=pattern, tile=4 if pattern else None)
        for i, (kind, x, dz, w, h) in enumerate(peaks)])


def scenery_grassland():
    green, dark, bark = (0.3, 0.62, 0.25), (0.16, 0.42, 0.16), (0.45, 0.3, 0.16)
    out = [hill(f"hill{i}", x, z, w, h, green if i % 2 else (0.36, 0.66, 0.3))
           for i, (x, z, w, h) in enumerate([(-7, 16, 8, 2.5), (5, 19, 10, 3.5), (12, 12, 6, 2), (-12, 9, 6, 1.6)])]
    out += [round_tree(f"tree{i}", x, z, bark, dark) for i, (x, z) in
            enumerate([(-2.4, 4), (-3.1, 6.5), (2.6, 5), (3.4, 8), (-2.8, 10), (2.9, 11.5), (-4.5, 2), (4.6, 3)])]
    post = (0.62, 0.46, 0.28)
    out += [shape(f"fence{i}", "box", [0.06, 0.3, 0.06], post, (x, GROUND_TOP + 0.15, 1.2)) for i, x in
            enumerate([-2.2, -1.8, 1.8, 2.2])]
    out.append(tower("watchtower", 1.7, 14, (0.6, 0.55, 0.5), (0.7, 0.25, 0.2), 2.4, 0.8))
    out.append(flag("watchtower flag", 1.7, 14, 3.6, (0.95, 0.2, 0.15)))
    out.append(far_range("far hills", 40, (0.3, 0.55, 0.3), [("sphere", -14, 0, 14, 3), ("sphere", 0, 4, 16, 4),
                                                          ("sphere", 14, 1, 13, 3.2)], "grass"))
    return out


def scenery_desert():
    sand, dune, cactus = (0.86, 0.74, 0.48), (0.8, 0.66, 0.4), (0.3, 0.55, 0.3)
    out = [hill(f"dune{i}", x, z, w, h, dune) for i, (x, z, w, h) in
           enumerate([(-6, 14, 9, 1.5), (7, 17, 11, 2.2), (-11, 6, 7, 1.2), (11, 7, 6, 1)])]
    for i, (x, z) in enumerate([(-2.5, 5), (2.7, 7), (-3.2, 9.5), (3.0, 3)]):
        out.append(node(f"cactus{i}", (x, GROUND_TOP, z), children=[
            shape("stem", "capsule", [0.16, 0.8], cactus, (0, 0.4, 0)),
            shape("arm", "capsule", [0.1, 0.35], cactus, (0.13, 0.5, 0), (0, 0, -35)),
        ]))
    clay = (0.78, 0.58, 0.38)
    out += [wall("outpost wall", 0, 14, 3.6, 0.9, clay), tower("outpost tower L", -2.0, 14, clay, sand, 1.8),
            tower("outpost tower R", 2.0, 14, clay, sand, 1.8)]
    out.append(shape("sun", "sphere", 3, (1.0, 0.92, 0.6), (-14, 12, 40), material="unlit"))
    out.append(flag("outpost flag", 0, 14, 1.9, (0.15, 0.45, 0.8)))
    out.append(far_range("far dunes", 42, (0.84, 0.7, 0.46), [("sphere", -12, 0, 16, 2.2), ("sphere", 6, 3, 18, 3),
                                                            ("sphere", 18, 0, 12, 2)], "sand"))
    return out


def scenery_snow():
    snow, rock, pine = (0.95, 0.97, 1.0), (0.55, 0.58, 0.65), (0.12, 0.32, 0.26)
    out = []
    # Low enough that their snow caps show under the top of the narrow view.
    for i, (x, z, w, h) in enumerate([(-6, 26, 9, 3.4), (0.5, 31, 11, 3.7), (7, 25, 8, 3.1), (-13, 18, 7, 2.6)]):
        out.append(node(f"peak{i}", (x, GROUND_TOP, z), children=[
            shape("rock", "cone", [w, h], rock, (0, h / 2, 0), pattern="rock", tile=1.5),
            shape("cap", "cone", [w * 0.45, h * 0.45], snow, (0, h * 0.775 + 0.02, 0), pattern="snow"),
        ]))
    out += [tree(f"pine{i}", x, z, (0.35, 0.24, 0.15), pine, 1.1) for i, (x, z) in
            enumerate([(-2.3, 4), (-3.0, 7), (2.4, 5.5), (3.2, 9), (-2.6, 11), (2.7, 12.5)])]
    ice = (0.7, 0.88, 1.0, 0.6)
    out += [shape(f"ice{i}", "box", [0.4, 0.4, 0.4], ice, (x, GROUND_TOP + 0.2, z), (0, 30 * i, 0), material="glass",
                  pattern="glass", tile=-1)
            for i, (x, z) in enumerate([(-1.8, 2), (1.9, 3.5)])]
    out.append(flag("camp flag", -2.6, 13, 1.6, (0.9, 0.15, 0.2)))
    return out


def scenery_canyon():
    rock, band, mesa = (0.64, 0.36, 0.24), (0.74, 0.46, 0.3), (0.56, 0.3, 0.2)
    out = []
    for side in (-1, 1):
        for i, (z, h) in enumerate([(2, 3), (7, 4), (13, 3.5), (19, 5)]):
            out.append(node(f"cliff{'LR'[side > 0]}{i}", (side * 4.5, GROUND_TOP, z), children=[
                shape("rock", "box", [3, h, 5.5], rock, (0, h / 2, 0)),
                shape("band", "box", [3.05, 0.35, 5.55], band, (0, h * 0.6, 0)),
            ]))
    out += [shape(f"mesa{i}", "cylinder", [w, h], mesa, (x, GROUND_TOP + h / 2, z)) for i, (x, z, w, h) in
            enumerate([(-2, 26, 5, 3), (4, 30, 6, 4)])]
    stone = (0.5, 0.46, 0.42)
    out += [wall("bastion wall", 0, 15, 5, 1.2, stone), tower("bastion keep", 0, 17, stone, (0.35, 0.2, 0.15), 3, 1.2)]
    out.append(flag("bastion flag", 0, 17, 4.4, (0.95, 0.75, 0.15)))
    out += [shape(f"boulder{i}", "sphere", s, mesa, (x, GROUND_TOP + s * 0.35, z)) for i, (x, z, s) in
            enumerate([(-2.2, 3.5, 0.5), (2.3, 6, 0.6), (-2.5, 10, 0.7)])]
    return out


def scenery_coastal():
    water = (0.18, 0.5, 0.78)
    # The sea beyond the beach, its waves drifting (the water pattern moves with time).
    out = [shape("sea", "plane", [80, 60], water, (0, GROUND_TOP + 0.005, 52), shininess=90, pattern="water", tile=3)]
    white, red = (0.95, 0.95, 0.95), (0.85, 0.15, 0.12)
    out.append(node("lighthouse", (1.6, GROUND_TOP, 12), children=[
        shape("base", "cylinder", [0.8, 1.0], white, (0, 0.5, 0)),
        shape("band", "cylinder", [0.7, 1.0], red, (0, 1.5, 0)),
        shape("top", "cylinder", [0.6, 1.0], white, (0, 2.5, 0)),
        shape("lamp", "sphere", 0.5, (1.0, 0.95, 0.5), (0, 3.2, 0), material="unlit"),
    ]))
    trunk, leaves = (0.55, 0.4, 0.25), (0.2, 0.6, 0.25)
    for i, (x, z) in enumerate([(-1.9, 5), (1.9, 6.5), (-2.6, 9), (-4, 12)]):
        out.append(node(f"palm{i}", (x, GROUND_TOP, z), children=[
            shape("trunk", "cylinder", [0.1, 1.2], trunk, (0, 0.6, 0), (0, 0, 8)),
            shape("leaves", "sphere", 1, leaves, (0.08, 1.25, 0), scale=[0.8, 0.2, 0.8]),
        ]))
    out += [shape(f"rock{i}", "sphere", s, (0.45, 0.45, 0.48), (x, GROUND_TOP, z), pattern="rock", tile=1)
            for i, (x, z, s) in enumerate([(-9, 6, 1.4), (10, 5, 1.1), (-8, 20, 2.0)])]
    out.append(flag("lighthouse flag", 1.6, 12, 4.2, (0.2, 0.7, 0.4)))
    return out


def scenery_volcano():
    basalt, lava, ash = (0.22, 0.2, 0.2), (1.0, 0.42, 0.08), (0.35, 0.32, 0.3)
    # The volcano stands off to the left, low enough that its glowing crater shows under the top
    # of the narrow view (which looks level at its top edge), with a lava flow down its side.
    out = [node("volcano", (-5.5, GROUND_TOP, 33), children=[
        shape("mountain", "cone", [11, 3.3], ash, (0, 1.65, 0), pattern="rock", tile=1.5),
        shape("crater", "sphere", 1, lava, (0, 3.05, 0), scale=[1.8, 0.5, 1.8], material="unlit"),
        shape("flow", "box", [0.5, 0.05, 3.2], lava, (1.0, 1.5, -1.8), (-45, -20, 0), material="unlit"),
    ])]
    out += [shape(f"lava pool{i}", "cylinder", [w, 0.04], lava, (x, GROUND_TOP + 0.01, z), material="unlit")
            for i, (x, z, w) in enumerate([(-3, 5, 1.4), (3.2, 8, 1.8), (-3.5, 12, 2.2)])]
    stone = (0.3, 0.27, 0.27)
    out += [wall("citadel wall L", -1.8, 24, 2.4, 1.0, stone), wall("citadel wall R", 1.8, 24, 2.4, 1.0, stone),
            tower("citadel tower L", -3.2, 24, stone, (0.55, 0.08, 0.06), 2.0, 0.8),
            tower("citadel tower R", 3.2, 24, stone, (0.55, 0.08, 0.06), 2.0, 0.8),
            tower("citadel keep", 0, 27, stone, (0.55, 0.08, 0.06), 2.6, 1.2)]
    out += [shape(f"spire{i}", "cone", [0.5, h], basalt, (x, GROUND_TOP + h / 2, z), pattern="rock", tile=0.6)
            for i, (x, z, h) in enumerate([(-2.4, 3, 1.2), (2.5, 4.5, 1.5), (-2.7, 8.5, 1.8), (2.8, 11, 1.4)])]
    out.append(flag("citadel flag", 0, 27, 4.6, (0.95, 0.3, 0.05)))
    return out


# The sky of each fortress: zenith colour, horizon colour (also the haze that distant things fade
# into), cloud colour with how much they hide, and the distances of the haze. The camera looks a
# few degrees down, so the gradient runs over the few degrees of sky it sees.
FORTRESSES = {
    1: dict(ground=(0.34, 0.6, 0.26), sky=(0.55, 0.78, 0.95), light=(1.0, 0.97, 0.9), scenery=scenery_grassland,
            pattern="grass", top=(0.32, 0.6, 0.95), horizon=(0.78, 0.9, 0.98), clouds=(1, 1, 1, 0.9), fog=(20, 46)),
    2: dict(ground=(0.86, 0.74, 0.48), sky=(0.93, 0.82, 0.62), light=(1.0, 0.94, 0.8), scenery=scenery_desert,
            pattern="sand", top=(0.45, 0.66, 0.9), horizon=(0.98, 0.88, 0.7), clouds=(1, 0.97, 0.92, 0.5), fog=(20, 48)),
    3: dict(ground=(0.9, 0.93, 0.97), sky=(0.72, 0.8, 0.9), light=(0.92, 0.96, 1.0), scenery=scenery_snow,
            pattern="snow", top=(0.45, 0.6, 0.85), horizon=(0.86, 0.9, 0.96), clouds=(0.96, 0.97, 1, 0.95), fog=(18, 44)),
    4: dict(ground=(0.7, 0.45, 0.3), sky=(0.95, 0.7, 0.5), light=(1.0, 0.9, 0.78), scenery=scenery_canyon,
            pattern="rock", top=(0.55, 0.55, 0.8), horizon=(0.98, 0.75, 0.55), clouds=(1, 0.86, 0.75, 0.8), fog=(22, 50)),
    5: dict(ground=(0.93, 0.86, 0.64), sky=(0.6, 0.85, 0.98), light=(1.0, 1.0, 0.95), scenery=scenery_coastal,
            pattern="sand", top=(0.25, 0.58, 0.95), horizon=(0.8, 0.93, 1.0), clouds=(1, 1, 1, 0.85), fog=(24, 70)),
    6: dict(ground=(0.28, 0.24, 0.23), sky=(0.3, 0.16, 0.14), light=(1.0, 0.75, 0.6), scenery=scenery_volcano,
            pattern="rock", top=(0.16, 0.08, 0.1), horizon=(0.55, 0.25, 0.14), clouds=(0.25, 0.2, 0.2, 0.8), fog=(26, 80)),
}
# How deep the ground is drawn: to 35 units into the lane, where the haze has swallowed it and
# the sky begins. Its collider stays as deep as ever (what falls far still lands).
GROUND_DRAWN = (24, 0.2, 40)
GROUND_DRAWN_Z = 15


def bounds_node():
    # Invisible walls round the play area, tagged as ground so that shells (and the weightless
    # hole skill) that fly past the rack end on them. The battle rescales this object per chapter
    # distance (0.2-0.3), so the local sizes are five times the world sizes at distance 1.
    walls = [("far", (0, 15, 75), (80, 50, 2)), ("left", (-40, 15, 30), (2, 50, 100)),
             ("right", (40, 15, 30), (2, 50, 100)), ("top", (0, 40, 30), (80, 2, 100)),
             ("back", (0, 15, -20), (80, 50, 2))]
    return node("bounds", scale=[0.2, 0.2, 0.2], children=[
        node(f"bound {name}", position, tag="kwib_ground", colliders=[{"type": "box", "size": r3(size)}])
        for name, position, size in walls])


def battle_scene(trip_id):
    f = FORTRESSES[(trip_id - 1) % len(FORTRESSES) + 1]
    # Deep enough that the camera's narrow view shows ground up to near the top of the screen.
    ground_size = (24, 0.2, 70)
    ground = shape("ground", "box", ground_size, f["ground"], (0, GROUND_TOP - 0.1, 30), shininess=0,
                   tag="kwib_ground", layer="Floor", colliders=[{"type": "box", "size": r3(ground_size)}],
                   children=[shape("surface", "box", GROUND_DRAWN, f["ground"], (0, 0, GROUND_DRAWN_Z - 30), shininess=0,
                                   pattern=f["pattern"])])
    ground["mesh"]["visible"] = False
    env = node("changjing", children=[
        ground,
        node("tank", (0, GROUND_TOP, TANK_STAND_Z), children=[node("tankPos"), node("paodanPos")]),
        node("jiazi", (0, GROUND_TOP, RACK_Z[1])),
        bounds_node(),
        node("scenery", children=f["scenery"]()),
    ])
    camera = node("Main Camera", CAMERA_EYE, (CAMERA_PITCH, 0, 0), tag="MainCamera", components={
        "camera": {"fov": CAMERA_FOV, "near": 0.3, "far": 200, "clearColor": r3(list(f["sky"]) + [1]),
                   "sky": {"top": r3(f["top"]), "horizon": r3(f["horizon"]), "band": [-6, 1],
                           "clouds": r3(f["clouds"]), "cloudBand": [-5.5, 0.5], "cloudSize": 40, "cloudSpeed": 0.6,
                           "fog": r3(f["fog"])}}})
    light = node("Directional Light", (0, 5, 0), (50, -30, 0), components={
        "light": {"color": r3(list(f["light"]) + [1]), "intensity": 1, "ambient": 0.4}})
    # The battle controller: it finds the anchors above by name and keeps its default tuning.
    ctrl = node("BattleCtrl", behaviours=[{"type": "BattleCtrl"}])
    return {"objects": [camera, light, env, ctrl]}


# --- tank templates --------------------------------------------------------------------------
# The battle tilts the tank's parent about x by this many degrees (nose up) before it puts the
# model in at unit scale; the model is built level inside that tilt, so that it stands flat on
# the ground with its barrel level.
def stand_tilt(tank_id):
    if 4 <= tank_id <= 16:
        return -20.0
    if 22 <= tank_id <= 25:
        return -15.0
    return -25.0


def rotate_x(v, degrees):
    """v turned about +X by `degrees` the way the engine turns a child (positive tips +Z down)."""
    a = math.radians(degrees)
    x, y, z = v
    return (x, y * math.cos(a) - z * math.sin(a), y * math.sin(a) + z * math.cos(a))


def tank_colours(tank_id):
    # Eight hues walked in a stride so that neighbours differ; lighter with each round of eight.
    hue = ((tank_id - 1) * 3 % 8) / 8.0
    value = 0.55 + 0.1 * ((tank_id - 1) // 8 % 4)
    body = colorsys.hsv_to_rgb(hue, 0.55, value)
    trim = colorsys.hsv_to_rgb(hue, 0.7, value * 0.6)
    return body, trim


# The accent of each grade of eight tanks: plain steel, bronze, silver, gold, and a glowing cyan
# for the last and strongest ones.
ACCENTS = [(0.5, 0.52, 0.55), (0.72, 0.5, 0.28), (0.8, 0.82, 0.86), (0.95, 0.76, 0.25), (0.3, 0.95, 1.0)]


# How far behind the barrel's tip the muzzle point sits: the flash is put at the muzzle point's
# forward x 0.25, which is then the tip, and a shell starts inside the tube.
FLASH_OFFSET = 0.25
# How far the barrel reaches back into the turret at rest: more than the 0.2 recoil, so the kick
# slides it deeper into the turret and never out of its back.
BARREL_TAIL = 0.25


def tank_size(tank_id):
    """Length, width, barrel length of a tank: about 2 units long, growing along the unlock order."""
    step = (tank_id - 1) / 39.0
    return 1.85 + 0.25 * step, 1.0 + 0.12 * step, 0.8 + 0.22 * step


def tank_layout(tank_id):
    """The turret's place (in the level frame of the hull) and the barrel's place in the turret."""
    length, width, barrel_len = tank_size(tank_id)
    hull_top = 0.5
    turret = (0.0, hull_top + 0.03, -0.08 * length)
    barrel = (0.0, 0.12, 0.2)
    return turret, barrel, barrel_len


def muzzle_point(tank_id, ahead=0.0):
    """Where a shell of this tank starts, relative to the tank stand (before the turret turns):
    the muzzle point "a/b/ammo" with the battle's tilt applied; `ahead` units further along the
    barrel (FLASH_OFFSET gives the barrel's tip)."""
    turret, barrel, barrel_len = tank_layout(tank_id)
    # The turret sits in the tilted frame at the level hull's top; the barrel's root follows the
    # tilted frame, the barrel itself is turned back level.
    root = rotate_x(barrel, stand_tilt(tank_id))
    along = barrel_len - FLASH_OFFSET + ahead
    return (turret[0] + root[0], turret[1] + root[1], turret[2] + root[2] + along)


def tank_template(tank_id):
    body, trim = tank_colours(tank_id)
    track, metal = (0.15, 0.15, 0.16), (0.32, 0.33, 0.35)
    grade = (tank_id - 1) // 8          # 0..4: later tanks are bigger, better armed and finer
    style = (tank_id - 1) % 4           # turret shape
    accent = ACCENTS[grade]
    glow = "unlit" if grade == 4 else "lit"
    tilt = stand_tilt(tank_id)
    length, width, barrel_len = tank_size(tank_id)
    track_w, track_h = 0.22, 0.3
    hull_h = 0.32
    hull_y = 0.5 - hull_h / 2
    turret_pos, barrel_pos, _ = tank_layout(tank_id)
    plate = dict(pattern="metal", tile=1.2)

    # The turret: its shell is kept level inside the tilted turret node, so only the barrel shows
    # the elevation. About 0.62 across and 0.7 deep (wider for later grades), so the barrel's tail
    # stays inside it.
    grow = 1.0 + 0.06 * grade
    dome = {
        0: shape("shell", "box", [0.6 * grow, 0.26, 0.7], body, (0, 0.13, 0), **plate),
        1: shape("shell", "sphere", 1, body, (0, 0.08, 0), scale=[0.62 * grow, 0.36, 0.74], **plate),
        2: shape("shell", "cylinder", [0.66 * grow, 0.26], body, (0, 0.13, 0), **plate),
        3: shape("shell", "cone", [0.74 * grow, 0.34], body, (0, 0.17, 0), **plate),
    }[style]
    level_parts = [dome,
                   # The bustle at the turret's back with a stowage box, seen from the camera.
                   shape("bustle", "box", [0.44 * grow, 0.16, 0.2], trim, (0, 0.12, -0.4), **plate),
                   shape("stowage", "box", [0.3, 0.08, 0.12], (0.36, 0.32, 0.2), (0, 0.24, -0.42), shininess=4)]
    if tank_id % 3 == 0 or grade >= 1:
        level_parts.append(shape("hatch", "cylinder", [0.2, 0.06], trim, (0.1, 0.3, -0.12)))
    if grade >= 1:
        # Short, so that it never stands in front of the rack in the battle's view.
        level_parts.append(shape("antenna", "cylinder", [0.015, 0.2 + 0.03 * grade], (0.12, 0.12, 0.12),
                                 (-0.22 * grow, 0.3 + 0.015 * grade, -0.42)))
    if grade >= 2:
        level_parts.append(shape("sight", "box", [0.1, 0.1, 0.14], accent, (0.2, 0.3, 0.1), material=glow))
    if grade >= 3:
        level_parts.append(shape("gun", "cylinder", [0.03, 0.3], metal, (0.12, 0.36, 0.02), (90, 0, 0)))
        level_parts.append(shape("crest", "box", [0.06, 0.03, 0.5], accent, (0, 0.27, 0.02), material=glow))
    if grade >= 4:
        level_parts += [shape(f"vent {side}", "box", [0.04, 0.12, 0.3], accent, (side * 0.31 * grow, 0.12, -0.05),
                              material="unlit") for side in (-1, 1)]

    barrels = 2 if tank_id % 5 == 0 or tank_id >= 37 else 1
    bore = 0.1 + 0.01 * grade
    tubes = []
    for i in range(barrels):
        x = 0 if barrels == 1 else (-0.07 if i == 0 else 0.07)
        tube_len = barrel_len + BARREL_TAIL
        tubes.append(shape(f"tube{i + 1}", "cylinder", [bore, tube_len], metal,
                           (x, 0, (barrel_len - BARREL_TAIL) / 2), (90, 0, 0), shininess=64))
    if grade >= 2:
        tubes.append(shape("sleeve", "cylinder", [bore * (1.25 if barrels == 1 else 2.3), 0.22], trim,
                           (0, 0, 0.2), (90, 0, 0)))
    tubes.append(shape("brake", "cylinder", [bore * 1.5 if barrels == 1 else bore * 2.6, 0.1], accent if grade >= 1 else trim,
                       (0, 0, barrel_len - 0.05), (90, 0, 0), shininess=64))
    # The barrel is turned back level too: shells leave low and flat, toward the goals' faces.
    # The recoil slides it along the turret's tilted axis, back and a little down, inside the
    # turret.
    barrel = node("b", barrel_pos, (-tilt, 0, 0),
                  children=tubes + [node("ammo", (0, 0, barrel_len - FLASH_OFFSET))])
    turret = node("a", rotate_x(turret_pos, -tilt), children=[
        node("turret", rotation=(-tilt, 0, 0), children=level_parts), barrel])

    tread = dict(pattern="metal", tile=0.25)
    parts = [
        shape("hull", "box", [width - 2 * track_w + 0.04, hull_h, length * 0.92], body, (0, hull_y, 0), **plate),
        shape("deck", "box", [width, 0.08, length * 0.8], body, (0, 0.5 - 0.04, -0.02 * length), **plate),
        shape("glacis", "box", [width * 0.6, 0.22, 0.12], trim, (0, hull_y + 0.02, length * 0.46), (35, 0, 0), **plate),
        shape("track L", "box", [track_w, track_h, length], track, (-(width - track_w) / 2, track_h / 2, 0), **tread),
        shape("track R", "box", [track_w, track_h, length], track, ((width - track_w) / 2, track_h / 2, 0), **tread),
        # The engine deck at the back, the face the battle's camera sees most of: a dark grille,
        # exhausts and tail lights.
        shape("grille", "box", [width * 0.5, 0.02, length * 0.18], (0.1, 0.1, 0.11), (0, 0.5 + 0.005, -length * 0.34),
              **plate),
        shape("rear plate", "box", [width - 2 * track_w, hull_h * 0.8, 0.04], trim, (0, hull_y, -length * 0.46 - 0.02),
              **plate),
    ]
    for side in (-1, 1):
        parts.append(shape(f"exhaust {'LR'[side > 0]}", "cylinder", [0.07, 0.12], (0.2, 0.2, 0.2),
                           (side * width * 0.22, hull_y + 0.06, -length * 0.46 - 0.06), (90, 0, 0), shininess=48))
        parts.append(shape(f"tail light {'LR'[side > 0]}", "box", [0.08, 0.04, 0.02], (1.0, 0.25, 0.15),
                           (side * (width / 2 - track_w - 0.06), hull_y + 0.1, -length * 0.46 - 0.045), material="unlit"))
    if grade >= 1:
        # Side skirts over the upper run of the tracks.
        parts += [shape(f"skirt {'LR'[side > 0]}", "box", [0.04, 0.14, length * 0.86], trim,
                        (side * (width / 2 + 0.01), track_h - 0.03, 0), **plate) for side in (-1, 1)]
    if grade >= 3:
        parts += [shape(f"stripe {'LR'[side > 0]}", "box", [0.045, 0.03, length * 0.7], accent,
                        (side * (width / 2 + 0.015), track_h + 0.02, 0), material=glow) for side in (-1, 1)]
    wheels = 4 + grade % 2 + (1 if grade >= 2 else 0)
    for side, sx in (("L", -1), ("R", 1)):
        for w in range(wheels):
            z = -length / 2 + length * (w + 0.5) / wheels
            parts.append(shape(f"wheel {side}{w + 1}", "cylinder", [0.24, 0.04], metal,
                               (sx * (width / 2 + 0.02), track_h / 2, z), (0, 0, 90)))
    # The hull is turned back by the stand's tilt so that it stands level on the ground.
    return node(f"Tank{tank_id:02d}", children=[node("body", rotation=(-tilt, 0, 0), children=parts), turret])


# --- shell templates -------------------------------------------------------------------------
SHELL_COLOURS = {1: (0.55, 0.55, 0.58), 2: (0.9, 0.3, 0.1), 3: (0.25, 0.5, 0.95), 4: (0.95, 0.8, 0.2),
                 5: (0.7, 0.3, 0.85), 10: (0.1, 0.05, 0.2), 11: (0.3, 0.85, 0.6)}


def shell_body(name, colour, diameter=0.07, position=(0, 0, 0), children=None, mesh=True):
    members = {"rigidbody": {"mass": SHELL_MASS},
               "colliders": [{"type": "sphere", "radius": round(diameter / 2, 4)}]}
    if mesh:
        return shape(name, "sphere", diameter, colour, position, children=children, shininess=48, **members)
    return node(name, position, children=children, **members)


def shell_template(kind):
    colour = SHELL_COLOURS[kind]
    if kind == 4:
        # Two bodies side by side under one root; the battle joins "1" to "2" at launch.
        return node("Ammo4", children=[shell_body("1", colour, 0.06, (-0.035, 0, 0)),
                                       shell_body("2", colour, 0.06, (0.035, 0, 0))])
    if kind == 5:
        # The tandem shell: its visible part is its first child, a capsule lying along the flight.
        return shell_body("Ammo5", colour, 0.07, mesh=False, children=[
            shape("shell", "capsule", [0.05, 0.11], colour, rotation=(90, 0, 0), shininess=48),
            shape("band", "cylinder", [0.055, 0.015], (0.95, 0.95, 0.95), rotation=(90, 0, 0))])
    if kind == 10:
        return shell_body("AmmoSkillHole", colour, 0.08, children=[
            shape("rim", "cylinder", [0.1, 0.01], (0.55, 0.2, 0.9, 0.6), material="glass")])
    if kind == 11:
        return shell_body("AmmoSkillRobot", colour, 0.08, children=[
            shape("head", "box", [0.05, 0.04, 0.05], (0.85, 0.85, 0.9), (0, 0.05, 0)),
            shape("eye", "sphere", 0.015, (1.0, 0.2, 0.1), (0, 0.055, 0.025), material="unlit")])
    if kind == 2:
        return shell_body("Ammo2", colour, 0.075, children=[
            shape("fuse", "cone", [0.03, 0.03], (0.3, 0.3, 0.3), (0, 0, 0.04), (90, 0, 0))])
    return shell_body(f"Ammo{kind}", colour, 0.07 if kind == 1 else 0.08)


# --- output ----------------------------------------------------------------------------------
def dump(value):
    return json.dumps(value, indent=1, ensure_ascii=False) + "\n"


def outputs(kwib):
    files = {}
    for trip in kwib["trips"]:
        files[os.path.join("scenes", trip["scene"] + ".json")] = dump(battle_scene(trip["id"]))
    for tank in kwib["tanks"]:
        files[os.path.join("tankorb", "tanks", f"{tank['id']:02d}.json")] = dump(tank_template(tank["id"]))
    for kind in SHELL_KINDS:
        files[os.path.join("tankorb", "ammos", f"{kind}.json")] = dump(shell_template(kind))
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=ASSETS, help="asset root to write under (default: assets/)")
    parser.add_argument("--kwib", default=KWIB, help="the configuration to read")
    args = parser.parse_args()
    with open(args.kwib, encoding="utf-8") as f:
        kwib = json.load(f)
    for trip in kwib["trips"]:
        if trip["scene"] != f"Tankorb_Battle{trip['id']}":
            sys.exit(f"fortress {trip['id']} names scene {trip['scene']!r}, not Tankorb_Battle{trip['id']}")
    for relative, text in outputs(kwib).items():
        path = os.path.join(args.out, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
