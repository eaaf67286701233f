#!/usr/bin/env python3
"""Writes the program's alarm sound, src/recursos/Alarma.wav.

Three short two-tone chimes and a pause, synthesised here (16-bit mono PCM,
22 050 Hz), so that the sound played in a loop reads as a calm, repeating
reminder. Run it again only to change the sound; the WAV is committed.
"""
import math
import os
import struct
import sys
import wave

FRECUENCIA = 22050
VOLUMEN = 0.45


def tono(hz, segundos, armonico=0.25):
    """A soft bell-like tone: a sine with a little second harmonic, a short
    attack and an exponential decay."""
    n = int(FRECUENCIA * segundos)
    ataque = int(FRECUENCIA * 0.008)
    muestras = []
    for i in range(n):
        t = i / FRECUENCIA
        env = min(1.0, i / ataque) * math.exp(-4.0 * t / segundos)
        v = math.sin(2 * math.pi * hz * t) + armonico * math.sin(4 * math.pi * hz * t)
        muestras.append(env * v / (1 + armonico))
    return muestras


def silencio(segundos):
    return [0.0] * int(FRECUENCIA * segundos)


def main():
    destino = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "src", "recursos", "Alarma.wav")
    senal = []
    for _ in range(3):
        senal += tono(988, 0.16) + tono(784, 0.28) + silencio(0.06)
    senal += silencio(0.7)
    with wave.open(destino, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(FRECUENCIA)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s * VOLUMEN)) * 32767))
                               for s in senal))


if __name__ == "__main__":
    main()
