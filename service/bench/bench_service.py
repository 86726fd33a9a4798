#!/usr/bin/env python3
"""Benchmarks of parlavox-service on this machine (not tests; nothing here fails a build).

1. A 200-word English text to French through the warm service, against running Apertium
   afresh for each request (what a service without warm engines would pay).
2. A dictionary page.
3. 50 requests at once, mixed: every one must be answered 200.
4. Memory of the running service with every engine warm (RSS and PSS of the service and
   all its engine processes).
"""
import concurrent.futures
import os
import statistics
import subprocess
import sys
import time
import urllib.parse
import urllib.request

TEXT = (
    "The old town lies on a hill above the river, and every morning the market fills the "
    "square with fruit, bread and flowers. People come from the villages to sell what they "
    "grow, and children run between the stalls while their parents talk about the weather. "
    "In the afternoon the streets are quiet, because most shops close for a few hours and "
    "the heat keeps everyone inside. When the sun goes down, the cafes open their doors "
    "again and music can be heard from the small theatre near the church. Visitors often "
    "say that the best time to see the town is early in the morning, before the buses "
    "arrive, when the light is soft and the air is still cool. The museum has a fine "
    "collection of paintings and old maps, and the library keeps letters written by "
    "famous travellers who stayed here in the last century. A short walk along the river "
    "leads to a bridge built by the Romans, which is still used by farmers with their "
    "carts. If you have time, take the train to the coast, where the beaches are long "
    "and the water is clear. The journey is slow but the view of the valley is wonderful, "
    "and the people you meet are always ready to help."
)

WORDS = ["dog", "house", "run", "beautiful", "quickly", "light", "bank", "set", "ice cream",
         "give up", "geese", "running", "tree", "water", "book", "good", "abaisance", "time",
         "well", "play"]


def post(base, code, text):
    body = urllib.parse.urlencode({"lp": code, "trtext": text}).encode()
    with urllib.request.urlopen(base + "translate", body, timeout=120) as r:
        return r.status, r.read()


def get(base, path):
    with urllib.request.urlopen(base + path, timeout=120) as r:
        return r.status, r.read()


def timed(fn, runs):
    times = []
    for _ in range(runs):
        t = time.perf_counter()
        fn()
        times.append((time.perf_counter() - t) * 1000)
    return times


def summary(times):
    s = sorted(times)
    return "median %.1f ms, p90 %.1f ms, min %.1f ms, max %.1f ms (%d runs)" % (
        statistics.median(s), s[int(len(s) * 0.9) - 1 if len(s) > 1 else 0], s[0], s[-1], len(s))


def family(pid):
    """The service and every process below it."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
        except OSError:
            continue
        ppid = int(stat[stat.rfind(")") + 2:].split()[1])
        children.setdefault(ppid, []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        found.append(p)
        todo.extend(children.get(p, []))
    return found


def memory(pids):
    rss = pss = 0
    for p in pids:
        try:
            with open("/proc/%d/smaps_rollup" % p) as f:
                for line in f:
                    if line.startswith("Rss:"):
                        rss += int(line.split()[1])
                    elif line.startswith("Pss:"):
                        pss += int(line.split()[1])
        except OSError:
            pass
    return rss / 1024, pss / 1024


def main():
    binary = sys.argv[1]
    print("words in the text:", len(TEXT.split()))
    service = subprocess.Popen([binary, "--listen", "127.0.0.1:0"], stdout=subprocess.PIPE,
                               text=True)
    try:
        line = service.stdout.readline().strip()
        base = line[line.index("http://"):]
        # Warm: one request per pair and a dictionary page.
        t = time.perf_counter()
        for code in ("en_fr", "fr_en", "es_en", "it_en", "pt_en", "en_it", "en_pt", "es_fr"):
            post(base, code, "Hello.")
        print("first answers of every engine (start-up warming): %.1f s" % (time.perf_counter() - t))

        status, page = post(base, "en_fr", TEXT)
        assert status == 200 and b"word by word" not in page
        print("\n1. 200 words English to French")
        print("   warm service:            ", summary(timed(lambda: post(base, "en_fr", TEXT), 20)))

        def afresh():
            first = subprocess.run(["apertium", "-u", "eng-spa"], input=TEXT, text=True,
                                   capture_output=True, check=True).stdout
            subprocess.run(["apertium", "-u", "es-fr"], input=first, text=True,
                           capture_output=True, check=True)
        print("   apertium afresh per request:", summary(timed(afresh, 5)))

        print("\n2. dictionary page")
        times = []
        for w in WORDS:
            times += timed(lambda: get(base, "search?q=" + urllib.parse.quote(w)), 3)
        print("   ", summary(times))

        print("\n3. 50 requests at once (30 translations, 20 dictionary pages)")
        jobs = [("t", c) for c in ("en_fr", "fr_en", "en_es", "de_en", "es_fr", "it_en") * 5]
        jobs += [("d", w) for w in WORDS]

        def one(job):
            kind, what = job
            if kind == "t":
                return post(base, what, "The house is big and the garden is green.")[0]
            return get(base, "search?q=" + urllib.parse.quote(what))[0]
        t = time.perf_counter()
        with concurrent.futures.ThreadPoolExecutor(max_workers=50) as pool:
            statuses = list(pool.map(lambda j: (lambda: one(j))(), jobs))
        errors = sum(1 for s in statuses if s != 200)
        print("   %d answered, %d errors, all done in %.0f ms" %
              (len(statuses), errors, (time.perf_counter() - t) * 1000))

        rss, pss = memory(family(service.pid))
        print("\n4. memory, service and its %d processes, every engine warm: RSS %.0f MiB, "
              "PSS %.0f MiB" % (len(family(service.pid)), rss, pss))
        srss, spss = memory([service.pid])
        print("   the service process alone: RSS %.0f MiB, PSS %.0f MiB" % (srss, spss))
    finally:
        service.terminate()
        service.wait(timeout=30)


if __name__ == "__main__":
    main()
