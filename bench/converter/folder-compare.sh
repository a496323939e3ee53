#!/usr/bin/env bash
# pelvar over a folder of pages against one `md2html --extensions advanced` over their
# concatenation: what converting many files costs beyond converting the same bytes once.
#
# Usage:
#   bench/converter/folder-compare.sh [build-folder] [runs] [pages]
#       Cuts the generated document (bench_inputs' generated.md) at blank lines into about
#       `pages` pages (default 300) in a temporary folder and runs the built pelvar over them
#       ("FOLDER/*.md") in a fresh HOME, and md2html on the pages' concatenation (the same
#       bytes), `runs` times each (default 7), taking turns, after one warm-up run each (the
#       first run in a new HOME also writes pelvar's own files there). The pages of one run are
#       removed before the next, so that every run writes under the first free name. Prints the
#       medians of wall and CPU time, their ratios against the target, and the cost per file.
#       CALLGRIND=1 also counts instructions (slow). PAGE_KB=n takes only the first pages × n KB
#       of the document, for a folder of small pages (a few KB each, as notes are).
#
# The build folder needs -DPELVAR_BUILD_BENCH=ON and the targets pelvar, md2html and bench_inputs.
set -euo pipefail

build="${1:-build}"
runs="${2:-7}"
pages="${3:-300}"
for number in "$runs" "$pages"; do
  [[ "$number" =~ ^[1-9][0-9]*$ ]] || { echo "folder-compare: $number is not a positive number" >&2; exit 2; }
done
missing=()
for file in app/pelvar tests/md2html bench/bench_inputs; do
  [[ -x "$build/$file" ]] || missing+=("$build/$file")
done
if ((${#missing[@]})); then
  echo "folder-compare: missing ${missing[*]}" >&2
  echo "  cmake --build $build --target pelvar md2html bench_inputs" >&2
  exit 2
fi

scratch="$(mktemp -d "${TMPDIR:-/tmp}/folder-compare-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
"$build/bench/bench_inputs" "$scratch/inputs" > /dev/null

python3 - "$build" "$runs" "$pages" "$scratch" <<'PY'
import os, re, shutil, statistics, subprocess, sys, tempfile, time

build, runs, pages, scratch = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
pelvar = os.path.realpath(os.path.join(build, "app", "pelvar"))
md2html = os.path.realpath(os.path.join(build, "tests", "md2html"))
text = open(os.path.join(scratch, "inputs", "generated.md"), "rb").read()
if os.environ.get("PAGE_KB"):
    # Whole blocks only: the text ends after the last blank line within the size.
    text = text[:pages * int(os.environ["PAGE_KB"]) * 1024]
    text = text[:text.rfind(b"\n\n") + 2]

# Pages end after a blank line, the first one past each share of the text.
folder = os.path.join(scratch, "pages")
os.makedirs(folder)
share = len(text) / pages
cuts, start = [], 0
while start < len(text):
    end = text.find(b"\n\n", int(start + share))
    end = len(text) if end < 0 or len(text) - end < share / 2 else end + 2
    cuts.append((start, end))
    start = end
for index, (start, end) in enumerate(cuts):
    with open(os.path.join(folder, f"page-{index:04}.md"), "wb") as out:
        out.write(text[start:end])
joined = os.path.join(scratch, "joined.md")
with open(joined, "wb") as out:
    out.write(text)  # the pages' concatenation

# A fresh HOME with the folders pelvar writes to, no locale, no proxies, and an opener that
# opens nothing.
home = os.path.join(scratch, "home")
for sub in ("Documents", "Desktop", ".config", "bin"):
    os.makedirs(os.path.join(home, sub))
opener = os.path.join(home, "bin", "xdg-open")
with open(opener, "w") as out:
    out.write("#!/bin/sh\nexit 0\n")
os.chmod(opener, 0o755)
env = {k: v for k, v in os.environ.items()
       if not re.fullmatch(r"LC_ALL|LC_MESSAGES|LC_CTYPE|LANG|LANGUAGE|(?i:(http|https|all|no)_proxy)", k)}
env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
           XDG_DOCUMENTS_DIR=os.path.join(home, "Documents"),
           XDG_DESKTOP_DIR=os.path.join(home, "Desktop"),
           PATH=os.path.join(home, "bin") + ":" + os.environ.get("PATH", "/usr/bin:/bin"))
commands = {
    "pelvar": ([pelvar, os.path.join(folder, "*.md")], None),
    "md2html": ([md2html, "--extensions", "advanced"], joined),
}


def remove_pages():
    for name in os.listdir(folder):
        if name.endswith(".html"):
            os.remove(os.path.join(folder, name))


def run(name, tool=()):
    """Wall and CPU (user and system) seconds of one run, and its standard error."""
    command, stdin = commands[name]
    if name == "pelvar":
        remove_pages()
    with open(stdin or os.devnull, "rb") as source, tempfile.TemporaryFile("w+") as errors:
        start = time.perf_counter()
        process = subprocess.Popen(list(tool) + command, stdin=source,
                                   stdout=subprocess.DEVNULL, stderr=errors, env=env)
        _, status, usage = os.wait4(process.pid, 0)
        seconds = time.perf_counter() - start
        errors.seek(0)
        stderr = errors.read()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"folder-compare: {name} exited {os.waitstatus_to_exitcode(status)}: "
                 f"{stderr[-500:]}")
    return seconds, usage.ru_utime + usage.ru_stime, stderr


names = list(commands)
for name in names:
    run(name)
html = [f for f in os.listdir(folder) if f.endswith(".html")]
if len(html) != len(cuts):
    sys.exit(f"folder-compare: pelvar wrote {len(html)} pages for {len(cuts)} files")
times = {name: [] for name in names}
for index in range(runs):
    for name in names[index % 2:] + names[:index % 2]:
        times[name].append(run(name)[:2])
ms = {name: statistics.median(t[0] for t in times[name]) * 1000 for name in names}
cpu = {name: statistics.median(t[1] for t in times[name]) * 1000 for name in names}

print(f"pelvar:  {pelvar}\nmd2html: {md2html} --extensions advanced")
print(f"{len(cuts)} pages, {len(text) / (1 << 20):.2f} MB in all "
      f"({len(text) / len(cuts) / 1024:.1f} KB a page); {runs} alternating runs each; "
      f"load average {' '.join(f'{l:.2f}' for l in os.getloadavg())}")
for name, what in (("pelvar", "pelvar over the folder"),
                   ("md2html", "md2html over the concatenation")):
    print(f"  {what:31} {ms[name]:8.1f} ms wall, {cpu[name]:8.1f} ms CPU (medians)")
for measure, values in (("wall", ms), ("CPU", cpu)):
    ratio = values["pelvar"] / values["md2html"]
    print(f"  {measure:4} ratio {ratio:.2f}× (target ≤ 1.3×: {'met' if ratio <= 1.3 else 'NOT met'});"
          f" per file beyond the conversion "
          f"{(values['pelvar'] - values['md2html']) / len(cuts):.3f} ms")
if os.environ.get("CALLGRIND") == "1" and shutil.which("valgrind"):
    counts = {}
    for name in names:
        found = re.search(r"Collected\s*:\s*(\d+)",
                          run(name, ["valgrind", "--tool=callgrind",
                                     "--callgrind-out-file=/dev/null"])[2])
        counts[name] = int(found.group(1)) if found else None
    if all(counts.values()):
        print(f"  instructions: pelvar {counts['pelvar'] / 1e6:,.1f} M, md2html "
              f"{counts['md2html'] / 1e6:,.1f} M ({counts['pelvar'] / counts['md2html']:.2f}×); "
              f"{(counts['pelvar'] - counts['md2html']) / len(cuts) / 1e6:.2f} M per file")
PY
