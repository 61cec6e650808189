#!/usr/bin/env python3
"""Synthesises the game's sounds into assets/tankorb/sounds/ as 16-bit mono WAV files.

    tools/soundgen/soundgen.py              rewrite every sound
    tools/soundgen/soundgen.py --out DIR    write them into DIR instead (the tests compare)

Every sound is made from sines, noise and envelopes with a fixed seed per sound, so the files are
the same on every machine. Short effects are one-shots; "Sound_fighting" and the fortress
ambiences "Sound_environment_<id>", played as music, loop without a click (every voice fades in and
out within the loop).
"""
import math
import os
import random
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "assets", "tankorb", "sounds")
RATE = 22050
TAU = 2.0 * math.pi


class Track:
    """A mono buffer of floats that voices are mixed into."""

    def __init__(self, seconds):
        self.samples = [0.0] * int(seconds * RATE)

    def add(self, start, seconds, voice, gain=1.0):
        first = int(start * RATE)
        count = min(int(seconds * RATE), len(self.samples) - first)
        for i in range(count):
            self.samples[first + i] += gain * voice(i / RATE, seconds)

    def wav(self, peak=0.85):
        top = max(1e-9, max(abs(s) for s in self.samples))
        scale = peak / top if top > peak else 1.0
        frames = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s * scale)) * 32767)))
                          for s in self.samples)
        header = b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVE"
        header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
        header += b"data" + struct.pack("<I", len(frames))
        return header + frames


# --- voices: functions of (t, length) -> sample ------------------------------------------------
def decay(rate):
    return lambda t: math.exp(-rate * t)


def tone(freq, env, shape="sine", sweep=0.0):
    """A tone whose frequency moves by `sweep` Hz per second, under the envelope `env`."""
    def voice(t, _length):
        phase = TAU * (freq * t + 0.5 * sweep * t * t)
        if shape == "square":
            s = 1.0 if math.sin(phase) >= 0 else -1.0
        elif shape == "saw":
            s = 2.0 * ((phase / TAU) % 1.0) - 1.0
        elif shape == "tri":
            s = 2.0 * abs(2.0 * ((phase / TAU) % 1.0) - 1.0) - 1.0
        else:
            s = math.sin(phase)
        return s * env(t)
    return voice


def noise(seed, env, smooth=0.0):
    """White noise, low-passed by `smooth` (0 = none, towards 1 = darker)."""
    rng = random.Random(seed)
    state = [0.0]

    def voice(t, _length):
        x = rng.uniform(-1.0, 1.0)
        state[0] = smooth * state[0] + (1.0 - smooth) * x
        return state[0] * env(t)
    return voice


def attack_decay(attack, rate):
    return lambda t: (t / attack if t < attack else math.exp(-rate * (t - attack)))


def note(n):
    """Frequency of MIDI note n."""
    return 440.0 * 2.0 ** ((n - 69) / 12.0)


# --- the sounds -------------------------------------------------------------------------------
def fire(kind):
    tr = Track(0.45)
    tr.add(0, 0.45, noise(10 + kind, decay(14), smooth=0.55), 0.8)
    tr.add(0, 0.35, tone(140 - 12 * kind, decay(10), sweep=-160), 0.9)
    if kind in (10, 11):
        tr.add(0, 0.45, tone(520 if kind == 10 else 300, decay(6), "tri", sweep=-400), 0.4)
    return tr


def explosion(seed, length, rumble):
    tr = Track(length)
    tr.add(0, length, noise(seed, attack_decay(0.005, 5.5), smooth=0.82), 1.0)
    tr.add(0, length, noise(seed + 1, decay(18), smooth=0.2), 0.5)
    tr.add(0, length, tone(rumble, decay(4), sweep=-rumble), 0.8)
    return tr


def glass_break():
    tr = Track(0.9)
    tr.add(0, 0.9, noise(21, decay(9), smooth=0.0), 0.6)
    rng = random.Random(22)
    for _ in range(9):
        start = rng.uniform(0.0, 0.35)
        tr.add(start, 0.5, tone(rng.uniform(2200, 5200), decay(rng.uniform(12, 22))), 0.35)
    return tr


def knock(low, seed, dark):
    tr = Track(0.3)
    tr.add(0, 0.3, tone(low, decay(26)), 1.0)
    tr.add(0, 0.3, tone(low * 2.7, decay(40)), 0.45)
    tr.add(0, 0.08, noise(seed, decay(60), smooth=dark), 0.6)
    return tr


def arpeggio(notes, step, hold, shape="tri", length=None, gain=0.6):
    tr = Track(length or step * len(notes) + hold)
    for i, n in enumerate(notes):
        tr.add(i * step, hold, tone(note(n), attack_decay(0.01, 3.0 / hold), shape), gain)
    return tr


def sparkle(seed, length, low, high, count):
    tr = Track(length)
    rng = random.Random(seed)
    for i in range(count):
        start = length * 0.8 * i / count
        f = low + (high - low) * i / max(1, count - 1)
        tr.add(start, 0.25, tone(f * rng.uniform(0.97, 1.03), decay(18)), 0.4)
    return tr


def whoosh(seed, length, up=True):
    tr = Track(length)
    shape = (lambda t: math.sin(math.pi * t / length) ** 2)
    tr.add(0, length, noise(seed, shape, smooth=0.9 if up else 0.7), 1.0)
    tr.add(0, length, tone(200 if up else 700, shape, sweep=(600 if up else -500) / length), 0.25)
    return tr


def machine(seed, length, base):
    tr = Track(length)
    env = lambda t: min(1.0, t / 0.05) * min(1.0, (length - t) / 0.1)
    tr.add(0, length, tone(base, env, "saw", sweep=base * 0.6 / length), 0.35)
    tr.add(0, length, tone(base * 1.5, env, "square"), 0.08)
    tr.add(0, length, noise(seed, env, smooth=0.85), 0.4)
    return tr


def cheer():
    """The encouragement after a cleared chapter: a drum roll into a bright chord."""
    tr = Track(1.3)
    for i in range(8):
        tr.add(i * 0.045, 0.1, noise(90 + i, decay(40), smooth=0.5), 0.5)
    for n in (72, 76, 79, 84):
        tr.add(0.36, 0.9, tone(note(n), attack_decay(0.01, 3.5), "square"), 0.12)
    tr.add(0.36, 0.6, tone(note(48), decay(6), "tri"), 0.5)
    return tr


def ambience(fortress):
    """Wind in every fortress, with a voice of its own: birds, sand, ice, echoes, waves, fire."""
    length = 8.0
    tr = Track(length)
    swell = lambda t: 0.6 + 0.4 * math.sin(TAU * t / length)
    tr.add(0, length, noise(100 + fortress, swell, smooth=0.97), 1.2)
    rng = random.Random(200 + fortress)
    if fortress == 1:      # grassland: birds
        for _ in range(6):
            s = rng.uniform(0.2, length - 0.5)
            tr.add(s, 0.18, tone(rng.uniform(2500, 3400), lambda t: math.sin(math.pi * t / 0.18), sweep=4000), 0.12)
    elif fortress == 2:    # desert: hissing sand
        tr.add(0, length, noise(300, lambda t: 0.5 + 0.5 * math.sin(TAU * 2 * t / length) ** 2, smooth=0.3), 0.15)
    elif fortress == 3:    # snow: high shimmer
        for _ in range(10):
            tr.add(rng.uniform(0.1, length - 0.6), 0.5, tone(rng.uniform(3000, 4500), decay(8)), 0.05)
    elif fortress == 4:    # canyon: distant echoing knocks
        for i in range(4):
            tr.add(1.0 + 1.7 * i, 0.8, tone(90, decay(5)), 0.25)
    elif fortress == 5:    # coast: waves
        tr.add(0, length, noise(301, lambda t: math.sin(math.pi * ((t / 4.0) % 1.0)) ** 4, smooth=0.8), 0.9)
    else:                  # volcano: low rumble and crackle
        tr.add(0, length, tone(45, lambda t: 0.5), 0.3)
        for _ in range(25):
            tr.add(rng.uniform(0.0, length - 0.05), 0.04, noise(rng.randrange(1 << 30), decay(90)), 0.2)
    return tr


def menu_music():
    """The main screen's tune: eight bars at 120 beats a minute over a I-vi-IV-V bass, with a
    light beat; 16 s that loop (every note has died away before the loop ends)."""
    beat = 0.5
    length = 32 * beat
    tr = Track(length)
    chords = [48, 45, 41, 43]  # C, A minor, F, G: bass roots, one per bar, twice round
    melody = [76, 79, 81, 79, 76, 74, 72, 74,
              72, 76, 79, 76, 74, 72, 69, 72,
              69, 72, 77, 76, 74, 72, 74, 77,
              79, 77, 76, 74, 71, 74, 79, 0]
    for bar in range(8):
        root_note = chords[bar % 4]
        start = bar * 4 * beat
        for step in range(4):
            tr.add(start + step * beat, 0.45, tone(note(root_note), attack_decay(0.01, 6.0), "tri"), 0.35)
        for n in (root_note + 12, root_note + 16 if bar % 4 in (0, 2, 3) else root_note + 15, root_note + 19):
            pad = 4 * beat - 0.1
            tr.add(start, pad, tone(note(n), lambda t, pad=pad: min(1.0, t / 0.05, (pad - t) / 0.2)
                                    * math.exp(-0.9 * t)), 0.05)
    for i, n in enumerate(melody):
        if n:
            tr.add(i * beat, 0.48, tone(note(n), attack_decay(0.01, 5.0), "square"), 0.09)
    for i in range(32):
        tr.add(i * beat, 0.08, noise(400 + i, decay(55), smooth=0.1 if i % 2 else 0.6), 0.18 if i % 2 else 0.3)
    return tr


def sounds():
    out = {}
    for kind in (1, 2, 3, 4, 5, 10, 11):
        out["Sound_fire_ammo%d" % kind] = fire(kind)
    out["Sound_explosion"] = explosion(31, 1.4, 70)
    out["Sound_ammo2_explosion"] = explosion(32, 0.9, 110)
    out["Sound_glassBreak"] = glass_break()
    out["Sound_knockWood"] = knock(320, 41, 0.6)
    out["Sound_knockStone"] = knock(150, 42, 0.2)
    out["Sound_ammo5_disappearance"] = sparkle(51, 0.6, 900, 2600, 7)
    out["Sound_inform"] = arpeggio([76, 83], 0.09, 0.35, "sine")
    out["Sound_congratulation"] = arpeggio([72, 76, 79, 84, 88], 0.08, 0.6)
    out["Sound_skillReady"] = arpeggio([79, 83, 86, 91], 0.05, 0.5, "sine")
    out["Sound_diamondUp"] = sparkle(52, 0.7, 1200, 3200, 6)
    out["Sound_flyGoldOrDiamond"] = sparkle(53, 0.5, 1800, 2800, 4)
    out["Sound_comeBack"] = whoosh(61, 0.5, up=False)
    out["Sound_victory"] = arpeggio([67, 72, 76, 79, 84], 0.12, 0.9, "square", gain=0.35)
    out["Sound_defeat"] = arpeggio([67, 63, 60, 55], 0.22, 0.8, "tri")
    out["Sound_tankAtBirth"] = machine(71, 0.9, 60)
    out["Sound_machine_enter"] = machine(72, 1.2, 90)
    out["Sound_machine_skill"] = machine(73, 1.6, 140)
    out["Sound_machine_born"] = machine(74, 0.8, 110)
    out["Sound_fighting"] = cheer()
    for fortress in range(1, 7):
        out["Sound_environment_%d" % fortress] = ambience(fortress)
    out["bgm"] = menu_music()
    return {name: tr.wav() for name, tr in out.items()}


def main():
    args = sys.argv[1:]
    out = args[args.index("--out") + 1] if "--out" in args else OUT
    os.makedirs(out, exist_ok=True)
    for name, data in sorted(sounds().items()):
        with open(os.path.join(out, name + ".wav"), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
