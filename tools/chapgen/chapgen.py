#!/usr/bin/env python3
"""Writes the chapter templates assets/tankorb/chapters/<id>.json, one per row of the chapter
table in assets/tankorb/kwib.json.

    tools/chapgen/chapgen.py                     rewrite every chapter under assets/
    tools/chapgen/chapgen.py --out DIR           write them under DIR instead (the tests compare)
    tools/chapgen/chapgen.py --only 3,17         write only these chapters
    tools/chapgen/chapgen.py --variant 17=2      use variant 2 of chapter 17 (the validator does)

A chapter is a rack of goals standing on static platforms; the battle puts the rack's origin on
the scene's ground top (y = 0 here) 3, 5 or 8 units into the lane (the row's instance_positon
1, 2 or 3), so knocked-off goals fall to the ground, which removes them. Goals are boxes,
cylinders and cones of glass, wood, stone and bombs, of 0.1-0.25 units on a near rack and up to
0.35 on a far one, so that every rack looks alike through the scenes' camera; at higher
difficulty come more platforms, mixed materials, bombs, cones, static and moving obstacles
("kwib_obstacle", moved by Movement or turned by TurnAround) and temporary pieces ("kwib_kqq").

Each chapter is drawn from a seeded generator keyed by its id and a variant number (0 unless
tools/kwibgen/chapters_measured.json, written by the chapter validator, names another), so the
output depends only on kwib.json and that file. The design difficulty comes from the chapter's
place in the table (five equal bands); the measured hard_level in kwib.json does not feed back.
Every design is checked before it is written: no two pieces overlap, the straight line from the
tanks' muzzles to every goal passes no platform or static obstacle, and the goals are framed on
a 540 x 960 screen through the scenes' camera (tools/battlegen): inside the middle 80 % of the
width, at least a fifth of it wide, a quarter of the height clear above them, and above the
tank's barrel.
"""
import argparse
import hashlib
import json
import math
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "battlegen"))
import battlegen  # noqa: E402  the scenes' camera, rack places and tanks
ASSETS = os.path.join(ROOT, "assets")
KWIB = os.path.join(ASSETS, "tankorb", "kwib.json")
MEASURED = os.path.join(ROOT, "tools", "kwibgen", "chapters_measured.json")
CHAPTER_DIR = os.path.join("tankorb", "chapters")

GOAL_TAGS = ["kwib_goal_glass", "kwib_goal_glass_cone", "kwib_goal_wood", "kwib_goal_wood_cone",
             "kwib_goal_stone", "kwib_goal_bomb"]
KNOWN_TAGS = set(GOAL_TAGS) | {"kwib_obstacle", "kwib_kqq", "Untagged"}

# Chapters the tutorial names: the first shot, the trick shot, the first bomb and the trials of
# shell kinds 2 to 5.
GUIDE_FIRST_SHOT = 1
GUIDE_TRICKS = 56
GUIDE_BOMB = 75
GUIDE_AMMO_TRIALS = {13: 2, 48: 3, 115: 4, 136: 5}
# The chapters of the first level (its fixed plan in kwib.json): one small structure each, so the
# validator grades them all 1.
FIRST_LEVEL_CHAPTERS = {1, 2, 3, 4, 5}

# The screen the chapters are framed for (a portrait phone, pixels) and the rules of the framing,
# as fractions of the screen: the goals at rest lie inside the middle 80 % of the width, leave a
# quarter of the height above them for what a hit throws up, and span at least a fifth of the
# width. The generator keeps a small margin inside each rule.
SCREEN = (540.0, 960.0)
FRAME_SIDE = 0.1
FRAME_SKY = 0.25
FRAME_MIN_WIDTH = 0.2
FRAME_MARGIN = 0.015

# Rack distances (instance_positon 1, 2, 3): the rack's z in the lane, as the battle scenes place
# it, and the depth of its middle in front of the scenes' camera.
RACK_Z = dict(battlegen.RACK_Z)


def view_point(position, p):
    """Where the point p (relative to the rack's origin at distance `position`) shows on the
    screen: (x, y) as fractions with the origin at the top left, and its depth before the camera."""
    ex, ey, ez = battlegen.CAMERA_EYE
    x = p[0] - ex
    y = p[1] + battlegen.GROUND_TOP - ey
    z = p[2] + RACK_Z[position] - ez
    a = math.radians(battlegen.CAMERA_PITCH)
    up = y * math.cos(a) + z * math.sin(a)
    depth = -y * math.sin(a) + z * math.cos(a)
    t = math.tan(math.radians(battlegen.CAMERA_FOV) / 2)
    aspect = SCREEN[0] / SCREEN[1]
    return 0.5 + x / (depth * t * aspect) / 2, 0.5 - up / (depth * t) / 2, depth


def view_width(position):
    """The width of the lane in units that the screen shows at the rack's middle."""
    depth = view_point(position, (0.0, 0.4, 0.0))[2]
    return 2 * depth * math.tan(math.radians(battlegen.CAMERA_FOV) / 2) * SCREEN[0] / SCREEN[1]


def screen_bounds(pieces, position):
    """(left, top, right, bottom) of the goals' boxes on the screen, fractions, top-left origin."""
    xs, ys = [], []
    for p in pieces:
        if p.role != "goal":
            continue
        lo, hi = p.bounds()
        for cx in (lo[0], hi[0]):
            for cy in (lo[1], hi[1]):
                for cz in (lo[2], hi[2]):
                    x, y, _ = view_point(position, (cx, cy, cz))
                    xs.append(x)
                    ys.append(y)
    return min(xs), min(ys), max(xs), max(ys)


# The half width a design may fill (the middle 80 % less the margin) and the smallest width its
# goals must span, in units at the rack; goals grow with the rack's depth so that the near and the
# far rack look alike.
HALF_WIDTH = {k: (0.5 - FRAME_SIDE - FRAME_MARGIN) * view_width(k) for k in RACK_Z}
MIN_WIDTH = {k: (FRAME_MIN_WIDTH + FRAME_MARGIN) * view_width(k) for k in RACK_Z}
GOAL_SCALE = {k: round(1.25 * view_width(k) / view_width(1), 3) for k in RACK_Z}
MAX_GOAL_AT_UNIT_SCALE = 0.2
MIN_GOAL = 0.1


def max_goal(position):
    return q(MAX_GOAL_AT_UNIT_SCALE * GOAL_SCALE[position])


# Where shells start relative to the rack's origin: the muzzle points of the lowest and the
# highest tank, which every line of fire is checked from.
def _muzzles():
    points = [battlegen.muzzle_point(t) for t in range(1, 41)]
    lowest = min(points, key=lambda m: m[1])
    highest = max(points, key=lambda m: m[1])
    return [(m[0], m[1], battlegen.TANK_STAND_Z + m[2]) for m in (lowest, highest)]


MUZZLES = _muzzles()


def _tank_top_on_screen():
    """Per rack distance: the screen height (fraction from the top) of the highest barrel tip of
    all tanks, seen as a point of that rack's frame. Goals stay above it: the tank stands in the
    foreground below the rack."""
    tips = [battlegen.muzzle_point(t, battlegen.FLASH_OFFSET) for t in range(1, 41)]
    out = {}
    for k in RACK_Z:
        out[k] = min(view_point(k, (m[0], m[1], battlegen.TANK_STAND_Z + m[2] - RACK_Z[k]))[1] for m in tips)
    return out


TANK_TOP_ON_SCREEN = _tank_top_on_screen()


def check_framing(pieces, position):
    """Raises DesignError when the goals span less than the framing's smallest share of the width."""
    left, _, right, _ = screen_bounds(pieces, position)
    if right - left < FRAME_MIN_WIDTH + FRAME_MARGIN:
        raise DesignError(f"narrower than the framing: goals span {right - left:.3f} of the width")
SHELL_RADIUS = 0.035

# Vertical gap between a resting piece and its support, and the smallest side gap: pieces start
# a hair apart, never inside each other, so nothing is pushed when gravity comes on.
REST_GAP = 0.0005
SIDE_GAP = 0.004

MASS = {"glass": 0.6, "wood": 1.0, "stone": 2.0, "bomb": 0.8}
COLOURS = {
    "glass": (0.58, 0.88, 1.0, 0.5),
    "wood": (0.62, 0.41, 0.2),
    "stone": (0.5, 0.54, 0.62),
    "bomb": (0.86, 0.12, 0.08),
}
PLATFORM_COLOUR = (0.24, 0.29, 0.42)
OBSTACLE_COLOUR = (0.2, 0.22, 0.27)
HAZARD_COLOUR = (0.95, 0.78, 0.1)
KQQ_COLOUR = (1.0, 0.86, 0.25, 0.5)


class DesignError(Exception):
    """A drawn design broke a rule (overlap, view, line of fire); the generator draws again."""


# --- a small deterministic random source --------------------------------------------------------
class Rng:
    """splitmix64 seeded from a text key: the same key gives the same draws on every Python."""

    MASK = (1 << 64) - 1

    def __init__(self, key):
        digest = hashlib.sha256(key.encode("utf-8")).digest()
        self.state = int.from_bytes(digest[:8], "little")

    def next64(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & self.MASK
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & self.MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & self.MASK
        return z ^ (z >> 31)

    def random(self):
        return (self.next64() >> 11) / float(1 << 53)

    def uniform(self, a, b):
        return a + (b - a) * self.random()

    def randint(self, a, b):
        return a + self.next64() % (b - a + 1)

    def chance(self, p):
        return self.random() < p

    def choice(self, seq):
        return seq[self.next64() % len(seq)]

    def weighted(self, pairs):
        total = sum(w for _, w in pairs)
        x = self.random() * total
        for value, w in pairs:
            x -= w
            if x < 0:
                return value
        return pairs[-1][0]


def q(v, step=0.005):
    """Rounds a size to a multiple of `step` (sizes stay short decimals, so sums stay exact)."""
    return round(round(v / step) * step, 4)


def r4(v):
    return round(float(v) + 0.0, 4)


# --- pieces -------------------------------------------------------------------------------------
class Piece:
    """One solid of the design: a goal, a platform, an obstacle or a temporary piece.

    shape "box" has size (x, y, z); "cylinder" and "cone" have size (diameter, height) and stand
    along +Y. pos is the centre, relative to the rack's origin once placed."""

    def __init__(self, role, kind, shape, size, pos=(0.0, 0.0, 0.0)):
        self.role = role      # "goal", "platform", "obstacle", "kqq"
        self.kind = kind      # material: glass, wood, stone, bomb; or a style for the others
        self.shape = shape
        self.size = tuple(size)
        self.pos = [float(p) for p in pos]
        self.behaviours = []  # Movement / TurnAround of moving obstacles
        self.sweep = None     # (lo, hi) box a moving piece can reach, instead of its own box
        self.core = None      # (lo, hi) box of a moving piece that stays in place
        self.kinematic = False
        self.decor = []       # mesh-only children: (shape, size, offset, colour)

    def half(self):
        if self.shape == "box":
            return (self.size[0] / 2, self.size[1] / 2, self.size[2] / 2)
        d, h = self.size
        return (d / 2, h / 2, d / 2)

    def height(self):
        return self.half()[1] * 2

    def bounds(self):
        h = self.half()
        return [self.pos[i] - h[i] for i in range(3)], [self.pos[i] + h[i] for i in range(3)]

    def reach(self):
        return self.sweep if self.sweep else self.bounds()

    def top(self):
        return self.bounds()[1][1]

    def tag(self):
        if self.role == "goal":
            return "kwib_goal_" + self.kind + ("_cone" if self.shape == "cone" else "")
        if self.role == "obstacle":
            return "kwib_obstacle"
        if self.role == "kqq":
            return "kwib_kqq"
        return "Untagged"


def moved(pieces, dx=0.0, dy=0.0, dz=0.0):
    for p in pieces:
        p.pos = [p.pos[0] + dx, p.pos[1] + dy, p.pos[2] + dz]
    return pieces


def extent(pieces):
    lo = [math.inf] * 3
    hi = [-math.inf] * 3
    for p in pieces:
        a, b = p.bounds()
        for i in range(3):
            lo[i] = min(lo[i], a[i])
            hi[i] = max(hi[i], b[i])
    return lo, hi


def boxes_overlap(a, b, tolerance=1e-4):
    (alo, ahi), (blo, bhi) = a, b
    return all(alo[i] < bhi[i] - tolerance and blo[i] < ahi[i] - tolerance for i in range(3))


def segment_hits_box(p0, p1, lo, hi):
    """Whether the segment p0-p1 passes through the box lo-hi (slab test)."""
    t0, t1 = 0.0, 1.0
    for i in range(3):
        d = p1[i] - p0[i]
        if abs(d) < 1e-12:
            if p0[i] < lo[i] or p0[i] > hi[i]:
                return False
            continue
        a, b = (lo[i] - p0[i]) / d, (hi[i] - p0[i]) / d
        if a > b:
            a, b = b, a
        t0, t1 = max(t0, a), min(t1, b)
        if t0 > t1:
            return False
    return True


def segment_entry(p0, p1, lo, hi):
    """The fraction along p0-p1 where it enters the box lo-hi (0 when p0 is inside), or None."""
    t0, t1 = 0.0, 1.0
    for i in range(3):
        d = p1[i] - p0[i]
        if abs(d) < 1e-12:
            if p0[i] < lo[i] or p0[i] > hi[i]:
                return None
            continue
        a, b = (lo[i] - p0[i]) / d, (hi[i] - p0[i]) / d
        if a > b:
            a, b = b, a
        t0, t1 = max(t0, a), min(t1, b)
        if t0 > t1:
            return None
    return t0


# --- the context of one design ------------------------------------------------------------------
class Ctx:
    """What a structure builder may use: the random source, the design level and the distance."""

    def __init__(self, rng, level, position, small=False):
        self.rng = rng
        self.level = level
        self.position = position
        self.small = small
        self.s = GOAL_SCALE[position]
        self.max_goal = max_goal(position)
        self.min_width = MIN_WIDTH[position]

    def size(self, lo, hi):
        return q(min(self.max_goal, max(MIN_GOAL, self.rng.uniform(lo, hi) * self.s)))

    def cube(self):
        return self.size(0.11, 0.15)

    def material(self, allow_bomb=False):
        lvl = self.level
        pairs = [("wood", 5), ("glass", 2 + lvl)]
        if lvl >= 2:
            pairs.append(("stone", 1 + lvl))
        if allow_bomb and lvl >= 3:
            pairs.append(("bomb", lvl - 2))
        return self.rng.weighted(pairs)

    def solid_material(self):
        """Wood or stone (or glass): a piece others rest on."""
        pairs = [("wood", 5), ("glass", 2)]
        if self.level >= 2:
            pairs.append(("stone", 2 + self.level))
        return self.rng.weighted(pairs)


def goal_box(kind, sx, sy, sz, x=0.0, y=0.0, z=0.0):
    """A box goal resting with its bottom at y."""
    return Piece("goal", kind, "box", (sx, sy, sz), (x, y + sy / 2, z))


def goal_round(kind, shape, d, h, x=0.0, y=0.0, z=0.0):
    return Piece("goal", kind, shape, (d, h), (x, y + h / 2, z))


def cone_on(ctx, width, y, x=0.0, z=0.0):
    d = q(min(width, ctx.size(0.11, 0.14)))
    h = q(min(ctx.max_goal, d * ctx.rng.uniform(1.1, 1.5)))
    kind = ctx.rng.choice(["glass", "wood"])
    return goal_round(kind, "cone", d, h, x, y + REST_GAP, z)


# --- structure builders: each returns pieces resting on y = 0 around x = z = 0 ---------------------
def column(ctx, layers, allow_cone=True, kinds=None):
    """Pieces stacked straight up: cubes, flat bricks and barrels, widths never growing."""
    out = []
    y = 0.0
    width = ctx.cube()
    depth = width
    for i in range(layers):
        kind = kinds[i] if kinds else (ctx.solid_material() if i < layers - 1 else ctx.material(True))
        # Barrels only on top: a round face under another piece rocks in the physics.
        top = i == layers - 1
        style = ctx.rng.weighted([("cube", 6), ("brick", 3 if ctx.level >= 2 else 1),
                                  ("barrel", 2 if ctx.level >= 3 and top else 0)])
        if style == "brick":
            h = q(max(MIN_GOAL * 0.6, width * 0.6))
            p = goal_box(kind, width, h, depth, 0, y + (REST_GAP if i else 0))
        elif style == "barrel" and kind != "glass":
            h = q(min(ctx.max_goal, width * 1.2))
            p = goal_round(kind, "cylinder", width, h, 0, y + (REST_GAP if i else 0))
        else:
            p = goal_box(kind, width, width, depth, 0, y + (REST_GAP if i else 0))
        out.append(p)
        y = p.top()
        if ctx.rng.chance(0.3):
            width = q(max(MIN_GOAL, width - 0.015))
            depth = width
    if allow_cone and ctx.level >= 2 and out[-1].shape == "box" and ctx.rng.chance(0.35):
        out.append(cone_on(ctx, width, y))
    return out


def row(ctx, count, layers=1):
    """Columns side by side along x."""
    out = []
    x = 0.0
    for _ in range(count):
        col = column(ctx, layers)
        lo, hi = extent(col)
        moved(col, x - lo[0])
        x += (hi[0] - lo[0]) + q(ctx.rng.uniform(SIDE_GAP, 0.02), 0.001)
        out += col
    lo, hi = extent(out)
    return moved(out, -(lo[0] + hi[0]) / 2)


def pyramid(ctx, base):
    """Cubes in layers, each cube resting on two below."""
    c = ctx.cube()
    gap = q(ctx.rng.uniform(0.01, min(0.04, c * 0.3)), 0.001)
    out = []
    y = 0.0
    for layer in range(base):
        n = base - layer
        for i in range(n):
            x = (i - (n - 1) / 2) * (c + gap)
            kind = ctx.solid_material() if layer < base - 1 else ctx.material(True)
            out.append(goal_box(kind, c, c, c, x, y + (REST_GAP if layer else 0)))
        y = out[-1].top()
    if ctx.level >= 3 and ctx.rng.chance(0.4):
        out.append(cone_on(ctx, c, y))
    return out


def wall(ctx, cols, rows):
    """A grid of equal blocks, column by column."""
    c = ctx.cube()
    h = q(c * ctx.rng.uniform(0.7, 1.0))
    out = []
    for i in range(cols):
        x = (i - (cols - 1) / 2) * (c + SIDE_GAP)
        y = 0.0
        for j in range(rows):
            kind = ctx.solid_material() if j < rows - 1 else ctx.material(True)
            p = goal_box(kind, c, h, c, x, y + (REST_GAP if j else 0))
            out.append(p)
            y = p.top()
    return out


def bridge(ctx, pillar_layers):
    """Two pillars with a plank across and goals on the plank."""
    c = ctx.size(0.1, 0.12)
    plank_len = q(min(ctx.max_goal, max(ctx.rng.uniform(0.22, 0.25) * ctx.s, 2 * c + 0.04)))
    c = min(c, q((plank_len - 0.04) / 2))
    half_span = (plank_len - c) / 2
    out = []
    y = 0.0
    for j in range(pillar_layers):
        kind = ctx.solid_material()
        for sx in (-1, 1):
            out.append(goal_box(kind, c, c, c, sx * half_span, y + (REST_GAP if j else 0)))
        y = out[-1].top()
    plank_h = q(max(0.05, c * 0.45))
    plank = goal_box(ctx.rng.choice(["wood", "wood", "stone"]) if ctx.level >= 2 else "wood",
                     plank_len, plank_h, c, 0, y + REST_GAP)
    out.append(plank)
    y = plank.top()
    on_top = ctx.rng.randint(1, 2)
    t = q(min(c, ctx.size(0.1, 0.12)))
    if on_top == 1:
        out.append(goal_box(ctx.material(True), t, t, t, 0, y + REST_GAP))
        if ctx.level >= 2 and ctx.rng.chance(0.4):
            out.append(cone_on(ctx, t, out[-1].top()))
    else:
        for sx in (-1, 1):
            out.append(goal_box(ctx.material(True), t, t, t, sx * (plank_len - t) / 2, y + REST_GAP))
    return out


def bomb_nest(ctx):
    """A bomb among goals: blocks left and right of it, more on top of those."""
    c = ctx.cube()
    out = []
    bomb = (goal_round("bomb", "cylinder", c, q(min(ctx.max_goal, c * 1.1)))
            if ctx.rng.chance(0.5) else goal_box("bomb", c, c, c))
    out.append(bomb)
    for sx in (-1, 1):
        x = sx * (c + SIDE_GAP + 0.002)
        col = []
        y = 0.0
        for j in range(ctx.rng.randint(1, 2)):
            p = goal_box(ctx.solid_material(), c, c, c, x, y + (REST_GAP if j else 0))
            col.append(p)
            y = p.top()
        out += col
    if ctx.rng.chance(0.5):
        # A block behind the bomb, so the blast has more to throw.
        out.append(goal_box(ctx.solid_material(), c, c, c, 0, 0, c + SIDE_GAP + 0.002))
    return out


def panes(ctx, count):
    """Glass panes standing on edge in a row, sometimes with cubes between them."""
    out = []
    x = 0.0
    for i in range(count):
        w = ctx.size(0.1, 0.13)
        h = q(min(ctx.max_goal, w * ctx.rng.uniform(1.4, 1.8)))
        t = q(max(0.04, w * 0.35))
        p = goal_box("glass", w, h, t)
        moved([p], x + w / 2)
        out.append(p)
        x += w + q(ctx.rng.uniform(0.01, 0.03), 0.001)
        if i < count - 1 and ctx.level >= 2 and ctx.rng.chance(0.4):
            c = ctx.size(0.1, 0.11)
            b = goal_box(ctx.solid_material(), c, c, c)
            moved([b], x + c / 2)
            out.append(b)
            x += c + q(ctx.rng.uniform(0.01, 0.03), 0.001)
    lo, hi = extent(out)
    return moved(out, -(lo[0] + hi[0]) / 2)


def cones(ctx, count):
    """Cones and barrels in a row."""
    out = []
    x = 0.0
    for _ in range(count):
        d = ctx.size(0.11, 0.14)
        if ctx.rng.chance(0.6):
            p = goal_round(ctx.rng.choice(["glass", "wood"]), "cone", d, q(min(ctx.max_goal, d * 1.4)))
        else:
            p = goal_round(ctx.rng.choice(["wood", "stone", "bomb"] if ctx.level >= 3 else ["wood"]),
                           "cylinder", d, q(min(ctx.max_goal, d * 1.2)))
        moved([p], x + d / 2)
        out.append(p)
        x += d + q(ctx.rng.uniform(0.015, 0.04), 0.001)
    lo, hi = extent(out)
    return moved(out, -(lo[0] + hi[0]) / 2)


def depth_row(ctx, count, layers=1):
    """Columns one behind the other along z (a shell that goes on collects them)."""
    out = []
    z = 0.0
    for _ in range(count):
        col = column(ctx, layers, allow_cone=False)
        lo, hi = extent(col)
        moved(col, 0, 0, z - lo[2])
        z += (hi[2] - lo[2]) + SIDE_GAP
        out += col
    lo, hi = extent(out)
    return moved(out, 0, 0, -(lo[2] + hi[2]) / 2)


def towers(ctx, count, layers):
    """Separate columns on one platform, a little apart."""
    out = []
    x = 0.0
    for _ in range(count):
        col = column(ctx, layers)
        lo, hi = extent(col)
        moved(col, x - lo[0])
        x += (hi[0] - lo[0]) + q(ctx.rng.uniform(0.05, 0.1), 0.001)
        out += col
    lo, hi = extent(out)
    return moved(out, -(lo[0] + hi[0]) / 2)


def structure(ctx):
    """One structure for one platform, chosen and sized by the design level."""
    lvl = ctx.level
    rng = ctx.rng
    if ctx.small:
        # With the block on the second platform, three goals at most.
        kind = rng.choice(["column", "row"])
        return column(ctx, 2) if kind == "column" else row(ctx, 2)
    kind = rng.weighted([
        ("column", 3), ("row", 3), ("pyramid", 2 + (lvl >= 2)), ("wall", 1 + (lvl >= 3)),
        ("bridge", 1 + (lvl >= 2)), ("bomb", 2 * (lvl >= 3)), ("panes", 1 + (lvl >= 2)),
        ("cones", 1 * (lvl >= 2)), ("towers", 1 + (lvl >= 3)),
    ])
    if kind == "column":
        return column(ctx, rng.randint(2, min(5, 2 + lvl)))
    if kind == "row":
        return row(ctx, rng.randint(2, 3), rng.randint(1, 1 + (lvl >= 3)))
    if kind == "pyramid":
        return pyramid(ctx, rng.randint(2, 3 if lvl < 4 else 4))
    if kind == "wall":
        return wall(ctx, rng.randint(2, 3), rng.randint(2, 3))
    if kind == "bridge":
        return bridge(ctx, rng.randint(1, 2))
    if kind == "bomb":
        return bomb_nest(ctx)
    if kind == "panes":
        return panes(ctx, rng.randint(2, 3 if lvl < 3 else 4))
    if kind == "cones":
        return cones(ctx, rng.randint(2, 4))
    return towers(ctx, rng.randint(2, 3), rng.randint(1, 2 + (lvl >= 4)))


# --- platforms, obstacles and temporary pieces -----------------------------------------------------
def platform_under(ctx, pieces, height):
    """A static platform just larger than the structure, which is lifted onto it."""
    lo, hi = extent(pieces)
    margin = q(ctx.rng.uniform(0.015, 0.045), 0.001)
    sx = q(hi[0] - lo[0] + 2 * margin, 0.001)
    sz = q(hi[2] - lo[2] + 2 * margin, 0.001)
    cx, cz = (lo[0] + hi[0]) / 2, (lo[2] + hi[2]) / 2
    plat = Piece("platform", "stone", "box", (sx, height, sz), (cx, height / 2, cz))
    moved(pieces, 0, height + REST_GAP)
    return plat


def place_side_by_side(ctx, groups, gap_range, z_spread):
    """Spreads groups (lists of pieces, each with its platform first) along x, centred on 0."""
    widths = []
    for g in groups:
        lo, hi = extent(g)
        widths.append((lo, hi))
    gaps = [q(ctx.rng.uniform(*gap_range), 0.01) for _ in groups[1:]]
    total = sum(hi[0] - lo[0] for lo, hi in widths) + sum(gaps)
    x = -total / 2
    for i, g in enumerate(groups):
        lo, hi = widths[i]
        dz = q(ctx.rng.uniform(-z_spread, z_spread), 0.01) if z_spread > 0 else 0.0
        moved(g, x - lo[0], 0, dz - (lo[2] + hi[2]) / 2)
        x += hi[0] - lo[0] + (gaps[i] if i < len(gaps) else 0)
    return total


def lay_out(ctx, groups, gap_range, z_spread):
    """Places groups side by side like place_side_by_side, with the gaps widened where needed so
    that the goals span the smallest width of the framing (a single group is never widened)."""
    total = place_side_by_side(ctx, groups, gap_range, z_spread)
    if len(groups) < 2:
        return total
    lo, hi = extent([p for g in groups for p in g if p.role == "goal"])
    short = ctx.min_width - (hi[0] - lo[0])
    if short > 0:
        extra = short / (len(groups) - 1) + 0.02
        total = place_side_by_side(ctx, groups, (gap_range[0] + extra, gap_range[1] + extra), z_spread)
    return total


def static_post(ctx, x, z, height):
    """A static obstacle post on the ground, with a striped cap."""
    d = q(ctx.rng.uniform(0.06, 0.09), 0.01)
    p = Piece("obstacle", "post", "cylinder", (d, height), (x, height / 2, z))
    p.decor.append(("cylinder", (d + 0.01, 0.03), (0, height / 2 - 0.015, 0), HAZARD_COLOUR))
    return p


def moving_gate(ctx, z, y_lo, y_hi, half_range, width):
    """A kinematic plate sliding left and right in front of the rack."""
    h = q(y_hi - y_lo, 0.01)
    t = 0.03
    p = Piece("obstacle", "gate", "box", (width, h, t), (0.0, y_lo + h / 2, z))
    p.kinematic = True
    speed = r4(q(ctx.rng.uniform(0.25, 0.45) * (1 + 0.1 * (ctx.level - 3)), 0.01))
    if ctx.rng.chance(0.5):
        speed = -speed
    p.behaviours.append({"type": "Movement", "delaySeconds": 0.1, "moveInX": True,
                         "rangeX": r4(half_range), "speedX": speed})
    p.sweep = ([-half_range - width / 2, y_lo, z - t / 2], [half_range + width / 2, y_lo + h, z + t / 2])
    p.decor.append(("box", (width + 0.004, 0.025, t + 0.004), (0, h / 2 - 0.0125, 0), HAZARD_COLOUR))
    return p


def spinner(ctx, x, z, y_lo, half_len, height):
    """A kinematic bar hovering in front of the rack, turned about its upright middle: it sweeps
    across some lines of fire and leaves them open again. Its middle never leaves its place, so
    the checks keep that part (its core) off every line of fire."""
    t = 0.03
    p = Piece("obstacle", "spinner", "box", (2 * half_len, height, t), (x, y_lo + height / 2, z))
    p.kinematic = True
    speed = r4(q(ctx.rng.uniform(45, 90), 5))
    if ctx.rng.chance(0.5):
        speed = -speed
    p.behaviours.append({"type": "TurnAround", "speed": speed})
    rad = math.hypot(half_len, t / 2)
    p.sweep = ([x - rad, y_lo, z - rad], [x + rad, y_lo + height, z + rad])
    p.core = ([x - t, y_lo, z - t], [x + t, y_lo + height, z + t])
    p.decor.append(("cylinder", (0.05, height + 0.02), (0, 0, 0), HAZARD_COLOUR))
    return p


def kqq_shield(ctx, x, z, y_lo, width, height):
    """A temporary shield pane in front of a structure: it is gone at the first shot."""
    return Piece("kqq", "shield", "box", (width, height, 0.02), (x, y_lo + height / 2, z))


# --- whole designs ------------------------------------------------------------------------------
def design_level(index, count):
    return 1 + index * 5 // count


def generic(ctx):
    """The usual chapter: one to four platforms of structures, then obstacles by level."""
    rng = ctx.rng
    lvl = ctx.level
    # Two platforms at least: one structure alone does not fill the screen's share of the rack.
    # At the first levels the second one holds only a block or two.
    n = {1: (1, 1), 2: (1, 2), 3: (2, 3), 4: (2, 3), 5: (2, 4)}[lvl]
    count = rng.randint(*n)
    groups = []
    for i in range(max(count, 2)):
        if i < count:
            pieces = column(ctx, 1) if ctx.small and i > 0 else structure(ctx)
        else:
            pieces = column(ctx, 1 if ctx.small else rng.randint(1, 2))
        lo_h = 0.08 if lvl >= 2 else 0.15
        height = q(rng.uniform(lo_h, 0.45 if lvl < 4 else 0.55), 0.01)
        groups.append([platform_under(ctx, pieces, height)] + pieces)
    z_spread = {1: 0.0, 2: 0.1, 3: 0.2, 4: 0.3, 5: 0.3}[lvl]
    gaps = (0.3 * ctx.s, 0.5 * ctx.s)
    total = lay_out(ctx, groups, gaps, z_spread)
    # Too wide for the view: drop groups from the end.
    while total > 2 * HALF_WIDTH[ctx.position] and len(groups) > 2:
        groups.pop()
        total = lay_out(ctx, groups, gaps, z_spread)
    pieces = [p for g in groups for p in g]
    add_obstacles(ctx, pieces)
    return pieces


def add_obstacles(ctx, pieces):
    rng = ctx.rng
    lvl = ctx.level
    lo, hi = extent(pieces)
    platforms = [p for p in pieces if p.role == "platform"]
    front = lo[2]
    if lvl >= 3 and len(platforms) >= 2 and rng.chance(0.5):
        # Posts in the gaps between platforms.
        xs = sorted(platforms, key=lambda p: p.pos[0])
        for a, b in zip(xs, xs[1:]):
            (alo, ahi), (blo, bhi) = a.bounds(), b.bounds()
            gap = blo[0] - ahi[0]
            if gap >= 0.2 and rng.chance(0.7):
                h = q(rng.uniform(0.3, 0.7), 0.01)
                z_lo, z_hi = max(alo[2], blo[2]), min(ahi[2], bhi[2])
                z = rng.uniform(z_lo, z_hi) if z_lo < z_hi else (a.pos[2] + b.pos[2]) / 2
                pieces.append(static_post(ctx, (ahi[0] + blo[0]) / 2, q(z, 0.01), h))
    if lvl >= 4 and rng.chance(0.45 if lvl == 4 else 0.6):
        # A gate sliding across the front, covering part of the goals' height.
        goals = [p for p in pieces if p.role == "goal"]
        glo, ghi = extent(goals)
        y_lo = q(max(0.05, rng.uniform(glo[1], (glo[1] + ghi[1]) / 2)), 0.01)
        y_hi = q(min(ghi[1] + 0.05, y_lo + rng.uniform(0.15, 0.3)), 0.01)
        if y_hi - y_lo >= 0.1:
            half_range = q(min(HALF_WIDTH[ctx.position] - 0.2, (hi[0] - lo[0]) / 2 + 0.05), 0.01)
            width = q(rng.uniform(0.2, 0.35), 0.01)
            pieces.append(moving_gate(ctx, q(front - 0.25, 0.01), y_lo, y_hi, max(0.1, half_range), width))
    elif lvl >= 4 and rng.chance(0.5):
        # A sweeping bar in front of one corner of a platform, at the height of its goals.
        plat = rng.choice(platforms)
        plo, phi = plat.bounds()
        half_len = q(rng.uniform(0.15, 0.22), 0.01)
        side = rng.choice([-1, 1])
        x = q((phi[0] if side > 0 else plo[0]) + side * 0.02, 0.01)
        y_lo = q(plat.top() + 0.01, 0.01)
        pieces.append(spinner(ctx, x, q(plo[2] - half_len - 0.05, 0.01), y_lo, half_len,
                              q(rng.uniform(0.1, 0.16), 0.01)))
    if lvl >= 2 and rng.chance(0.25 + 0.1 * lvl):
        # Temporary shields in front of a few platforms, as high as what stands on them.
        for plat in platforms:
            if rng.chance(0.5):
                continue
            plo, phi = plat.bounds()
            on_it = [p for p in pieces if p.role == "goal" and plo[0] <= p.pos[0] <= phi[0]
                     and plo[2] <= p.pos[2] <= phi[2]]
            if not on_it:
                continue
            height = q(max(p.top() for p in on_it) - plat.top() + 0.02, 0.01)
            pieces.append(kqq_shield(ctx, plat.pos[0], q(plo[2] - 0.06, 0.01), plat.top(),
                                     q(phi[0] - plo[0], 0.01), height))


def first_shot(ctx):
    """Chapter 1: two wooden blocks straight ahead, each on its own platform."""
    c = q(0.16 * ctx.s)
    groups = []
    for _ in range(2):
        block = [goal_box("wood", c, c, c)]
        groups.append([platform_under(ctx, block, 0.2)] + block)
    lay_out(ctx, groups, (0.3, 0.4), 0.0)
    return groups[0] + groups[1]


def trick_tower(ctx):
    """Chapter 56: a tall tower on a narrow pedestal; a low hit brings it all down."""
    c = q(0.12 * ctx.s)
    kinds = ["stone", "wood", "wood", "glass", "wood"]
    pieces = column(ctx, 5, allow_cone=False, kinds=kinds)
    top = max(p.top() for p in pieces)
    pieces.append(cone_on(ctx, c, top))
    group = [platform_under(ctx, pieces, 0.25)] + pieces
    side = [goal_box("glass", c, c, c)]
    side_group = [platform_under(ctx, side, 0.12)] + side
    lay_out(ctx, [side_group, group], (0.35, 0.45), 0.0)
    return side_group + group


def bomb_lesson(ctx):
    """Chapter 75: a bomb in the middle of wooden blocks, a hit on it throws them all; a glass
    block on a platform at each side."""
    c = q(0.12 * ctx.s)
    g = SIDE_GAP + 0.002
    pieces = [goal_box("bomb", c, c, c)]
    for sx in (-1, 1):
        pieces.append(goal_box("wood", c, c, c, sx * (c + g)))
        pieces.append(goal_box("wood", c, c, c, sx * (c + g), c + REST_GAP))
    pieces.append(goal_box("stone", c, c * 0.6, c, 0, 0, c + g))
    group = [platform_under(ctx, pieces, 0.2)] + pieces
    sides = []
    for _ in range(2):
        block = [goal_box("glass", c, c, c)]
        sides.append([platform_under(ctx, block, 0.25)] + block)
    lay_out(ctx, [sides[0], group, sides[1]], (0.25, 0.35), 0.0)
    return sides[0] + group + sides[1]


def blast_trial(ctx):
    """Chapter 13 (blast shell): a tight pyramid that one blast of radius 0.25 reaches, and a
    block on a platform beside it."""
    c = 0.1
    out = []
    y = 0.0
    for layer in range(3):
        n = 3 - layer
        for i in range(n):
            out.append(goal_box("glass" if layer == 2 else "wood", c, c, c, (i - (n - 1) / 2) * (c + 0.01),
                                y + (REST_GAP if layer else 0)))
        y = out[-1].top()
    pyramid_group = [platform_under(ctx, out, 0.2)] + out
    block = [goal_box("wood", c, c, c)]
    side = [platform_under(ctx, block, 0.25)] + block
    lay_out(ctx, [pyramid_group, side], (0.3, 0.4), 0.0)
    return pyramid_group + side


def carry_trial(ctx):
    """Chapter 48 (heavy shell that carries goals): lines of small blocks along the flight, one
    line on each of two platforms; the blocks grow with the rack's distance like every goal."""
    c = q(0.1 * ctx.s)
    groups = []
    for _ in range(2):
        out = []
        for i in range(3):
            out.append(goal_box("wood" if i != 1 else "glass", c, c, c, 0, 0, i * (c + SIDE_GAP)))
            out.append(goal_box("glass", c, c, c, 0, c + REST_GAP, i * (c + SIDE_GAP)))
        moved(out, 0, 0, -(c + SIDE_GAP))
        groups.append([platform_under(ctx, out, 0.22)] + out)
    lay_out(ctx, groups, (0.4, 0.5), 0.0)
    return groups[0] + groups[1]


def twin_trial(ctx):
    """Chapter 115 (joined spinning shell): two close stacks that the two parts strike apart."""
    c = q(0.11 * ctx.s)
    out = []
    for sx in (-1, 1):
        y = 0.0
        for j, kind in enumerate(["stone", "wood", "glass"]):
            p = goal_box(kind, c, c, c, sx * (c / 2 + 0.01), y + (REST_GAP if j else 0))
            out.append(p)
            y = p.top()
    group = [platform_under(ctx, out, 0.25)] + out
    extra = [goal_box("wood", c, c, c)]
    extra.append(cone_on(ctx, c, extra[0].top()))
    g2 = [platform_under(ctx, extra, 0.15)] + extra
    lay_out(ctx, [group, g2], (0.35, 0.5), 0.15)
    return group + g2


def clear_trial(ctx):
    """Chapter 136 (clearing shell): a wall of stone blocks of one tag, with glass beside it."""
    c = q(0.11 * ctx.s)
    out = []
    for i in range(3):
        y = 0.0
        for j in range(3):
            p = goal_box("stone", c, c, c, (i - 1) * (c + SIDE_GAP), y + (REST_GAP if j else 0))
            out.append(p)
            y = p.top()
    group = [platform_under(ctx, out, 0.2)] + out
    side = panes(ctx, 2)
    g2 = [platform_under(ctx, side, 0.3)] + side
    posts = wall(ctx, 2, 2)
    g3 = [platform_under(ctx, posts, 0.2)] + posts
    lay_out(ctx, [g2, group, g3], (0.3, 0.4), 0.1)
    return g2 + group + g3


SPECIAL = {GUIDE_FIRST_SHOT: first_shot, GUIDE_TRICKS: trick_tower, GUIDE_BOMB: bomb_lesson,
           13: blast_trial, 48: carry_trial, 115: twin_trial, 136: clear_trial}


# --- checks -------------------------------------------------------------------------------------
def check(pieces, position):
    """Raises DesignError when the design breaks a rule."""
    goals = [p for p in pieces if p.role == "goal"]
    if not goals:
        raise DesignError("no goal")
    for p in goals:
        dims = p.size if p.shape == "box" else (p.size[0], p.size[1])
        if max(dims) > max_goal(position) + 1e-9:
            raise DesignError(f"goal larger than {max_goal(position)}: {p.size}")
    for i, a in enumerate(pieces):
        for b in pieces[i + 1:]:
            if a.role == "platform" and b.role == "platform":
                continue
            if boxes_overlap(a.reach(), b.reach()):
                raise DesignError(f"{a.role} {a.kind} overlaps {b.role} {b.kind}")
    for p in pieces:
        lo, hi = p.reach()
        if lo[1] < -1e-6:
            raise DesignError("below the ground")
        if max(abs(lo[0]), abs(hi[0])) > HALF_WIDTH[position] + 1e-6:
            raise DesignError(f"wider than the view: {lo[0]:.3f} .. {hi[0]:.3f}")
    left, top, right, bottom = screen_bounds(goals, position)
    if left < FRAME_SIDE + FRAME_MARGIN or right > 1 - FRAME_SIDE - FRAME_MARGIN:
        raise DesignError(f"wider than the view: goals from {left:.3f} to {right:.3f} of the width")
    if top < FRAME_SKY + FRAME_MARGIN:
        raise DesignError(f"higher than the view: goals reach {top:.3f} of the height from the top")
    if bottom > TANK_TOP_ON_SCREEN[position] - FRAME_MARGIN:
        raise DesignError(f"lower than the tank's barrel: goals reach down to {bottom:.3f}")
    for p in goals:
        if p.role == "goal" and p.pos[1] - p.half()[1] < 0.05:
            raise DesignError("goal on the ground")
    blockers = [p.bounds() + (p.role,) for p in pieces
                if p.role == "platform" or (p.role == "obstacle" and not p.kinematic)]
    blockers += [p.core + (p.role,) for p in pieces if p.core]
    for g in goals:
        glo, ghi = g.bounds()
        for muzzle in MUZZLES:
            m = (muzzle[0], muzzle[1], muzzle[2] - RACK_Z[position])
            t = segment_entry(m, g.pos, glo, ghi)
            end = g.pos if t is None else [m[i] + (g.pos[i] - m[i]) * t for i in range(3)]
            for blo, bhi, role in blockers:
                lo = [blo[i] - SHELL_RADIUS for i in range(3)]
                hi = [bhi[i] + SHELL_RADIUS for i in range(3)]
                if role == "platform":
                    lo[1], hi[1] = blo[1], bhi[1] + 0.002  # a shell may graze a platform's top
                if segment_hits_box(m, end, lo, hi):
                    raise DesignError(f"{role} blocks the line of fire")


# --- output -------------------------------------------------------------------------------------
def r3(v):
    return [r4(x) for x in v]


def jitter(rng, colour, amount):
    f = 1 + rng.uniform(-amount, amount)
    out = [min(1.0, c * f) for c in colour[:3]]
    return out + list(colour[3:])


def mesh_of(shape, size):
    return {"type": shape, "size": r3(size)}


def collider_of(shape, size):
    if shape == "box":
        return {"type": "box", "size": r3(size)}
    return {"type": shape, "radius": r4(size[0] / 2), "height": r4(size[1])}


def material_of(colour, kind="lit", shininess=None, pattern=None, tile=None):
    m = {"color": r3(colour), "kind": kind}
    if shininess is not None:
        m["shininess"] = shininess
    if pattern is not None:
        m["pattern"] = pattern
    if tile is not None:
        m["tile"] = tile
    return m


# The painted pattern of each goal material (engine/render/MaterialPatterns.h) and its tile:
# wood planks and stone blocks repeat every 0.4 units of surface, so a 0.2 goal shows two planks
# or one block; the glass's rim and the bomb's sign span the whole piece (a negative tile).
GOAL_PATTERNS = {"wood": ("wood", 0.4), "stone": ("stone", 0.4), "glass": ("glass", -1), "bomb": ("bomb", -1)}


def node_of(p, name, rng):
    n = {"name": name}
    tag = p.tag()
    if tag != "Untagged":
        n["tag"] = tag
    n["transform"] = {"position": r3(p.pos)}
    n["mesh"] = mesh_of(p.shape, p.size)
    if p.role == "goal":
        kind = "glass" if p.kind == "glass" else "lit"
        pattern, tile = GOAL_PATTERNS[p.kind]
        n["material"] = material_of(jitter(rng, COLOURS[p.kind], 0.12), kind,
                                    64 if p.kind in ("glass", "bomb") else 16, pattern, tile)
        n["rigidbody"] = {"mass": MASS[p.kind], "useGravity": False}
    elif p.role == "platform":
        n["material"] = material_of(PLATFORM_COLOUR, shininess=8, pattern="metal", tile=0.5)
    elif p.role == "obstacle":
        n["material"] = material_of(OBSTACLE_COLOUR, shininess=64, pattern="metal", tile=0.5)
        if p.kinematic:
            n["rigidbody"] = {"mass": 5.0, "useGravity": False, "isKinematic": True}
    else:
        # A temporary piece: a dashed border round a clear middle, so the rack behind it keeps
        # its own colours.
        n["material"] = material_of(KQQ_COLOUR, shininess=32, pattern="hazard", tile=-1)
    n["colliders"] = [collider_of(p.shape, p.size)]
    children = []
    if p.behaviours:
        n["behaviours"] = p.behaviours
    if p.role == "goal" and p.kind == "bomb":
        # A yellow band round the bomb's middle (its pattern paints the warning sign and fuse).
        if p.shape == "box":
            band = ("box", (p.size[0] + 0.004, q(p.size[1] * 0.25), p.size[2] + 0.004))
        else:
            band = ("cylinder", (p.size[0] + 0.004, q(p.size[1] * 0.25)))
        children.append({"name": "band", "transform": {"position": [0.0, 0.0, 0.0]},
                         "mesh": mesh_of(*band), "material": material_of((0.98, 0.8, 0.1), shininess=48)})
    for i, (shape, size, offset, colour) in enumerate(p.decor):
        children.append({"name": f"stripe {i + 1}", "transform": {"position": r3(offset)},
                         "mesh": mesh_of(shape, size), "material": material_of(colour)})
    if children:
        n["children"] = children
    return n


def template(chapter_id, pieces, rng):
    counts = {}
    children = []
    order = {"platform": 0, "goal": 1, "obstacle": 2, "kqq": 3}
    for p in sorted(pieces, key=lambda p: order[p.role]):
        label = {"platform": "platform", "obstacle": p.kind, "kqq": "kqq"}.get(p.role, p.kind)
        counts[label] = counts.get(label, 0) + 1
        children.append(node_of(p, f"{label} {counts[label]}", rng))
    return {"name": f"chapter {chapter_id}", "transform": {"position": [0.0, 0.0, 0.0]}, "children": children}


def design(chapter_id, variant, level, position):
    """The pieces of a chapter; draws again (same key, later draws) until the checks pass."""
    rng = Rng(f"tankorb chapter {chapter_id} variant {variant}")
    build = SPECIAL.get(chapter_id, generic)
    last = None
    for _ in range(200):
        ctx = Ctx(rng, level, position, small=chapter_id in FIRST_LEVEL_CHAPTERS)
        try:
            pieces = build(ctx)
            check(pieces, position)
            check_framing(pieces, position)
            return pieces, rng
        except DesignError as e:
            last = e
    raise RuntimeError(f"chapter {chapter_id} variant {variant}: no design passes the checks ({last})")


def chapter_json(chapter_id, variant, level, position):
    pieces, rng = design(chapter_id, variant, level, position)
    return template(chapter_id, pieces, rng)


def dump(value):
    text = json.dumps(value, indent=1, ensure_ascii=False)
    # Short arrays of numbers on one line.
    text = re.sub(r"\[\s*((?:-?[0-9.e+-]+,\s*)*-?[0-9.e+-]+)\s*\]",
                  lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
    return text + "\n"


def chapter_rows(kwib):
    rows = kwib["chapters"]
    return [(row["id"], row["instance_positon"], design_level(i, len(rows))) for i, row in enumerate(rows)]


def read_variants(path):
    if not path or not os.path.exists(path):
        return {}
    with open(path, encoding="utf-8") as f:
        measured = json.load(f)
    return {int(k): int(v.get("variant", 0)) for k, v in measured.items()}


def outputs(kwib, variants, only=None):
    files = {}
    for chapter_id, position, level in chapter_rows(kwib):
        if only is not None and chapter_id not in only:
            continue
        value = chapter_json(chapter_id, variants.get(chapter_id, 0), level, position)
        files[os.path.join(CHAPTER_DIR, f"{chapter_id}.json")] = dump(value)
    return files


def parse_ids(text):
    return {int(x) for x in text.split(",") if x.strip()}


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=ASSETS, help="asset root to write under (default: assets/)")
    parser.add_argument("--kwib", default=KWIB, help="the configuration to read")
    parser.add_argument("--measured", default=MEASURED, help="the validator's file of variants")
    parser.add_argument("--only", type=parse_ids, help="comma-separated chapter ids to write")
    parser.add_argument("--variant", action="append", default=[], metavar="ID=N",
                        help="use variant N of chapter ID (repeatable)")
    args = parser.parse_args(argv)
    with open(args.kwib, encoding="utf-8") as f:
        kwib = json.load(f)
    variants = read_variants(args.measured)
    for item in args.variant:
        chapter_id, _, n = item.partition("=")
        variants[int(chapter_id)] = int(n)
    files = outputs(kwib, variants, args.only)
    for relative, text in files.items():
        path = os.path.join(args.out, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
