#!/usr/bin/env python3
"""Synthesises Pastiva's two sounds into data/sounds (16-bit mono, 44.1 kHz).

Knock: a soft knock on wood, twice, the second lighter: a few damped body
modes of a wooden panel struck by a knuckle, with a short filtered click.
Write: a pen's short scribble: two strokes of band-passed noise that rise and
fall in pitch, like a nib dragged over paper.

Only the standard library is used, and the noise is seeded, so running the
script again gives the same files byte for byte.
"""

import math
import pathlib
import random
import struct
import wave

RATE = 44100
OUTPUT = pathlib.Path(__file__).resolve().parent.parent / "data" / "sounds"


class BandPass:
    """A second-order band-pass filter (the RBJ cookbook's constant-peak form)."""

    def __init__(self, centre, q):
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0
        self.q = q
        self.tune(centre)

    def tune(self, centre):
        w = 2 * math.pi * centre / RATE
        alpha = math.sin(w) / (2 * self.q)
        a0 = 1 + alpha
        self.b0, self.b2 = alpha / a0, -alpha / a0
        self.a1, self.a2 = -2 * math.cos(w) / a0, (1 - alpha) / a0

    def __call__(self, x):
        y = self.b0 * x + self.b2 * self.x2 - self.a1 * self.y1 - self.a2 * self.y2
        self.x2, self.x1 = self.x1, x
        self.y2, self.y1 = self.y1, y
        return y


def knock_hit(samples, start, strength, noise):
    # Wooden panels ring in a few low, quickly damped modes.
    modes = [(196.0, 0.030, 1.0), (412.0, 0.018, 0.55), (731.0, 0.010, 0.30), (1180.0, 0.006, 0.15)]
    click = BandPass(2400.0, 1.2)
    for i in range(start, len(samples)):
        t = (i - start) / RATE
        value = sum(a * math.exp(-t / decay) * math.sin(2 * math.pi * f * t) for f, decay, a in modes)
        if t < 0.004:  # the knuckle's contact
            value += 0.6 * click(noise.uniform(-1, 1)) * (1 - t / 0.004)
        samples[i] += strength * value


def knock():
    noise = random.Random(1)
    samples = [0.0] * int(0.26 * RATE)
    knock_hit(samples, 0, 1.0, noise)
    knock_hit(samples, int(0.115 * RATE), 0.7, noise)
    return samples


def write():
    noise = random.Random(2)
    samples = [0.0] * int(0.22 * RATE)
    strokes = [(0.000, 0.085, 2600.0, 4200.0), (0.105, 0.095, 3800.0, 2400.0)]
    for start, length, low, high in strokes:
        band = BandPass(low, 2.5)
        first = int(start * RATE)
        count = int(length * RATE)
        for n in range(count):
            phase = n / count
            band.tune(low + (high - low) * phase)
            # A quick attack, a body with the nib's grain, a soft release.
            envelope = min(1.0, phase / 0.12) * (1 - phase) ** 1.5
            grain = 0.6 + 0.4 * math.sin(2 * math.pi * 38 * phase * length) ** 2
            samples[first + n] += envelope * grain * band(noise.uniform(-1, 1))
    return samples


def save(name, samples, peak):
    fade = int(0.01 * RATE)  # no click at the end
    for i in range(fade):
        samples[-1 - i] *= i / fade
    scale = peak / max(abs(s) for s in samples)
    frames = b"".join(struct.pack("<h", round(s * scale * 32767)) for s in samples)
    with wave.open(str(OUTPUT / f"{name}.wav"), "wb") as file:
        file.setnchannels(1)
        file.setsampwidth(2)
        file.setframerate(RATE)
        file.writeframes(frames)


def main():
    OUTPUT.mkdir(parents=True, exist_ok=True)
    save("Knock", knock(), 0.5)  # about -6 dBFS: a notification sound, not an alarm
    save("Write", write(), 0.4)


if __name__ == "__main__":
    main()
