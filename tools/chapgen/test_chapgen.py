"""Tests of the chapter generator: the random source, the design checks, the generated
templates of every chapter, and the tutorial chapters. Run: python3 -m unittest discover -s tools/chapgen"""
import collections
import json
import math
import os
import tempfile
import unittest

import chapgen

KWIB = json.load(open(chapgen.KWIB, encoding="utf-8"))
ROWS = chapgen.chapter_rows(KWIB)
POSITION = {cid: pos for cid, pos, _ in ROWS}
LEVEL = {cid: lvl for cid, _, lvl in ROWS}


def walk(node):
    yield node
    for child in node.get("children", []):
        yield from walk(child)


def goals_of(tmpl):
    return [n for n in walk(tmpl) if n.get("tag", "").startswith("kwib_goal")]


def all_templates(variant=0):
    return {cid: chapgen.chapter_json(cid, variant, lvl, pos) for cid, pos, lvl in ROWS}


TEMPLATES = all_templates()


class RngTest(unittest.TestCase):
    def test_same_key_same_draws_and_keys_differ(self):
        a, b, c = chapgen.Rng("k"), chapgen.Rng("k"), chapgen.Rng("k2")
        da = [a.next64() for _ in range(20)]
        self.assertEqual(da, [b.next64() for _ in range(20)])
        self.assertNotEqual(da, [c.next64() for _ in range(20)])

    def test_ranges(self):
        r = chapgen.Rng("ranges")
        ints = collections.Counter(r.randint(2, 4) for _ in range(3000))
        self.assertEqual(set(ints), {2, 3, 4}, "both ends are drawn, nothing outside")
        for _ in range(1000):
            x = r.uniform(-0.5, 0.25)
            self.assertTrue(-0.5 <= x < 0.25)
        picks = collections.Counter(r.weighted([("a", 0), ("b", 1), ("c", 3)]) for _ in range(4000))
        self.assertNotIn("a", picks, "a zero weight is never drawn")
        self.assertGreater(picks["c"], 2 * picks["b"])


def box(role, kind, size, pos):
    return chapgen.Piece(role, kind, "box", size, pos)


class CheckTest(unittest.TestCase):
    """Small designs that break one rule each, and one that breaks none."""

    def good(self):
        plat = box("platform", "stone", (0.3, 0.2, 0.3), (0, 0.1, 0))
        goal = box("goal", "wood", (0.12, 0.12, 0.12), (0, 0.2605, 0))
        return [plat, goal]

    def test_a_plain_design_passes(self):
        chapgen.check(self.good(), 1)

    def test_each_broken_rule_is_found(self):
        def overlapping():
            p = self.good()
            p.append(box("goal", "glass", (0.12, 0.12, 0.12), (0.05, 0.2605, 0)))
            return p

        def blocked():
            p = self.good()
            # A tall platform between the tank (z = -2.87) and the goal.
            p.append(box("platform", "stone", (0.4, 0.6, 0.1), (0, 0.3, -0.6)))
            return p

        def post_in_the_way():
            p = self.good()
            p.append(chapgen.Piece("obstacle", "post", "cylinder", (0.08, 0.5), (0, 0.25, -0.5)))
            return p

        def too_wide():
            p = self.good()
            p += [box("platform", "stone", (0.2, 0.2, 0.2), (1.0, 0.1, 0)),
                  box("goal", "wood", (0.12, 0.12, 0.12), (1.0, 0.2605, 0))]
            return p

        def too_high():
            p = self.good()
            p.append(box("goal", "wood", (0.12, 0.12, 0.12), (0, 2.6, 0.5)))
            return p

        def below_the_barrel():
            # Far in front of the rack, the goal would show over the tank.
            p = self.good()
            p += [box("platform", "stone", (0.2, 0.1, 0.2), (0.5, 0.05, -2.5)),
                  box("goal", "wood", (0.12, 0.12, 0.12), (0.5, 0.1605, -2.5))]
            return p

        def on_the_ground():
            return [box("goal", "wood", (0.12, 0.12, 0.12), (0, 0.06, 0))]

        def no_goal():
            return [box("platform", "stone", (0.3, 0.2, 0.3), (0, 0.1, 0))]

        def oversized():
            p = self.good()
            p[1] = box("goal", "wood", (0.3, 0.12, 0.12), (0, 0.2605, 0))
            return p

        cases = [(overlapping, "overlaps"), (blocked, "line of fire"), (post_in_the_way, "line of fire"),
                 (too_wide, "wider"), (too_high, "higher"), (below_the_barrel, "lower than the tank"),
                 (on_the_ground, "on the ground"),
                 (no_goal, "no goal"), (oversized, "larger")]
        for make, reason in cases:
            with self.subTest(make.__name__):
                with self.assertRaises(chapgen.DesignError) as e:
                    chapgen.check(make(), 1)
                self.assertIn(reason, str(e.exception))

    def test_goals_must_span_a_fifth_of_the_screen(self):
        with self.assertRaises(chapgen.DesignError) as e:
            chapgen.check_framing(self.good(), 1)  # one cube in the middle
        self.assertIn("narrower", str(e.exception))
        spread = self.good() + [box("platform", "stone", (0.3, 0.2, 0.3), (0.6, 0.1, 0)),
                                box("goal", "wood", (0.12, 0.12, 0.12), (0.6, 0.2605, 0))]
        chapgen.check_framing(spread, 1)

    def test_the_screen_bounds_follow_the_camera(self):
        # A goal at the rack's origin shows on the screen's middle line; one further right
        # shows further right, one higher shows higher (fractions count from the top).
        at = lambda x, y: chapgen.screen_bounds([box("goal", "wood", (0.1, 0.1, 0.1), (x, y, 0))], 1)
        left, top, right, bottom = at(0, 0.5)
        self.assertAlmostEqual((left + right) / 2, 0.5, places=6)
        self.assertLess(top, bottom)
        self.assertGreater(at(0.4, 0.5)[0], right)
        self.assertLess(at(0, 0.9)[1], top)
        # The camera's narrow view: a near rack's unit shows wider than a far rack's.
        self.assertLess(chapgen.view_width(1), chapgen.view_width(3))

    def test_a_sweeping_bar_may_cross_lines_of_fire_but_not_turn_on_one(self):
        ctx = chapgen.Ctx(chapgen.Rng("bar"), 4, 1)
        p = self.good()
        p.append(chapgen.spinner(ctx, 0.17, -0.4, 0.2, 0.18, 0.12))
        chapgen.check(p, 1)  # it sweeps across the goal's line now and then
        p[-1] = chapgen.spinner(ctx, 0.0, -0.4, 0.2, 0.18, 0.12)
        with self.assertRaises(chapgen.DesignError) as e:
            chapgen.check(p, 1)  # its middle would stand in the line for ever
        self.assertIn("line of fire", str(e.exception))

    def test_a_moving_gate_does_not_block_but_may_not_sweep_into_goals(self):
        ctx = chapgen.Ctx(chapgen.Rng("gate"), 4, 1)
        p = self.good()
        p.append(chapgen.moving_gate(ctx, -0.3, 0.2, 0.4, 0.5, 0.2))
        chapgen.check(p, 1)  # in front of the goal, but it only passes by
        p[-1] = chapgen.moving_gate(ctx, 0.0, 0.25, 0.45, 0.5, 0.2)
        with self.assertRaises(chapgen.DesignError):
            chapgen.check(p, 1)  # its sweep reaches the goal


class FramingTest(unittest.TestCase):
    def test_the_median_chapter_spans_two_fifths_of_the_screen(self):
        widths = []
        for cid, pos, lvl in ROWS:
            pieces, _ = chapgen.design(cid, 0, lvl, pos)
            left, top, right, bottom = chapgen.screen_bounds(pieces, pos)
            widths.append(right - left)
        widths.sort()
        self.assertGreaterEqual(widths[len(widths) // 2], 0.4)
        self.assertGreaterEqual(widths[0], chapgen.FRAME_MIN_WIDTH)


class TemplatesTest(unittest.TestCase):
    def test_every_row_has_a_template_with_goals_of_known_tags(self):
        self.assertEqual(len(TEMPLATES), len(KWIB["chapters"]))
        for cid, tmpl in TEMPLATES.items():
            with self.subTest(chapter=cid):
                self.assertTrue(goals_of(tmpl))
                names = [c["name"] for c in tmpl["children"]]
                self.assertEqual(len(names), len(set(names)), "names are unique")
                for node in tmpl["children"]:
                    self.assertIn(node.get("tag", "Untagged"), chapgen.KNOWN_TAGS)

    def test_goals_are_weightless_bodies_whose_collider_matches_the_mesh(self):
        for cid, tmpl in TEMPLATES.items():
            for g in goals_of(tmpl):
                with self.subTest(chapter=cid, goal=g["name"]):
                    self.assertIs(g["rigidbody"]["useGravity"], False)
                    self.assertGreater(g["rigidbody"]["mass"], 0)
                    mesh, col = g["mesh"], g["colliders"][0]
                    self.assertEqual(len(g["colliders"]), 1)
                    self.assertEqual(mesh["type"], col["type"])
                    self.assertEqual(g["tag"].endswith("_cone"), mesh["type"] == "cone")
                    if mesh["type"] == "box":
                        self.assertEqual(mesh["size"], col["size"])
                        dims = mesh["size"]
                    else:
                        self.assertAlmostEqual(mesh["size"][0], 2 * col["radius"], places=4)
                        self.assertAlmostEqual(mesh["size"][1], col["height"], places=4)
                        dims = mesh["size"]
                    self.assertGreaterEqual(max(dims), 0.1 - 1e-9)
                    # Goals grow with the rack's distance, so that far racks look like near ones.
                    self.assertLessEqual(max(dims), chapgen.max_goal(POSITION[cid]) + 1e-9)
                    kind = g["tag"].split("_")[2]
                    material = g["material"]
                    self.assertEqual(material["kind"] == "glass", kind == "glass")

    def test_static_pieces_have_no_body_and_moving_ones_are_kinematic(self):
        for cid, tmpl in TEMPLATES.items():
            for node in tmpl["children"]:
                tag = node.get("tag", "Untagged")
                with self.subTest(chapter=cid, node=node["name"]):
                    if tag in ("Untagged", "kwib_kqq"):
                        self.assertNotIn("rigidbody", node)
                    if "behaviours" in node:
                        self.assertEqual(tag, "kwib_obstacle", "only obstacles move")
                        self.assertTrue(node["rigidbody"]["isKinematic"])
                        for b in node["behaviours"]:
                            self.assertIn(b["type"], ("Movement", "TurnAround"))

    def test_goals_rest_on_something(self):
        """Every goal's bottom lies on flat platform or goal tops just under it, and its centre is
        over what holds it."""
        for cid in TEMPLATES:
            pieces, _ = chapgen.design(cid, 0, LEVEL[cid], POSITION[cid])
            supports = [p for p in pieces if p.role in ("platform", "goal")]
            for g in (p for p in pieces if p.role == "goal"):
                lo, hi = g.bounds()
                under = []
                for s in supports:
                    slo, shi = s.bounds()
                    if s is not g and 0 <= lo[1] - shi[1] <= 0.001 and all(
                            slo[i] < hi[i] and lo[i] < shi[i] for i in (0, 2)):
                        under.append((slo, shi))
                        self.assertEqual(s.shape, "box", f"chapter {cid}: a piece rests on a round top")
                self.assertTrue(under, f"chapter {cid}: {g.kind} at {g.pos} stands on nothing")
                for i in (0, 2):
                    self.assertGreaterEqual(g.pos[i], min(u[0][i] for u in under), f"chapter {cid}: overhangs")
                    self.assertLessEqual(g.pos[i], max(u[1][i] for u in under), f"chapter {cid}: overhangs")

    def test_variety_grows_with_the_level(self):
        by_level = collections.defaultdict(list)
        for cid, tmpl in TEMPLATES.items():
            by_level[LEVEL[cid]].append(tmpl)
        mean_goals = [sum(len(goals_of(t)) for t in by_level[l]) / len(by_level[l]) for l in range(1, 6)]
        self.assertEqual(mean_goals, sorted(mean_goals), f"more goals at higher levels: {mean_goals}")
        self.assertLess(mean_goals[0] * 1.8, mean_goals[4])

        def kinds(tmpls):
            return {n.get("tag") for t in tmpls for n in walk(t)}

        self.assertNotIn("kwib_goal_bomb", kinds(by_level[1]))
        self.assertNotIn("kwib_obstacle", kinds(by_level[1]) | kinds(by_level[2]))
        for level in (4, 5):
            self.assertTrue({"kwib_goal_bomb", "kwib_goal_stone", "kwib_obstacle", "kwib_kqq",
                             "kwib_goal_glass_cone", "kwib_goal_wood_cone"} <= kinds(by_level[level]))
            moving = [t for t in by_level[level] if any("behaviours" in n for n in walk(t))]
            self.assertGreaterEqual(len(moving), 4, f"level {level} has moving pieces")

    def test_many_variants_can_be_drawn(self):
        for variant in (1, 2, 5, 11):
            for cid, pos, lvl in ROWS:
                chapgen.design(cid, variant, lvl, pos)  # raises when no design fits

    def test_output_is_deterministic_and_follows_the_variant(self):
        a = chapgen.outputs(KWIB, {}, {7, 75})
        self.assertEqual(a, chapgen.outputs(KWIB, {}, {7, 75}))
        self.assertEqual(len(a), 2)
        b = chapgen.outputs(KWIB, {7: 1}, {7, 75})
        key7 = os.path.join(chapgen.CHAPTER_DIR, "7.json")
        key75 = os.path.join(chapgen.CHAPTER_DIR, "75.json")
        self.assertNotEqual(a[key7], b[key7])
        self.assertEqual(a[key75], b[key75])
        json.loads(a[key7])

    def test_variants_are_read_from_the_measured_file(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "m.json")
            self.assertEqual(chapgen.read_variants(path), {})
            with open(path, "w") as f:
                json.dump({"3": {"fire_count": 4, "hard_level": 1, "variant": 2}, "5": {"fire_count": 3,
                                                                                       "hard_level": 1}}, f)
            self.assertEqual(chapgen.read_variants(path), {3: 2, 5: 0})


class TutorialChaptersTest(unittest.TestCase):
    def pieces(self, cid):
        return [p for p in chapgen.design(cid, 0, LEVEL[cid], POSITION[cid])[0] if p.role == "goal"]

    def test_the_first_level_holds_small_structures(self):
        plan = next(r for r in KWIB["fixed_chapters"] if r["ver"] == 4 and r["level"] == 1)
        self.assertEqual({plan[f"chapterId{k}"] for k in range(1, 6)}, chapgen.FIRST_LEVEL_CHAPTERS)
        for cid in chapgen.FIRST_LEVEL_CHAPTERS:
            goals = self.pieces(cid)
            self.assertLessEqual(len(goals), 3, f"chapter {cid}")
            self.assertTrue(all(g.kind != "bomb" for g in goals))

    def test_the_first_shot_is_one_small_easy_stack(self):
        goals = self.pieces(chapgen.GUIDE_FIRST_SHOT)
        self.assertLessEqual(len(goals), 3)
        self.assertEqual(POSITION[chapgen.GUIDE_FIRST_SHOT], 1, "at the nearest distance")

    def test_the_bomb_chapter_holds_a_bomb_with_goals_in_its_reach(self):
        goals = self.pieces(chapgen.GUIDE_BOMB)
        bombs = [g for g in goals if g.kind == "bomb"]
        self.assertTrue(bombs)
        near = [g for g in goals if g.kind != "bomb" and math.dist(g.pos, bombs[0].pos) < 0.5]
        self.assertGreaterEqual(len(near), 3, "the blast (radius 0.5) reaches most goals")

    def test_trial_chapters_suit_their_shell_kinds(self):
        # kind 2: a blast of radius 0.25 at the first goal hit reaches several goals.
        goals = self.pieces(13)
        front = min(goals, key=lambda g: g.pos[2] - 0.01 * g.pos[1])
        self.assertGreaterEqual(sum(math.dist(g.pos, front.pos) <= 0.25 for g in goals), 4)
        # kind 3: goals close together along the flight, within its pick-up radius of 0.2.
        goals = self.pieces(48)
        self.assertTrue(any(sum(math.dist(g.pos, h.pos) <= 0.2 for h in goals) >= 4 for g in goals))
        # kind 4: two stacks side by side, within the span of the two parts.
        goals = self.pieces(115)
        self.assertTrue(any(abs(g.pos[0] - h.pos[0]) > 0.05 and abs(g.pos[0] - h.pos[0]) < 0.2
                            and abs(g.pos[1] - h.pos[1]) < 1e-6 for g in goals for h in goals))
        # kind 5: many goals of one tag within 0.5 of one of them.
        goals = self.pieces(136)
        self.assertTrue(any(sum(h.tag() == g.tag() and math.dist(g.pos, h.pos) <= 0.5 for h in goals) >= 6
                            for g in goals))


if __name__ == "__main__":
    unittest.main()
