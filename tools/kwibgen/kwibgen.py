#!/usr/bin/env python3
"""Writes the configuration text assets/tankorb/kwib.json from the design rules below.

    tools/kwibgen/kwibgen.py            rewrite assets/tankorb/kwib.json
    tools/kwibgen/kwibgen.py --stdout   print the text instead (the tests compare it with the file)

The chapter validator (tools/chapgen/validate.py) measures every chapter by play and writes
tools/kwibgen/chapters_measured.json; when that file is present, each chapter it lists takes its
measured fire_count and hard_level, the others keep the formula below. Chapter ids stay stable.
Every row is written on one line so that such edits diff cleanly.
"""
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "assets", "tankorb", "kwib.json")
MEASURED = os.path.join(os.path.dirname(os.path.abspath(__file__)), "chapters_measured.json")


def named(cn, en, desc_cn="", desc_en=""):
    return {"name_cn": cn, "name_en": en, "desc_cn": desc_cn, "desc_en": desc_en}


# --- daily sign-in: a seven-day ladder, the last day pays most --------------------------------
def signs():
    rewards = [20, 30, 40, 50, 60, 80, 150]
    return [{"day": d, "reward": r, "freeMultiple_video": 3 if d == 7 else 2}
            for d, r in enumerate(rewards, start=1)]


# --- user levels: one experience point per passed battle -------------------------------------
LEVEL_COUNT = 40


def level_cash(level):
    if 2 <= level <= 10:
        return 0.5
    if 11 <= level <= 20 and level % 2 == 0:
        return 0.3
    return 0


def levels():
    return [{"user_level": l, "level_up_exp": l + 1, "reward_diamond": 50 + 10 * l,
             "reward_cash": level_cash(l)} for l in range(1, LEVEL_COUNT + 1)]


# --- tanks: ten families in four marks; two unlock per level for ten levels, then one -------
TANK_COUNT = 40
FAMILIES = [("麻雀", "Sparrow"), ("獾", "Badger"), ("黄蜂", "Hornet"), ("犀牛", "Rhino"),
            ("猎鹰", "Falcon"), ("野牛", "Bison"), ("毒蛇", "Viper"), ("猛犸", "Mammoth"),
            ("风暴", "Tempest"), ("泰坦", "Titan")]
MARKS = [("一型", "Mk I"), ("二型", "Mk II"), ("三型", "Mk III"), ("四型", "Mk IV")]


def tank_unlock(tank_id):
    """(level, chapter within it) whose clearing unlocks the tank; the starter has level 0."""
    if tank_id == 1:
        return 0, 1
    k = tank_id - 2  # 0-based among the unlockable tanks
    if k < 20:       # levels 1..10, after their 3rd and 5th chapters
        return 1 + k // 2, 3 if k % 2 == 0 else 5
    return 11 + (k - 20), 5  # levels 11.., after the 5th chapter


def tanks():
    rows = []
    for t in range(1, TANK_COUNT + 1):
        fam_cn, fam_en = FAMILIES[(t - 1) % 10]
        mark_cn, mark_en = MARKS[(t - 1) // 10]
        stage, sub = tank_unlock(t)
        power = t + 50
        row = {"id": t, "fire_power": 10 + 2.5 * t, "icon": "tank_icon_%02d" % t,
               "model": "tank_model_%02d" % t,
               "freeDiamond_newTank": 0 if t == 1 else 40 + 10 * t,
               "award_Vectory": 2 + (t - 1) // 2, "unlock_stage": stage, "unlock_stage_sub": sub}
        row.update(named(fam_cn + mark_cn, fam_en + " " + mark_en,
                         "火力 %d" % power, "Power %d" % power))
        rows.append(row)
    return rows


# --- shells: kind 1 is free, the others need diamonds, a level reached and a tank ------------
AMMOS = [
    # id, diamonds, finished levels, tank id, cn, en, desc cn, desc en
    (1, 0, 0, 0, "普通弹", "Standard Shell", "可靠的实心炮弹", "A reliable solid shell"),
    (2, 300, 2, 3, "爆破弹", "Blast Shell", "命中后爆炸", "Explodes on impact"),
    (3, 800, 5, 6, "重型弹", "Heavy Shell", "更重，推力更大", "Heavier, pushes harder"),
    (4, 1500, 9, 10, "穿甲弹", "Piercing Shell", "穿透玻璃继续飞行", "Flies on through glass"),
    (5, 3000, 14, 15, "串联弹", "Tandem Shell", "命中后分裂消散", "Splits apart on impact"),
]


def ammos():
    rows = []
    for i, dia, chap, tank, cn, en, dcn, den in AMMOS:
        row = {"id": i, "unlock_need_diamond": dia, "unlock_need_chapter": chap,
               "unlock_need_tankLevel": tank, "icon": "ammo_icon_%02d" % i,
               "model": "ammo_model_%02d" % i}
        row.update(named(cn, en, dcn, den))
        rows.append(row)
    return rows


# --- chapters: five bands of difficulty, three rack distances --------------------------------
CHAPTER_COUNT = 160
CHAPTERS_PER_DIFFICULTY = 32


def measured_chapters(path=MEASURED):
    """{chapter id: (fire_count, hard_level)} from the validator's file; {} when there is none."""
    if not os.path.exists(path):
        return {}
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    out = {}
    for key, entry in data.items():
        fire, hard = entry.get("fire_count"), entry.get("hard_level")
        if not (isinstance(fire, int) and fire >= 1 and isinstance(hard, int) and 1 <= hard <= 5):
            sys.exit("%s: chapter %s needs an integer fire_count >= 1 and hard_level 1..5" % (path, key))
        out[int(key)] = (fire, hard)
    return out


def chapters(measured=None):
    measured = measured_chapters() if measured is None else measured
    rows = []
    for c in range(1, CHAPTER_COUNT + 1):
        hard = 1 + (c - 1) // CHAPTERS_PER_DIFFICULTY
        fire = 2 + hard + c % 2
        fire, hard = measured.get(c, (fire, hard))
        rows.append({"id": c, "fire_count": fire,
                     "instance_positon": 1 + (c - 1) % 3, "hard_level": hard})
    return rows


# Fixed plans of the first levels (version 4), easy first. Chapter 1 opens the shooting lesson,
# chapter 5 the skill lesson (level 1, chapter 5) and chapter 13 the trial of shell kind 2.
PLANS_V4 = [
    [1, 2, 3, 4, 5],
    [6, 7, 8, 9, 10],
    [11, 12, 13, 14, 15],
    [16, 17, 18, 19, 33],
    [20, 21, 22, 34, 35],
    [23, 24, 36, 37, 38],
]
# An older plan set, kept in the text but not selected.
PLANS_V3 = [
    [5, 4, 3, 2, 1],
    [40, 41, 42, 43, 44],
    [60, 61, 62, 63, 64],
]


def fixed_chapters():
    rows = []
    for ver, plans in ((3, PLANS_V3), (4, PLANS_V4)):
        for level, ids in enumerate(plans, start=1):
            row = {"ver": ver, "level": level}
            row.update({"chapterId%d" % (k + 1): c for k, c in enumerate(ids)})
            rows.append(row)
    return rows


# --- fortresses: each is a battle scene; they open with finished levels ----------------------
TRIPS = [
    (1, 0, "草原堡垒", "Grassland Fort"),
    (2, 3, "沙漠哨所", "Desert Outpost"),
    (3, 8, "雪岭", "Snow Ridge"),
    (4, 15, "峡谷要塞", "Canyon Bastion"),
    (5, 25, "海岸孤岛", "Coastal Island"),
    (6, 40, "火山城堡", "Volcano Citadel"),
]


def trips():
    rows = []
    for i, need, cn, en in TRIPS:
        row = {"id": i, "unlock_level": need, "icon": "lvcheng_icon_%02d" % i,
               "scene": "Tankorb_Battle%d" % i}
        row.update(named(cn, en, "完成%d关解锁" % need, "Opens after %d levels" % need))
        rows.append(row)
    return rows


# --- laboratories: 1 the hole skill (owned), 2 the robot ------------------------------------
def labs():
    data = [
        (1, 0, "黑洞实验室", "Hole Lab", "发射黑洞吸走目标", "Fires a hole that swallows goals"),
        (2, 30, "机器人实验室", "Robot Lab", "召唤机器人协助射击", "Calls a robot that shoots too"),
        (3, 60, "重炮实验室", "Heavy Gun Lab", "研究更强的火炮", "Researches stronger guns"),
    ]
    rows = []
    for i, need, cn, en, dcn, den in data:
        row = {"id": i, "unlock_need": need, "icon": "lab_icon_%02d" % i,
               "model": "lab_model_%02d" % i}
        row.update(named(cn, en, dcn, den))
        rows.append(row)
    return rows


# The twenty counted events, in the task book's order: key, target, bottles, cash points,
# Chinese and English text ({} is the target).
LAB_TASKS = [
    ("finishChallenge", 3, 4, 800, "完成{}次挑战", "Finish {} challenge runs"),
    ("breakGlass", 50, 3, 500, "打碎{}块玻璃", "Break {} glass goals"),
    ("shootWood", 40, 3, 500, "击落{}个木块", "Knock down {} wooden goals"),
    ("shootWall", 40, 3, 500, "击落{}个石块", "Knock down {} stone goals"),
    ("bombTNT", 20, 3, 500, "引爆{}个炸弹", "Set off {} bombs"),
    ("unlockTandem", 1, 5, 1000, "解锁串联弹", "Unlock the tandem shell"),
    ("unlockTankLevel", 5, 4, 800, "解锁第{}辆坦克", "Unlock tank number {}"),
    ("unlockCoastalIsland", 1, 5, 1000, "解锁海岸孤岛", "Unlock the Coastal Island"),
    ("finishSignIn", 3, 3, 500, "签到{}天", "Sign in on {} days"),
    ("getDiamonds", 1000, 4, 800, "获得{}颗钻石", "Earn {} diamonds"),
    ("getGolds", 1, 2, 300, "获得金币", "Earn gold"),
    ("useHole", 5, 3, 500, "使用{}次黑洞", "Use the hole {} times"),
    ("finishGuliPerfect", 3, 4, 800, "获得{}次完美", "Get {} Perfect ratings"),
    ("finishGuliExcellent", 5, 3, 600, "获得{}次优秀", "Get {} Excellent ratings"),
    ("finishGuliSkilled", 8, 3, 500, "获得{}次熟练", "Get {} Skilled ratings"),
    ("finishGuliWonderful", 10, 2, 400, "获得{}次精彩", "Get {} Wonderful ratings"),
    ("finishGuliGood", 10, 2, 300, "获得{}次不错", "Get {} Good ratings"),
    ("getUserLevel", 8, 4, 800, "达到{}级", "Reach user level {}"),
    ("finishWheel", 1, 2, 300, "转动幸运转盘", "Spin the lucky wheel"),
    ("getOfflineIncome", 1, 2, 300, "领取离线收益", "Collect offline income"),
]


def lab_tasks():
    rows = []
    for i, (key, amount, award, points, cn, en) in enumerate(LAB_TASKS, start=1):
        row = {"id": i, "key": key, "amount": amount, "award": award, "cash_point": points}
        row.update(named(cn.format(amount), en.format(amount)))
        rows.append(row)
    return rows


def shops():
    data = [(1, 6, 0.99, 60, "60k", 0), (2, 30, 4.99, 330, "350k", 0),
            (3, 68, 9.99, 750, "1.2m", 0), (4, 128, 19.99, 1500, "3m", 1)]
    rows = []
    for i, rmb, dollar, gems, coins, remove_ad in data:
        row = {"id": i, "rmb": rmb, "dollar": dollar, "gems": gems, "coins": coins,
               "remove_ad": remove_ad, "war_machine": 0}
        row.update(named("%d钻石" % gems, "%d diamonds" % gems,
                         "并去除广告" if remove_ad else "", "and no more ads" if remove_ad else ""))
        rows.append(row)
    return rows


def endless():
    steps = [(5, 20), (10, 40), (15, 60), (20, 100), (30, 150), (40, 200), (50, 300)]
    return [{"score": s, "award_diamond": a} for s, a in steps]


# Cash bands per source (1 normal level, 2 endless chapter, 3 endless record, 4 new tank):
# (source total from, to, draw from, to) in yuan; draws shrink as a source has paid more.
CASH_BANDS = {
    1: [(0, 5, 0.5, 1.0), (5, 10, 0.3, 0.6), (10, 15, 0.1, 0.3), (15, 20, 0.05, 0.1),
        (20, 100, 0.01, 0.03)],
    2: [(0, 2, 0.05, 0.1), (2, 5, 0.02, 0.05), (5, 100, 0.01, 0.02)],
    3: [(0, 3, 0.3, 0.6), (3, 8, 0.1, 0.3), (8, 100, 0.05, 0.1)],
    4: [(0, 4, 0.5, 1.0), (4, 8, 0.2, 0.5), (8, 100, 0.05, 0.2)],
}


def cash_ranges():
    return [{"id": src, "got1": g1, "got2": g2, "random1": r1, "random2": r2}
            for src, bands in CASH_BANDS.items() for g1, g2, r1, r2 in bands]


TRIP_UNLOCK = {i: need for i, need, _, _ in TRIPS}
# Which fortress an "unlock_trip" task and which shell an "unlock_ammo" task is about (fixed by
# task id in the cash-task code): fortresses 2, 3, 4 for tasks 7, 15, 17, else 5; shells 2, 3,
# 4 for tasks 16, 19, 27, else 5.
CASH_TASKS = [
    # judge_type, target, reward (yuan)
    ("sign", 1, 0.3), ("stage", 1, 0.5), ("unlock_tank", 3, 0.3), ("user_level", 3, 0.3),
    ("stage", 3, 0.3), ("sign", 3, 0.5), ("unlock_trip", TRIP_UNLOCK[2], 0.3),
    ("skill_hole", 3, 0.3), ("stage_endless", 5, 0.3), ("stage_tz", 1, 0.3),
    ("user_level", 5, 0.5), ("unlock_tank", 6, 0.5), ("stage", 6, 0.5), ("sign", 5, 0.5),
    ("unlock_trip", TRIP_UNLOCK[3], 0.5), ("unlock_ammo", 3, 0.5),
    ("unlock_trip", TRIP_UNLOCK[4], 0.8), ("skill_hole", 10, 0.5), ("unlock_ammo", 3, 0.8),
    ("stage_endless", 10, 0.5), ("stage_tz", 3, 0.5), ("user_level", 8, 0.8), ("stage", 10, 0.8),
    ("unlock_trip", TRIP_UNLOCK[5], 1.0), ("sign", 7, 1.0), ("unlock_tank", 10, 0.8),
    ("unlock_ammo", 3, 1.0), ("stage_endless", 20, 1.0), ("stage", 15, 1.0),
    ("unlock_ammo", 3, 1.2),
]
AMMO_OF_TASK = {16: 2, 19: 3, 27: 4}
TRIP_OF_TASK = {7: 2, 15: 3, 17: 4}
AMMO_NAMES = {i: (cn, en) for i, _, _, _, cn, en, _, _ in AMMOS}
TRIP_NAMES = {i: (cn, en) for i, _, cn, en in TRIPS}


def cash_task_texts(task_id, judge, n):
    if judge == "unlock_ammo":
        cn, en = AMMO_NAMES[AMMO_OF_TASK.get(task_id, 5)]
        return "可解锁" + cn, "Be ready to unlock the " + en
    if judge == "unlock_trip":
        cn, en = TRIP_NAMES[TRIP_OF_TASK.get(task_id, 5)]
        return "解锁" + cn, "Unlock " + en
    texts = {
        "sign": ("累计签到%d天", "Sign in on %d days"),
        "stage": ("通关%d关", "Clear %d levels"),
        "unlock_tank": ("解锁第%d辆坦克", "Unlock tank number %d"),
        "user_level": ("达到%d级", "Reach user level %d"),
        "skill_hole": ("使用%d次黑洞", "Use the hole %d times"),
        "stage_endless": ("无尽模式通过%d章", "Clear %d chapters in one endless run"),
        "stage_tz": ("完成%d次挑战", "Finish %d challenge runs"),
    }
    cn, en = texts[judge]
    return cn % n, en % n


def cash_tasks():
    rows = []
    for task_id, (judge, amount, reward) in enumerate(CASH_TASKS, start=1):
        cn, en = cash_task_texts(task_id, judge, amount)
        row = {"id": task_id, "task_id": task_id, "amount": amount,
               "amount_top": max(1, math.ceil(amount * 2 / 3)), "reward_cash": reward,
               "judge_type": judge, "ad_get": task_id % 3 == 0}
        row.update(named(cn, en))
        rows.append(row)
    return rows


def tables(measured=None):
    return [
        ("signs", signs()), ("levels", levels()), ("tanks", tanks()), ("ammos", ammos()),
        ("chapters", chapters(measured)), ("fixed_chapters", fixed_chapters()), ("trips", trips()),
        ("labs", labs()), ("lab_tasks", lab_tasks()), ("shops", shops()),
        ("endless", endless()), ("consts", []), ("cash_ranges", cash_ranges()),
        ("cash_tasks", cash_tasks()),
    ]


def render(measured=None):
    """The configuration text; `measured` as measured_chapters() gives it (read when None)."""
    parts = []
    for name, rows in tables(measured):
        if not rows:
            parts.append('  "%s": []' % name)
            continue
        lines = ",\n".join("    " + json.dumps(r, ensure_ascii=False) for r in rows)
        parts.append('  "%s": [\n%s\n  ]' % (name, lines))
    return "{\n" + ",\n".join(parts) + "\n}\n"


def main():
    text = render()
    if "--stdout" in sys.argv[1:]:
        sys.stdout.write(text)
        return
    with open(OUT, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


if __name__ == "__main__":
    main()
