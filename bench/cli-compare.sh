#!/usr/bin/env bash
# md2html (the core pipeline, standard input to standard output) against md4c and cmark as
# commands on the same inputs: bench/cli/Md4cStdin.cpp and bench/cli/CmarkStdin.cpp read and
# write the same way md2html does and convert with each library's defaults.
#
# Usage:
#   bench/cli-compare.sh [build-folder] [runs]
#       For the CommonMark text ×50 and the generated document: median wall time of `runs` runs
#       (default 11; the commands take turns run by run), minor page faults per MB of input,
#       peak resident memory, allocations per KB of input (a preloaded counter), instructions;
#       start-up on empty input; each next to the targets. Then the nested lists (1,000, 2,000
#       and 4,000 levels): time and exit status.
#   bench/cli-compare.sh --extensions [build-folder] [runs]
#       The converter's extension set (md2html --extensions advanced) against md4c's GitHub
#       dialect (md4c_stdin --github) and cmark-gfm with table, strikethrough, autolink and
#       tasklist (cmark_gfm_stdin) on the generated document and the every-extension page
#       repeated to about 2 MB: median wall time of `runs` alternating runs, peak resident
#       memory per input byte, instructions; each next to the targets.
#   bench/cli-compare.sh --same-output OTHER_MD2HTML [build-folder]
#       Runs this build's md2html and OTHER_MD2HTML on every input, with and without
#       `--extensions advanced`, and compares their output bytes and exit status; exit 1 when
#       any differ.
#
# The build folder needs -DPELVAR_BUILD_BENCH=ON and these targets:
#   md2html cmark_stdin md4c_stdin bench_inputs allocation_counter measure_run (and
#   cmark_gfm_stdin for --extensions)
# Time, faults and peaks come from the static launcher measure_run (bench/cli/MeasureRun.cpp),
# so that no command's peak starts at this script's own. MB and KB are 2^20 and 2^10 bytes.
# Environment: NEST_RUNS (runs per nested list, default 3), NEST_TIMEOUT (seconds before a
# nested-list run is stopped, default 120), SLICE_KB (the slice callgrind counts when perf cannot
# count instructions, default 1024), SAME_TIMEOUT (seconds before a --same-output run is stopped
# and counted as differing, default 600).
set -euo pipefail

mode=compare
other=""
if [[ "${1:-}" == "--same-output" ]]; then
  mode=same
  other="${2:?usage: bench/cli-compare.sh --same-output OTHER_MD2HTML [build-folder]}"
  shift 2
  [[ -x "$other" ]] || { echo "cli-compare: $other is not an executable" >&2; exit 2; }
elif [[ "${1:-}" == "--extensions" ]]; then
  mode=extensions
  shift
fi
build="${1:-build}"
runs="${2:-11}"
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "cli-compare: runs must be a positive number" >&2; exit 2; }

missing=()
for file in tests/md2html bench/cmark_stdin bench/md4c_stdin bench/bench_inputs \
            bench/liballocation_counter.so bench/cmark_gfm_stdin bench/measure_run; do
  [[ -e "$build/$file" ]] || missing+=("$build/$file")
done
if ((${#missing[@]})); then
  echo "cli-compare: missing ${missing[*]}" >&2
  echo "  configure with -DPELVAR_BUILD_BENCH=ON, then: cmake --build $build --target md2html" \
       "cmark_stdin cmark_gfm_stdin md4c_stdin bench_inputs allocation_counter measure_run" >&2
  exit 2
fi

inputs="$build/bench/cli-inputs"
"$build/bench/bench_inputs" "$inputs" > /dev/null
: > "$inputs/empty.md"

exec python3 - "$mode" "$build" "$inputs" "$runs" "$other" <<'PY'
import os, re, shutil, statistics, subprocess, sys, tempfile

mode, build, inputs, runs, other = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]
MB, KB = float(1 << 20), float(1 << 10)
md2html = os.path.join(build, "tests", "md2html")
commands = {
    "md2html": [md2html],
    "md4c": [os.path.join(build, "bench", "md4c_stdin")],
    "cmark": [os.path.join(build, "bench", "cmark_stdin")],
} if mode != "extensions" else {
    "md2html": [md2html, "--extensions", "advanced"],
    "md4c-gfm": [os.path.join(build, "bench", "md4c_stdin"), "--github"],
    "cmark-gfm": [os.path.join(build, "bench", "cmark_gfm_stdin")],
}
counter = os.path.abspath(os.path.join(build, "bench", "liballocation_counter.so"))
launcher = os.path.join(build, "bench", "measure_run")
main_inputs = [("spec50.md", "spec text ×50"), ("generated.md", "generated (real-world)")]
nest_inputs = ["nest-1000.md", "nest-2000.md", "nest-4000.md"]
empty = os.path.join(inputs, "empty.md")


def path(name):
    return os.path.join(inputs, name)


class Run:
    def __init__(self, seconds, faults, peak_kb, status, timed_out):
        self.seconds, self.faults, self.peak_kb = seconds, faults, peak_kb
        self.status, self.timed_out = status, timed_out


def run(command, stdin, stdout=os.devnull, env=None, timeout=None):
    """One run of `command` on the file `stdin`, through the static launcher, which reports the
    command's own wall time, minor faults and peak (a child forked from this Python process
    would start with its peak)."""
    with open(stdin, "rb") as source, open(stdout, "wb") as sink, \
            tempfile.NamedTemporaryFile(mode="r") as report:
        launch = [launcher, "--report", report.name]
        if timeout:
            launch += ["--timeout", str(timeout)]
        subprocess.run(launch + ["--"] + command, stdin=source, stdout=sink,
                       stderr=subprocess.DEVNULL, env=env)
        fields = dict(item.split("=") for item in report.read().split())
    return Run(float(fields["seconds"]), int(fields["minor_faults"]), int(fields["peak_kb"]),
               int(fields["status"]), fields["timed_out"] == "1")


def alternating(names, stdin, count, timeout=None, warm_up=True):
    """`count` runs of each command, taking turns run by run (the first to go rotates), after
    one warm-up run each unless `warm_up` is false; a command stopped by the timeout runs no
    more."""
    results = {name: [] for name in names}
    stopped = set()
    for name in names if warm_up else []:
        run(commands[name], stdin)
    for index in range(count):
        order = names[index % len(names):] + names[:index % len(names)]
        for name in order:
            if name in stopped:
                continue
            result = run(commands[name], stdin, timeout=timeout)
            results[name].append(result)
            if result.timed_out:
                stopped.add(name)
    return results


def allocations(name, stdin):
    with tempfile.NamedTemporaryFile(mode="r") as count:
        env = dict(os.environ, LD_PRELOAD=counter, PELVAR_ALLOCATION_COUNT_FILE=count.name)
        run(commands[name], stdin, env=env)
        text = count.read().strip()
    return int(text) if text else None


def perf_counts_instructions():
    if not shutil.which("perf"):
        return False
    probe = subprocess.run(["perf", "stat", "-x,", "-e", "instructions:u", "true"],
                           capture_output=True, text=True)
    return probe.returncode == 0 and "<not supported>" not in probe.stderr \
        and "<not counted>" not in probe.stderr


use_perf = perf_counts_instructions()
use_callgrind = not use_perf and shutil.which("valgrind") is not None
slice_bytes = int(os.environ.get("SLICE_KB", "1024")) * 1024


def instructions(name, stdin):
    with open(stdin, "rb") as source:
        if use_perf:
            done = subprocess.run(["perf", "stat", "-x,", "-e", "instructions:u", "--"]
                                  + commands[name], stdin=source, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE, text=True)
            for line in done.stderr.splitlines():
                if "instructions" in line and line.split(",")[0].isdigit():
                    return int(line.split(",")[0])
            return None
        if use_callgrind:
            done = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"]
                                  + commands[name], stdin=source, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE, text=True)
            found = re.search(r"Collected\s*:\s*(\d+)", done.stderr)
            return int(found.group(1)) if found else None
    return None


def instruction_input(name):
    """The file whose instructions are counted: the whole input under perf, else its first
    SLICE_KB ending at a blank line (callgrind is slow)."""
    if use_perf:
        return path(name)
    data = open(path(name), "rb").read()
    if len(data) > slice_bytes:
        cut = data.rfind(b"\n\n", 0, slice_bytes)
        data = data[:cut + 2 if cut > 0 else slice_bytes]
    sliced = path(name + ".slice")
    with open(sliced, "wb") as out:
        out.write(data)
    return sliced


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def ratio(a, b):
    return a / b if a is not None and b else None


def at_most(value, limit):
    return value <= limit if value is not None and limit is not None else None


def fmt(value, digits=2):
    if value is None:
        return "n/a"
    return f"{value:,.{digits}f}"


def verdict(checks):
    if any(c is None for c in checks):
        return "n/a"
    return "yes" if all(checks) else "NO"


def checked_runs(names, name):
    """The alternating runs on the input `name`, with a warning for any command that failed."""
    results = alternating(names, path(name), runs)
    for n in names:
        failed = sorted({r.status for r in results[n] if r.status != 0})
        if failed:
            print(f"warning: {n} exited {'/'.join(map(str, failed))} on {name}")
    return results


def instructions_beyond_start_up(names, stdin, start_ins):
    """Millions of instructions of each command on `stdin`, less those on empty input."""
    ins = {}
    for n in names:
        total = instructions(n, stdin)
        ins[n] = (total - (start_ins[n] or 0)) / 1e6 if total is not None else None
    return ins


def print_table(header, rows):
    """Columns 0, 1 and 7 (input, measure, target) left-aligned, the others right-aligned; a
    blank line before each input."""
    widths = [max(len(r[i]) for r in rows + [header]) for i in range(len(header))]
    def show(cells):
        left = {0, 1, 7}
        print("  ".join(c.ljust(w) if i in left else c.rjust(w)
                        for i, (c, w) in enumerate(zip(cells, widths))).rstrip())
    show(header)
    show(["-" * w for w in widths])
    for r in rows:
        if r[0] and r is not rows[0]:
            print()
        show(r)


def compare():
    names = list(commands)
    method = ("perf stat -e instructions:u, whole input" if use_perf else
              f"callgrind on the first {slice_bytes // 1024} KB (ending at a blank line); "
              "perf stat -e instructions:u is not supported here" if use_callgrind else
              "not counted: perf cannot count instructions and valgrind is missing")
    print(f"md2html: {os.path.realpath(md2html)}")
    print(f"runs: {runs} per command and input, alternating; load average "
          f"{' '.join(f'{l:.2f}' for l in os.getloadavg())}")
    print(f"instructions: {method}; start-up instructions subtracted")
    print()

    start_runs = alternating(names, empty, runs)
    start_ms = {n: median([r.seconds for r in start_runs[n]]) * 1000 for n in names}
    start_ins = {n: instructions(n, empty) for n in names}
    start_alloc = {n: allocations(n, empty) for n in names}

    rows = []
    header = ["input", "measure", "md2html", "md4c", "cmark", "÷md4c", "÷cmark", "target",
              "met"]

    def row(label, measure, values, digits, target, checks, show_ratios=True):
        ours, md4c, cmark = (values[n] for n in names)
        rows.append([label, measure, fmt(ours, digits), fmt(md4c, digits), fmt(cmark, digits),
                     fmt(ratio(ours, md4c)) if show_ratios else "",
                     fmt(ratio(ours, cmark)) if show_ratios else "", target, verdict(checks)])

    for name, label in main_inputs:
        size = os.path.getsize(path(name))
        results = checked_runs(names, name)
        ms = {n: median([r.seconds for r in results[n]]) * 1000 for n in names}
        faults = {n: median([r.faults for r in results[n]]) / (size / MB) for n in names}
        peak = {n: median([r.peak_kb for r in results[n]]) / 1024 for n in names}
        counted = {n: allocations(n, path(name)) for n in names}
        allocs = {n: counted[n] / (size / KB) if counted[n] is not None else None for n in names}
        counted_input = instruction_input(name)
        ins = instructions_beyond_start_up(names, counted_input, start_ins)
        real_world = name == "generated.md"
        time_md4c = 1.25 if real_world else 1.0
        ins_md4c = 1.5 if real_world else 1.15
        title = f"{label}, {size / MB:.1f} MB"
        row(title, "time ms (median)", ms, 1,
            f"≤ {time_md4c}× md4c, ≤ 0.5× cmark",
            [at_most(ratio(ms["md2html"], ms["md4c"]), time_md4c),
             at_most(ratio(ms["md2html"], ms["cmark"]), 0.5)])
        row("", "minor faults / MB", faults, 0, "≤ 500 / MB", [at_most(faults["md2html"], 500)])
        row("", "peak resident MB", peak, 1, "≤ cmark",
            [at_most(peak["md2html"], peak["cmark"])])
        row("", "allocations / KB", allocs, 2, "≤ 2 / KB",
            [at_most(allocs["md2html"], 2)])
        ins_label = "instructions M" if use_perf else \
            f"instructions M ({os.path.getsize(counted_input) / MB:.2f} MB)"
        row("", ins_label, ins, 1, f"≤ {ins_md4c}× md4c",
            [at_most(ratio(ins["md2html"], ins["md4c"]), ins_md4c)])

    row("start-up, empty input", "time ms (median)", start_ms, 2, "≤ md4c + 2 ms",
        [at_most(start_ms["md2html"] - start_ms["md4c"], 2.0)])
    rows[-1][5] = f"{start_ms['md2html'] - start_ms['md4c']:+.2f} ms"
    rows[-1][6] = f"{start_ms['md2html'] - start_ms['cmark']:+.2f} ms"
    start_ins_m = {n: start_ins[n] / 1e6 if start_ins[n] is not None else None for n in names}
    row("", "instructions M", start_ins_m, 2, "", [])
    rows[-1][-1] = ""
    row("", "allocations", start_alloc, 0, "", [])
    rows[-1][-1] = ""

    print_table(header, rows)

    nest_runs = int(os.environ.get("NEST_RUNS", "3"))
    nest_timeout = float(os.environ.get("NEST_TIMEOUT", "120"))
    print()
    print("MB and KB are 2^20 and 2^10 bytes of input; ÷ columns are md2html's value over the "
          "other's.")
    print()
    print(f"nested lists: median time of {nest_runs} runs (stopped after {nest_timeout:g} s), "
          "exit status")
    for name in nest_inputs:
        size = os.path.getsize(path(name))
        results = alternating(names, path(name), nest_runs, timeout=nest_timeout, warm_up=False)
        cells = []
        for n in names:
            done = results[n]
            if any(r.timed_out for r in done):
                cells.append(f"{n} > {nest_timeout:g} s (stopped)")
                continue
            statuses = sorted({r.status for r in done})
            cells.append(f"{n} {median([r.seconds for r in done]):.3f} s exit "
                         + "/".join(str(s) for s in statuses))
        print(f"  {name:13} {size / MB:5.1f} MB   " + "   ".join(cells))


def extensions_compare():
    names = list(commands)
    method = ("perf stat -e instructions:u, whole input" if use_perf else
              f"callgrind on the first {slice_bytes // 1024} KB (ending at a blank line)"
              if use_callgrind else "not counted")
    print(f"md2html --extensions advanced: {os.path.realpath(md2html)}")
    print(f"runs: {runs} per command and input, alternating; load average "
          f"{' '.join(f'{l:.2f}' for l in os.getloadavg())}")
    print(f"instructions: {method}; start-up instructions subtracted")
    print()
    start_ins = {n: instructions(n, empty) for n in names}
    header = ["input", "measure"] + names + ["÷md4c-gfm", "÷cmark-gfm", "target", "met"]
    rows = []

    def row(label, measure, values, digits, target, checks):
        ours, md4c, cmark = (values[n] for n in names)
        rows.append([label, measure, fmt(ours, digits), fmt(md4c, digits), fmt(cmark, digits),
                     fmt(ratio(ours, md4c)), fmt(ratio(ours, cmark)), target, verdict(checks)])

    for name, label in [("generated.md", "generated (real-world)"),
                        ("every-extension.md", "every extension")]:
        size = os.path.getsize(path(name))
        results = checked_runs(names, name)
        ms = {n: median([r.seconds for r in results[n]]) * 1000 for n in names}
        per_byte = {n: median([r.peak_kb for r in results[n]]) * 1024 / size for n in names}
        counted_input = instruction_input(name)
        ins = instructions_beyond_start_up(names, counted_input, start_ins)
        real_world = name == "generated.md"
        time_checks = [at_most(ratio(ms["md2html"], ms["cmark-gfm"]), 0.6)]
        if real_world:
            time_checks.append(at_most(ratio(ms["md2html"], ms["md4c-gfm"]), 1.8))
        row(f"{label}, {size / MB:.1f} MB", "time ms (median)", ms, 1,
            ("≤ 1.8× md4c-gfm, " if real_world else "") + "≤ 0.6× cmark-gfm", time_checks)
        row("", "peak resident B / input B", per_byte, 2, "≤ 8, < cmark-gfm",
            [at_most(per_byte["md2html"], 8),
             per_byte["md2html"] < per_byte["cmark-gfm"]])
        ins_label = "instructions M" if use_perf else \
            f"instructions M ({os.path.getsize(counted_input) / MB:.2f} MB)"
        row("", ins_label, ins, 1, "", [])
        rows[-1][-1] = ""

    print_table(header, rows)
    print()
    print("MB is 2^20 bytes of input; ÷ columns are md2html's value over the other's.")


def same_output():
    names = main_inputs + [("every-extension.md", "every extension")] + \
        [(n, n) for n in nest_inputs]
    ours = os.path.realpath(md2html)
    theirs = os.path.realpath(other)
    print(f"this build: {ours}\nother:      {theirs}")
    differ = 0
    same_timeout = float(os.environ.get("SAME_TIMEOUT", "600"))
    with tempfile.TemporaryDirectory() as scratch:
        for name, _ in names:
            for options in ([], ["--extensions", "advanced"]):
                outputs = []
                for index, binary in enumerate((ours, theirs)):
                    out = os.path.join(scratch, f"{index}.html")
                    done = run([binary] + options, path(name), stdout=out, timeout=same_timeout)
                    outputs.append((out, "stopped" if done.timed_out else done.status))
                same_bytes = subprocess.run(["cmp", "-s", outputs[0][0], outputs[1][0]]).returncode == 0
                stopped = "stopped" in (outputs[0][1], outputs[1][1])
                same = same_bytes and outputs[0][1] == outputs[1][1] and not stopped
                differ += not same
                what = "same" if same else (
                    f"NOT COMPARED: stopped after {same_timeout:g} s" if stopped else
                    "DIFFERENT output" if not same_bytes else
                    f"DIFFERENT exit status {outputs[0][1]} / {outputs[1][1]}")
                print(f"  {what:40} {name} {' '.join(options)}".rstrip())
    print("all outputs are the same" if not differ else
          f"{differ} case(s) differ or were not compared")
    return 1 if differ else 0


sys.exit(same_output() if mode == "same" else
         extensions_compare() if mode == "extensions" else compare())
PY
