#!/usr/bin/env python3
"""Synthesises Latchkey's sound effects into assets/sounds/<name>.ogg.

Short, soft sounds in the key of the music (A minor): chimes for what went right, wooden and
brass taps for presses, a muted low "bonk" for a refusal, breaths of filtered noise for panels.
Every sound starts from silence over a few milliseconds and ends at zero, so none clicks; each is
scaled to a peak of its own, below the music's, so that they sit on top of it without covering
it. Standard library only; the output is the same on every run.

    python3 tools/make_sfx.py [OUTPUT_DIR]

Each .ogg is encoded with oggenc (Debian's vorbis-tools) from the same samples.
"""

import array
import math
import random
import sys
from pathlib import Path

from sound_out import write_sound

RATE = 22050  # Hz, mono, 16-bit: what a phone speaker gives back, at half the size


def freq(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix_into(buf, start_s, sound):
    start = int(round(start_s * RATE))
    need = start + len(sound)
    if need > len(buf):
        buf.extend([0.0] * (need - len(buf)))
    for i, v in enumerate(sound):
        buf[start + i] += v


def envelope(n, attack, decay, release):
    """Attack from zero, exponential decay, then a squared fade to zero over the last `release` s."""
    att = max(1, int(attack * RATE))
    rel = max(1, int(release * RATE))
    out = []
    for i in range(n):
        t = i / RATE
        e = math.exp(-t / decay) if decay > 0 else 1.0
        if i < att:
            e *= i / att
        left = n - i
        if left < rel:
            k = left / rel
            e *= k * k
        out.append(e)
    return out


def tone(length, hz, partials=((1, 1.0),), attack=0.004, decay=0.2, release=0.03, glide=0.0, vibrato=0.0):
    """A note of `length` s: partials (harmonic, level); `glide` bends the pitch by that many
    semitones over the note (negative falls), `vibrato` adds a small wobble in semitones."""
    n = int(round(length * RATE))
    env = envelope(n, attack, decay, release)
    phases = [0.0] * len(partials)
    out = []
    for i in range(n):
        t = i / RATE
        bend = glide * (i / n) + vibrato * math.sin(2 * math.pi * 6.0 * t)
        f = hz * 2.0 ** (bend / 12.0)
        s = 0.0
        for k, (h, lv) in enumerate(partials):
            phases[k] += 2 * math.pi * f * h / RATE
            s += lv * math.sin(phases[k])
        out.append(s * env[i])
    return out


def noise(length, seed, low_hz, high_hz, attack=0.003, decay=0.05, release=0.02, sweep=1.0):
    """Band-limited noise: white noise through a one-pole high-pass and low-pass. `sweep`
    multiplies both corners by the end of the sound (above 1 rises, below 1 falls)."""
    rng = random.Random(seed)
    n = int(round(length * RATE))
    env = envelope(n, attack, decay, release)
    lp = hp_in = hp_out = 0.0
    out = []
    for i in range(n):
        k = sweep ** (i / n)
        a_lp = 1 - math.exp(-2 * math.pi * high_hz * k / RATE)
        a_hp = math.exp(-2 * math.pi * low_hz * k / RATE)
        x = rng.uniform(-1.0, 1.0)
        lp += a_lp * (x - lp)
        hp_out = a_hp * (hp_out + lp - hp_in)
        hp_in = lp
        out.append(hp_out * env[i])
    return out


def normalise(buf, peak):
    top = max(abs(v) for v in buf) or 1.0
    return [v * peak / top for v in buf]


BELL = ((1, 1.0), (2, 0.35), (3, 0.12), (4.2, 0.05))
WARM = ((1, 1.0), (2, 0.25), (3, 0.06))
SOFT = ((1, 1.0), (2, 0.12))


def pickup():
    # Two bright notes up a fourth: something is yours now.
    buf = silence(0.45)
    mix_into(buf, 0.0, tone(0.22, freq(81), BELL, decay=0.12, release=0.06))
    mix_into(buf, 0.07, tone(0.38, freq(86), BELL, decay=0.18, release=0.12))
    return normalise(buf, 0.50)


def select():
    # A light tick with a touch of pitch: the item is in hand.
    buf = tone(0.09, freq(88), SOFT, attack=0.002, decay=0.03, release=0.03)
    mix_into(buf, 0.0, noise(0.03, 11, 2500, 7000, decay=0.008, release=0.01))
    return normalise(buf, 0.40)


def use():
    # A warm rising fifth: it fitted.
    buf = silence(0.45)
    mix_into(buf, 0.0, tone(0.20, freq(72), WARM, decay=0.12, release=0.05))
    mix_into(buf, 0.08, tone(0.36, freq(79), WARM, decay=0.16, release=0.12))
    return normalise(buf, 0.50)


def refuse():
    # Soft, two muffled notes a step down: not here, nothing lost. High enough for a phone's
    # speaker, which gives little below a few hundred hertz.
    muffled = ((1, 1.0), (2, 0.22), (3, 0.05))
    buf = silence(0.32)
    mix_into(buf, 0.0, tone(0.14, freq(69), muffled, attack=0.008, decay=0.07, release=0.05))
    mix_into(buf, 0.09, tone(0.22, freq(67), muffled, attack=0.008, decay=0.09, release=0.08, glide=-0.5))
    return normalise(buf, 0.36)


def dial():
    # A ratchet click: a short bright tick and the body of the dial under it.
    buf = noise(0.05, 21, 1800, 6000, attack=0.001, decay=0.008, release=0.015)
    mix_into(buf, 0.0, tone(0.05, 1250, SOFT, attack=0.001, decay=0.012, release=0.015))
    mix_into(buf, 0.018, noise(0.035, 22, 1500, 5000, attack=0.001, decay=0.006, release=0.012))
    return normalise(buf, 0.40)


def tile():
    # A wooden tap: a tone that drops as it dies, with a little grit.
    buf = tone(0.10, 520, ((1, 1.0), (2.7, 0.18)), attack=0.001, decay=0.03, release=0.03, glide=-3)
    mix_into(buf, 0.0, noise(0.03, 31, 800, 4000, attack=0.001, decay=0.008, release=0.01))
    return normalise(buf, 0.42)


def button():
    # A press on a brass push: a click and a short low thock.
    buf = tone(0.09, 330, ((1, 1.0), (2, 0.2), (3, 0.1)), attack=0.001, decay=0.025, release=0.03, glide=-2)
    mix_into(buf, 0.0, noise(0.025, 41, 2000, 7000, attack=0.001, decay=0.006, release=0.01))
    return normalise(buf, 0.42)


def open_():
    # A bolt drawn back, then the chord of A minor climbing: it is open.
    buf = silence(0.85)
    mix_into(buf, 0.0, [0.5 * v for v in noise(0.08, 51, 400, 3000, attack=0.002, decay=0.03, release=0.03)])
    mix_into(buf, 0.0, tone(0.08, 180, SOFT, attack=0.001, decay=0.03, release=0.03, glide=-4))
    for k, note in enumerate((69, 72, 76, 81)):
        mix_into(buf, 0.09 + 0.07 * k, tone(0.60 - 0.07 * k, freq(note), BELL, decay=0.22, release=0.2))
    return normalise(buf, 0.52)


def door():
    # A slow hinge: a low breath of noise swelling and falling, a deep tone bending up, a soft thud.
    buf = silence(0.95)
    mix_into(buf, 0.0, noise(0.75, 61, 150, 900, attack=0.25, decay=0.6, release=0.35, sweep=1.8))
    mix_into(buf, 0.05, tone(0.60, freq(45), WARM, attack=0.08, decay=0.4, release=0.25, glide=3, vibrato=0.15))
    mix_into(buf, 0.68, tone(0.26, 95, SOFT, attack=0.003, decay=0.07, release=0.1))
    return normalise(buf, 0.50)


def escape():
    # Out: A major rising and held, the room's minor resolved.
    buf = silence(1.5)
    for k, note in enumerate((69, 73, 76, 81)):
        mix_into(buf, 0.11 * k, tone(1.35 - 0.11 * k, freq(note), BELL, attack=0.006, decay=0.55, release=0.45))
    mix_into(buf, 0.0, tone(1.4, freq(45), WARM, attack=0.03, decay=0.8, release=0.5))
    return normalise(buf, 0.55)


def panel_open():
    # A breath upwards: the card slides in.
    buf = noise(0.34, 71, 300, 1400, attack=0.12, decay=0.5, release=0.16, sweep=3.0)
    mix_into(buf, 0.2, tone(0.14, freq(84), SOFT, attack=0.004, decay=0.05, release=0.05))
    return normalise(buf, 0.34)


def panel_close():
    # The same breath downwards: the card slides away.
    buf = noise(0.32, 81, 900, 4000, attack=0.05, decay=0.5, release=0.2, sweep=0.3)
    mix_into(buf, 0.0, tone(0.12, freq(79), SOFT, attack=0.004, decay=0.04, release=0.05))
    return normalise(buf, 0.32)


def shell_button():
    # A round pluck for the menus.
    buf = tone(0.16, freq(76), ((1, 1.0), (2, 0.3), (3, 0.08)), attack=0.002, decay=0.05, release=0.05)
    return normalise(buf, 0.40)


def step():
    # A soft footfall: a low thump and a whisper of air, for moving between views.
    buf = tone(0.11, 260, SOFT, attack=0.003, decay=0.03, release=0.04, glide=-5)
    mix_into(buf, 0.0, noise(0.09, 91, 300, 2000, attack=0.004, decay=0.025, release=0.03))
    return normalise(buf, 0.34)


EFFECTS = {
    'pickup': pickup,
    'select': select,
    'use': use,
    'refuse': refuse,
    'dial': dial,
    'tile': tile,
    'button': button,
    'open': open_,
    'door': door,
    'escape': escape,
    'panel_open': panel_open,
    'panel_close': panel_close,
    'shell_button': shell_button,
    'step': step,
}


def write(out, samples):
    # A few milliseconds of silence either side: the encoder smears a sharp attack backwards, and
    # the file should still begin and end at rest.
    samples = silence(0.006) + list(samples) + silence(0.012)
    pcm = array.array('h', (int(round(max(-1.0, min(1.0, v)) * 32767)) for v in samples))
    # Quality 2: these are short and soft; a tenth of the WAV each.
    write_sound(out, pcm, RATE, 2)


def main():
    default = Path(__file__).resolve().parent.parent / 'assets' / 'sounds'
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else default
    folder.mkdir(parents=True, exist_ok=True)
    total = 0
    for name, make in EFFECTS.items():
        out = folder / f'{name}.ogg'
        samples = make()
        write(out, samples)
        total += out.stat().st_size
        print(f'{out}: {len(samples) / RATE:.2f} s, {out.stat().st_size} bytes')
    print(f'{len(EFFECTS)} effects, {total} bytes')


if __name__ == '__main__':
    main()
