#!/usr/bin/env python3
"""Runs one benchmark binary N times over (repetitions) and prints, per
benchmark, the best time of the N runs and the spread of the others above it.

    bench/best_of.py build/bench/kelmor_path_bench [N] [extra benchmark flags]

The best of N is the figure to compare on a busy machine: other work only
ever adds time. The spread ((worst - best) / best) tells how busy it was.
Counters the benchmark sets (nodes, routes, items per second) are printed
from the best run."""
import json
import subprocess
import sys


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    binary = sys.argv[1]
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    extra = sys.argv[3:]
    out = subprocess.run([binary, f"--benchmark_repetitions={n}", "--benchmark_format=json"] + extra,
                         check=True, capture_output=True, text=True).stdout
    runs = {}
    order = []
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") != "iteration" or b.get("error_occurred"):
            continue
        name = b["run_name"]
        if name not in runs:
            runs[name] = []
            order.append(name)
        runs[name].append(b)
    skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
            "real_time", "cpu_time", "time_unit", "family_index", "per_family_instance_index", "aggregate_name"}
    for name in order:
        rs = runs[name]
        best = min(rs, key=lambda r: r["cpu_time"])
        worst = max(r["cpu_time"] for r in rs)
        spread = (worst - best["cpu_time"]) / best["cpu_time"] * 100 if best["cpu_time"] > 0 else 0.0
        counters = " ".join(f"{k}={best[k]:.4g}" for k in best if k not in skip and isinstance(best[k], (int, float)))
        print(f"{name:50s} {best['cpu_time']:12.4g} {best['time_unit']:2s}  +{spread:5.1f}%  (best of {len(rs)})  {counters}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
