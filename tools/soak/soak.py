#!/usr/bin/env python3
"""The soak: many headless races under the sanitizers, many to a process, several processes
at once. Run it through scripts/soak.sh, which builds the driver first."""
import argparse
import collections
import concurrent.futures
import os
import random
import re
import shlex
import subprocess
import sys
import time

SOLO_KEYS = "MJSTL0123456789<>H" + "mjstl0123456789,.h"
LEFT_KEYS = "ADG1Y23456QWERTZBC" + "adg!y@#$%^qwertzbc"
RIGHT_KEYS = "K;`7]890-=UIOP[N/," + "k:~&}*()_+uiop{n?<"
REASONS = {0: "both finished", 1: "collision protest", 2: "course boundary protest",
           3: "capsize of the other yacht"}
KINDS = ("watch", "one player", "two players", "race again")


def script_key(k):
    return "{{" if k == "{" else k


def bursts(rng, keys, special, first_pass, last_pass):
    """Keys in seeded random bursts, each held for a race pass."""
    out = []
    for p in range(first_pass, last_pass):
        if rng.random() < 0.12:
            burst = []
            for _ in range(rng.randint(1, 6)):
                if rng.random() < 0.08:
                    burst.append(rng.choice(special))
                else:
                    burst.append(script_key(rng.choice(keys)))
            out.append("{pass %d}%s" % (p, "".join(burst)))
    return "".join(out)


def plan_race(rng, index, max_passes):
    """The arguments of race `index`: its kind cycles, its seed and choices are random."""
    kind = KINDS[index % len(KINDS)]
    seed = rng.randint(-32000, 32000)
    length = (index // len(KINDS)) % 10
    difficulty = rng.randint(0, 9)
    mode = {"watch": 2, "one player": 1, "two players": 3}.get(kind, rng.randint(1, 3))
    games = rng.randint(2, 4) if kind == "race again" else 1
    script = ""
    for g in range(games):
        if mode == 1:
            script += bursts(rng, SOLO_KEYS, ["{Esc}", "{Bksp}", "{Ctrl-D}"], -28, 420)
        elif mode == 3:
            script += bursts(rng, LEFT_KEYS + RIGHT_KEYS, ["{Esc}", "{Bksp}", "{Ctrl-D}"], -28, 420)
        # After the race: a key ends the taunt, then race again or not.
        script += "{wait}x" + ("y" if g + 1 < games else "n")
    args = ["--seed", str(seed), "--mode", str(mode), "--length", str(length),
            "--difficulty", str(difficulty), "--no-instructions", "--max-passes", str(max_passes),
            "--type", script]
    return {"index": index, "kind": kind, "seed": seed, "games": games, "args": args}


def run_chunk(driver, chunk, timeout, env):
    """Runs the races of `chunk` in one driver process."""
    lines = "".join("\t".join(plan["args"]) + "\n" for plan in chunk)
    try:
        done = subprocess.run([driver], input=lines, capture_output=True, text=True,
                              timeout=timeout, env=env, errors="replace")
        return done.returncode, done.stdout, done.stderr, False
    except subprocess.TimeoutExpired as expired:
        out = expired.stdout.decode(errors="replace") if isinstance(expired.stdout, bytes) \
            else (expired.stdout or "")
        return None, out, "", True


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--races", type=int, default=200)
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--per-process", type=int, default=25)
    ap.add_argument("--seed", type=int, default=1, help="seed of the soak's own choices")
    ap.add_argument("--max-passes", type=int, default=1500)
    ap.add_argument("--growth-limit", type=int, default=16384,
                    help="bytes of heap growth from game to game or run to run that count")
    ap.add_argument("--chart-seed", type=int)
    ap.add_argument("--timeout", type=int, help="seconds a process may take")
    ap.add_argument("--driver", required=True)
    ap.add_argument("--kelvane", required=True)
    ap.add_argument("--suppressions")
    a = ap.parse_args()

    began = time.monotonic()
    rng = random.Random(a.seed)
    plans = [plan_race(rng, i, a.max_passes) for i in range(a.races)]
    chunks = [plans[i:i + a.per_process] for i in range(0, len(plans), a.per_process)]
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = "detect_leaks=1:abort_on_error=0"
    env["UBSAN_OPTIONS"] = "print_stacktrace=1:halt_on_error=1"
    if a.suppressions:
        env["LSAN_OPTIONS"] = "suppressions=" + a.suppressions
    timeout = a.timeout or 60 + 10 * a.per_process

    outcomes = collections.Counter()
    by_kind = collections.defaultdict(collections.Counter)
    limited, no_end, played, games = [], [], 0, 0
    longest = (None, -10 ** 9)
    problems = []
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        futures = {pool.submit(run_chunk, a.driver, c, timeout, env): c for c in chunks}
        for future in concurrent.futures.as_completed(futures):
            chunk = futures[future]
            status, out, err, hung = future.result()
            started = None
            for line in out.splitlines():
                words = line.split()
                if words[:1] == ["start"]:
                    started = chunk[int(words[1]) - 1]
                elif words[:1] == ["fault"]:
                    plan = chunk[int(words[1]) - 1]
                    problems.append(("fault", plan, line))
                elif words[:1] == ["run"]:
                    plan = chunk[int(words[1]) - 1]
                    started = None
                    f = dict(zip(words[2::2], words[3::2]))
                    played += 1
                    codes = [int(c) for c in f["outcomes"].split(",")] if f["outcomes"] != "-" else []
                    games += len(codes)
                    for c in codes:
                        outcomes[c] += 1
                        by_kind[plan["kind"]][c] += 1
                    if f["status"] == "3":
                        limited.append(plan)
                    elif not codes:
                        no_end.append(plan)
                    if f["status"] != "3" and int(f["longest"]) > longest[1]:
                        longest = (plan, int(f["longest"]))
                    heap = [int(h) for h in f["heap"].split(",")]
                    in_games = heap[:-1]
                    if len(in_games) >= 2 and max(in_games[1:]) - in_games[0] > a.growth_limit:
                        problems.append(("heap growth from game to game", plan, f["heap"]))
                elif line.startswith("heap growth "):
                    grown = int(line.split()[2])
                    if grown > a.growth_limit:
                        problems.append(("heap growth from run to run", chunk[0],
                                         "%d bytes in one process" % grown))
            if hung:
                problems.append(("hang (timeout)", started or chunk[0], "no end in %d s" % timeout))
            elif status != 0:
                report = next((l for l in err.splitlines()
                               if re.search(r"ERROR: |runtime error|SUMMARY", l)), err[-300:])
                problems.append(("crash or sanitizer report", started or chunk[0], report))

    def command(plan, extra=()):
        return " ".join(shlex.quote(x) for x in [a.kelvane, "--headless"] + plan["args"] +
                        list(extra))

    print("Soak: %d races asked, %d runs played, %d matches ended, in %.0f s with %d processes"
          " at once" % (a.races, played, games, time.monotonic() - began, a.jobs))
    print()
    print("%-8s %-30s %8s   %s" % ("outcome", "ending", "matches", "by kind of run"))
    for code in sorted(outcomes):
        reason = REASONS.get(code // 10, "?")
        kinds = ", ".join("%s %d" % (k, by_kind[k][code]) for k in KINDS if by_kind[k][code])
        print("%-8d %-30s %8d   %s" % (code, "%s, boat %d wins" % (reason, code % 10),
                                       outcomes[code], kinds))
    print()
    print("Runs that reached the pass limit (%d): %d" % (a.max_passes, len(limited)))
    for plan in limited[:3]:
        print("  e.g. " + command(plan))
    print("Runs that ended without a match end: %d" % len(no_end))
    if longest[0]:
        print("Longest race that ended: race clock %d; %s" % (longest[1], command(longest[0])))
    print()
    if problems:
        print("PROBLEMS (%d):" % len(problems))
        for what, plan, detail in problems[:20]:
            print("  %s: %s\n    %s" % (what, detail, command(plan)))
    else:
        print("No crash, hang, sanitizer report or growth of memory.")

    if a.chart_seed is not None:
        plan = next((s for s in plans if s["seed"] == a.chart_seed), None)
        if plan is None:
            plan = plan_race(random.Random(0), 0, a.max_passes)
            plan["args"][1] = str(a.chart_seed)
        help_text = subprocess.run([a.kelvane, "--help"], capture_output=True, text=True).stdout
        chart = "soak-chart-%d.png" % a.chart_seed
        if "--chart" in help_text:
            drawn = subprocess.run(shlex.split(command(plan, ["--chart", chart])), env=env)
            if drawn.returncode == 0:
                print("Chart of the race with seed %d: %s" % (a.chart_seed, chart))
            else:
                print("No chart of the race with seed %d (status %d, see above): %s" %
                      (a.chart_seed, drawn.returncode, command(plan, ["--chart", chart])))
        else:
            print("The race with seed %d again: %s" % (a.chart_seed, command(plan, ["--trace", "race.jsonl"])))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
