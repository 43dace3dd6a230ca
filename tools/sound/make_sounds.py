"""Renders the game's music and sound effects with sox and encodes them with lame.

Usage: make_sounds.py --list            print the MP3 paths this script writes
       make_sounds.py OUTPUT_DIR NAME   write OUTPUT_DIR/sound/NAME.mp3

Every note is a sox "synth" call; sox runs in repeatable mode (-R) without
dither (-D) so the same score always gives the same bytes. The music is
rendered twice in a row through the reverb and the second copy is kept, so the
reverb tail of the last bar rings on into the first one when the track loops.
"""

import os
import subprocess
import sys
import tempfile

RATE = "44100"
SOX = ["sox", "-R", "-D", "-V1"]

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def freq(name):
    """'C5', 'F#4', 'Bb3' -> Hz (A4 = 440)."""
    pitch, rest = name[0], name[1:]
    shift = 0
    if rest and rest[0] in "#b":
        shift = 1 if rest[0] == "#" else -1
        rest = rest[1:]
    semis = NOTE_INDEX[pitch] + shift + 12 * (int(rest) + 1) - 69
    return 440.0 * 2 ** (semis / 12)


def run(args):
    subprocess.run(args, check=True)


class Renderer:
    def __init__(self, work):
        self.work = work
        self.count = 0
        self.cache = {}

    def path(self):
        self.count += 1
        return os.path.join(self.work, f"n{self.count:05d}.wav")

    def note(self, kind, pitch, dur, vol, length=None):
        """One note of `dur` seconds, cut or padded to `length` seconds."""
        length = dur if length is None else length
        key = (kind, pitch, round(dur, 4), vol, round(length, 4))
        if key in self.cache:
            return self.cache[key]
        out = self.path()
        if pitch is None:
            run(SOX + ["-n", "-r", RATE, "-c", "1", out, "trim", "0", f"{length:.4f}"])
        else:
            if isinstance(pitch, tuple):
                f = f"{freq(pitch[0]):.3f}-{freq(pitch[1]):.3f}"
            else:
                f = f"{freq(pitch):.3f}"
            shape = {
                "bell": ["synth", f"{dur:.4f}", "sine", f, "fade", "l", "0.004", f"{dur:.4f}", f"{dur - 0.006:.4f}"],
                "pluck": ["synth", f"{dur:.4f}", "pluck", f, "fade", "q", "0.003", f"{dur:.4f}", f"{dur * 0.6:.4f}"],
                "pad": ["synth", f"{dur:.4f}", "sine", f, "fade", "h", f"{dur * 0.3:.4f}", f"{dur:.4f}", f"{dur * 0.45:.4f}"],
                "bass": ["synth", f"{dur:.4f}", "sine", f, "fade", "q", "0.02", f"{dur:.4f}", f"{dur * 0.7:.4f}"],
                "soft": ["synth", f"{dur:.4f}", "triangle", f, "fade", "h", "0.01", f"{dur:.4f}", f"{dur * 0.8:.4f}"],
            }[kind]
            run(SOX + ["-n", "-r", RATE, "-c", "1", out] + shape + ["vol", f"{vol}",
                                                                  "pad", "0", f"{max(length - dur, 0):.4f}",
                                                                  "trim", "0", f"{length:.4f}"])
        self.cache[key] = out
        return out

    def voice(self, items):
        """Concatenate (kind, pitch, dur, vol) items; a pitch of None is a rest."""
        files = [self.note(kind, pitch, dur, vol) for kind, pitch, dur, vol in items]
        out = self.path()
        run(SOX + files + [out])
        return out

    def events(self, items):
        """Mix (start, kind, pitch, dur, vol) events, each placed at its start time."""
        files = []
        for start, kind, pitch, dur, vol in items:
            n = self.note(kind, pitch, dur, vol)
            placed = self.path()
            run(SOX + [n, placed, "pad", f"{start:.4f}", "0"])
            files.append(placed)
        return self.mix(files)

    def mix(self, files):
        out = self.path()
        if len(files) == 1:
            run(SOX + [files[0], out])
            return out
        args = SOX + ["-m"]
        for f in files:
            args += ["-v", "1", f]
        run(args + [out])
        return out


# ------------------------------------------------------------------ music

BEAT = 0.6          # 100 beats per minute
BAR = 4 * BEAT

CHORDS = [  # twelve bars: I vi IV V | I iii IV V | vi IV I V
    ("C", ["C4", "E4", "G4"]), ("A", ["A3", "C4", "E4"]), ("F", ["F3", "A3", "C4"]), ("G", ["G3", "B3", "D4"]),
    ("C", ["C4", "E4", "G4"]), ("E", ["B3", "E4", "G4"]), ("F", ["F3", "A3", "C4"]), ("G", ["G3", "B3", "D4"]),
    ("A", ["A3", "C4", "E4"]), ("F", ["F3", "A3", "C4"]), ("C", ["C4", "E4", "G4"]), ("G", ["G3", "B3", "D4"]),
]

# melody, one bar per line, as (note, beats); None rests
MELODY = [
    [("E5", 1), ("G5", 0.5), ("E5", 0.5), ("D5", 1), ("C5", 1)],
    [("C5", 1), ("E5", 0.5), ("A5", 0.5), ("G5", 1.5), ("E5", 0.5)],
    [("F5", 1), ("A5", 0.5), ("F5", 0.5), ("E5", 1), ("C5", 1)],
    [("D5", 1.5), ("E5", 0.5), ("D5", 1), (None, 1)],
    [("E5", 1), ("G5", 0.5), ("C6", 0.5), ("B5", 1), ("G5", 1)],
    [("G5", 1), ("E5", 0.5), ("G5", 0.5), ("B5", 1.5), ("G5", 0.5)],
    [("A5", 1), ("F5", 0.5), ("A5", 0.5), ("C6", 1), ("A5", 1)],
    [("G5", 2), ("D5", 1), (None, 1)],
    [("C6", 1), ("B5", 0.5), ("A5", 0.5), ("E5", 1), ("A5", 1)],
    [("A5", 1), ("G5", 0.5), ("F5", 0.5), ("C5", 1), ("F5", 1)],
    [("E5", 1), ("G5", 0.5), ("C6", 0.5), ("G5", 1), ("E5", 1)],
    [("D5", 1), ("E5", 0.5), ("F5", 0.5), ("D5", 1), ("B4", 1)],
]

ROOTS = {"C": "C3", "A": "A2", "F": "F2", "G": "G2", "E": "E3"}


def bgm(r):
    melody = [("pluck", n, b * BEAT, 0.55) if n else ("pluck", None, b * BEAT, 0)
              for bar in MELODY for n, b in bar]
    sparkle = []
    for bar in MELODY:  # a quiet bell an octave up on every downbeat
        n = bar[0][0]
        up = n[:-1] + str(int(n[-1]) + 1)
        sparkle += [("bell", up, BEAT, 0.12), ("bell", None, 3 * BEAT, 0)]
    pads = [[("pad", chord[i], BAR, 0.13) for _, chord in CHORDS] for i in range(3)]
    bass = []
    for root, _ in CHORDS:
        low = ROOTS[root]
        fifth = {"C3": "G2", "A2": "E2", "F2": "C3", "G2": "D3", "E3": "B2"}[low]
        bass += [("bass", low, BEAT, 0.35), ("bass", low, BEAT, 0.22),
                 ("bass", fifth, BEAT, 0.3), ("bass", low, BEAT, 0.22)]
    voices = [r.voice(melody), r.voice(sparkle), r.voice(bass)] + [r.voice(p) for p in pads]
    one = r.mix(voices)
    total = len(CHORDS) * BAR
    twice = r.path()
    run(SOX + [one, one, twice, "reverb", "35", "50", "60", "highpass", "60",
               "trim", f"{total:.4f}", f"{total:.4f}"])
    final = r.path()
    run(SOX + [twice, final, "lowpass", "5000", "gain", "-n", "-3"])
    return final


# ------------------------------------------------------------------ effects

def finish(r, wav, tail_reverb=True):
    out = r.path()
    fx = ["reverb", "25", "50", "40"] if tail_reverb else []
    run(SOX + [wav, out] + fx + ["lowpass", "9000", "pad", "0", "0.05", "gain", "-n", "-2"])
    return out


def tap(r):
    return finish(r, r.events([(0, "bell", ("C7", "G6"), 0.07, 0.8)]), tail_reverb=False)


def play_tap(r):
    return finish(r, r.events([(0, "bell", "E6", 0.12, 0.7), (0.07, "bell", "A6", 0.2, 0.7)]))


def good(r):
    notes = ["C6", "E6", "G6", "C7"]
    ev = [(i * 0.08, "bell", n, 0.5, 0.6) for i, n in enumerate(notes)]
    ev += [(0.32, "bell", "E7", 0.5, 0.25), (0.32, "pluck", "C5", 0.5, 0.4)]
    return finish(r, r.events(ev))


def normal(r):
    return finish(r, r.events([(0, "bell", "G5", 0.3, 0.6), (0.14, "bell", "C6", 0.4, 0.6),
                               (0.14, "pluck", "E4", 0.4, 0.3)]))


def bad(r):
    return finish(r, r.events([(0, "soft", ("G4", "E4"), 0.22, 0.6),
                               (0.22, "soft", ("D4", "A3"), 0.38, 0.6)]))


def result(r):
    ev = [(0, "pluck", "C5", 0.2, 0.6), (0.12, "pluck", "E5", 0.2, 0.6), (0.24, "pluck", "G5", 0.2, 0.6)]
    for n in ("C6", "E6", "G6"):
        ev.append((0.4, "bell", n, 1.1, 0.35))
    ev += [(0.4, "pluck", "C4", 1.0, 0.4), (0.4, "pad", "C5", 1.1, 0.2)]
    return finish(r, r.events(ev))


SOUNDS = {"bgm": bgm, "tap": tap, "play_tap": play_tap, "good": good, "normal": normal,
          "bad": bad, "result": result}


def encode(wav, mp3, name):
    os.makedirs(os.path.dirname(mp3), exist_ok=True)
    rate = ["-b", "128"] if name == "bgm" else ["-b", "96"]
    tmp = mp3 + ".part"
    run(["lame", "--quiet", "--noreplaygain", "-q", "2"] + rate + [wav, tmp])
    os.replace(tmp, mp3)  # a failed run never leaves a half-written file behind


def main(argv):
    if len(argv) == 2 and argv[1] == "--list":
        print("\n".join(f"sound/{n}.mp3" for n in sorted(SOUNDS)))
        return 0
    if len(argv) != 3 or argv[2] not in SOUNDS:
        print(__doc__, file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory(prefix="quillmere-sound-") as work:
        wav = SOUNDS[argv[2]](Renderer(work))
        encode(wav, os.path.join(argv[1], "sound", f"{argv[2]}.mp3"), argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
