#!/usr/bin/env python3
"""soundgen: synthesises the sound effects of the resources folder.

Every sound is described by a block of sounds.txt: the anthems as note lists
(melody, chords, an optional drum pattern) played by simple synthesised
instruments, the stadium effects as recipes of shaped and filtered noise.
This script renders a block into samples, lets sox give it its room and
level, and lets lame encode it as a small mono MP3. Every random choice comes
from the block's own seed, so the same description always gives the same file.

  soundgen.py --list sounds.txt --out DIR [NAME ...]   make the named sounds (all when none)
  soundgen.py --list sounds.txt --check                check every block and print the names
  soundgen.py --list sounds.txt --split DIR            write each block as a list of its own,
                                                       DIR/NAME.txt, leaving unchanged ones untouched

The build makes each sound from its own block (--split), so an edit of one
block synthesises that sound again and no other.
"""

import argparse
import array
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import wave

RATE = 22050
TABLE_SIZE = 4096
TABLE_MASK = TABLE_SIZE - 1


class DescriptionError(Exception):
    pass


# ----------------------------------------------------------------- description

def read_blocks(path):
    """The blocks of the description: (name, {field: value}) in file order."""
    blocks = []
    current = None
    with open(path, encoding="utf-8") as handle:
        for number, raw in enumerate(handle, 1):
            line = raw.rstrip()
            # Comments are whole lines: "#" inside a line is a sharp.
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            if line.startswith("["):
                if not line.endswith("]"):
                    raise DescriptionError(f"{path}:{number}: bad block header")
                current = (line[1:-1].strip(), {})
                blocks.append(current)
            elif line[0] in " \t" and current and current[1].get("_last"):
                # A continuation line adds to the field above it.
                key = current[1]["_last"]
                current[1][key] += " " + line.strip()
            else:
                if current is None or "=" not in line:
                    raise DescriptionError(f"{path}:{number}: expected 'field = value' inside a block")
                key, value = (part.strip() for part in line.split("=", 1))
                current[1][key] = value
                current[1]["_last"] = key
    for _, fields in blocks:
        fields.pop("_last", None)
    return blocks


def block_texts(path):
    """The text of each block as a description of its own: (name, text) in
    file order, without comment and blank lines."""
    texts = []
    with open(path, encoding="utf-8") as handle:
        for raw in handle:
            line = raw.rstrip()
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            if line.startswith("["):
                texts.append([line[1:-1].strip(), ""])
            if texts:
                texts[-1][1] += line + "\n"
    return [(name, text) for name, text in texts]


def write_split(path, out_dir):
    """Writes DIR/NAME.txt for every block, rewriting only those that changed
    so that the build makes only their sounds again."""
    os.makedirs(out_dir, exist_ok=True)
    for name, text in block_texts(path):
        target = os.path.join(out_dir, name + ".txt")
        try:
            with open(target, encoding="utf-8") as handle:
                if handle.read() == text:
                    continue
        except FileNotFoundError:
            pass
        partial = target + ".part"
        with open(partial, "w", encoding="utf-8") as handle:
            handle.write(text)
        os.replace(partial, target)


def parameters(text):
    """'kind a=1 b=x' -> ('kind', {'a': '1', 'b': 'x'})."""
    words = text.split()
    if not words:
        raise DescriptionError("empty recipe")
    params = {}
    for word in words[1:]:
        if "=" not in word:
            raise DescriptionError(f"recipe parameter without '=': {word}")
        key, value = word.split("=", 1)
        params[key] = value
    return words[0], params


NOTE_STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch_frequency(name):
    """'A4' -> 440.0; 'C#5', 'Bb3' likewise."""
    letter = name[0].upper()
    if letter not in NOTE_STEPS:
        raise DescriptionError(f"bad note name: {name}")
    rest = name[1:]
    step = NOTE_STEPS[letter]
    while rest and rest[0] in "#b":
        step += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    try:
        octave = int(rest)
    except ValueError:
        raise DescriptionError(f"bad octave in note: {name}") from None
    midi = 12 * (octave + 1) + step
    return 440.0 * 2 ** ((midi - 69) / 12)


def timed_items(text):
    """'C5:1 r:0.5 ...' -> [('C5', 1.0), ('r', 0.5), ...]."""
    items = []
    for word in text.split():
        if word == "|":
            continue
        if ":" not in word:
            raise DescriptionError(f"expected 'item:beats': {word}")
        item, beats = word.split(":", 1)
        try:
            length = float(beats)
        except ValueError:
            raise DescriptionError(f"bad length: {word}") from None
        if length <= 0:
            raise DescriptionError(f"length must be positive: {word}")
        items.append((item, length))
    return items


def chord_frequencies(symbol):
    """'Dm' -> bass root and the three chord tones around middle C."""
    letter = symbol[0]
    index = 1
    while index < len(symbol) and symbol[index] in "#b":
        index += 1
    root = symbol[:index]
    quality = symbol[index:]
    if quality not in ("", "m", "7", "m7"):
        raise DescriptionError(f"bad chord: {symbol}")
    root_frequency = pitch_frequency(root + "3")
    if letter.upper() in "AB" or root in ("G#", "Ab"):
        root_frequency /= 2  # keep the pad below the melody
    third = 3 if quality.startswith("m") else 4
    tones = [root_frequency * 2 ** (steps / 12) for steps in (0, third, 7)]
    if quality.endswith("7"):
        tones.append(root_frequency * 2 ** (10 / 12))
    return root_frequency / 2, tones


# ------------------------------------------------------------------ instruments

def harmonic_table(amplitudes):
    table = [0.0] * TABLE_SIZE
    for k, amplitude in enumerate(amplitudes, 1):
        if amplitude:
            for i in range(TABLE_SIZE):
                table[i] += amplitude * math.sin(2 * math.pi * k * i / TABLE_SIZE)
    peak = max(abs(v) for v in table) or 1.0
    return [v / peak for v in table]


TIMBRES = {
    # harmonic amplitudes, attack and release in seconds, vibrato depth
    "brass": (harmonic_table([1, 0.8, 0.62, 0.48, 0.36, 0.27, 0.2, 0.14, 0.1, 0.07]), 0.035, 0.09, 0.004),
    "reed": (harmonic_table([1, 0.05, 0.55, 0.04, 0.33, 0.03, 0.2, 0.02, 0.1]), 0.03, 0.07, 0.003),
    "strings": (harmonic_table([1, 0.5, 0.33, 0.25, 0.2, 0.16, 0.12, 0.09]), 0.09, 0.14, 0.006),
    "flute": (harmonic_table([1, 0.18, 0.06, 0.02]), 0.06, 0.1, 0.005),
    "pad": (harmonic_table([1, 0.3, 0.12, 0.05]), 0.12, 0.2, 0.0),
    "bass": (harmonic_table([1, 0.45, 0.15]), 0.02, 0.1, 0.0),
}


def render_tone(out, start, seconds, frequency, timbre, level, sustain=0.85):
    table, attack, release, vibrato = TIMBRES[timbre]
    count = int(seconds * RATE)
    attack_n = max(1, int(attack * RATE))
    release_n = max(1, min(int(release * RATE), count // 2))
    phase = 0.0
    step = frequency * TABLE_SIZE / RATE
    vibrato_step = 2 * math.pi * 5.2 / RATE
    end = min(len(out), start + count + release_n)
    for i in range(end - start):
        if i < attack_n:
            envelope = i / attack_n
        elif i < count:
            # a slight swell into the held part of the note
            envelope = sustain + (1 - sustain) * math.exp(-(i - attack_n) / (0.15 * RATE))
        else:
            envelope = sustain * (1 - (i - count) / release_n)
        if vibrato and i > attack_n * 3:
            phase += step * (1 + vibrato * math.sin(vibrato_step * i))
        else:
            phase += step
        out[start + i] += level * envelope * table[int(phase) & TABLE_MASK]


def render_drum(out, start, kind, level, rng):
    """T timpani, S snare, C cymbal, K kick."""
    if kind == "T":
        seconds, frequency, noise, decay = 0.7, 98.0, 0.25, 0.22
    elif kind == "K":
        seconds, frequency, noise, decay = 0.35, 62.0, 0.1, 0.09
    elif kind == "S":
        seconds, frequency, noise, decay = 0.25, 190.0, 0.9, 0.06
    elif kind == "C":
        seconds, frequency, noise, decay = 0.9, 0.0, 1.0, 0.3
    else:
        raise DescriptionError(f"bad drum: {kind}")
    count = min(int(seconds * RATE), len(out) - start)
    phase = 0.0
    previous = 0.0
    for i in range(count):
        envelope = math.exp(-i / (decay * RATE))
        tone = 0.0
        if frequency:
            # the pitch falls a little after the hit
            phase += 2 * math.pi * frequency * (1 + 0.5 * math.exp(-i / (0.02 * RATE))) / RATE
            tone = math.sin(phase)
        white = rng.uniform(-1, 1)
        if kind == "C":
            sample = white - previous  # bright: a first difference of noise
            previous = white
        else:
            sample = white
        out[start + i] += level * envelope * ((1 - noise) * tone + noise * sample)


# ------------------------------------------------------------------ noise tools

class Resonator:
    """A two-pole band-pass filter (constant peak gain)."""

    def __init__(self, centre, q):
        w = 2 * math.pi * centre / RATE
        alpha = math.sin(w) / (2 * q)
        a0 = 1 + alpha
        self.b0 = alpha / a0
        self.b2 = -alpha / a0
        self.a1 = -2 * math.cos(w) / a0
        self.a2 = (1 - alpha) / a0
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0

    def run(self, samples):
        b0, b2, a1, a2 = self.b0, self.b2, self.a1, self.a2
        x1, x2, y1, y2 = self.x1, self.x2, self.y1, self.y2
        result = array.array("f", bytes(4 * len(samples)))
        for i, x in enumerate(samples):
            y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1 = x1, x
            y2, y1 = y1, y
            result[i] = y
        self.x1, self.x2, self.y1, self.y2 = x1, x2, y1, y2
        return result


def white_noise(rng, count):
    return array.array("f", (rng.uniform(-1, 1) for _ in range(count)))


def smooth_curve(rng, count, points_per_second, low, high):
    """A random curve between low and high through control points, cosine-eased."""
    spacing = max(1, int(RATE / points_per_second))
    points = [rng.uniform(low, high) for _ in range(count // spacing + 2)]
    curve = array.array("f", bytes(4 * count))
    for i in range(count):
        k, offset = divmod(i, spacing)
        t = (1 - math.cos(math.pi * offset / spacing)) / 2
        curve[i] = points[k] + (points[k + 1] - points[k]) * t
    return curve


def add_scaled(out, samples, level, start=0, envelope=None):
    end = min(len(out), start + len(samples))
    if envelope is None:
        for i in range(end - start):
            out[start + i] += level * samples[i]
    else:
        for i in range(end - start):
            out[start + i] += level * samples[i] * envelope[i]


def crowd_layer(rng, count, centre, q, babble):
    """One section of a crowd: band-passed noise whose loudness drifts, with
    a syllable-rate flutter that gives voices their babble."""
    noise = Resonator(centre, q).run(white_noise(rng, count))
    drift = smooth_curve(rng, count, 0.7, 0.35, 1.0)
    flutter = smooth_curve(rng, count, 7.0, 1 - babble, 1.0)
    return array.array("f", (noise[i] * drift[i] * flutter[i] for i in range(count)))


def render_crowd(out, rng, params, peak_at=None):
    """Crowd ambience: several sections of voices, a low rumble and the room.
    With peak_at the whole crowd rises to a roar at that second."""
    count = len(out)
    sections = int(params.get("sections", 5))
    babble = float(params.get("babble", 0.6))
    brightness = float(params.get("brightness", 1.0))
    for _ in range(sections):
        centre = rng.uniform(380, 1500) * brightness
        layer = crowd_layer(rng, count, centre, rng.uniform(0.8, 1.6), babble)
        add_scaled(out, layer, rng.uniform(0.5, 1.0))
    rumble = Resonator(140, 0.7).run(white_noise(rng, count))
    add_scaled(out, rumble, float(params.get("rumble", 0.6)))
    if peak_at is not None:
        # A goal: the crowd jumps up, holds its roar, and settles a little.
        rise = float(params.get("rise", 0.35))
        roar_layers = [crowd_layer(rng, count, rng.uniform(600, 1300) * brightness, 1.1, 0.15) for _ in range(3)]
        envelope = array.array("f", bytes(4 * count))
        start = int(peak_at * RATE)
        for i in range(count):
            t = (i - start) / RATE
            if t < 0:
                envelope[i] = 0.0
            elif t < rise:
                envelope[i] = t / rise
            else:
                envelope[i] = 0.75 + 0.25 * math.exp(-(t - rise) / 1.5)
        for layer in roar_layers:
            add_scaled(out, layer, 2.4, envelope=envelope)


def render_chant(out, rng, params):
    """A chant: the crowd's vowel on a rhythm, repeated from 'chant_at'."""
    pattern = timed_items(params["chant"].replace(",", " "))
    tempo = float(params.get("chant_tempo", 120))
    start = float(params.get("chant_at", 0.5))
    vowel = [Resonator(float(params.get("chant_pitch", 700)), 3.0), Resonator(1150, 4.0)]
    beat = 60.0 / tempo
    t = start
    while t < len(out) / RATE - 0.3:
        for item, beats in pattern:
            if item != "r":
                length = min(int(beats * beat * 0.8 * RATE), len(out) - int(t * RATE))
                if length <= 0:
                    break
                burst = white_noise(rng, length)
                voiced = [a + b for a, b in zip(vowel[0].run(burst), vowel[1].run(burst))]
                envelope = [min(1.0, i / (0.03 * RATE), (length - i) / (0.06 * RATE)) for i in range(length)]
                add_scaled(out, voiced, float(params.get("chant_level", 2.5)), int(t * RATE), envelope)
            t += beats * beat


def render_whistles(out, rng, params):
    for _ in range(int(params.get("whistles", 0))):
        start = rng.uniform(0.3, max(0.4, len(out) / RATE - 1.2))
        frequency = rng.uniform(1900, 3100)
        seconds = rng.uniform(0.25, 0.7)
        glide = rng.uniform(-0.15, 0.25)
        count = int(seconds * RATE)
        phase = 0.0
        level = rng.uniform(0.06, 0.14)
        s = int(start * RATE)
        for i in range(min(count, len(out) - s)):
            f = frequency * (1 + glide * i / count)
            phase += 2 * math.pi * f / RATE
            envelope = min(1.0, i / (0.02 * RATE), (count - i) / (0.05 * RATE))
            out[s + i] += level * envelope * math.sin(phase + 0.3 * math.sin(2 * math.pi * 30 * i / RATE))


def render_drum_pattern(out, rng, text, tempo, level, start_at=0.0):
    pattern = timed_items(text)
    beat = 60.0 / tempo
    t = start_at
    while t < len(out) / RATE - 0.2:
        for item, beats in pattern:
            if item != "r" and t < len(out) / RATE:
                for kind in item.split("+"):
                    render_drum(out, int(t * RATE), kind, level, rng)
            t += beats * beat


def render_horn_blast(out, start, seconds, frequencies, level, rng):
    """An air horn: a reed-like buzz on two close tones, rough and loud."""
    count = int(seconds * RATE)
    s = int(start * RATE)
    phases = [rng.uniform(0, 1) for _ in frequencies]
    for i in range(min(count, len(out) - s)):
        envelope = min(1.0, i / (0.03 * RATE), (count - i) / (0.06 * RATE))
        wobble = 1 + 0.006 * math.sin(2 * math.pi * 6.5 * i / RATE)
        sample = 0.0
        for k, f in enumerate(frequencies):
            phases[k] = (phases[k] + f * wobble / RATE) % 1.0
            # a narrow pulse: the buzz of a membrane horn
            sample += 1.0 if phases[k] < 0.18 else -0.22
        out[s + i] += level * envelope * sample / len(frequencies)


# --------------------------------------------------------------------- recipes

def render_anthem(fields, name):
    tempo = float(fields.get("tempo", 100))
    beat = 60.0 / tempo
    melody = timed_items(fields["melody"])
    chords = timed_items(fields["chords"])
    melody_beats = sum(length for _, length in melody)
    chord_beats = sum(length for _, length in chords)
    if abs(melody_beats - chord_beats) > 1e-6:
        raise DescriptionError(f"{name}: melody has {melody_beats} beats, chords {chord_beats}")
    lead = fields.get("lead", "brass")
    if lead not in TIMBRES:
        raise DescriptionError(f"{name}: unknown instrument {lead}")
    rng = random.Random(fields.get("seed", name))
    seconds = melody_beats * beat + 0.9
    out = array.array("f", bytes(4 * int(seconds * RATE)))
    t = 0.0
    for note, beats in melody:
        if note != "r":
            render_tone(out, int(t * RATE), beats * beat * 0.92, pitch_frequency(note), lead, 0.5)
        t += beats * beat
    t = 0.0
    for symbol, beats in chords:
        bass, tones = chord_frequencies(symbol)
        render_tone(out, int(t * RATE), beats * beat * 0.95, bass, "bass", 0.32)
        for tone in tones:
            render_tone(out, int(t * RATE), beats * beat * 0.97, tone, "pad", 0.1)
        t += beats * beat
    if "drums" in fields:
        render_drum_pattern(out, rng, fields["drums"], tempo, 0.3)
    return out


def render_effect(fields, name):
    kind, params = parameters(fields["recipe"])
    rng = random.Random(int(params.get("seed", 1)))
    seconds = float(params.get("seconds", 4))
    out = array.array("f", bytes(4 * int(seconds * RATE)))
    if kind == "crowd":
        render_crowd(out, rng, params)
    elif kind == "goal":
        render_crowd(out, rng, params, peak_at=float(params.get("peak_at", 0.4)))
    elif kind == "applause":
        render_applause(out, rng, params)
    elif kind == "airhorn":
        render_airhorn(out, rng, params)
    else:
        raise DescriptionError(f"{name}: unknown recipe {kind}")
    if "chant" in params:
        render_chant(out, rng, params)
    if "drums" in params:
        render_drum_pattern(out, rng, params["drums"].replace(",", " "), float(params.get("drum_tempo", 120)),
                            float(params.get("drum_level", 0.5)), float(params.get("drums_at", 0.0)))
    if "horns" in params:
        for blast in params["horns"].split(","):
            at, length = (float(v) for v in blast.split("/"))
            render_horn_blast(out, at, length, [233.0, 277.0], float(params.get("horn_level", 0.5)), rng)
    render_whistles(out, rng, params)
    if kind == "goal" and "claps" in params:
        claps = array.array("f", bytes(4 * len(out)))
        render_applause(claps, rng, {"clappers": params["claps"], "rate": "5", "seconds": str(seconds)})
        add_scaled(out, claps, 0.6)
    return out


def render_applause(out, rng, params):
    """Many clappers, each clapping at its own pace with its own hand sound."""
    clappers = int(params.get("clappers", 30))
    rate = float(params.get("rate", 4.5))
    swell = params.get("swell", "yes") == "yes"
    duration = len(out) / RATE
    for _ in range(clappers):
        centre = rng.uniform(900, 2600)
        resonator = Resonator(centre, rng.uniform(1.5, 3.5))
        period = 1.0 / rng.uniform(rate * 0.8, rate * 1.2)
        t = rng.uniform(0, period)
        stop = duration - rng.uniform(0.0, 0.9) if swell else duration
        level = rng.uniform(0.5, 1.0)
        while t < stop:
            length = int(rng.uniform(0.012, 0.025) * RATE)
            burst = white_noise(rng, length)
            for i in range(length):
                burst[i] *= math.exp(-i / (0.004 * RATE))
            clap = resonator.run(burst)
            start = int(t * RATE)
            loudness = level
            if swell:
                # claps start together and thin out towards the end
                loudness *= min(1.0, t / 0.25 + 0.3)
            add_scaled(out, clap, loudness * 3.0, start)
            t += period * rng.uniform(0.9, 1.1)


def render_airhorn(out, rng, params):
    blasts = params.get("blasts", "0.05/0.8,1.0/1.4")
    low = float(params.get("low", 233.0))
    high = float(params.get("high", 294.0))
    for blast in blasts.split(","):
        at, length = (float(v) for v in blast.split("/"))
        render_horn_blast(out, at, length, [low, high, low * 2.003], 0.8, rng)


# -------------------------------------------------------------------- encoding

def write_wav(path, samples):
    peak = max((abs(v) for v in samples), default=0.0) or 1.0
    scale = 0.9 * 32767 / peak
    data = array.array("h", (int(max(-32767, min(32767, v * scale))) for v in samples))
    if sys.byteorder != "little":
        data.byteswap()
    with wave.open(path, "wb") as handle:
        handle.setnchannels(1)
        handle.setsampwidth(2)
        handle.setframerate(RATE)
        handle.writeframes(data.tobytes())


def make_sound(name, fields, out_dir, work_dir):
    kind = parameters(fields["recipe"])[0]
    samples = render_anthem(fields, name) if kind == "anthem" else render_effect(fields, name)
    dry = os.path.join(work_dir, name + ".dry.wav")
    wet = os.path.join(work_dir, name + ".wav")
    write_wav(dry, samples)
    effects = fields.get("sox", "norm -1").split()
    # -R: sox's own random numbers repeat from run to run; -D: no dither.
    subprocess.run(["sox", "-R", "-D", "-V1", dry, "-r", str(RATE), "-c", "1", wet] + effects, check=True)
    target = os.path.join(out_dir, fields["file"])
    partial = target + ".part"
    bitrate = fields.get("kbps", "40")
    subprocess.run(["lame", "--silent", "--nohist", "-m", "m", "-b", bitrate, "--resample", "22.05",
                    wet, partial], check=True)
    os.replace(partial, target)


def check_blocks(blocks):
    seen = set()
    for name, fields in blocks:
        if name in seen:
            raise DescriptionError(f"{name}: described twice")
        seen.add(name)
        if fields.get("file") != name + ".mp3":
            raise DescriptionError(f"{name}: the file must be '{name}.mp3'")
        if "recipe" not in fields:
            raise DescriptionError(f"{name}: no recipe")
        kind = parameters(fields["recipe"])[0]
        if kind == "anthem":
            for note, _ in timed_items(fields["melody"]):
                if note != "r":
                    pitch_frequency(note)
            for symbol, _ in timed_items(fields["chords"]):
                chord_frequencies(symbol)
            melody = sum(b for _, b in timed_items(fields["melody"]))
            chords = sum(b for _, b in timed_items(fields["chords"]))
            if abs(melody - chords) > 1e-6:
                raise DescriptionError(f"{name}: melody has {melody} beats, chords {chords}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--list", required=True, help="the description (sounds.txt)")
    parser.add_argument("--out", help="the resources folder")
    parser.add_argument("--check", action="store_true", help="check the description and print the names")
    parser.add_argument("--split", metavar="DIR", help="write each block into DIR/NAME.txt as a list of its own")
    parser.add_argument("names", nargs="*", help="the sounds to make (all when none)")
    args = parser.parse_args()
    try:
        blocks = read_blocks(args.list)
        check_blocks(blocks)
        if args.check:
            for name, _ in blocks:
                print(name)
            return 0
        if args.split:
            write_split(args.list, args.split)
            return 0
        if not args.out:
            parser.error("--out is needed to make sounds")
        wanted = set(args.names) if args.names else {name for name, _ in blocks}
        unknown = wanted - {name for name, _ in blocks}
        if unknown:
            raise DescriptionError("not described: " + ", ".join(sorted(unknown)))
        for tool in ("sox", "lame"):
            if not shutil.which(tool):
                raise DescriptionError(f"{tool} is not installed (tools/install-deps installs it)")
        os.makedirs(args.out, exist_ok=True)
        with tempfile.TemporaryDirectory(prefix="soundgen-") as work_dir:
            for name, fields in blocks:
                if name in wanted:
                    make_sound(name, fields, args.out, work_dir)
    except DescriptionError as error:
        print(f"soundgen: {error}", file=sys.stderr)
        return 1
    except subprocess.CalledProcessError as error:
        print(f"soundgen: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
