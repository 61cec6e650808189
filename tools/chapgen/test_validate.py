"""Tests of the chapter validator's logic: reading reports, choosing fire_count and hard_level,
the rounds of regeneration (with a fake game that answers from a table), the measured file and
kwibgen's use of it, and the process runner against a small stand-in program.
Run: python3 -m unittest discover -s tools/chapgen"""
import collections
import json
import os
import stat
import sys
import tempfile
import textwrap
import unittest

import validate

sys.path.insert(0, os.path.join(validate.ROOT, "tools", "kwibgen"))
import kwibgen  # noqa: E402


class ReportTest(unittest.TestCase):
    def test_reports_are_found_in_the_output(self):
        cases = [
            ('{"verdict": "victory", "shots": 3}', {"verdict": "victory", "shots": 3}),
            ('BattleCtrl Awaked. \nline {not json}\n{"verdict": "defeat", "moved": ["a {b}"]}\n',
             {"verdict": "defeat", "moved": ["a {b}"]}),
            ('{\n "stands": true,\n "moved": []\n}\n', {"stands": True, "moved": []}),
            ('{"old": 1}\nlog\n{"verdict": "none"}', {"verdict": "none"}),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(validate.parse_report(text), expected)

    def test_missing_reports_are_errors(self):
        for text in ["", "   \n", "no report here", "[1, 2]", '{"verdict": ']:
            with self.subTest(text=text):
                with self.assertRaises(validate.ReportError):
                    validate.parse_report(text)

    def test_a_report_without_its_member_is_an_error(self):
        with self.assertRaises(validate.ReportError):
            validate.won({"shots": 2})
        with self.assertRaises(validate.ReportError):
            validate.stands({"verdict": "none"})


class MeasureTest(unittest.TestCase):
    def test_fire_count_lets_five_runs_win_plus_a_spare(self):
        cases = [
            ([3, 1, 2, 2, 1], 4),              # the fifth best run needs 3
            ([1, 1, 1, 1, 1, 1, 1, 1, 1, 1], 2),
            ([9, 2, 4, 7, 3, 12, 5], 8),       # sorted 2 3 4 5 7 9 12: five win with 7
            ([1, 2, 3, 4], None),              # four wins are not enough
            ([], None),
        ]
        for shots, expected in cases:
            with self.subTest(shots=shots):
                self.assertEqual(validate.pick_fire_count(shots), expected)

    def test_grades_are_five_equal_bands_by_difficulty(self):
        entries = {cid: {"fire_count": 2 + cid, "wins": 10, "shots": [1 + cid] * 5} for cid in range(1, 11)}
        self.assertEqual(validate.grade(entries), {1: 1, 2: 1, 3: 2, 4: 2, 5: 3, 6: 3, 7: 4, 8: 4, 9: 5, 10: 5})

    def test_grades_rank_by_shells_then_wins_then_shots_and_failing_chapters_last(self):
        entries = {
            1: {"fire_count": 3, "wins": 10, "shots": [2, 2], "passed": True},
            2: {"fire_count": 3, "wins": 6, "shots": [2, 2], "passed": True},    # fewer wins
            3: {"fire_count": 3, "wins": 10, "shots": [2, 3], "passed": True},   # more shots
            4: {"fire_count": 3, "wins": 10, "shots": [2, 2], "passed": True},   # as 1: after it by id
            5: {"fire_count": 9, "wins": 10, "shots": [8], "passed": True},
            6: {"fire_count": 4, "wins": 2, "shots": [3, 3], "passed": False},   # never passed
        }
        levels = validate.grade(entries)
        order = sorted(entries, key=lambda c: levels[c])
        self.assertEqual(order, [1, 4, 3, 2, 5, 6])
        self.assertEqual([levels[c] for c in order], [1, 1, 2, 3, 4, 5])

    def test_plan_order_keeps_the_longest_run_that_never_gets_easier(self):
        cases = [
            ([1, 1, 2, 3, 3], set(range(5))),
            ([1, 3, 2, 2, 4], {0, 2, 3, 4}),   # the 3 breaks it
            ([5, 1, 1, 2, 2], {1, 2, 3, 4}),
            ([2, 1], {1}),                     # of equal lengths, the lower grades
            ([1, 1, 1, 3, 1], {0, 1, 2, 4}),
            ([], set()),
        ]
        for values, keep in cases:
            with self.subTest(values=values):
                self.assertEqual(validate.longest_non_decreasing(values), keep)
        v = validate.Validator(None, None, None, [], {}, plans=[[1, 2, 3], [4, 5, 6]])
        self.assertEqual(v.plan_violations({1: 1, 2: 2, 3: 1, 4: 2, 5: 1, 6: 3}), [2, 4])


class FakeGame:
    """Answers runs from a table keyed by (chapter, variant): whether it stands, the shots of each
    winning seed with 40 shells (None: lost), and the seeds that win with fire_count shells."""

    def __init__(self, table, fire_counts):
        self.table = table
        self.variant = {}
        self.fire_counts = fire_counts  # what the configuration says now
        self.calls = []

    def generate(self, variants):
        self.variant.update(variants)

    def __call__(self, args):
        self.calls.append(tuple(args))
        def value(flag):
            return args[args.index(flag) + 1]

        cid = int(value("--battle"))
        row = self.table.get((cid, self.variant[cid]), {"stands": False})
        assert value("--mode") == "tz"
        if row.get("error"):
            raise validate.ReportError("exit 1, no report")
        if "--check-stand" in args:
            return {"chapter": cid, "stands": row["stands"], "moved": [] if row["stands"] else ["wood 1"]}
        seed = int(value("--seed"))
        if "--shells" in args:
            shells = int(value("--shells"))
            shots = row["shots"][seed - 1]
            verdict = "victory" if shots is not None else "defeat"
            return {"chapter": cid, "verdict": verdict, "shots": shots or shells, "ammoTotal": shells}
        total = self.fire_counts()[cid]
        return {"chapter": cid, "verdict": "victory" if seed in row["check"] else "defeat",
                "shots": 1, "ammoTotal": total}


class ValidatorTest(unittest.TestCase):
    def make(self, table, ids, start=None, max_variants=3):
        self.written = []
        entries_now = {}

        def write_config(entries):
            self.written.append({k: dict(v) for k, v in entries.items()})
            entries_now.clear()
            entries_now.update(entries)

        game = FakeGame(table, lambda: {cid: e["fire_count"] for cid, e in entries_now.items()})
        v = validate.Validator(game, game.generate, write_config, ids, {cid: 1 for cid in ids}, start,
                               jobs=3, max_variants=max_variants, log=lambda line: None)
        return v, game

    def test_rounds_regenerate_failing_chapters_until_they_pass(self):
        wins_all = [2, 2, 3, 2, 4, 2, 2, 3, 2, 2]
        table = {
            # 1 passes at once: fifth best of its wins is 2 -> fire_count 3.
            (1, 0): {"stands": True, "shots": wins_all, "check": set(range(1, 11))},
            # 2 falls at variant 0, passes at variant 1.
            (2, 0): {"stands": False},
            (2, 1): {"stands": True, "shots": [1] * 10, "check": {1, 2, 3, 4, 5}},
            # 3 wins with 40 shells at variant 0 but not with its own count; variant 1 passes.
            (3, 0): {"stands": True, "shots": [5] * 10, "check": {1, 2}},
            (3, 1): {"stands": True, "shots": [6, None, 6, None, 6, None, 6, None, 7, None],
                     "check": {1, 3, 5, 7, 9}},
            # 4 never wins enough; its best variant (the one with most wins) is kept, not passed.
            (4, 0): {"stands": True, "shots": [3, 3, None, None, None, None, None, None, None, None], "check": set()},
            (4, 1): {"stands": True, "shots": [3, 3, 3, 3, None, None, None, None, None, None], "check": set()},
            (4, 2): {"stands": False},
            # 5 never loads: its runs give no report; it ends at its first variant, failing.
            (5, 0): {"error": True}, (5, 1): {"error": True}, (5, 2): {"error": True},
        }
        v, game = self.make(table, [1, 2, 3, 4, 5])
        entries = v.validate()

        self.assertEqual(entries[1]["fire_count"], 3)
        self.assertEqual(entries[1]["wins"], 10)
        self.assertEqual(entries[1]["seeds"], list(range(1, 11)))
        self.assertEqual(entries[1]["variant"], 0)
        self.assertEqual(entries[2]["variant"], 1)
        self.assertEqual(entries[2]["fire_count"], 2)
        self.assertEqual((entries[3]["variant"], entries[3]["fire_count"]), (1, 8))
        self.assertEqual(entries[3]["shots"], [6, 6, 6, 6, 7])
        self.assertEqual(entries[3]["winSeeds"], [1, 3, 5, 7, 9])
        self.assertTrue(all(entries[c]["passed"] for c in (1, 2, 3)))
        self.assertFalse(entries[4]["passed"])
        self.assertEqual((entries[4]["variant"], entries[4]["wins"]), (1, 4))
        self.assertEqual(v.first_pass, [1])
        self.assertEqual([x for x, _ in v.history[4]], [0, 1, 2], "max_variants tries")
        # The chapters end as the variants recorded, so chapgen writes what was validated.
        self.assertEqual((entries[5]["variant"], entries[5]["wins"], entries[5]["passed"]), (0, 0, False))
        self.assertIn("no report", v.history[5][0][1])
        self.assertEqual(game.variant, {1: 0, 2: 1, 3: 1, 4: 1, 5: 0})
        # Grades are written last, over every chapter; the failing ones are the hardest.
        final = self.written[-1]
        self.assertEqual(final[5]["hard_level"], 5)
        self.assertGreater(final[4]["hard_level"], max(final[c]["hard_level"] for c in (1, 2, 3)))
        self.assertLessEqual(final[2]["hard_level"], final[1]["hard_level"])

    def test_chapters_needing_more_than_fifteen_shells_are_drawn_again(self):
        table = {(3, 0): {"stands": True, "shots": [19] * 10, "check": set(range(1, 11))},
                 (3, 1): {"stands": True, "shots": [2] * 10, "check": set(range(1, 11))}}
        v, game = self.make(table, [3])
        entries = v.validate()
        self.assertIn("more than 15", v.history[3][0][1])
        self.assertEqual((entries[3]["variant"], entries[3]["fire_count"]), (1, 3))

    def test_plans_that_get_easier_are_drawn_again_and_a_chapter_keeps_its_passing_variant(self):
        def row(shots):
            return {"stands": True, "shots": [shots] * 10, "check": set(range(1, 11))}

        table = {(1, 0): row(1), (2, 0): row(9), (2, 1): row(1), (3, 0): row(5), (3, 1): row(1),
                 (4, 0): row(2), (5, 0): row(6), (6, 0): row(3), (7, 0): row(4), (8, 0): row(8),
                 (9, 0): row(10), (10, 0): row(11)}  # chapter 5 falls in every other variant
        ids = list(range(1, 11))
        self.written = []
        entries_now = {}

        def write_config(entries):
            self.written.append(entries)
            entries_now.update(entries)

        game = FakeGame(table, lambda: {cid: e["fire_count"] for cid, e in entries_now.items()})
        v = validate.Validator(game, game.generate, write_config, ids, {cid: 1 for cid in ids},
                               jobs=3, max_variants=2, log=lambda line: None,
                               plans=[[1, 2], [3, 4], [5, 6]], max_grade_rounds=2)
        entries = v.validate()
        levels = {cid: e["hard_level"] for cid, e in entries.items()}
        self.assertEqual((entries[2]["variant"], levels[1], levels[2]), (1, 1, 1), "the first plan is all 1")
        # Of 3 and 4 (harder, then easier) the harder one is drawn again, and comes out easier.
        self.assertEqual((entries[3]["variant"], entries[4]["variant"]), (1, 0))
        self.assertLessEqual(levels[3], levels[4])
        # Chapter 5 could not be made easier than 6: it keeps the variant that passed, and the
        # broken order is reported.
        self.assertEqual((entries[5]["variant"], entries[5]["passed"]), (0, True))
        self.assertEqual([x for x, _ in v.history[5]], [0, 1, 2, 3, 4])
        self.assertEqual(game.variant[5], 0, "written back as it was")
        self.assertEqual(v.violations, [5])
        self.assertEqual(sorted(collections.Counter(levels.values()).values()), [2] * 5)

    def test_checks_run_with_the_measured_count_in_the_configuration(self):
        table = {(7, 0): {"stands": True, "shots": [4] * 10, "check": set(range(1, 11))}}
        v, game = self.make(table, [7])
        v.validate()
        checks = [c for c in game.calls if "--autoplay" in c and "--shells" not in c]
        self.assertEqual(len(checks), 10)
        self.assertEqual(self.written[0][7]["fire_count"], 5, "written before the checks ran")

    def test_resume_skips_chapters_that_passed(self):
        table = {(8, 0): {"stands": True, "shots": [1] * 10, "check": set(range(1, 11))}}
        start = {5: {"fire_count": 4, "hard_level": 2, "wins": 9, "shots": [3] * 9, "variant": 3, "passed": True}}
        v, game = self.make(table, [5, 8], start)
        entries = v.validate(resume=True)
        self.assertFalse(any(c[1] == "5" for c in game.calls))
        self.assertEqual(entries[5]["variant"], 3)
        self.assertEqual(game.variant[5], 3, "its recorded variant is written")

    def test_a_run_with_other_shells_than_asked_stops_the_validation(self):
        class Bonus(FakeGame):
            def __call__(self, args):
                r = super().__call__(args)
                if "ammoTotal" in r:
                    r["ammoTotal"] += 5  # a new-player bonus
                return r

        table = {(9, 0): {"stands": True, "shots": [1] * 10, "check": set(range(1, 11))}}
        game = Bonus(table, lambda: {})
        v = validate.Validator(game, game.generate, lambda e: None, [9], {9: 1}, jobs=2, log=lambda line: None)
        with self.assertRaises(validate.ValidatorError):
            v.validate()


class FilesTest(unittest.TestCase):
    def test_kwibgen_takes_measured_values_and_keeps_the_formula_for_the_rest(self):
        with tempfile.TemporaryDirectory() as d:
            measured, kwib = os.path.join(d, "m.json"), os.path.join(d, "kwib.json")
            entries = {3: {"fire_count": 7, "hard_level": 5, "wins": 6, "shots": [6] * 6, "variant": 2,
                           "passed": True}}
            validate.write_files(entries, measured, kwib)
            self.assertEqual(validate.read_measured(measured), {3: entries[3]})
            with open(kwib) as f:
                rows = {r["id"]: r for r in json.load(f)["chapters"]}
            self.assertEqual((rows[3]["fire_count"], rows[3]["hard_level"]), (7, 5))
            formula = {r["id"]: r for r in kwibgen.chapters({})}
            self.assertEqual(rows[4], formula[4])
            self.assertEqual(rows[3]["instance_positon"], formula[3]["instance_positon"])

    def test_kwibgen_refuses_malformed_measured_values(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "m.json")
            for bad in ({"fire_count": 0, "hard_level": 1}, {"fire_count": 3, "hard_level": 6},
                        {"fire_count": "3", "hard_level": 1}, {"hard_level": 1}):
                with self.subTest(bad=bad):
                    with open(path, "w") as f:
                        json.dump({"2": bad}, f)
                    with self.assertRaises(SystemExit):
                        kwibgen.measured_chapters(path)


class ProcessRunnerTest(unittest.TestCase):
    """The runner against a stand-in program that writes its arguments as the report."""

    def program(self, d, body):
        path = os.path.join(d, "game")
        with open(path, "w") as f:
            f.write(f"#!{sys.executable}\n" + textwrap.dedent(body))
        os.chmod(path, os.stat(path).st_mode | stat.S_IEXEC)
        return path

    def test_runs_headless_with_a_fresh_data_folder_and_reads_the_report_file(self):
        with tempfile.TemporaryDirectory() as d:
            game = self.program(d, """
                import json, os, sys
                a = sys.argv[1:]
                data = a[a.index("--data-dir") + 1]
                assert os.path.isdir(data) and not os.listdir(data)
                print("log line")
                with open(a[a.index("--report") + 1], "w") as f:
                    json.dump({"verdict": "victory", "args": a}, f)
                """)
            runner = validate.ProcessRunner(game, "/assets", 30)
            r = runner(validate.play_args(12, 3, 40))
            self.assertEqual(r["verdict"], "victory")
            self.assertEqual(r["args"][:3], ["--headless", "--assets", "/assets"])
            self.assertIn("--battle", r["args"])
            self.assertEqual(r["args"][-2:], ["--shells", "40"])
            data = r["args"][r["args"].index("--data-dir") + 1]
            self.assertFalse(os.path.exists(data), "the data folder is removed")

    def test_a_crash_without_report_is_an_error_and_a_hang_a_lost_run(self):
        with tempfile.TemporaryDirectory() as d:
            crash = self.program(d, "import sys\nprint('boom')\nsys.exit(3)\n")
            with self.assertRaises(validate.ReportError) as e:
                validate.ProcessRunner(crash, "/a", 30)(validate.stand_args(1))
            self.assertIn("exit 3", str(e.exception))
            hang = self.program(d, "import time\ntime.sleep(30)\n")
            r = validate.ProcessRunner(hang, "/a", 0.5)(validate.stand_args(1))
            self.assertFalse(validate.stands(r))
            self.assertFalse(validate.won(r))


if __name__ == "__main__":
    unittest.main()
