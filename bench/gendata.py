#!/usr/bin/env python3
"""Writes the benchmark's source data into a folder: about 200 MiB of a
reproducible mix (text-like compressible data, random incompressible data,
zeros, blocks of all three, and many small files).

    gendata.py FOLDER

The same recipe gives the same bytes on every run; scripts/bench keys its
cache on RECIPE below.
"""
import os
import random
import sys

RECIPE = 1
MIB = 1 << 20


def vocabulary(rng, count=3000):
    syllables = [c + v for c in "bcdfghklmnprstvwz" for v in "aeiou"] + ["st", "th", "er", "an", "ion"]
    words = set()
    while len(words) < count:
        words.add("".join(rng.choice(syllables) for _ in range(rng.randint(1, 4))))
    words = sorted(words)
    rng.shuffle(words)
    # Zipf-like frequencies, as in prose.
    cum, total = [], 0.0
    for rank in range(1, count + 1):
        total += 1.0 / rank
        cum.append(total)
    return words, cum


def text_bytes(rng, words, cum, size):
    out, length = [], 0
    while length < size:
        line_words = rng.choices(words, cum_weights=cum, k=rng.randint(4, 16))
        line = " ".join(line_words).capitalize() + rng.choice([".", ".", ".", ",", "?", ";"]) + "\r\n"
        out.append(line)
        length += len(line)
    return "".join(out).encode("ascii")[:size]


def log_bytes(rng, words, cum, size):
    out, length, t = [], 0, 1_700_000_000
    levels = ["INFO", "INFO", "INFO", "DEBUG", "WARN", "ERROR"]
    while length < size:
        t += rng.randint(0, 5)
        line = "%d %-5s [%04x] %s: %s (code %d)\n" % (
            t, rng.choice(levels), rng.randint(0, 0xFFFF), rng.choice(words[:40]),
            " ".join(rng.choices(words, cum_weights=cum, k=rng.randint(3, 9))), rng.randint(0, 999))
        out.append(line)
        length += len(line)
    return "".join(out).encode("ascii")[:size]


def write(folder, name, data):
    path = os.path.join(folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: gendata.py FOLDER")
    folder = sys.argv[1]
    rng = random.Random(20240611)
    words, cum = vocabulary(rng)

    # Large text in 4 MiB pieces, so that memory stays small.
    def text_file(name, size, maker=text_bytes):
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            left = size
            while left:
                piece = min(left, 4 * MIB)
                f.write(maker(rng, words, cum, piece))
                left -= piece

    def random_file(name, size):
        text_file(name, size, lambda rng, _words, _cum, piece: rng.randbytes(piece))

    text_file("text/large.txt", 64 * MIB)
    text_file("text/medium.txt", 16 * MIB + 12345)
    text_file("text/app.log", 8 * MIB + 777, log_bytes)
    random_file("random/large.bin", 48 * MIB)
    random_file("random/medium.bin", 8 * MIB + 4321)
    write(folder, "zeros/large.bin", bytes(32 * MIB))

    # Blocks of 1 to 256 KiB of the three kinds, alternating at random.
    with open(os.path.join(folder, "mixed.bin"), "wb") as f:
        left = 16 * MIB
        while left:
            piece = min(left, rng.randint(1, 256) * 1024)
            kind = rng.randrange(3)
            if kind == 0:
                f.write(text_bytes(rng, words, cum, piece))
            elif kind == 1:
                f.write(rng.randbytes(piece))
            else:
                f.write(bytes(piece))
            left -= piece

    # Many small files, including empty ones.
    for i in range(400):
        size = rng.choice([0, rng.randint(1, 512), rng.randint(512, 32 * 1024), rng.randint(1024, 64 * 1024)])
        kind = rng.randrange(3)
        data = text_bytes(rng, words, cum, size) if kind == 0 else rng.randbytes(size) if kind == 1 else bytes(size)
        write(folder, "small/file%03d.dat" % i, data)


if __name__ == "__main__":
    main()
