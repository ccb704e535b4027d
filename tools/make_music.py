#!/usr/bin/env python3
"""Synthesises Latchkey's background music loop, bgSound.ogg.

A calm 16-second piece in A minor: a music-box melody over a soft bass line and a quiet pad,
eight bars of 3/4 at 90 beats a minute. Every note is mixed into a circular buffer, so the tails
of the last bar ring on into the first and the loop has no seam. Standard library only; the
output is the same on every run.

    python3 tools/make_music.py [OUTPUT.ogg|OUTPUT.wav]

An .ogg is encoded with oggenc (Debian's vorbis-tools) from the same samples.
"""

import array
import math
import sys
from pathlib import Path

from sound_out import write_sound

RATE = 22050  # Hz, mono, 16-bit
BPM = 90
BEATS_PER_BAR = 3
BARS = 8
BEAT = 60.0 / BPM  # s
LENGTH = int(round(BARS * BEATS_PER_BAR * BEAT * RATE))  # samples: 16 s

# (root, chord tones) per bar, MIDI note numbers.
CHORDS = [
    (45, (57, 60, 64)),  # Am
    (41, (57, 60, 65)),  # F
    (48, (55, 60, 64)),  # C
    (43, (55, 59, 62)),  # G
    (45, (57, 60, 64)),  # Am
    (41, (57, 60, 65)),  # F
    (38, (57, 62, 65)),  # Dm
    (40, (56, 59, 64)),  # E, leading back to Am
]

# (bar, beat within the bar, length in beats, MIDI note)
MELODY = [
    (0, 0, 2, 76), (0, 2, 1, 72),
    (1, 0, 1, 69), (1, 1, 1, 72), (1, 2, 1, 77),
    (2, 0, 2, 76), (2, 2, 1, 74),
    (3, 0, 2, 71), (3, 2, 1, 67),
    (4, 0, 1, 69), (4, 1, 1, 72), (4, 2, 1, 76),
    (5, 0, 2, 77), (5, 2, 1, 76),
    (6, 0, 2, 74), (6, 2, 1, 72),
    (7, 0, 2, 71), (7, 2, 1, 68),
]


def freq(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def add_note(buf, start_s, hold_s, hz, gain, partials, attack, decay, release, detune=0.0):
    """Mixes one note into the circular buffer.

    partials: (harmonic, relative level) pairs. The level falls as exp(-t / decay) while the note
    is held and then fades to silence over `release` seconds, so every note ends at zero.
    """
    start = int(round(start_s * RATE))
    hold = int(hold_s * RATE)
    rel = int(release * RATE)
    total = hold + rel
    att = max(1, int(attack * RATE))
    steps = [2.0 * math.pi * hz * h * (1.0 + detune) / RATE for h, _ in partials]
    levels = [lv for _, lv in partials]
    n = len(buf)
    for i in range(total):
        t = i / RATE
        env = math.exp(-t / decay) if decay > 0 else 1.0
        if i < att:
            env *= i / att
        if i >= hold:
            k = 1.0 - (i - hold) / rel
            env *= k * k
        if env < 1e-5:
            continue
        s = 0.0
        for step, lv in zip(steps, levels):
            s += lv * math.sin(step * i)
        buf[(start + i) % n] += gain * env * s


def echo(buf, delay_s, taps):
    """Adds decaying copies of the signal, wrapping round the loop like everything else."""
    n = len(buf)
    d = int(round(delay_s * RATE))
    dry = list(buf)
    out = list(buf)
    for k, level in enumerate(taps, start=1):
        shift = (d * k) % n
        for i in range(n):
            out[i] += level * dry[(i - shift) % n]
    return out


def synthesise():
    melody = [0.0] * LENGTH
    backing = [0.0] * LENGTH
    bar_s = BEATS_PER_BAR * BEAT

    for bar, beat, beats, note in MELODY:
        start = bar * bar_s + beat * BEAT
        # A music-box voice: bright at the strike, mellowing as it rings.
        add_note(melody, start, beats * BEAT, freq(note), 0.30,
                 [(1, 1.0), (2, 0.28), (3, 0.10), (4, 0.04)],
                 attack=0.012, decay=0.9, release=0.5)
    melody = echo(melody, BEAT / 2, [0.32, 0.12, 0.04])

    for bar, (root, tones) in enumerate(CHORDS):
        start = bar * bar_s
        # Bass: the root for two beats, its fifth on the third.
        add_note(backing, start, 2 * BEAT, freq(root), 0.34,
                 [(1, 1.0), (2, 0.35), (3, 0.08)], attack=0.02, decay=1.6, release=0.35)
        add_note(backing, start + 2 * BEAT, BEAT, freq(root + 7), 0.22,
                 [(1, 1.0), (2, 0.3)], attack=0.02, decay=1.2, release=0.3)
        # Pad: the chord held for the bar, two slightly detuned voices for warmth.
        for tone in tones:
            for detune in (-0.0012, 0.0012):
                add_note(backing, start, bar_s, freq(tone), 0.035,
                         [(1, 1.0), (3, 0.12)], attack=0.45, decay=0, release=0.7, detune=detune)

    mix = [m + b for m, b in zip(melody, backing)]
    mean = sum(mix) / len(mix)
    peak = max(abs(v - mean) for v in mix) or 1.0
    scale = 0.7 * 32767 / peak  # calm: well below full scale
    return array.array('h', (int(round((v - mean) * scale)) for v in mix))


def main():
    default = Path(__file__).resolve().parent.parent / 'assets' / 'music' / 'bgSound.ogg'
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else default
    out.parent.mkdir(parents=True, exist_ok=True)
    samples = synthesise()
    # Vorbis at quality 3: a twentieth of the WAV, and nothing a phone speaker can tell apart.
    write_sound(out, samples, RATE, 3)
    print(f'{out}: {len(samples) / RATE:.2f} s, {out.stat().st_size} bytes')


if __name__ == '__main__':
    main()
