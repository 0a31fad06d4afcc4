#!/usr/bin/env python3
"""Whole-process timings of the batch command: its start against plain C++ programs, and a sweep
on 1, 2, 4, ... threads up to every core. Commands run in turn (A B A B ...), so a slow spell of a
shared machine falls on both; medians are reported, and ratios taken pair by pair.

usage: bench_batch.py BUILD_DIR OUT.json [--runs N] [--sweep-runs N]
BUILD_DIR holds strav and bench/plain_print, bench/plain_pass (scripts/bench.sh --batch builds
them optimised). Each figure is the wall time from the start of the process to its end, taken
around posix_spawn and wait4, with the child's own CPU time beside it.
"""
import argparse
import json
import os
import statistics
import time


def run_once(argv):
    """(wall seconds, cpu seconds, output bytes) of one run, its output kept in a file."""
    out = os.open("/tmp/bench_batch.out", os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    null = os.open(os.devnull, os.O_RDWR)
    actions = [(os.POSIX_SPAWN_DUP2, null, 0), (os.POSIX_SPAWN_DUP2, out, 1),
               (os.POSIX_SPAWN_DUP2, null, 2)]
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=actions)
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    os.close(out)
    os.close(null)
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f"{' '.join(argv)} failed with status {status}")
    with open("/tmp/bench_batch.out", "rb") as f:
        return wall, usage.ru_utime + usage.ru_stime, f.read()


def paired(a, b, runs, warmup=2):
    """Medians of A and B run in turn, and the median of the pairwise wall ratios A/B."""
    for _ in range(warmup):
        run_once(a), run_once(b)
    walls_a, walls_b, cpus_a, cpus_b, ratios = [], [], [], [], []
    for _ in range(runs):
        wa, ca, _ = run_once(a)
        wb, cb, _ = run_once(b)
        walls_a.append(wa), walls_b.append(wb), cpus_a.append(ca), cpus_b.append(cb)
        ratios.append(wa / wb)
    m = statistics.median
    return {"a": " ".join(a), "b": " ".join(b), "runs": runs,
            "wall_a_s": m(walls_a), "wall_b_s": m(walls_b),
            "cpu_a_s": m(cpus_a), "cpu_b_s": m(cpus_b), "wall_ratio": m(ratios)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("out")
    parser.add_argument("--runs", type=int, default=101)
    parser.add_argument("--sweep-runs", type=int, default=7)
    args = parser.parse_args()
    strav = os.path.join(args.build, "strav")
    plain_print = os.path.join(args.build, "bench", "plain_print")
    plain_pass = os.path.join(args.build, "bench", "plain_pass")
    cores = len(os.sched_getaffinity(0))

    # The machine may be shared: what else ran is part of the figures.
    results = {"cores": cores, "load_average_at_start": os.getloadavg()[0], "startup": [
        paired([strav, "calc", "--help"], [plain_print], args.runs),
        paired([strav, "calc", "--C", "0", "--fringing"], [plain_pass], args.runs),
    ]}

    sweep = [strav, "calc", "--C", "0", "--fringing", "--n", "32767", "--sweep", "100:6000:300"]
    counts = []
    jobs = 1
    while jobs < cores:
        counts.append(jobs)
        jobs *= 2
    counts.append(cores)
    reference = run_once(sweep + ["--jobs", "1"])[2]
    threads = []
    for jobs in counts[1:]:
        pair = paired(sweep + ["--jobs", str(jobs)], sweep + ["--jobs", "1"], args.sweep_runs, 1)
        if run_once(sweep + ["--jobs", str(jobs)])[2] != reference:
            raise SystemExit(f"--jobs {jobs} writes other bytes than --jobs 1")
        threads.append({"jobs": jobs, "wall_s": pair["wall_a_s"], "wall_one_s": pair["wall_b_s"],
                        "speedup": 1 / pair["wall_ratio"]})
    results["sweep"] = {"command": " ".join(sweep), "threads": threads}
    results["load_average_at_end"] = os.getloadavg()[0]
    with open(args.out, "w") as f:
        json.dump(results, f, indent=1)
        f.write("\n")
    for s in results["startup"]:
        print(f"{s['a']}: {s['wall_a_s'] * 1e3:.2f} ms against {s['b']}: "
              f"{s['wall_b_s'] * 1e3:.2f} ms, ratio {s['wall_ratio']:.2f}")
    for t in threads:
        print(f"--jobs {t['jobs']}: {t['wall_s']:.3f} s, speed-up {t['speedup']:.2f}")
    print(f"load average {results['load_average_at_start']:.1f} at the start, "
          f"{results['load_average_at_end']:.1f} at the end, {cores} cores")


if __name__ == "__main__":
    main()
