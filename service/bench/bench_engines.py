#!/usr/bin/env python3
"""Engine benchmarks of parlavox-service on this machine (not tests; nothing here fails).

1. Idle: processes and memory (PSS) of the service and everything below it, a few
   seconds after start, before any request.
2. Cold: the first answer of a direct pair (English to Spanish) and of a pair through
   Spanish (English to French), each on a freshly started service.
3. Warm: 200 words English to French, once the engines run.
4. Fairness: English to Spanish for one client while 8 others send 200-word texts and
   8 KB texts the service must refuse.
5. Glosses: a 200-word text of every glossed pair, first and warm (bench_gloss.py).
"""
import concurrent.futures
import os
import statistics
import sys
import threading
import time
import urllib.error
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bench_service import TEXT as LONG_TEXT, family, ms as summary, pss_mib  # noqa: E402
import bench_gloss  # noqa: E402
from bench_gloss import Service  # noqa: E402

TEXT = " ".join(LONG_TEXT.split()[:200])  # the most the program sends


def memory(pids):
    """RSS and PSS of the processes, in MiB."""
    rss = 0
    for p in pids:
        try:
            with open("/proc/%d/status" % p) as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        rss += int(line.split()[1])
        except OSError:
            pass
    return rss / 1024, pss_mib(pids)


def timed(call, runs):
    """Milliseconds of each of `runs` calls."""
    times = []
    for _ in range(runs):
        t = time.perf_counter()
        call()
        times.append((time.perf_counter() - t) * 1000)
    return times


def post(base, code, text):
    body = urllib.parse.urlencode({"lp": code, "trtext": text}).encode()
    try:
        with urllib.request.urlopen(base + "translate", body, timeout=120) as r:
            return r.status, r.read()
    except urllib.error.HTTPError as e:
        return e.code, e.read()


def main():
    binary = sys.argv[1]
    extra = sys.argv[2:]
    print("service:", binary, " ".join(extra))

    s = Service(binary, extra)
    try:
        time.sleep(3)
        pids = family(s.process.pid)
        rss, pss = memory(pids)
        print("1. idle 3 s after start: %d processes, RSS %.0f MiB, PSS %.0f MiB" %
              (len(pids), rss, pss))
        time.sleep(27)
        pids = family(s.process.pid)
        rss, pss = memory(pids)
        print("   idle 30 s after start: %d processes, RSS %.0f MiB, PSS %.0f MiB" %
              (len(pids), rss, pss))
    finally:
        s.close()

    for code, what in (("en_es", "direct"), ("en_fr", "through Spanish")):
        s = Service(binary, extra)
        try:
            t = time.perf_counter()
            status, _ = post(s.base, code, "The house is big.")
            print("2. first answer, %s (%s): %.0f ms, status %d" %
                  (code, what, (time.perf_counter() - t) * 1000, status))
        finally:
            s.close()

    s = Service(binary, extra)
    try:
        post(s.base, "en_fr", "Hello.")
        post(s.base, "en_es", "Hello.")
        status, _ = post(s.base, "en_fr", TEXT)
        print("3. 200 words en_fr warm (status %d):" % status,
              summary(timed(lambda: post(s.base, "en_fr", TEXT), 20)))
        print("   short en_es warm:", summary(timed(lambda: post(s.base, "en_es", "The cat."), 20)))

        stop = threading.Event()
        statuses = {}

        def hog(i):
            text = "1" * 8000 if i % 2 else TEXT.replace("The ", "A ", 1)
            while not stop.is_set():
                st, _ = post(s.base, "en_es", text)
                statuses[st] = statuses.get(st, 0) + 1

        with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
            for i in range(8):
                pool.submit(hog, i)
            time.sleep(1)
            times = timed(lambda: post(s.base, "en_es", "The cat."), 20)
            stop.set()
        print("4. short en_es while 8 clients send 200 words and 8 KB of digits:",
              summary(times))
        print("   the 8 clients' answers by status:", dict(sorted(statuses.items())))
        pids = family(s.process.pid)
        rss, pss = memory(pids)
        print("   after: %d processes, RSS %.0f MiB, PSS %.0f MiB" % (len(pids), rss, pss))
    finally:
        s.close()

    print("5. ", end="")
    bench_gloss.timings(binary, extra)


if __name__ == "__main__":
    main()
