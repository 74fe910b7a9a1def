#!/usr/bin/env python3
"""Plays many fixed-kind months on both engines, several programs at once,
and chooses the fixed seeds from what they played (scripts/random_month_seeds.py).

Each job plays a range of seeds (ORVANTA_RANDOM_FIXED=a-b, so that the
months are the fixed kind) on one engine, recording the writers each month
played (ORVANTA_RANDOM_WRITERS) and its log; the ranges of both engines share
the jobs. PostgreSQL needs scripts/pg.sh's server (ORVANTA_TEST_PG). The
months check only the rules due (ORVANTA_RANDOM_RULES=due, as CTest plays
them); --every-rule checks every rule after every step, as long runs do.

    cmake --build build --target tst_program
    source scripts/pg.sh; pg_start
    python3 scripts/random_month_writers.py --seeds 1-120 --jobs 6
    python3 scripts/random_month_writers.py --seeds 121-240 --jobs 6 --out build/random-month-more

It prints the seeds random_month_seeds.py chooses; put them in
tests/program/tst_randomMonth.cpp (QList<quint64> seeds{…}).
"""
import argparse
import concurrent.futures
import glob
import os
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def ranges(first, last, size):
    """The seeds first..last in ranges of at most size, as (a, b)."""
    return [(a, min(a + size - 1, last)) for a in range(first, last + 1, size)]


def play(build, out, engine, a, b, every_rule):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", ORVANTA_TEST_ENGINE=engine,
               ORVANTA_TEST_CLASS="TestRandomMonth", QTEST_FUNCTION_TIMEOUT="86400000",
               ORVANTA_RANDOM_FIXED="%d-%d" % (a, b),
               ORVANTA_RANDOM_WRITERS=os.path.join(out, "writers-%s-%04d.txt" % (engine, a)))
    if every_rule:
        env.pop("ORVANTA_RANDOM_RULES", None)
    else:
        env["ORVANTA_RANDOM_RULES"] = "due"
    began = time.time()
    with open(os.path.join(out, "run-%s-%04d.log" % (engine, a)), "w", encoding="utf-8") as log:
        subprocess.run([os.path.join(build, "tests", "program", "tst_program"), "monthKeepsTheBooksRules"],
                       cwd=build, env=env, stdout=log, stderr=subprocess.STDOUT)
    return engine, a, b, time.time() - began


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--seeds", default="1-120", help="first-last")
    ap.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) - 2))
    ap.add_argument("--size", type=int, default=5, help="seeds a job plays")
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--out", default=None, help="folder of the writers files and logs (build/random-month-writers)")
    ap.add_argument("--engines", default="sqlite,postgres")
    ap.add_argument("--every-rule", action="store_true", help="every rule after every step")
    a = ap.parse_args()
    first, last = (int(x) for x in a.seeds.split("-"))
    engines = a.engines.split(",")
    if "postgres" in engines and not os.environ.get("ORVANTA_TEST_PG"):
        sys.exit("PostgreSQL: start the server first (source scripts/pg.sh; pg_start)")
    out = os.path.abspath(a.out or os.path.join(a.build, "random-month-writers"))
    os.makedirs(out, exist_ok=True)
    for old in glob.glob(os.path.join(out, "writers-*.txt")) + glob.glob(os.path.join(out, "run-*.log")):
        os.remove(old)  # the writers files are appended to
    # PostgreSQL's months first: they take longer.
    work = [(e, x, y) for e in sorted(engines, key=lambda e: e != "postgres") for x, y in ranges(first, last, a.size)]
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for engine, x, y, seconds in pool.map(lambda w: play(a.build, out, w[0], w[1], w[2], a.every_rule), work):
            print("%s %d-%d: %.0f s" % (engine, x, y, seconds), file=sys.stderr)
    writers = sorted(glob.glob(os.path.join(out, "writers-*.txt")))
    logs = sorted(glob.glob(os.path.join(out, "run-*.log")))
    subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "random_month_seeds.py")] + writers +
                   ["--logs"] + logs, check=True)


if __name__ == "__main__":
    main()
