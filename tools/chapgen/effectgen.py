#!/usr/bin/env python3
"""Writes the battle effect templates assets/tankorb/effects_battle/<Name>.json and the general
effect templates assets/tankorb/effects/<Name>.json.

    tools/chapgen/effectgen.py             rewrite the files under assets/
    tools/chapgen/effectgen.py --out DIR   write them under DIR instead (the tests compare)

Each effect is a small tree of "ParticleEffect" behaviours (engine/render/ParticleEffect.h) and,
where an effect is a thing rather than a burst (the hole, the robots), primitive meshes. Particles
leave along their object's +Y, so emitters that must point along a parent's forward (+Z) sit on a
child turned by (90, 0, 0). Who places them (all scales are of the effect's root):
    Effect_Tank_fire_0..7     muzzle flash, at the muzzle facing along the barrel, scale 0.5
    Effect_Ammo_2_explosion   blast of shell kind 2, 2.5 x the shell's scale
    Effect_Bomb_explosion     a bomb going off, at the bomb's scale (about 0.12 units)
    Effect_Glass_break        shards of a broken glass goal (the battle gives them its material)
    Effect_Ammo_5_dis(2)      a goal cleared by shell kind 5 (dis2 for cones), scale 0.55, 0.5 s
    Effect_Skill_Hole_Pre     the armed hole skill, at the muzzle
    Effect_Skill_Robot_Pre    the armed robot skill, at the muzzle
    Effect_Skill_Hole         the flying hole, under the hole shell (about one unit across)
    Effect_Skill_Robot        one of the four robots of the robot skill, under a carrier of scale 0.5
    Robot_enter               the robot's arrival beside the tank, turned (0, 180, 0), 3 s
    Effect_Victory            the HUD's burst over a cleared chapter, in a UI graph (90 UI units
                              per unit), vanishing after the battle's 2 s
    Effect_Skill_button       the HUD's burst round the skill button when a skill is armed, then a
                              shimmer while it shows, in a UI graph (90 UI units per unit)
Effects that the battle lets vanish after a time keep their particles' lifetimes within it.

The general effects are shown by the screens inside a UI graph, copied at a scale of about 100
(one unit is about 100 UI pixels), facing the camera along -Z:
    Effect_greenButton        a looping green shimmer behind a free-reward button
    Effect_yellowButton       the same in gold, for the video button that doubles a reward
    Effect_congratulation     rays and confetti behind a congratulation, looping while shown
    Effect_currencyUp_1       a short burst of sparkles over the currency bar's icon (0.5 s)
    Effect_tankAtBirth        a ring of light round a filled gauge or a newly won tank, looping
    Effect_showNewTank        sparkles round a tank shown for the first time, looping
    HBDK_hongbao(_hw)         a red packet's glow and gold glints on the endless button, looping
    HB_bg0, HB_bg1, HB_bg2    behind a red packet: closed (a soft red glow), opening (a gold burst,
                              0.3 s) and opened (a gold glow with glints), looping but the burst
    HB_kai, HB_lingqu2        gold glints round a packet's open button (cash / points)
    HB_kai_next, HB_next      the same in green, on the overseas endless packet's buttons
    HB_ling                   a red glow with glints on the main screen's red-packet button
    hongbao_btn_sg            a shine behind the opened packet's withdrawal button
    HBDK_jinzhuan             a gold burst round the gold bricks of an opened points packet
    HB_zhuanqian1, _2, _hw    glows behind the pictures of the how-to-earn pages
    Robot_home                the laboratory's robot at home, turned to the camera, 1.2 units tall
                              round its centre, with a slow glint, looping
    RobotChild_idle           the robot still unborn: asleep in a glass pod on a base, 2.4 units
                              tall round its centre, with bubbles rising, looping
    RobotChild_born           the pod's robot waking: the same pod with the eyes lit and a burst
                              of light and sparks (about 1.5 s) as the laboratory activates it
The output depends on nothing but this file.
"""
import argparse
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
EFFECT_DIR = os.path.join("tankorb", "effects_battle")
GENERAL_DIR = os.path.join("tankorb", "effects")


def r4(v):
    return round(float(v) + 0.0, 4)


def vec(v):
    return [r4(x) for x in v]


def emitter(name, count, lifetime, speed, size, color, color_end=None, size_end=1.0, spread=180,
            gravity=0.0, shape="quad", duration=0.0, loop=False, kind="unlit", rotation=None,
            position=(0, 0, 0)):
    props = {"type": "ParticleEffect", "count": count, "duration": r4(duration), "loop": loop,
             "lifetime": vec(lifetime), "speed": vec(speed), "size": vec(size), "sizeEnd": r4(size_end),
             "spread": r4(spread), "gravity": r4(gravity), "color": vec(color),
             "colorEnd": vec(color_end if color_end is not None else color), "shape": shape,
             "material": {"kind": kind}}
    transform = {"position": vec(position)}
    if rotation is not None:
        transform["rotation"] = vec(rotation)
    return {"name": name, "transform": transform, "behaviours": [props]}


def mesh(name, kind, size, color, position=(0, 0, 0), rotation=None, scale=None, material="lit",
         shininess=None, children=None):
    node = {"name": name, "transform": {"position": vec(position)}}
    if rotation is not None:
        node["transform"]["rotation"] = vec(rotation)
    if scale is not None:
        node["transform"]["scale"] = vec(scale)
    node["mesh"] = {"type": kind, "size": vec(size) if isinstance(size, (list, tuple)) else r4(size)}
    mat = {"color": vec(color), "kind": material}
    if shininess is not None:
        mat["shininess"] = shininess
    node["material"] = mat
    if children:
        node["children"] = children
    return node


def root(name, children, rotation=None):
    node = {"name": name, "transform": {"position": [0.0, 0.0, 0.0]}}
    if rotation is not None:
        node["transform"]["rotation"] = vec(rotation)
    node["children"] = children
    return node


FORWARD = (90, 0, 0)  # turns an emitter's +Y onto its parent's +Z

# Muzzle flashes, one look per band of tanks: (core colour, edge colour, particle count, speed).
FLASHES = [
    ((1.0, 0.85, 0.4, 1.0), (1.0, 0.35, 0.05, 0.0), 18, (1.0, 2.2)),
    ((1.0, 0.95, 0.55, 1.0), (1.0, 0.6, 0.1, 0.0), 22, (1.2, 2.5)),
    ((1.0, 0.6, 0.3, 1.0), (0.9, 0.15, 0.05, 0.0), 24, (1.2, 2.6)),
    ((0.85, 0.95, 1.0, 1.0), (0.3, 0.55, 1.0, 0.0), 26, (1.4, 2.8)),
    ((0.7, 1.0, 0.6, 1.0), (0.15, 0.75, 0.25, 0.0), 28, (1.4, 3.0)),
    ((0.95, 0.7, 1.0, 1.0), (0.55, 0.15, 0.9, 0.0), 30, (1.5, 3.0)),
    ((0.6, 1.0, 1.0, 1.0), (0.05, 0.6, 0.85, 0.0), 32, (1.6, 3.2)),
    ((1.0, 0.9, 0.5, 1.0), (0.95, 0.2, 0.6, 0.0), 36, (1.8, 3.5)),
]


def tank_fire(i):
    core, edge, count, speed = FLASHES[i]
    return root(f"Effect_Tank_fire_{i}", [
        emitter("flash", 1, (0.08, 0.08), (0.0, 0.0), (0.12 + 0.01 * i, 0.12 + 0.01 * i), core,
                (core[0], core[1], core[2], 0.0), size_end=1.8, shape="sphere"),
        emitter("flame", count, (0.08, 0.2), speed, (0.03, 0.06), core, edge, size_end=2.0, spread=18,
                rotation=FORWARD),
        emitter("smoke", 8 + i, (0.4, 0.8), (0.2, 0.5), (0.05, 0.08), (0.55, 0.55, 0.55, 0.6),
                (0.7, 0.7, 0.7, 0.0), size_end=3.0, spread=40, gravity=-0.3, rotation=FORWARD),
    ])


def ammo2_explosion():
    return root("Effect_Ammo_2_explosion", [
        emitter("core", 1, (0.15, 0.15), (0.0, 0.0), (0.12, 0.12), (1.0, 0.95, 0.6, 1.0),
                (1.0, 0.5, 0.1, 0.0), size_end=2.5, shape="sphere"),
        emitter("fire", 36, (0.2, 0.45), (0.5, 1.4), (0.03, 0.06), (1.0, 0.7, 0.2, 1.0),
                (0.8, 0.1, 0.02, 0.0), size_end=2.0),
        emitter("smoke", 12, (0.5, 0.9), (0.15, 0.4), (0.04, 0.07), (0.35, 0.32, 0.3, 0.7),
                (0.5, 0.5, 0.5, 0.0), size_end=2.5, gravity=-0.2),
    ])


def bomb_explosion():
    return root("Effect_Bomb_explosion", [
        emitter("core", 1, (0.2, 0.2), (0.0, 0.0), (0.25, 0.25), (1.0, 1.0, 0.75, 1.0),
                (1.0, 0.45, 0.05, 0.0), size_end=3.5, shape="sphere"),
        emitter("fire", 64, (0.3, 0.7), (0.8, 2.6), (0.05, 0.1), (1.0, 0.75, 0.25, 1.0),
                (0.75, 0.08, 0.02, 0.0), size_end=2.2),
        emitter("debris", 18, (0.6, 1.1), (1.0, 2.5), (0.02, 0.04), (0.25, 0.2, 0.18, 1.0),
                (0.2, 0.18, 0.16, 1.0), gravity=2.0, shape="box", kind="lit"),
        emitter("smoke", 24, (0.9, 1.6), (0.2, 0.6), (0.08, 0.14), (0.3, 0.28, 0.27, 0.75),
                (0.55, 0.55, 0.55, 0.0), size_end=3.0, spread=70, gravity=-0.25),
    ])


def glass_break():
    return root("Effect_Glass_break", [
        emitter("shards", 26, (0.5, 0.9), (0.4, 1.4), (0.02, 0.045), (0.7, 0.9, 1.0, 0.7),
                (0.7, 0.9, 1.0, 0.0), gravity=3.0, shape="box", kind="glass"),
        emitter("glint", 10, (0.1, 0.25), (0.2, 0.6), (0.02, 0.04), (1.0, 1.0, 1.0, 1.0),
                (0.8, 0.95, 1.0, 0.0), size_end=0.3),
    ])


def ammo5_dis(cone):
    name = "Effect_Ammo_5_dis2" if cone else "Effect_Ammo_5_dis"
    colour, end = ((1.0, 0.45, 0.95, 1.0), (0.45, 0.2, 1.0, 0.0)) if cone else \
        ((0.75, 0.4, 1.0, 1.0), (0.35, 0.2, 1.0, 0.0))
    spread, speed = (15, (0.5, 1.0)) if cone else (180, (0.2, 0.55))
    return root(name, [
        emitter("sparkles", 28, (0.15, 0.35), speed, (0.02, 0.05), colour, end, size_end=0.4,
                spread=spread, duration=0.1),
        emitter("glow", 1, (0.45, 0.45), (0.0, 0.0), (0.2, 0.2), (colour[0], colour[1], colour[2], 0.5),
                (end[0], end[1], end[2], 0.0), size_end=1.6, shape="sphere"),
    ])


def skill_hole_pre():
    return root("Effect_Skill_Hole_Pre", [
        mesh("core", "sphere", 0.05, (0.05, 0.0, 0.1), material="unlit"),
        mesh("halo", "sphere", 0.08, (0.55, 0.2, 0.9, 0.35), material="glass"),
        emitter("swirl", 24, (0.3, 0.6), (0.05, 0.15), (0.015, 0.03), (0.7, 0.35, 1.0, 1.0),
                (0.2, 0.05, 0.4, 0.0), duration=0.6, loop=True),
    ])


def skill_robot_pre():
    return root("Effect_Skill_Robot_Pre", [
        mesh("core", "sphere", 0.05, (0.4, 1.0, 0.7), material="unlit"),
        mesh("halo", "sphere", 0.085, (0.3, 0.95, 0.6, 0.35), material="glass"),
        emitter("sparks", 20, (0.2, 0.45), (0.1, 0.3), (0.01, 0.025), (0.8, 1.0, 0.85, 1.0),
                (0.2, 0.9, 0.5, 0.0), duration=0.5, loop=True),
    ])


def skill_hole():
    # About one unit across at its place (0.2 under a shell grown 5 times).
    return root("Effect_Skill_Hole", [
        mesh("void", "sphere", 0.3, (0.02, 0.0, 0.05), material="unlit", scale=(1, 1, 0.35)),
        mesh("rim", "cylinder", (0.42, 0.02), (0.6, 0.25, 1.0, 0.55), rotation=FORWARD, material="glass"),
        mesh("outer rim", "cylinder", (0.56, 0.01), (0.35, 0.1, 0.8, 0.3), rotation=FORWARD, material="glass"),
        emitter("whirl", 60, (0.3, 0.7), (0.2, 0.6), (0.02, 0.05), (0.75, 0.4, 1.0, 1.0),
                (0.15, 0.0, 0.35, 0.0), size_end=0.3, duration=0.5, loop=True),
    ])


ROBOT_BODY = (0.3, 0.85, 0.6)
ROBOT_METAL = (0.82, 0.84, 0.88)
ROBOT_DARK = (0.2, 0.22, 0.25)


def robot_model(name, position=(0, 0, 0), scale=None):
    """A small robot about 0.6 units tall of primitive meshes, facing +Z, a nozzle in its hands."""
    eye = (1.0, 0.25, 0.1)
    parts = [
        mesh("wheel L", "cylinder", (0.12, 0.05), ROBOT_DARK, (-0.09, 0.06, 0), (0, 0, 90)),
        mesh("wheel R", "cylinder", (0.12, 0.05), ROBOT_DARK, (0.09, 0.06, 0), (0, 0, 90)),
        mesh("leg", "box", (0.1, 0.1, 0.08), ROBOT_METAL, (0, 0.15, 0)),
        mesh("body", "box", (0.26, 0.22, 0.18), ROBOT_BODY, (0, 0.3, 0), shininess=48),
        mesh("chest light", "sphere", 0.05, (1.0, 0.9, 0.3), (0, 0.32, 0.09), material="unlit"),
        mesh("neck", "cylinder", (0.05, 0.04), ROBOT_METAL, (0, 0.43, 0)),
        mesh("head", "box", (0.18, 0.13, 0.15), ROBOT_METAL, (0, 0.51, 0), shininess=64),
        mesh("eye L", "sphere", 0.035, eye, (-0.045, 0.52, 0.075), material="unlit"),
        mesh("eye R", "sphere", 0.035, eye, (0.045, 0.52, 0.075), material="unlit"),
        mesh("antenna", "cylinder", (0.012, 0.08), ROBOT_DARK, (0, 0.615, 0)),
        mesh("antenna tip", "sphere", 0.03, (1.0, 0.3, 0.2), (0, 0.66, 0), material="unlit"),
        mesh("arm L", "capsule", (0.05, 0.18), ROBOT_BODY, (-0.16, 0.3, 0.05), (60, 0, 0)),
        mesh("arm R", "capsule", (0.05, 0.18), ROBOT_BODY, (0.16, 0.3, 0.05), (60, 0, 0)),
        mesh("nozzle", "cone", (0.1, 0.14), ROBOT_DARK, (0, 0.28, 0.2), (-90, 0, 0)),
    ]
    node = {"name": name, "transform": {"position": vec(position)}}
    if scale is not None:
        node["transform"]["scale"] = vec(scale)
    node["children"] = parts
    return node


def skill_robot():
    robot = robot_model("robot")
    # The suction stream out of the nozzle, and sparks round the wheels.
    robot["children"].append(emitter("stream", 30, (0.2, 0.4), (0.6, 1.2), (0.02, 0.04),
                                     (0.6, 1.0, 0.8, 0.8), (0.3, 0.9, 1.0, 0.0), size_end=1.8, spread=12,
                                     duration=0.4, loop=True, rotation=FORWARD, position=(0, 0.28, 0.27)))
    robot["children"].append(emitter("dust", 10, (0.3, 0.6), (0.1, 0.3), (0.03, 0.05),
                                     (0.6, 0.55, 0.45, 0.6), (0.6, 0.55, 0.45, 0.0), size_end=2.0, spread=70,
                                     duration=0.5, loop=True))
    return root("Effect_Skill_Robot", [robot])


def robot_enter():
    # The robot beams down beside the tank (the root is turned to face the camera).
    beam = mesh("beam", "cylinder", (0.4, 1.6), (0.4, 1.0, 0.7, 0.25), (0, 0.8, 0), material="glass")
    return root("Robot_enter", [
        robot_model("robot", (-0.45, 0, 0.1), (0.5, 0.5, 0.5)),
        {"name": "beam place", "transform": {"position": vec((-0.45, 0, 0.1))}, "children": [
            beam,
            emitter("rise", 40, (0.5, 1.0), (0.6, 1.2), (0.02, 0.04), (0.7, 1.0, 0.8, 1.0),
                    (0.3, 0.9, 0.6, 0.0), size_end=0.5, spread=6, duration=1.5),
            emitter("ring", 30, (0.3, 0.6), (0.3, 0.6), (0.02, 0.04), (0.8, 1.0, 0.9, 1.0),
                    (0.3, 0.9, 0.6, 0.0), spread=90, duration=0.3),
        ]},
    ])


TOWARDS_CAMERA = (-90, 0, 0)  # turns an emitter's +Y onto -Z, towards the camera of a UI graph


def victory():
    # Everything is over within 1.6 s, inside the 2 s the HUD lets it live.
    return root("Effect_Victory", [
        emitter("flash", 1, (0.35, 0.35), (0.0, 0.0), (1.2, 1.2), (1.0, 0.97, 0.8, 0.85),
                (1.0, 0.85, 0.4, 0.0), size_end=2.4, shape="sphere"),
        emitter("stars", 40, (0.7, 1.4), (1.6, 3.2), (0.1, 0.18), (1.0, 0.92, 0.45, 1.0),
                (1.0, 0.6, 0.1, 0.0), size_end=0.3, spread=180, gravity=2.0, rotation=TOWARDS_CAMERA),
        emitter("confetti", 60, (0.8, 1.5), (1.2, 2.6), (0.06, 0.11), (0.45, 0.85, 1.0, 1.0),
                (1.0, 0.4, 0.55, 0.0), spread=75, gravity=2.6, shape="box", rotation=TOWARDS_CAMERA),
    ])


def skill_button():
    # A burst when the skill is armed, then a shimmer round the button for as long as it shows
    # (the HUD hides it at the skill's shot).
    return root("Effect_Skill_button", [
        emitter("flash", 1, (0.3, 0.3), (0.0, 0.0), (1.5, 1.5), (0.85, 0.7, 1.0, 0.7),
                (0.6, 0.35, 1.0, 0.0), size_end=1.5, shape="sphere"),
        emitter("sparks", 36, (0.3, 0.6), (1.0, 1.7), (0.05, 0.09), (1.0, 0.95, 1.0, 1.0),
                (0.55, 0.3, 1.0, 0.0), size_end=0.3, spread=180, rotation=TOWARDS_CAMERA),
        emitter("shimmer", 20, (0.5, 0.9), (0.15, 0.35), (0.04, 0.07), (0.9, 0.8, 1.0, 1.0),
                (0.6, 0.35, 1.0, 0.0), size_end=0.3, spread=180, duration=0.8, loop=True,
                rotation=TOWARDS_CAMERA),
    ])


def effects():
    out = [tank_fire(i) for i in range(len(FLASHES))]
    out += [ammo2_explosion(), ammo5_dis(False), ammo5_dis(True), bomb_explosion(), glass_break(),
            skill_hole_pre(), skill_robot_pre(), skill_hole(), skill_robot(), robot_enter(), victory(),
            skill_button()]
    return out


def button_glow(name, core, edge):
    return root(name, [
        emitter("glow", 2, (1.0, 1.0), (0.0, 0.0), (0.9, 0.9), (core[0], core[1], core[2], 0.35),
                (core[0], core[1], core[2], 0.0), size_end=1.25, shape="sphere", duration=1.0, loop=True),
        emitter("shimmer", 24, (0.5, 1.0), (0.15, 0.4), (0.03, 0.06), core, edge, size_end=0.3, spread=180,
                duration=0.8, loop=True, rotation=TOWARDS_CAMERA),
    ])


def congratulation():
    return root("Effect_congratulation", [
        emitter("rays", 10, (1.2, 1.6), (0.05, 0.1), (0.6, 0.9), (1.0, 0.92, 0.55, 0.45),
                (1.0, 0.8, 0.3, 0.0), size_end=1.6, spread=180, duration=1.2, loop=True),
        emitter("confetti", 48, (0.8, 1.4), (0.8, 1.6), (0.03, 0.06), (1.0, 0.4, 0.5, 1.0),
                (0.4, 0.7, 1.0, 0.0), spread=70, gravity=1.2, shape="box", duration=1.0, loop=True,
                rotation=TOWARDS_CAMERA),
        emitter("stars", 20, (0.4, 0.8), (0.3, 0.7), (0.04, 0.07), (1.0, 1.0, 0.8, 1.0),
                (1.0, 0.85, 0.3, 0.0), size_end=0.2, duration=0.8, loop=True),
    ])


def currency_up():
    return root("Effect_currencyUp_1", [
        emitter("flash", 1, (0.25, 0.25), (0.0, 0.0), (0.25, 0.25), (1.0, 1.0, 0.85, 0.9),
                (1.0, 0.8, 0.3, 0.0), size_end=2.0, shape="sphere"),
        emitter("sparkles", 30, (0.2, 0.45), (0.5, 1.2), (0.02, 0.05), (0.6, 0.9, 1.0, 1.0),
                (1.0, 0.9, 0.4, 0.0), size_end=0.3, spread=180, duration=0.1),
    ])


def tank_at_birth():
    return root("Effect_tankAtBirth", [
        emitter("halo", 2, (0.9, 0.9), (0.0, 0.0), (0.8, 0.8), (0.55, 0.85, 1.0, 0.4),
                (0.3, 0.6, 1.0, 0.0), size_end=1.5, shape="sphere", duration=0.9, loop=True),
        emitter("ring", 36, (0.4, 0.7), (0.6, 0.9), (0.03, 0.05), (0.8, 0.95, 1.0, 1.0),
                (0.3, 0.6, 1.0, 0.0), size_end=0.4, spread=90, duration=0.6, loop=True),
    ])


def show_new_tank():
    return root("Effect_showNewTank", [
        emitter("sparkles", 28, (0.5, 1.0), (0.2, 0.6), (0.03, 0.06), (1.0, 0.95, 0.6, 1.0),
                (1.0, 0.6, 0.2, 0.0), size_end=0.2, spread=180, duration=0.8, loop=True),
        emitter("glow", 1, (1.2, 1.2), (0.0, 0.0), (1.0, 1.0), (1.0, 0.9, 0.5, 0.3),
                (1.0, 0.9, 0.5, 0.0), size_end=1.3, shape="sphere", duration=1.2, loop=True),
    ])


def hongbao(overseas):
    name = "HBDK_hongbao_hw" if overseas else "HBDK_hongbao"
    red = (0.95, 0.2, 0.15, 0.55) if not overseas else (0.95, 0.35, 0.2, 0.55)
    return root(name, [
        emitter("glow", 2, (1.0, 1.0), (0.0, 0.0), (0.7, 0.7), red, (red[0], red[1], red[2], 0.0),
                size_end=1.4, shape="sphere", duration=1.0, loop=True),
        emitter("glints", 16, (0.4, 0.8), (0.2, 0.5), (0.03, 0.05), (1.0, 0.85, 0.3, 1.0),
                (1.0, 0.6, 0.1, 0.0), size_end=0.2, spread=180, duration=0.8, loop=True),
    ])


def packet_glow(name, glow, glow_alpha, size, size_end, glints=0, glint_color=(1.0, 0.85, 0.3, 1.0),
                glint_end=(1.0, 0.6, 0.1, 0.0), glint_speed=(0.15, 0.35), glint_size=(0.03, 0.05), burst=False,
                glows=2):
    children = [emitter("glow", glows, (1.0, 1.0), (0.0, 0.0), (size, size), (glow[0], glow[1], glow[2], glow_alpha),
                        (glow[0], glow[1], glow[2], 0.0), size_end=size_end, shape="sphere", duration=1.0,
                        loop=not burst)]
    if glints:
        children.append(emitter("glints", glints, (0.4, 0.8), glint_speed, glint_size, glint_color, glint_end,
                                size_end=0.2, spread=180, duration=0.3 if burst else 0.8, loop=not burst))
    return root(name, children)


GREEN_GLINT = ((0.8, 1.0, 0.6, 1.0), (0.3, 0.9, 0.2, 0.0))


def packet_effects():
    return [
        packet_glow("HB_bg0", (1.0, 0.45, 0.3), 0.22, 0.8, 1.1, 8, glint_color=(1.0, 0.6, 0.4, 0.8),
                    glint_end=(1.0, 0.3, 0.2, 0.0), glint_speed=(0.1, 0.25)),
        packet_glow("HB_bg1", (1.0, 0.8, 0.3), 0.7, 0.4, 2.2, 40, glint_speed=(0.8, 1.6),
                    glint_size=(0.04, 0.07), burst=True, glows=3),
        packet_glow("HB_bg2", (1.0, 0.75, 0.25), 0.3, 0.8, 1.3, 24, glint_speed=(0.3, 0.7)),
        packet_glow("HB_kai", (1.0, 0.85, 0.3), 0.5, 0.5, 1.1, 12),
        packet_glow("HB_lingqu2", (1.0, 0.9, 0.4), 0.5, 0.5, 1.1, 12, glint_color=(1.0, 1.0, 0.7, 1.0)),
        packet_glow("HB_kai_next", (0.5, 1.0, 0.5), 0.5, 0.4, 1.2, 12, *GREEN_GLINT),
        packet_glow("HB_next", (0.4, 0.95, 0.4), 0.45, 0.5, 1.1, 10, *GREEN_GLINT, glint_speed=(0.1, 0.3)),
        packet_glow("HB_ling", (1.0, 0.3, 0.2), 0.4, 0.5, 1.0, 10, glint_speed=(0.1, 0.3)),
        packet_glow("hongbao_btn_sg", (1.0, 0.9, 0.5), 0.35, 0.6, 1.2, 8, glint_speed=(0.1, 0.25)),
        packet_glow("HBDK_jinzhuan", (1.0, 0.8, 0.2), 0.6, 0.6, 1.8, 36, glint_speed=(0.6, 1.2),
                    glint_size=(0.05, 0.08)),
        packet_glow("HB_zhuanqian1", (0.95, 0.25, 0.15), 0.4, 0.5, 1.1, 10, glint_speed=(0.1, 0.3)),
        packet_glow("HB_zhuanqian2", (1.0, 0.8, 0.2), 0.4, 0.5, 1.1, 10, glint_speed=(0.1, 0.3)),
        packet_glow("HB_zhuanqian_hw", (0.3, 0.8, 0.4), 0.4, 0.5, 1.1, 10, glint_color=(0.9, 1.0, 0.7, 1.0),
                    glint_speed=(0.1, 0.3)),
    ]


HOME_TURN = (8, 200, 0)  # a three-quarter view of a model that faces +Z, seen by a graph's camera


def robot_home():
    robot = robot_model("robot", (0, -0.6, 0), (2, 2, 2))
    return root("Robot_home", [
        robot,
        emitter("glint", 24, (0.6, 1.2), (0.1, 0.3), (0.04, 0.08), (0.7, 1.0, 0.85, 0.9),
                (0.3, 0.9, 0.6, 0.0), size_end=0.2, spread=180, duration=1.2, loop=True,
                position=(0, 0.2, 0)),
    ], rotation=HOME_TURN)


def robot_pod(name, awake):
    robot = robot_model("robot", (0, -0.85, 0), (2.6, 2.6, 2.6))
    if not awake:  # asleep: the eyes and the chest light are dark
        for part in robot["children"]:
            if part["name"] in ("eye L", "eye R", "chest light", "antenna tip"):
                part["material"]["color"] = [0.25, 0.28, 0.32]
    children = [
        mesh("base", "cylinder", (1.5, 0.3), ROBOT_DARK, (0, -1.05, 0), shininess=32),
        mesh("base ring", "cylinder", (1.6, 0.08), (0.3, 0.85, 0.6), (0, -0.88, 0), material="unlit"),
        robot,
        mesh("pod", "capsule", (1.3, 2.3), (0.6, 0.95, 1.0, 0.22), (0, 0.1, 0), material="glass"),
        mesh("cap", "cylinder", (0.9, 0.16), ROBOT_METAL, (0, 1.2, 0), shininess=48),
    ]
    if awake:
        children += [
            emitter("flash", 1, (0.5, 0.5), (0.0, 0.0), (1.4, 1.4), (0.8, 1.0, 0.9, 0.8),
                    (0.3, 0.9, 0.6, 0.0), size_end=2.2, shape="sphere", position=(0, 0.1, 0)),
            emitter("sparks", 50, (0.6, 1.2), (1.2, 2.4), (0.05, 0.1), (1.0, 1.0, 0.7, 1.0),
                    (0.3, 0.9, 0.6, 0.0), size_end=0.3, spread=180, gravity=1.5, duration=0.6,
                    rotation=TOWARDS_CAMERA, position=(0, 0.1, 0)),
        ]
    else:
        children.append(emitter("bubbles", 24, (1.2, 1.8), (0.3, 0.5), (0.04, 0.08), (0.8, 1.0, 1.0, 0.7),
                                (0.8, 1.0, 1.0, 0.0), spread=10, duration=1.5, loop=True,
                                position=(0, -0.8, 0.3)))
    return root(name, children, rotation=HOME_TURN)


def general_effects():
    return [button_glow("Effect_greenButton", (0.45, 1.0, 0.5, 1.0), (0.1, 0.8, 0.3, 0.0)),
            button_glow("Effect_yellowButton", (1.0, 0.9, 0.35, 1.0), (1.0, 0.6, 0.1, 0.0)),
            congratulation(), currency_up(), tank_at_birth(), show_new_tank(), hongbao(False), hongbao(True),
            robot_home(), robot_pod("RobotChild_idle", False), robot_pod("RobotChild_born", True)] + packet_effects()


def dump(value):
    text = json.dumps(value, indent=1, ensure_ascii=False)
    text = re.sub(r"\[\s*((?:-?[0-9.e+-]+,\s*)*-?[0-9.e+-]+)\s*\]",
                  lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
    return text + "\n"


def outputs():
    out = {os.path.join(EFFECT_DIR, e["name"] + ".json"): dump(e) for e in effects()}
    out.update({os.path.join(GENERAL_DIR, e["name"] + ".json"): dump(e) for e in general_effects()})
    return out


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=ASSETS, help="asset root to write under (default: assets/)")
    args = parser.parse_args(argv)
    for relative, text in outputs().items():
        path = os.path.join(args.out, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
