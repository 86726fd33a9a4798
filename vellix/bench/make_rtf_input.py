#!/usr/bin/env python3
"""Writes an RTF document of about SIZE_MB megabytes as a rich-text editor writes it:
font and colour tables, a generator stamp, then paragraphs of English-like words with
bold, italic, underline, colour and size changes, centred paragraphs, accented letters
(as \\'xx escapes) and bulleted lists, one paragraph per line ending in \\par and CR LF.

With the style "writers", the paragraphs are instead written as other word processors
write them: each run's control words on one line and its text, with its leading space, on
the next; tables of cells and rows; links whose text is a field result; \\uN escapes and
typographic control words (dashes, quotes).

Usage: make_rtf_input.py SIZE_MB OUTPUT [editor|writers]
"""
import random
import sys

WORDS = (
    "the of and to in is was that for it with as his on be at by had are but from or have "
    "an they which one you were her all she there would their we him been has when who will "
    "more no if out so said what up its about into than them can only other new some could "
    "time these two may then do first any my now such like our over man me even most made "
    "after also did many before must through back years where much your way well down should "
    "because each just those people how too little state good very make world still own see "
    "men work long get here between both life being under never day same another know while "
    "last might us great old year off come since against go came right used take three"
).split()
ACCENTED = ["caf\\'e9", "na\\'efve", "r\\'e9sum\\'e9", "fa\\'e7ade", "M\\'fcller",
            "se\\'f1or", "co\\'f6perate", "d\\'e9j\\'e0", "\\'c9cole", "gar\\'e7on",
            "\\'93quoted\\'94", "it\\'92s", "2\\'bd", "10\\'b0C", "\\'a9 2024"]

HEADER = (
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
    "{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\fswiss\\fcharset0 Tahoma;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;\\red0\\green0\\blue255;"
    "\\red128\\green0\\blue128;}\r\n"
    "{\\*\\generator Riched20 10.0.19041;}\\viewkind4\\uc1 \r\n"
)
BULLET = "{\\pntext\\f1\\'b7\\tab}"
BULLET_FIRST = BULLET + "{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}\\fi-360\\li720 "


def sentence(rng):
    out = []
    for _ in range(rng.randint(6, 18)):
        r = rng.random()
        word = rng.choice(ACCENTED) if r < 0.06 else rng.choice(WORDS)
        r = rng.random()
        if r < 0.05:
            word = "\\b " + word + "\\b0 "
        elif r < 0.09:
            word = "\\i " + word + "\\i0 "
        elif r < 0.11:
            word = "\\ul " + word + "\\ulnone "
        elif r < 0.14:
            word = "\\cf%d %s\\cf0 " % (rng.randint(1, 4), word)
        elif r < 0.16:
            word = "\\fs28 %s\\fs20 " % word
        out.append(word)
    # A word that switches a format off ends with the space that delimits the control word,
    # so the space between it and the next word is a second one, as editors write it.
    text = " ".join(out)
    return text[0].upper() + text[1:] + "."


def paragraph(rng):
    return " ".join(sentence(rng) for _ in range(rng.randint(1, 5)))


def writers_chunk(rng):
    r = rng.random()
    if r < 0.15:
        rows = []
        for _ in range(rng.randint(1, 4)):
            cells = "".join("\\pard\\plain \\s20\\intbl\\ql{\\rtlch \\ltrch\\loch\r\n%s}\\cell"
                            % sentence(rng) for _ in range(3))
            rows.append("\\trowd\\trql\\cellx3000\\cellx6000\\cellx9000" + cells + "\\row")
        return "".join(rows) + "\\pard\\plain \\s0\\ql\r\n"
    runs = []
    for i in range(rng.randint(1, 6)):
        text = sentence(rng)
        r = rng.random()
        if r < 0.1:
            text = ("{\\field{\\*\\fldinst HYPERLINK \"http://example.org/\"}{\\*\\fldrslt \\ul %s}}"
                    % text)
        elif r < 0.2:
            text = "\\ldblquote %s\\rdblquote  \\emdash  na\\u239?ve" % text
        runs.append("{\\rtlch \\ltrch\\loch\\fs24%s\\loch\r\n%s%s}"
                    % ("\\b" if rng.random() < 0.2 else "", " " if i else "", text))
    return "\\pard\\plain \\s0\\ql" + "".join(runs) + "\r\n\\par "


def main():
    size = float(sys.argv[1]) * 1024 * 1024
    style = sys.argv[3] if len(sys.argv) > 3 else "editor"
    rng = random.Random(20240101)
    written = 0
    with open(sys.argv[2], "w", encoding="ascii", newline="") as out:
        out.write(HEADER)
        while style == "writers" and written < size:
            chunk = writers_chunk(rng)
            out.write(chunk)
            written += len(chunk)
        out.write("\\pard\\f0\\fs20 ")
        while written < size:
            r = rng.random()
            if r < 0.08:
                chunk = "\\pard\\qc\\b\\fs28 %s\\b0\\fs20\\par\r\n\\pard " % sentence(rng)
            elif r < 0.16:
                items = [paragraph(rng) for _ in range(rng.randint(2, 5))]
                chunk = "\\pard" + BULLET_FIRST + items[0] + "\\par\r\n"
                chunk += "".join(BULLET + item + "\\par\r\n" for item in items[1:])
                chunk += "\\pard "
            else:
                chunk = paragraph(rng) + "\\par\r\n"
            out.write(chunk)
            written += len(chunk)
        out.write("}\r\n")


if __name__ == "__main__":
    main()
