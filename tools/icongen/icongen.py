#!/usr/bin/env python3
"""Draws the game's pictures of rewards, tanks and fortresses as SVG files in assets/UI/Tankorb/icons/.

    tools/icongen/icongen.py           rewrite the pictures
    tools/icongen/icongen.py --check   exit 1 (naming the files) when a committed picture differs
    tools/icongen/icongen.py --list    print every file name it writes, one per line

Everything is drawn from parameters, nothing is random: the same source writes the same bytes.
  diamond.svg               the diamond (the currency)
  tank_icon_NN.svg (01-40)  tank NN of the configuration (tools/kwibgen: ten families in four
                            marks); later tanks are longer, carry more armour, wheels and barrels,
                            and their mark shows as stars and a darker, richer finish
  lvcheng_icon_NN.svg       fortress NN: the scenery of its battle scene behind a fort that grows
                            with the fortress order
  ammo_icon_NN.svg (01-05)  shell kind NN, standing on its base: a plain steel shell, a red blast
                            shell with a fuse ring and flame marks, a squat dark heavy shell, a
                            slim piercing dart with a blue tip and fins, and a purple two-stage
                            tandem shell with gold bands; each with its own outline and colour
  arrow_left.svg, arrow_right.svg  the arrows of the menus' carousels
  lab_icon_NN.svg (01-03)   laboratory NN: a round lab badge in the lab's colour with what the
                            lab makes (the hole, the robot, the heavy gun)
  lab_icon_more.svg         the laboratory window's last card: labs still to come
  energy_bottle.svg         the energy bottle that lab tasks pay and labs cost
  guide_hand.svg            the tutorial's pointing hand: the index finger up, its tip at (33, 7)
  main_icon_*.svg           the main screen's side buttons: sign (a calendar with a tick), lab (a
                            flask), settings (a gear), home (a house), wrench (the tank stand's
                            hint) and star (the level badge)
The drawings use only what the engine's SVG renderer draws: paths, rectangles, circles, ellipses,
polygons and linear gradients.
"""
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "assets", "UI", "Tankorb", "icons")

TANK_COUNT = 40
LVCHENG_COUNT = 6
AMMO_COUNT = 5


def fmt(v):
    """A number as short, stable text."""
    r = round(v, 2)
    if r == int(r):
        return str(int(r))
    return ("%.2f" % r).rstrip("0").rstrip(".")


def pts(points):
    return " ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points)


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []

    def gradient(self, gid, stops, x2=0, y2=1):
        s = "".join('<stop offset="%s" stop-color="%s"/>' % (fmt(o), c) for o, c in stops)
        self.defs.append('<linearGradient id="%s" x1="0" y1="0" x2="%s" y2="%s">%s</linearGradient>'
                         % (gid, fmt(x2), fmt(y2), s))
        return "url(#%s)" % gid

    def add(self, tag, stroke=None, sw=0, **attrs):
        fill = attrs.get("fill", "")
        if len(fill) == 9 and fill.startswith("#"):  # #RRGGBBAA: the renderer wants the opacity apart
            attrs["fill"] = fill[:7]
            attrs["fill_opacity"] = int(fill[7:], 16) / 255
        a = "".join(' %s="%s"' % (k.replace("_", "-"), fmt(v) if isinstance(v, (int, float)) else v)
                    for k, v in attrs.items())
        if stroke:
            a += ' stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (stroke, fmt(sw))
        self.body.append("<%s%s/>" % (tag, a))

    def poly(self, points, fill, stroke=None, sw=0):
        self.add("polygon", stroke, sw, points=pts(points), fill=fill)

    def rect(self, x, y, w, h, fill, rx=0, stroke=None, sw=0):
        self.add("rect", stroke, sw, x=x, y=y, width=w, height=h, rx=rx, fill=fill)

    def circle(self, cx, cy, r, fill, stroke=None, sw=0):
        self.add("circle", stroke, sw, cx=cx, cy=cy, r=r, fill=fill)

    def ellipse(self, cx, cy, rx, ry, fill, stroke=None, sw=0):
        self.add("ellipse", stroke, sw, cx=cx, cy=cy, rx=rx, ry=ry, fill=fill)

    def path(self, d, fill, stroke=None, sw=0):
        self.add("path", stroke, sw, d=d, fill=fill)

    def text(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                "<defs>%s</defs>\n%s\n</svg>\n" % (self.w, self.h, self.w, self.h, "".join(self.defs),
                                                   "\n".join(self.body)))


def mix(a, b, t):
    """Blend two #RRGGBB colours."""
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02X%02X%02X" % tuple(round(x + (y - x) * t) for x, y in zip(ca, cb))


def star(cx, cy, r):
    out = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        out.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return out


# --- the diamond ----------------------------------------------------------------------------
def diamond():
    s = Svg(100, 100)
    face = s.gradient("face", [(0, "#E6FBFF"), (1, "#5FD3FF")])
    deep = s.gradient("deep", [(0, "#3FB8F5"), (1, "#1660C8")])
    top, mid, bottom = 20, 40, 90
    left, right = 8, 92
    crown = [(26, top), (74, top), (right, mid), (left, mid)]
    s.poly(crown, face, "#0E4FA8", 3)
    s.poly([(left, mid), (right, mid), (50, bottom)], deep, "#0E4FA8", 3)
    # facets of the crown and the pavilion
    s.poly([(26, top), (38, mid), (left, mid)], "#B8F0FF")
    s.poly([(74, top), (right, mid), (62, mid)], "#8FE2FF")
    s.poly([(38, top + 0.5), (62, top + 0.5), (50, mid)], "#FFFFFF", None)
    s.poly([(38, mid), (62, mid), (50, bottom - 3)], "#2F95E8")
    s.poly([(left + 2, mid + 1), (38, mid + 1), (50, bottom - 4)], "#4CB8F7")
    s.poly([(26, 25), (33, 25), (22, 36)], "#FFFFFF")
    s.circle(80, 18, 4, "#FFFFFF")
    return s.text()


# --- tanks ----------------------------------------------------------------------------------
# One palette per family (body light, body dark, track) in the order of tools/kwibgen's FAMILIES.
FAMILY_COLOURS = [
    ("#B7C98B", "#6E8A3E"),  # Sparrow: olive
    ("#C9B48A", "#8A6D3E"),  # Badger: sand
    ("#F2C94C", "#B7861B"),  # Hornet: yellow
    ("#A7B4C2", "#5C6B7C"),  # Rhino: steel grey
    ("#8FC6E8", "#3A7FB5"),  # Falcon: sky blue
    ("#C98B6B", "#8A4A2E"),  # Bison: rust
    ("#7ED39B", "#2E8A55"),  # Viper: green
    ("#B9A2D9", "#6A4E9A"),  # Mammoth: violet
    ("#7FD6D6", "#2A8F96"),  # Tempest: teal
    ("#E88B7A", "#A8382A"),  # Titan: red
]
MARK_TRIM = ["#FFFFFF", "#D7E3F0", "#FFD36B", "#FF8A3D"]  # Mk I..IV: white, silver, gold, flame
MARK_STAR = ["#E3A35A", "#C9D6E3", "#FFD36B", "#FF8A3D"]  # bronze, silver, gold, flame


def tank(tid):
    fam = (tid - 1) % 10
    mark = (tid - 1) // 10
    power = (tid - 1) / (TANK_COUNT - 1)  # 0 .. 1 along the tank order
    light, dark = FAMILY_COLOURS[fam]
    # Higher marks are darker and richer.
    light = mix(light, dark, 0.12 * mark)
    dark = mix(dark, "#1A1A24", 0.12 * mark)
    trim = MARK_TRIM[mark]
    s = Svg(160, 120)
    body = s.gradient("body", [(0, light), (1, dark)])
    turret = s.gradient("turret", [(0, mix(light, "#FFFFFF", 0.25)), (1, light)])

    hull_len = 96 + 40 * power             # 96 .. 136
    hull_h = 22 + 10 * power
    x0 = 80 - hull_len / 2
    ground = 104
    track_h = 18 + 4 * power
    wheels = 4 + round(3 * power)          # 4 .. 7
    barrels = 1 if tid < 14 else (2 if tid < 30 else 3)
    barrel_len = 40 + 14 * power
    turret_w = 44 + 20 * power
    turret_h = 20 + 8 * power

    s.ellipse(80, ground + 6, hull_len / 2 + 6, 6, "#00000033")
    # track and wheels
    s.rect(x0 - 4, ground - track_h, hull_len + 8, track_h, "#3A3A44", track_h / 2, "#22222A", 3)
    step = (hull_len - 8) / (wheels - 1)
    for i in range(wheels):
        cx = x0 + 4 + i * step
        s.circle(cx, ground - track_h / 2, track_h / 2 - 3, "#7C7C88", "#2A2A32", 2)
        s.circle(cx, ground - track_h / 2, 2.5, trim)
    # hull
    hy = ground - track_h - hull_h + 4
    hull = [(x0 - 6, hy + hull_h), (x0 + 4, hy), (x0 + hull_len - 10, hy), (x0 + hull_len + 8, hy + hull_h * 0.55),
            (x0 + hull_len + 2, hy + hull_h)]
    s.poly(hull, body, "#1E1E26", 3)
    # armour skirt from Mk II on
    if mark >= 1:
        s.rect(x0 + 6, hy + hull_h - 8, hull_len - 14, 6, trim, 3)
    # turret
    ty = hy - turret_h + 4
    tx = 80 - turret_w / 2 - 4 * power
    # barrels, drawn first so that the turret covers their roots
    for b in range(barrels):
        by = ty + turret_h * 0.35 + (b - (barrels - 1) / 2) * 7
        s.rect(tx + turret_w - 6, by - 3, barrel_len, 6, dark, 3, "#1E1E26", 2)
        s.rect(tx + turret_w - 6 + barrel_len - 8, by - 4.5, 10, 9, "#2A2A32", 2)
    s.path("M%s %s L%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
        fmt(tx), fmt(ty + turret_h), fmt(tx + 4), fmt(ty + 6), fmt(tx + 6), fmt(ty), fmt(tx + 16), fmt(ty),
        fmt(tx + turret_w - 8), fmt(ty), fmt(tx + turret_w), fmt(ty + 2), fmt(tx + turret_w), fmt(ty + turret_h)),
        turret, "#1E1E26", 3)
    # hatch and family stripe
    s.rect(tx + 10, ty - 5, 14, 6, dark, 2, "#1E1E26", 2)
    s.rect(x0 + 10, hy + 6, 18 + 10 * fam / 9, 5, trim, 2.5)
    # stars: the mark
    for i in range(mark + 1):
        s.poly(star(16 + i * 15, 14, 7), MARK_STAR[mark], "#7A4A10", 1.2)
    return s.text()


# --- fortresses -----------------------------------------------------------------------------
# Scenery of the battle scenes 1..6 (sky top, sky bottom, ground, wall) in fortress order.
LVCHENG_SCENERY = [
    ("#8ED3FF", "#E6F7FF", "#7CC45A", "#C9B28A"),  # 1 grassland fort
    ("#FFC98A", "#FFF0D2", "#E8C27A", "#D7A464"),  # 2 desert outpost
    ("#B9D4F0", "#F4FAFF", "#F2F6FA", "#9DAFC4"),  # 3 snow ridge
    ("#6FA8DC", "#CFE8FF", "#5FA35A", "#8C8C96"),  # 4
    ("#4FC3E8", "#D4F6FF", "#F0DC9A", "#B08A62"),  # 5 coastal island
    ("#3A2A5A", "#D9685A", "#5A4A4A", "#6E5A5A"),  # 6
]


def lvcheng(fid):
    sky_top, sky_bottom, ground, wall = LVCHENG_SCENERY[(fid - 1) % len(LVCHENG_SCENERY)]
    grow = (fid - 1) / (LVCHENG_COUNT - 1)
    s = Svg(200, 140)
    sky = s.gradient("sky", [(0, sky_top), (1, sky_bottom)])
    stone = s.gradient("stone", [(0, mix(wall, "#FFFFFF", 0.2)), (1, mix(wall, "#000000", 0.15))])
    s.rect(0, 0, 200, 140, sky, 18)
    # hills behind
    s.path("M0 100 Q40 %s 90 98 T200 96 L200 140 L0 140 Z" % fmt(70 - 10 * grow), mix(ground, "#000000", 0.12))
    if fid == 5:  # the sea of the island
        s.rect(0, 108, 200, 32, "#3AA6D9", 0)
        s.path("M0 112 Q25 106 50 112 T100 112 T150 112 T200 112 L200 116 L0 116 Z", "#BFEFFF")
    s.path("M0 118 Q100 104 200 118 L200 140 L0 140 Z", ground)
    # the fort: a wall with battlements and towers; later fortresses are wider and taller
    towers = 2 + (fid - 1) // 2          # 2, 2, 3, 3, 4, 4
    width = 110 + 60 * grow
    height = 34 + 22 * grow
    x0 = 100 - width / 2
    base = 116
    s.rect(x0, base - height, width, height, stone, 3, "#3A2E22", 2.5)
    merlon = 10
    n = int(width // (merlon * 2))
    for i in range(n):
        s.rect(x0 + 4 + i * merlon * 2, base - height - 8, merlon, 9, stone, 1.5, "#3A2E22", 2)
    # the gate
    s.path("M%s %s L%s %s Q%s %s %s %s L%s %s Z" % (
        fmt(92), fmt(base), fmt(92), fmt(base - 16), fmt(100), fmt(base - 28), fmt(108), fmt(base - 16),
        fmt(108), fmt(base)), "#4A3422", "#2A1C10", 2)
    for t in range(towers):
        tx = x0 - 6 + t * (width - 10) / (towers - 1)
        th = height + 18 + 6 * grow + (8 if t in (0, towers - 1) else 14)
        s.rect(tx, base - th, 20, th, stone, 2, "#3A2E22", 2.5)
        s.poly([(tx - 4, base - th), (tx + 10, base - th - 18), (tx + 24, base - th)], "#C0392B", "#6E1A12", 2)
        s.rect(tx + 7, base - th + 10, 6, 9, "#2A1C10", 2)
    # a flag on the middle
    fx = 100
    top = base - height - 40
    s.rect(fx - 1.5, top, 3, 32, "#3A2E22")
    s.poly([(fx + 1.5, top), (fx + 30, top + 7), (fx + 1.5, top + 14)], "#FFD36B", "#8A5A10", 1.5)
    return s.text()

# --- the main screen's buttons ----------------------------------------------------------------
INK = "#5A3A22"


def icon_sign():
    s = Svg(100, 100)
    page = s.gradient("page", [(0, "#FFFFFF"), (1, "#FFE9C4")])
    top = s.gradient("top", [(0, "#FF7A5C"), (1, "#E0442E")])
    s.rect(12, 18, 76, 70, page, 12, INK, 4)
    s.path("M12,42 L12,30 Q12,18 24,18 L76,18 Q88,18 88,30 L88,42 Z", top, INK, 4)
    for x in (32, 68):
        s.rect(x - 4, 8, 8, 20, "#FFFFFF", 4, INK, 3)
    s.path("M30,64 L44,77 L72,50", "none", "#3DB34A", 9)
    return s.text()


def icon_lab():
    s = Svg(100, 100)
    liquid = s.gradient("liquid", [(0, "#9BF07A"), (1, "#2FAE4F")])
    s.path("M38,10 L62,10 L62,16 L58,16 L58,38 L84,82 Q88,90 78,90 L22,90 Q12,90 16,82 L42,38 L42,16 L38,16 Z",
           "#EAF6FF", INK, 4)
    s.path("M30,62 L70,62 L81,82 Q83,86 78,86 L22,86 Q17,86 19,82 Z", liquid)
    s.circle(40, 74, 5, "#D8FFD0")
    s.circle(56, 70, 3.5, "#D8FFD0")
    s.circle(62, 79, 4, "#D8FFD0")
    s.rect(36, 6, 28, 8, "#FFFFFF", 4, INK, 3)
    return s.text()


def icon_settings():
    s = Svg(100, 100)
    metal = s.gradient("metal", [(0, "#E3E9F2"), (1, "#8E9BB0")])
    teeth = []
    for i in range(16):
        a = i * math.pi / 8 - math.pi / 16
        r = 44 if i % 2 == 0 else 33
        for da in (-0.16, 0.16):
            teeth.append((50 + r * math.cos(a + da), 50 + r * math.sin(a + da)))
    s.poly(teeth, metal, INK, 4)
    s.circle(50, 50, 14, "#FFF8EC", INK, 4)
    return s.text()


def icon_home():
    s = Svg(100, 100)
    roof = s.gradient("roof", [(0, "#FF9E4A"), (1, "#E0641B")])
    s.rect(22, 46, 56, 42, "#FFF3DF", 6, INK, 4)
    s.poly([(50, 10), (92, 50), (8, 50)], roof, INK, 4)
    s.rect(42, 60, 16, 28, "#8A5A2E", 4, INK, 3)
    return s.text()


def icon_wrench():
    s = Svg(100, 100)
    steel = s.gradient("steel", [(0, "#F4F7FB"), (1, "#9AA8BD")])
    s.path("M70,8 Q92,10 92,32 L80,30 L72,22 L70,10 Z M70,8 Q50,10 52,32 L18,66 Q10,74 18,82 Q26,90 34,82 "
           "L68,48 Q90,50 92,32 L80,30 L72,22 Z", steel, INK, 4)
    s.circle(26, 74, 5, "#FFFFFF", INK, 2)
    return s.text()


def icon_star():
    s = Svg(100, 100)
    gold = s.gradient("gold", [(0, "#FFE58A"), (1, "#F5A623")])
    s.poly(star(50, 53, 46), gold, "#B7861B", 4)
    return s.text()


def guide_hand():
    s = Svg(110, 140)
    skin = s.gradient("skin", [(0, "#FFE6C7"), (1, "#F5B97F")])
    cuff = s.gradient("cuff", [(0, "#66CCFF"), (1, "#2E8BE6")])
    # The fist: the palm, three folded fingers on top and the thumb across its left side.
    s.rect(22, 56, 74, 70, skin, 22, INK, 4)
    for x in (44, 61, 78):
        s.rect(x, 50, 18, 34, skin, 9, INK, 4)
    s.path("M24,84 Q6,86 10,102 Q14,114 34,110 L48,104 Q54,96 46,90 Z", skin, INK, 4)
    # The pointing finger, its tip at the top left: where the hand points.
    s.rect(22, 4, 22, 84, skin, 11, INK, 4)
    s.ellipse(33, 16, 6, 5, "#FFFFFF80")
    s.rect(28, 118, 64, 20, cuff, 6, "#1F63B0", 3)
    return s.text()


def menu_icons():
    return {"main_icon_sign.svg": icon_sign(), "main_icon_lab.svg": icon_lab(),
            "main_icon_settings.svg": icon_settings(), "main_icon_home.svg": icon_home(),
            "main_icon_wrench.svg": icon_wrench(), "main_icon_star.svg": icon_star()}


# --- shell kinds ----------------------------------------------------------------------------
def shell_body(s, gid, cx, base, width, height, nose, light, dark, outline):
    """A shell standing on its base: a case of `width` x `height` whose top `nose` is the ogive."""
    fill = s.gradient(gid, [(0, light), (1, dark)], x2=1, y2=0)
    left, right = cx - width / 2, cx + width / 2
    top = base - height
    s.path("M%s %s L%s %s Q%s %s %s %s Q%s %s %s %s L%s %s Z" % (
        fmt(left), fmt(base), fmt(left), fmt(top + nose), fmt(left), fmt(top + nose * 0.25), fmt(cx), fmt(top),
        fmt(right), fmt(top + nose * 0.25), fmt(right), fmt(top + nose), fmt(right), fmt(base)),
        fill, outline, 3)
    return left, right, top


def ammo(aid):
    s = Svg(120, 120)
    s.ellipse(60, 110, 34, 6, "#00000033")
    outline = "#1E1E26"
    if aid == 1:  # standard: a plain steel shell with a brass case
        left, right, top = shell_body(s, "b", 60, 100, 34, 84, 34, "#E4E9EF", "#8D99A8", outline)
        s.rect(left, 72, 34, 28, "#E2B04A", 2, outline, 3)
        s.rect(left + 4, 78, 26, 4, "#F7D98A", 2)
    elif aid == 2:  # blast: red body, black fuse ring, flame marks
        left, right, top = shell_body(s, "b", 60, 100, 40, 82, 30, "#FF8A7A", "#C0291B", outline)
        s.rect(left, 44, 40, 8, "#2A2A32", 2)
        s.poly([(60, 58), (68, 72), (63, 71), (66, 84), (54, 68), (59, 69)], "#FFD23F", "#B86A00", 1.5)
        s.rect(left, 88, 40, 12, "#E2B04A", 2, outline, 3)
    elif aid == 3:  # heavy: squat, wide and dark with rivets
        left, right, top = shell_body(s, "b", 60, 100, 58, 70, 26, "#7D8896", "#2E3440", outline)
        s.rect(left, 80, 58, 20, "#B8862E", 3, outline, 3)
        for i in range(4):
            s.circle(left + 10 + i * 12.5, 64, 3, "#C9D1DB", "#1E1E26", 1)
        s.rect(left + 6, 50, 46, 5, "#C9D1DB", 2.5)
    elif aid == 4:  # piercing: a slim dart with a blue tip and tail fins
        s.poly([(60, 6), (68, 34), (52, 34)], "#3AA0FF", outline, 3)
        s.rect(52, 32, 16, 62, s.gradient("b", [(0, "#F0F3F7"), (1, "#A3AEBB")], x2=1, y2=0), 2, outline, 3)
        s.poly([(52, 78), (38, 100), (52, 96)], "#2F6FB3", outline, 2.5)
        s.poly([(68, 78), (82, 100), (68, 96)], "#2F6FB3", outline, 2.5)
        s.rect(54, 46, 12, 4, "#3AA0FF", 2)
    else:  # tandem: two stages, purple with gold bands
        left, right, top = shell_body(s, "b", 60, 100, 36, 88, 24, "#C9A2F2", "#6A2FB0", outline)
        s.rect(left - 4, 52, 44, 8, "#FFD36B", 3, "#8A5A10", 2)
        s.rect(left - 4, 82, 44, 8, "#FFD36B", 3, "#8A5A10", 2)
        s.circle(60, 36, 6, "#FFD36B", "#8A5A10", 2)
        s.circle(60, 70, 5, "#F2E6FF", "#6A2FB0", 1.5)
    return s.text()


def arrow(direction):
    """A round arrow button face pointing left (-1) or right (+1)."""
    s = Svg(72, 96)
    face = s.gradient("face", [(0, "#66CCFF"), (1, "#2E8BE6")])
    s.rect(2, 2, 68, 92, face, 34, "#1F63B0", 3)
    c = 36 + 3 * direction
    s.poly([(c + 12 * direction, 48), (c - 10 * direction, 26), (c - 10 * direction, 70)], "#FFFFFF",
           "#1F63B0", 2)
    return s.text()


# --- laboratories ---------------------------------------------------------------------------
LAB_COUNT = 3
# Badge colours (light, dark) of the labs in configuration order: hole, robot, heavy gun.
LAB_COLOURS = [("#B48CFF", "#4A2A9A"), ("#7FE3B0", "#1F8A5A"), ("#FFB36B", "#B5531B")]


def lab_badge(s, light, dark):
    face = s.gradient("face", [(0, light), (1, dark)])
    s.circle(80, 80, 74, face, "#2A2238", 4)
    s.circle(80, 80, 62, "#FFFFFF22")
    # the flask of every lab, small at the bottom
    s.path("M70 126 L70 140 L90 140 L90 126 Z", "#FFFFFFCC", "#2A2238", 2)


def lab_hole(s):
    for r, c in ((44, "#1A0F33"), (32, "#2E1A5A"), (20, "#4A2A9A"), (9, "#0A0614")):
        s.circle(80, 76, r, c)
    for i in range(6):
        a = i * math.pi / 3
        x, y = 80 + 50 * math.cos(a), 76 + 50 * math.sin(a)
        s.circle(x, y, 4, "#E6D9FF")
    s.path("M40 76 Q80 30 120 76", "none", "#E6D9FF", 3)


def lab_robot(s):
    s.rect(62, 96, 36, 22, "#D7DCE4", 6, "#2A2238", 2.5)
    s.rect(50, 56, 60, 42, "#EEF2F7", 10, "#2A2238", 3)
    s.circle(68, 76, 7, "#3DDCFF", "#2A2238", 2)
    s.circle(92, 76, 7, "#3DDCFF", "#2A2238", 2)
    s.rect(77, 36, 6, 20, "#5A6270", 3)
    s.circle(80, 34, 6, "#FF5A4A", "#2A2238", 2)
    s.rect(38, 64, 10, 26, "#9AA3B2", 5, "#2A2238", 2)
    s.rect(112, 64, 10, 26, "#9AA3B2", 5, "#2A2238", 2)


def lab_gun(s):
    s.rect(40, 92, 80, 24, "#5A6270", 12, "#2A2238", 3)
    s.rect(56, 70, 48, 28, "#9AA3B2", 10, "#2A2238", 3)
    s.poly([(92, 74), (132, 50), (138, 60), (100, 86)], "#3A3F4A", "#2A2238", 2.5)
    s.circle(134, 54, 7, "#FFD36B", "#8A5A10", 2)
    for cx in (52, 68, 84, 100, 108):
        s.circle(cx, 104, 5, "#2A2238")


def lab(lid):
    light, dark = LAB_COLOURS[(lid - 1) % len(LAB_COLOURS)]
    s = Svg(160, 160)
    lab_badge(s, light, dark)
    (lab_hole, lab_robot, lab_gun)[(lid - 1) % 3](s)
    return s.text()


def lab_more():
    s = Svg(160, 160)
    face = s.gradient("face", [(0, "#D3DAE4"), (1, "#77839A")])
    s.circle(80, 80, 74, face, "#3A4256", 4)
    s.circle(80, 80, 58, "#FFFFFF33", "#FFFFFF", 3)
    # a question mark of strokes and a dot
    s.path("M58 62 Q58 38 80 38 Q102 38 102 60 Q102 74 86 80 Q80 84 80 96", "none", "#FFFFFF", 12)
    s.circle(80, 118, 8, "#FFFFFF")
    return s.text()


def energy_bottle():
    s = Svg(100, 100)
    glass = s.gradient("glass", [(0, "#E9FFF6"), (1, "#9FE8FF")])
    juice = s.gradient("juice", [(0, "#7BFF9A"), (1, "#1FC46A")])
    s.rect(40, 6, 20, 12, "#B5651D", 3, "#5A3A22", 2.5)
    s.path("M40 18 L60 18 L60 32 Q84 42 84 66 Q84 94 50 94 Q16 94 16 66 Q16 42 40 32 Z", glass, "#1F6B8A", 3.5)
    s.path("M22 62 Q50 54 78 62 Q80 90 50 90 Q20 90 22 62 Z", juice)
    s.circle(40, 72, 5, "#FFFFFFAA")
    s.circle(58, 80, 3, "#FFFFFFAA")
    s.path("M30 44 Q26 52 26 60", "none", "#FFFFFF", 4)
    s.poly([(52, 58), (44, 72), (51, 72), (47, 84), (58, 68), (51, 68), (55, 58)], "#FFE45A", "#8A6A10", 1.5)
    return s.text()


# --- red packets (the cash layer) -----------------------------------------------------------
def hb_packet(opened):
    """The red envelope of a cash packet, 300 x 400: closed with its flap down and a gold seal,
    or opened with the flap up and a gold glow inside."""
    s = Svg(300, 400)
    red = s.gradient("hbRed", [(0, "#FF5A45"), (1, "#C8201A")])
    flap = s.gradient("hbFlap", [(0, "#E8372B"), (1, "#B3160F")])
    if opened:
        glow = s.gradient("hbGlow", [(0, "#FFF3B0"), (1, "#FFC23D")])
        s.path("M18 120 L150 10 L282 120 Z", flap, "#8E1410", 4)
        s.rect(40, 60, 220, 170, glow, 18, "#D99A1E", 3)
        s.rect(10, 110, 280, 280, red, 28, "#8E1410", 4)
        s.path("M10 130 Q150 230 290 130", "none", "#FFD36B", 4)
    else:
        s.rect(10, 10, 280, 380, red, 28, "#8E1410", 4)
        s.path("M10 38 Q10 10 38 10 L262 10 Q290 10 290 38 L290 150 Q150 250 10 150 Z", flap, "#8E1410", 4)
        s.path("M10 150 Q150 250 290 150", "none", "#FFD36B", 4)
    return s.text()


def hb_coin():
    """The gold button of a closed packet (the character is text on top of it), 160 x 160."""
    s = Svg(160, 160)
    gold = s.gradient("hbCoin", [(0, "#FFE58A"), (1, "#F0A020")])
    s.circle(80, 80, 74, gold, "#B7761B", 6)
    s.circle(80, 80, 58, "none", "#FFF3B0", 4)
    return s.text()


def gold_brick():
    """A gold brick (the cash points), 100 x 100."""
    s = Svg(100, 100)
    top = s.gradient("brickTop", [(0, "#FFF0A8"), (1, "#FFD24A")])
    side = s.gradient("brickSide", [(0, "#F5B82E"), (1, "#C98412")], x2=1, y2=0)
    s.ellipse(50, 88, 40, 6, "#00000033")
    s.poly([(14, 80), (24, 44), (76, 44), (86, 80)], side, "#8A5A10", 3)
    s.poly([(24, 44), (32, 28), (68, 28), (76, 44)], top, "#8A5A10", 3)
    s.path("M34 56 L66 56", "none", "#FFF3B0", 4)
    return s.text()


def icon_hongbao():
    """The main screen's red-packet picture, 100 x 100."""
    s = Svg(100, 100)
    red = s.gradient("iconHbRed", [(0, "#FF5A45"), (1, "#C8201A")])
    gold = s.gradient("iconHbGold", [(0, "#FFE58A"), (1, "#F0A020")])
    s.rect(18, 8, 64, 84, red, 10, "#8E1410", 4)
    s.path("M18 18 Q18 8 28 8 L72 8 Q82 8 82 18 L82 40 Q50 62 18 40 Z", "#B3160F", "#8E1410", 3)
    s.circle(50, 48, 12, gold, "#B7761B", 3)
    return s.text()


def hb_icons():
    return {"hb_packet.svg": hb_packet(False), "hb_packet_open.svg": hb_packet(True), "hb_coin.svg": hb_coin(),
            "tb_jinzhuan.svg": gold_brick(), "main_icon_hongbao.svg": icon_hongbao()}


def files():
    out = {"diamond.svg": diamond()}
    for t in range(1, TANK_COUNT + 1):
        out["tank_icon_%02d.svg" % t] = tank(t)
    for f in range(1, LVCHENG_COUNT + 1):
        out["lvcheng_icon_%02d.svg" % f] = lvcheng(f)
    for a in range(1, AMMO_COUNT + 1):
        out["ammo_icon_%02d.svg" % a] = ammo(a)
    out["arrow_left.svg"] = arrow(-1)
    out["arrow_right.svg"] = arrow(1)
    for lid in range(1, LAB_COUNT + 1):
        out["lab_icon_%02d.svg" % lid] = lab(lid)
    out["lab_icon_more.svg"] = lab_more()
    out["energy_bottle.svg"] = energy_bottle()
    out.update(menu_icons())
    out["guide_hand.svg"] = guide_hand()
    out.update(hb_icons())
    return out


def main(argv):
    wanted = files()
    if "--list" in argv:
        for name in sorted(wanted):
            print(name)
        return 0
    if "--check" in argv:
        bad = []
        for name, text in sorted(wanted.items()):
            path = os.path.join(OUT, name)
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        bad.append(name)
            except OSError:
                bad.append(name)
        for name in bad:
            print("differs from tools/icongen/icongen.py: assets/UI/Tankorb/icons/" + name)
        return 1 if bad else 0
    os.makedirs(OUT, exist_ok=True)
    for name, text in wanted.items():
        with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
