#!/usr/bin/env python3
"""Benchmarks of parlavox-service on this machine, beside Apertium's own HTTP service (APy)
when it is installed (not tests; nothing here fails a build). One run reports:

1. Start: time until it answers, processes and memory (PSS of every process of the
   service) right after start.
2. Latency per kind of pair, cold (the first request, which may start engines) and warm:
   direct Apertium (en_es), through Spanish (en_fr), a FreeDict gloss (en_de). APy has no
   pivot: en_fr there is two requests, eng|spa then spa|fra; it has no gloss.
3. Memory once those engines run.
4. Throughput at 1, 16 and 64 clients (keep-alive connections, short en_es translations).
5. Slow clients: 200 connections that send half a request and wait, while a plain
   request and a translation are timed.
6. Copies behind HAProxy (service/haproxy/): one copy against two, 16 and 64 clients.

Usage: bench_service.py SERVICE [--seconds N] [--no-apy] [--no-haproxy]
"""
import argparse
import concurrent.futures
import http.client
import os
import shutil
import socket
import statistics
import subprocess
import sys
import threading
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
HAPROXY_CONFIG = os.path.join(HERE, "..", "haproxy", "parlavox-service.cfg")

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
    "and the water is clear."
)
SHORT = "The house is big and the garden is green."
GLOSS = "house garden water book tree"


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def family(pid):
    """The process and every process below it."""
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


def pss_mib(pids):
    total = 0
    for p in pids:
        try:
            with open("/proc/%d/smaps_rollup" % p) as f:
                for line in f:
                    if line.startswith("Pss:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total / 1024


def ms(values):
    s = sorted(values)
    if not s:
        return "-"
    return "median %.1f ms, p90 %.1f ms" % (statistics.median(s), s[max(0, int(len(s) * 0.9) - 1)])


class Target:
    """A service under test: how to ask it for a translation."""

    def __init__(self, name, port, process):
        self.name, self.port, self.process = name, port, process

    def connection(self):
        return http.client.HTTPConnection("127.0.0.1", self.port, timeout=120)

    def get(self, conn, path):
        conn.request("GET", path)
        r = conn.getresponse()
        return r.status, r.read()


class Ours(Target):
    def translate(self, conn, code, text):
        body = urllib.parse.urlencode({"lp": code, "trtext": text})
        conn.request("POST", "/translate", body,
                     {"Content-Type": "application/x-www-form-urlencoded"})
        r = conn.getresponse()
        data = r.read()
        return r.status == 200 and b"<textarea name=\"p\"" in data

    # What both this service and its versions before /ready answer at once.
    ready_path = "/"


class Apy(Target):
    PAIRS = {"en_es": ["eng|spa"], "en_fr": ["eng|spa", "spa|fra"]}

    def translate(self, conn, code, text):
        import json
        for pair in self.PAIRS[code]:
            query = urllib.parse.urlencode({"langpair": pair, "q": text})
            conn.request("GET", "/translate?" + query)
            r = conn.getresponse()
            data = r.read()
            if r.status != 200:
                return False
            text = json.loads(data)["responseData"]["translatedText"]
        return True

    ready_path = "/listPairs"


def wait_ready(port, path, limit=120):
    end = time.time() + limit
    while time.time() < end:
        try:
            c = http.client.HTTPConnection("127.0.0.1", port, timeout=2)
            c.request("GET", path)
            if c.getresponse().status == 200:
                return True
        except OSError:
            time.sleep(0.05)
    return False


def start_ours(binary, extra=()):
    t = time.perf_counter()
    p = subprocess.Popen([binary, "--listen", "127.0.0.1:0", *extra], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True)
    line = p.stdout.readline().strip()
    port = int(line.rsplit(":", 1)[1].rstrip("/"))
    wait_ready(port, Ours.ready_path)
    return Ours("parlavox-service", port, p), time.perf_counter() - t


def start_apy():
    port = free_port()
    t = time.perf_counter()
    p = subprocess.Popen(["apertium-apy", "-p", str(port), "/usr/share/apertium/modes"],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd="/tmp")
    if not wait_ready(port, "/listPairs"):
        p.kill()
        return None, 0
    return Apy("APy", port, p), time.perf_counter() - t


def stop(target):
    target.process.terminate()
    try:
        target.process.wait(timeout=30)
    except subprocess.TimeoutExpired:
        target.process.kill()


def latency(target, code, text, runs):
    conn = target.connection()
    t = time.perf_counter()
    ok = target.translate(conn, code, text)
    cold = (time.perf_counter() - t) * 1000
    warm = []
    for _ in range(runs):
        t = time.perf_counter()
        ok = target.translate(conn, code, text) and ok
        warm.append((time.perf_counter() - t) * 1000)
    return ok, cold, warm


def throughput(port, target, clients, seconds, code="en_es", text=SHORT):
    stop_at = time.time() + seconds
    lock = threading.Lock()
    times, errors = [], [0]

    def client():
        conn = http.client.HTTPConnection("127.0.0.1", port, timeout=120)
        mine, bad = [], 0
        while time.time() < stop_at:
            t = time.perf_counter()
            try:
                ok = target.translate(conn, code, text)
            except (OSError, http.client.HTTPException):
                ok = False
                conn = http.client.HTTPConnection("127.0.0.1", port, timeout=120)
            if ok:
                mine.append((time.perf_counter() - t) * 1000)
            else:
                bad += 1
        with lock:
            times.extend(mine)
            errors[0] += bad

    t = time.perf_counter()
    with concurrent.futures.ThreadPoolExecutor(max_workers=clients) as pool:
        for f in [pool.submit(client) for _ in range(clients)]:
            f.result()
    elapsed = time.perf_counter() - t
    return "%6.1f answers/s, %s, %d errors" % (len(times) / elapsed, ms(times), errors[0])


def slow_clients(target, count=200):
    held = []
    for i in range(count):
        s = socket.create_connection(("127.0.0.1", target.port))
        # Half a request: the headers begun, or a body promised and not sent.
        s.sendall(b"GET / HTTP/1.1\r\nHost: a\r\nX-Slow: " if i % 2 else
                  b"POST /translate HTTP/1.1\r\nHost: a\r\nContent-Length: 100\r\n\r\nlp=")
        held.append(s)
    time.sleep(0.5)
    results = []
    for what, fn in (("plain request", lambda c: target.get(c, target.ready_path)[0] == 200),
                     ("translation", lambda c: target.translate(c, "en_es", SHORT))):
        conn = http.client.HTTPConnection("127.0.0.1", target.port, timeout=60)
        t = time.perf_counter()
        try:
            ok = fn(conn)
        except (OSError, http.client.HTTPException):
            ok = False
        results.append("%s %s in %.1f ms" % (what, "answered" if ok else "FAILED",
                                             (time.perf_counter() - t) * 1000))
    for s in held:
        s.close()
    return ", ".join(results)


def haproxy_copies(binary, seconds):
    haproxy = shutil.which("haproxy") or ("/usr/sbin/haproxy" if os.path.exists("/usr/sbin/haproxy") else None)
    if not haproxy:
        print("   (haproxy not installed: scripts/deps.sh)")
        return
    first, _ = start_ours(binary)
    second, _ = start_ours(binary)
    try:
        for target in (first, second):
            target.translate(target.connection(), "en_es", SHORT)
        for copies in (1, 2):
            front = free_port()
            env = dict(os.environ, PARLAVOX_FRONT="127.0.0.1:%d" % front,
                       PARLAVOX_COPY1="127.0.0.1:%d" % first.port,
                       PARLAVOX_COPY2="127.0.0.1:%d" % (second.port if copies == 2 else first.port))
            proxy = subprocess.Popen([haproxy, "-f", HAPROXY_CONFIG, "-db"], env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                wait_ready(front, "/ready")
                time.sleep(1.5)  # both servers seen healthy
                for clients in (16, 64):
                    print("   %d cop%s, %2d clients: %s" % (
                        copies, "y " if copies == 1 else "ies", clients,
                        throughput(front, first, clients, seconds)))
            finally:
                proxy.terminate()
                proxy.wait()
    finally:
        stop(first)
        stop(second)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("service")
    parser.add_argument("--seconds", type=float, default=5)
    parser.add_argument("--no-apy", action="store_true")
    parser.add_argument("--no-haproxy", action="store_true")
    args = parser.parse_args()
    print("machine: %d cores; load average %.1f" % (os.cpu_count(), os.getloadavg()[0]))

    targets = []
    ours, took = start_ours(args.service)
    targets.append((ours, took))
    if not args.no_apy and shutil.which("apertium-apy"):
        apy, took = start_apy()
        if apy:
            targets.append((apy, took))
    elif not args.no_apy:
        print("(apertium-apy not installed: scripts/bench-deps.sh; parlavox-service alone)")
    try:
        print("\n1. start")
        for target, took in targets:
            time.sleep(1)
            pids = family(target.process.pid)
            print("   %-16s answers after %.2f s; %d process%s, PSS %.1f MiB" % (
                target.name, took, len(pids), "" if len(pids) == 1 else "es", pss_mib(pids)))

        print("\n2. latency, 200 words (cold: the first request; warm: 10 after it)")
        for code, what in (("en_es", "direct"), ("en_fr", "through Spanish"), ("en_de", "gloss")):
            for target, _ in targets:
                if isinstance(target, Apy) and code not in Apy.PAIRS:
                    continue
                text = GLOSS if code == "en_de" else TEXT
                ok, cold, warm = latency(target, code, text, 10)
                print("   %s %-16s %-16s cold %7.1f ms, warm %s%s" % (
                    code, "(%s)" % what, target.name, cold, ms(warm), "" if ok else " (ERRORS)"))

        print("\n3. memory with those engines running")
        for target, _ in targets:
            pids = family(target.process.pid)
            print("   %-16s %d processes, PSS %.1f MiB" % (target.name, len(pids), pss_mib(pids)))

        print("\n4. throughput, short en_es translations, %.0f s each" % args.seconds)
        for clients in (1, 16, 64):
            for target, _ in targets:
                print("   %2d clients %-16s %s" % (clients, target.name,
                                                   throughput(target.port, target, clients,
                                                              args.seconds)))

        print("\n5. 200 slow clients held open")
        for target, _ in targets:
            print("   %-16s %s" % (target.name, slow_clients(target)))
    finally:
        for target, _ in targets:
            stop(target)

    if not args.no_haproxy:
        print("\n6. copies behind HAProxy (service/haproxy/), short en_es translations")
        haproxy_copies(args.service, args.seconds)


if __name__ == "__main__":
    main()
