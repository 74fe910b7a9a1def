#!/usr/bin/env python3
"""Chooses the random month's fixed seeds: the fewest months that between
them play every writer on both engines.

Input: the files ORVANTA_RANDOM_WRITERS wrote ("engine seed writer" lines),
from runs of the same seeds on sqlite and on postgres with
ORVANTA_RANDOM_FIXED set (so that the months are the fixed kind), and
optionally the runs' logs (--logs), whose failing seeds are left out.

    python3 scripts/random_month_seeds.py writers-*.txt --logs run-*.log
"""
import argparse
import collections
import re


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("writers", nargs="+")
    ap.add_argument("--logs", nargs="*", default=[])
    ap.add_argument("--most", type=int, default=10, help="the most seeds to try a cover with")
    a = ap.parse_args()
    played = collections.defaultdict(set)  # seed -> {(engine, writer)}
    engines = collections.defaultdict(set)  # seed -> engines it ran on
    for f in a.writers:
        for line in open(f):
            engine, seed, writer = line.rstrip("\n").split(" ", 2)
            played[int(seed)].add((engine, writer))
            engines[int(seed)].add(engine)
    failed = set()
    for f in a.logs:
        for line in open(f):
            m = re.match(r"FAIL!  : TestRandomMonth::monthKeepsTheBooksRules\(seed (\d+)\)", line)
            if m:
                failed.add(int(m.group(1)))
    seeds = sorted(s for s in played if len(engines[s]) == 2 and s not in failed)
    need = frozenset().union(*(played[s] for s in seeds))
    print(f"{len(seeds)} seeds passed on both engines; {len(need)} writer-engine pairs to play")

    def search(chosen, left, k):
        if not left:
            return list(chosen)
        if len(chosen) == k:
            return None
        # Branch on the pair the fewest seeds play.
        rare = min(left, key=lambda x: sum(1 for s in seeds if x in played[s]))
        for s in sorted((s for s in seeds if rare in played[s]), key=lambda s: -len(played[s] & left)):
            found = search(chosen + [s], left - played[s], k)
            if found:
                return found
        return None

    for k in range(1, a.most + 1):
        found = search([], need, k)
        if found:
            print("fixed seeds:", ", ".join(str(s) for s in sorted(found)))
            return
    print(f"no cover with {a.most} seeds or fewer")


if __name__ == "__main__":
    main()
