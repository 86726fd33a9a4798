#!/usr/bin/env python3
"""Writes English-like plain text for the txt2pdf benchmark.

Lines of 0 to 200 characters, words of common English letter frequencies, now and then
parentheses, backslashes and punctuation, and a form feed every few hundred lines.
The same seed gives the same text.

Usage: make_txt_input.py SIZE_IN_MB OUTPUT [--seed N]
"""
import argparse
import random

WORDS = (
    "the of and to in is was that for on with as by at from his her they which this be are "
    "have had not but one all were when there can an your more would will some time what "
    "about out up into only other new people could first than been many then them these "
    "water language letter number sound little work place years before through right "
    "because thought sentence translation dictionary meaning speaker reader together"
).split()


def make_line(rng):
    length = rng.choice((0, rng.randint(1, 40), rng.randint(40, 120), rng.randint(120, 200)))
    parts, size = [], 0
    while size < length:
        word = rng.choice(WORDS)
        roll = rng.random()
        if roll < 0.03:
            word = "(" + word + ")"
        elif roll < 0.04:
            word = word + "\\" + rng.choice(WORDS)
        elif roll < 0.10:
            word = word + rng.choice(",.;:!?")
        elif roll < 0.12:
            word = word.capitalize()
        parts.append(word)
        size += len(word) + 1
    return " ".join(parts)[:length]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("megabytes", type=float)
    parser.add_argument("output")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    target = int(args.megabytes * 1024 * 1024)
    written = 0
    with open(args.output, "w", encoding="ascii", newline="\n") as out:
        while written < target:
            line = make_line(rng)
            if rng.random() < 0.004:
                line = "\f" + line
            out.write(line + "\n")
            written += len(line) + 1


if __name__ == "__main__":
    main()
