#!/usr/bin/env python3
"""Validates every chapter by playing it headless, and measures its shells and difficulty.

    tools/chapgen/validate.py build/release/app/tankorb [--jobs 6] [--only 3,17] [--resume]

For each chapter, through the game binary (all runs headless, in challenge mode so that no
new-player bonus or cash multiplier changes the shell count, each with a fresh data folder):
  1. stand check: --battle ID --check-stand 5 --seed 1: gravity on, five seconds without a shot;
     the report must say "stands": true;
  2. play: --battle ID --autoplay --seed S --shells 40 for S = 1..10; at least 5 must win. The
     chapter's fire_count F is the smallest count with which 5 of these runs win (the fifth
     smallest shot count of the winning runs) plus one spare shell; F may not pass 15;
  3. check: the measured F goes into tools/kwibgen/chapters_measured.json and kwib.json is
     regenerated (tools/kwibgen/kwibgen.py); then the same ten seeds play with the chapter's own
     fire_count (no --shells), and at least 5 must still win.
A chapter that fails a step is drawn again by tools/chapgen/chapgen.py with the next variant
number and validated again, up to --max-variants. Then every chapter is graded 1..5
(hard_level) by its measured difficulty -- F, then fewer wins, then more shots -- in five equal
bands. The fixed plans of the first levels (kwib.json "fixed_chapters", the version the game
uses) must go easy first: the first level's chapters grade 1 and no plan gets easier from one
chapter to the next; chapters that break this are drawn again (a few times over) and the
grading is redone. The measured file and kwib.json are written a last time, and a summary is
printed. The runs write the chapters into the asset folder as they go: an interrupted run
leaves it half done, and running again (or chapgen.py) puts it right.

The measured file maps each chapter id to {"fire_count", "hard_level", "wins" (of the 10 runs
with 40 shells), "shots" and "winSeeds" (shots and seeds of those winning runs), "seeds" (the
seeds that won the check with fire_count shells), "checkWins", "variant", "passed"}; chapgen
reads "variant" from it and kwibgen "fire_count" and "hard_level".
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "tools", "kwibgen"))

import chapgen  # noqa: E402

SEEDS = list(range(1, 11))
NEED_WINS = 5
PLAY_SHELLS = 40
# The most shells a chapter may need (the configuration keeps fire_count within 2..15).
MAX_FIRE_COUNT = 15
# The plan version of fixed_chapters that the game selects at start-up.
PLAN_VERSION = 4
STAND_SECONDS = 5
MODE = "tz"


class ReportError(Exception):
    """A run's report is missing or malformed."""


class ValidatorError(Exception):
    """Something is wrong with the set-up, not with a chapter: stop."""


def parse_report(text):
    """The report object in `text`: the whole text, or else the last JSON object in it that
    starts a line (log lines may come before it)."""
    text = text.strip()
    if not text:
        raise ReportError("empty report")
    try:
        value = json.loads(text)
        if isinstance(value, dict):
            return value
    except json.JSONDecodeError:
        pass
    decoder = json.JSONDecoder()
    found = None
    offsets = [0] + [i + 1 for i, ch in enumerate(text) if ch == "\n"]
    for start in offsets:
        if start < len(text) and text[start] == "{":
            try:
                value, _ = decoder.raw_decode(text, start)
            except json.JSONDecodeError:
                continue
            if isinstance(value, dict):
                found = value
    if found is None:
        raise ReportError("no JSON object in the report: " + text[:200])
    return found


def stand_args(chapter_id):
    return ["--battle", str(chapter_id), "--mode", MODE, "--check-stand", str(STAND_SECONDS), "--seed", "1"]


def play_args(chapter_id, seed, shells=None):
    args = ["--battle", str(chapter_id), "--mode", MODE, "--autoplay", "--seed", str(seed)]
    if shells is not None:
        args += ["--shells", str(shells)]
    return args


def stands(report):
    if "stands" not in report:
        raise ReportError("the stand report has no \"stands\"")
    return bool(report["stands"])


def won(report):
    if "verdict" not in report:
        raise ReportError("the play report has no \"verdict\"")
    return report["verdict"] == "victory"


def pick_fire_count(win_shots, need=NEED_WINS):
    """Shells that let `need` of the measured runs win, plus a spare; None with fewer wins."""
    if len(win_shots) < need:
        return None
    return sorted(win_shots)[need - 1] + 1


def difficulty_key(entry):
    """Harder sorts later: more shells, fewer wins (with 40 and with fire_count shells), more
    shots on average; a chapter that never passed sorts after all that did."""
    shots = entry.get("shots") or [0]
    return (not entry.get("passed", False), entry["fire_count"], -entry.get("wins", 0),
            -entry.get("checkWins", 0), sum(shots) / len(shots))


def grade(entries, levels=5):
    """{id: hard_level}: the chapters ranked by difficulty_key (ties by id) in `levels` bands of
    equal size, so every grade has chapters."""
    ranked = sorted(entries, key=lambda cid: (difficulty_key(entries[cid]), cid))
    return {cid: 1 + rank * levels // len(ranked) for rank, cid in enumerate(ranked)}


class ProcessRunner:
    """Runs the game binary headless and returns its report."""

    def __init__(self, game, assets, timeout):
        self.game = game
        self.assets = assets
        self.timeout = timeout

    def __call__(self, args):
        data = tempfile.mkdtemp(prefix="tankorb-validate-")
        report_path = os.path.join(data, "report.json")
        command = [self.game, "--headless", "--assets", self.assets, "--data-dir", data,
                   "--report", report_path] + list(args)
        try:
            done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                  timeout=self.timeout, text=True, errors="replace")
            if not os.path.exists(report_path):
                raise ReportError(f"exit {done.returncode}, no report: {' '.join(command)}\n"
                                  + done.stdout[-2000:])
            with open(report_path, encoding="utf-8") as f:
                return parse_report(f.read())
        except subprocess.TimeoutExpired:
            return {"verdict": "timeout", "stands": False, "moved": ["(timeout)"], "shots": 0}
        finally:
            shutil.rmtree(data, ignore_errors=True)


class Validator:
    """The rounds of generation, stand checks, measured play and checks with the real count.

    `runner(args)` returns a run's report; `generate({id: variant})` writes those chapters;
    `write_config(entries)` writes the measured file and the configuration from it. `start`
    gives the measured entries to begin from (their variants are tried first); `design_levels`
    the design level per chapter (the hard_level used until the final grading); `plans` the
    fixed chapter plans of the first levels, first level first: the chapters of the first plan
    must grade 1 and every plan must not get easier from one chapter to the next, so chapters
    that break that are drawn again (at most `max_grade_rounds` times over)."""

    def __init__(self, runner, generate, write_config, chapter_ids, design_levels, start=None,
                 jobs=6, max_variants=12, log=print, expected_shells=True, plans=(),
                 max_fire=MAX_FIRE_COUNT, max_grade_rounds=8):
        self.runner = runner
        self.generate = generate
        self.write_config = write_config
        self.ids = list(chapter_ids)
        self.design_levels = design_levels
        self.entries = {int(k): dict(v) for k, v in (start or {}).items()}
        self.jobs = jobs
        self.max_variants = max_variants
        self.log = log
        self.expected_shells = expected_shells
        self.plans = [list(p) for p in plans]
        self.max_fire = max_fire
        self.max_grade_rounds = max_grade_rounds
        self.history = {}       # id -> [(variant, outcome)]
        self.first_pass = None  # chapters that passed with the variant they started with
        self.variants = {}      # id -> the variant in use
        self.tried = {}         # id -> the highest variant tried
        self.best = {}          # id -> entry of the best failing variant

    def run_one(self, args):
        """A run's report; a run that gave none (a crash, a chapter that did not load) counts as
        lost and fallen, with the reason in "error"."""
        try:
            return self.runner(args)
        except ReportError as e:
            reason = str(e).strip().splitlines()
            return {"verdict": "error", "stands": False, "moved": ["(no report)"], "shots": 0,
                    "error": reason[-1] if reason else "no report"}

    def run_all(self, jobs_args):
        """Runs every (key, args) at once on the pool; {key: report}."""
        out = {}
        with concurrent.futures.ThreadPoolExecutor(max_workers=self.jobs) as pool:
            futures = {pool.submit(self.run_one, args): key for key, args in jobs_args}
            for future in concurrent.futures.as_completed(futures):
                out[futures[future]] = future.result()
        return out

    def check_shells(self, report, expected):
        if report.get("verdict") in ("timeout", "error"):
            return
        total = report.get("ammoTotal")
        if self.expected_shells and total is not None and total != expected:
            raise ValidatorError(f"chapter {report.get('chapter')}: the run had {total} shells, not "
                                 f"{expected}: a bonus or multiplier is in play")

    def keep_best(self, cid, entry):
        old = self.best.get(cid)
        if old is None or (entry.get("checkWins", -1), entry["wins"]) > (old.get("checkWins", -1), old["wins"]):
            self.best[cid] = entry

    def failing_entry(self, cid, **members):
        entry = {"fire_count": self.max_fire, "hard_level": self.design_levels[cid], "wins": -1,
                 "shots": [], "variant": self.variants[cid], "passed": False}
        entry.update(members)
        return entry

    def rounds(self, pending):
        """Validates `pending` with their current variants; a chapter that fails moves on to its
        next untried variant while it has fewer than max_variants tries in this call. A chapter
        that passes gets its entry; one that never does keeps its earlier entry if that passed,
        else its best failing one. Returns the chapters that passed."""
        tries = {cid: 0 for cid in pending}
        passed = set()
        round_no = 0
        while pending:
            round_no += 1
            self.log(f"round {round_no}: {len(pending)} chapters")
            self.generate({cid: self.variants[cid] for cid in pending})
            failed = {}

            reports = self.run_all([(cid, stand_args(cid)) for cid in pending])
            standing = []
            for cid in pending:
                tries[cid] += 1
                self.tried[cid] = max(self.tried.get(cid, 0), self.variants[cid])
                if stands(reports[cid]):
                    standing.append(cid)
                    continue
                if "error" in reports[cid]:
                    failed[cid] = "error: " + reports[cid]["error"]
                else:
                    failed[cid] = "falls: " + ", ".join(reports[cid].get("moved", []))
                self.keep_best(cid, self.failing_entry(cid))

            reports = self.run_all([((cid, s), play_args(cid, s, PLAY_SHELLS)) for cid in standing for s in SEEDS])
            measured = {}
            for cid in standing:
                shots, seeds = [], []
                for s in SEEDS:
                    r = reports[(cid, s)]
                    self.check_shells(r, PLAY_SHELLS)
                    if won(r):
                        shots.append(int(r["shots"]))
                        seeds.append(s)
                fire = pick_fire_count(shots)
                entry = self.failing_entry(cid, wins=len(shots), shots=shots, winSeeds=seeds)
                if fire is None:
                    failed[cid] = f"wins {len(shots)} of {len(SEEDS)} with {PLAY_SHELLS} shells"
                    self.keep_best(cid, entry)
                elif fire > self.max_fire:
                    failed[cid] = f"needs {fire} shells, more than {self.max_fire}"
                    self.keep_best(cid, entry)
                else:
                    entry["fire_count"] = fire
                    measured[cid] = entry

            if measured:
                # The checks read the configuration: it must hold the measured counts now.
                self.write_config({**self.entries, **measured})
                reports = self.run_all([((cid, s), play_args(cid, s)) for cid in measured for s in SEEDS])
                for cid, entry in measured.items():
                    seeds = []
                    for s in SEEDS:
                        r = reports[(cid, s)]
                        self.check_shells(r, entry["fire_count"])
                        if won(r):
                            seeds.append(s)
                    entry["seeds"] = seeds
                    entry["checkWins"] = len(seeds)
                    if len(seeds) >= NEED_WINS:
                        entry["passed"] = True
                        self.entries[cid] = entry
                        passed.add(cid)
                    else:
                        failed[cid] = f"wins {len(seeds)} of {len(SEEDS)} with its {entry['fire_count']} shells"
                        self.keep_best(cid, entry)

            next_pending = []
            for cid in pending:
                outcome = failed.get(cid, "passed")
                self.history.setdefault(cid, []).append((self.variants[cid], outcome))
                if cid not in failed:
                    continue
                self.log(f"  chapter {cid} variant {self.variants[cid]}: {outcome}")
                if tries[cid] < self.max_variants:
                    self.variants[cid] = self.tried[cid] + 1
                    next_pending.append(cid)
            pending = next_pending

        for cid in tries:
            if cid in passed:
                continue
            if self.entries.get(cid, {}).get("passed"):
                self.variants[cid] = int(self.entries[cid]["variant"])  # back to the one that passed
            else:
                entry = dict(self.best[cid])
                entry["wins"] = max(0, entry["wins"])
                self.entries[cid] = entry
                self.variants[cid] = int(entry["variant"])
        return passed

    def plan_violations(self, levels):
        """Chapters of the plans whose grade breaks the plan's order: in the first plan any above
        1; in every plan those outside its longest run of grades that never fall."""
        bad = set()
        for index, plan in enumerate(self.plans):
            ids = [cid for cid in plan if cid in levels]
            if index == 0:
                bad |= {cid for cid in ids if levels[cid] > 1}
                continue
            keep = longest_non_decreasing([levels[cid] for cid in ids])
            bad |= {cid for i, cid in enumerate(ids) if i not in keep}
        return sorted(bad)

    def validate(self, resume=False):
        self.variants = {cid: int(self.entries.get(cid, {}).get("variant", 0)) for cid in self.ids}
        self.tried = dict(self.variants)
        pending = [cid for cid in self.ids if not (resume and self.entries.get(cid, {}).get("passed"))]
        passed = self.rounds(pending)
        self.first_pass = sorted(cid for cid in passed if self.history[cid][0][1] == "passed")

        # Grades over every chapter measured so far (the others of --only included).
        for fix in range(self.max_grade_rounds):
            levels = grade(self.entries)
            bad = self.plan_violations(levels)
            if not bad:
                break
            self.log(f"plan order, try {fix + 1}: drawing again {bad} (grades "
                     + ", ".join(f"{cid}: {levels[cid]}" for cid in bad) + ")")
            for cid in bad:
                self.variants[cid] = self.tried[cid] + 1
            self.rounds(bad)

        self.generate({cid: self.variants[cid] for cid in self.ids})
        levels = grade(self.entries)
        for cid, level in levels.items():
            self.entries[cid]["hard_level"] = level
        self.write_config(self.entries)
        self.violations = self.plan_violations(levels)
        return self.entries


def longest_non_decreasing(values):
    """Indices of one longest subsequence of `values` that never decreases; among equally long
    ones the one of lower values (the chapters left out are drawn again, and a new draw of an
    early chapter comes out easy more often than hard)."""
    n = len(values)
    if not n:
        return set()
    length = [1] * n
    prev = [-1] * n
    for i in range(n):
        for j in range(i):
            if values[j] <= values[i] and (length[j] + 1, -values[j]) > (length[i], -values[prev[i]] if prev[i] >= 0 else 1):
                length[i], prev[i] = length[j] + 1, j
    i = min(range(n), key=lambda k: (-length[k], values[k], k))
    out = set()
    while i >= 0:
        out.add(i)
        i = prev[i]
    return out


# --- files --------------------------------------------------------------------------------------
def read_measured(path):
    if not os.path.exists(path):
        return {}
    with open(path, encoding="utf-8") as f:
        return {int(k): v for k, v in json.load(f).items()}


def measured_text(entries):
    keys = ["fire_count", "hard_level", "wins", "shots", "winSeeds", "seeds", "checkWins", "variant", "passed"]
    lines = []
    for cid in sorted(entries):
        e = entries[cid]
        ordered = {k: e[k] for k in keys if k in e}
        lines.append(f'  "{cid}": ' + json.dumps(ordered))
    return "{\n" + ",\n".join(lines) + "\n}\n"


def write_files(entries, measured_path, kwib_path):
    """The measured file, then the configuration that kwibgen makes from it."""
    import kwibgen
    with open(measured_path, "w", encoding="utf-8", newline="\n") as f:
        f.write(measured_text(entries))
    text = kwibgen.render(kwibgen.measured_chapters(measured_path))
    with open(kwib_path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("game", help="the game binary, e.g. build/release/app/tankorb")
    parser.add_argument("--jobs", type=int, default=6, help="runs at once (default 6)")
    parser.add_argument("--only", type=chapgen.parse_ids, help="comma-separated chapter ids")
    parser.add_argument("--resume", action="store_true", help="skip chapters already marked passed")
    parser.add_argument("--max-variants", type=int, default=12, help="variants tried per chapter")
    parser.add_argument("--timeout", type=float, default=600, help="seconds a run may take")
    parser.add_argument("--assets", default=chapgen.ASSETS)
    parser.add_argument("--measured", default=chapgen.MEASURED)
    args = parser.parse_args(argv)

    kwib_path = os.path.join(args.assets, "tankorb", "kwib.json")
    with open(kwib_path, encoding="utf-8") as f:
        kwib = json.load(f)
    rows = chapgen.chapter_rows(kwib)
    ids = [cid for cid, _, _ in rows if args.only is None or cid in args.only]
    levels = {cid: level for cid, _, level in rows}
    start = read_measured(args.measured)
    plans = [[row[f"chapterId{k}"] for k in range(1, 6)]
             for row in sorted((r for r in kwib["fixed_chapters"] if r["ver"] == PLAN_VERSION),
                               key=lambda r: r["level"])]

    def generate(variants):
        with open(kwib_path, encoding="utf-8") as f:
            current = json.load(f)
        files = chapgen.outputs(current, variants, set(variants))
        for relative, text in files.items():
            with open(os.path.join(args.assets, relative), "w", encoding="utf-8", newline="\n") as out:
                out.write(text)

    def write_config(entries):
        merged = read_measured(args.measured)
        merged.update(entries)
        write_files(merged, args.measured, kwib_path)

    began = time.time()
    runner = ProcessRunner(os.path.abspath(args.game), os.path.abspath(args.assets), args.timeout)
    validator = Validator(runner, generate, write_config, ids, levels, start, jobs=args.jobs,
                          max_variants=args.max_variants, plans=plans,
                          log=lambda line: print(line, flush=True))
    try:
        entries = validator.validate(resume=args.resume)
    except (ValidatorError, ReportError) as e:
        print(f"validate: {e}", file=sys.stderr)
        return 2
    wall = time.time() - began

    passed = [cid for cid in ids if entries.get(cid, {}).get("passed")]
    failing = [cid for cid in ids if cid not in passed]
    regenerated = {cid: [v for v, _ in h] for cid, h in validator.history.items() if len(h) > 1}
    print(f"chapters: {len(ids)}, passed at the first try: {len(validator.first_pass)}, "
          f"passed in the end: {len(passed)}, failing: {failing}")
    for cid, tried in sorted(regenerated.items()):
        reasons = "; ".join(f"v{v}: {o}" for v, o in validator.history[cid])
        print(f"  chapter {cid}: {reasons}")
    if validator.violations:
        print(f"plan order still broken by {validator.violations}")
    print(f"wall time {wall:.0f} s")
    return 0 if not failing and not validator.violations else 1


if __name__ == "__main__":
    sys.exit(main())
