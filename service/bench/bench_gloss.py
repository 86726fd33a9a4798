#!/usr/bin/env python3
"""Word-by-word glosses of parlavox-service (not a test; nothing here fails).

For every glossed pair: the first answer of a 200-word text on a fresh service (it reads
the dictionary's index, the Hunspell dictionary and, into English, WordNet's counts),
then the warm median, and the service's memory before and after. With --sentences, the
glosses of gloss_sentences.txt, for reading.

Usage: bench_gloss.py SERVICE [--sentences] [service options...]
"""
import html
import os
import re
import statistics
import subprocess
import sys
import time
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_service import family, pss_mib  # noqa: E402

PAIRS = {"de": ["de_en", "de_fr"], "nl": ["nl_en", "nl_fr"], "en": ["en_nl", "en_de"],
         "fr": ["fr_nl", "fr_de"], "ru": ["ru_en"]}


def sentences():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "gloss_sentences.txt")
    by_language = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                language, text = line.rstrip("\n").split("\t")
                by_language.setdefault(language, []).append(text)
    return by_language


def two_hundred_words(texts):
    words = []
    while len(words) < 200:
        for t in texts:
            words.extend(t.split())
    return " ".join(words[:200])


class Service:
    def __init__(self, binary, extra):
        self.process = subprocess.Popen([binary, "--listen", "127.0.0.1:0"] + extra,
                                        stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline().strip()
        self.base = line[line.index("http://"):]

    def gloss(self, code, text):
        body = urllib.parse.urlencode({"lp": code, "trtext": text}).encode()
        with urllib.request.urlopen(self.base + "translate", body, timeout=120) as r:
            page = r.read().decode()
        found = re.search(r"word by word: ([^<]*)", page)
        return html.unescape(found.group(1)) if found else page

    def memory(self):
        """RSS and PSS of the service, MiB."""
        rss = 0
        with open("/proc/%d/status" % self.process.pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    rss = int(line.split()[1]) / 1024
        return rss, pss_mib(family(self.process.pid))

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=30)


def timings(binary, extra):
    texts = sentences()
    s = Service(binary, extra)
    try:
        time.sleep(1)
        print("glosses: idle, RSS %.1f MiB, PSS %.1f MiB" % s.memory())
    finally:
        s.close()
    for language, codes in PAIRS.items():
        text = two_hundred_words(texts[language])
        for code in codes:
            s = Service(binary, extra)
            try:
                t = time.perf_counter()
                s.gloss(code, text)
                cold = (time.perf_counter() - t) * 1000
                warm = []
                for _ in range(20):
                    t = time.perf_counter()
                    s.gloss(code, text)
                    warm.append((time.perf_counter() - t) * 1000)
                rss, pss = s.memory()
                print("  %s 200 words: first %.0f ms, warm median %.1f ms (min %.1f), "
                      "then RSS %.0f MiB, PSS %.0f MiB" %
                      (code, cold, statistics.median(warm), min(warm), rss, pss))
            finally:
                s.close()


def show(binary, extra):
    texts = sentences()
    s = Service(binary, extra)
    try:
        for language, codes in PAIRS.items():
            for code in codes:
                print("==", code)
                for text in texts[language]:
                    print("  ", text, " => ", s.gloss(code, text))
    finally:
        s.close()


if __name__ == "__main__":
    args = sys.argv[2:]
    if "--sentences" in args:
        args.remove("--sentences")
        show(sys.argv[1], args)
    else:
        timings(sys.argv[1], args)
