#!/usr/bin/env bash
# Peak memory per input byte of each family's growth case: every case is generated at SIZE MiB
# and converted by md2html with the converter's set and with every keyword at once, one process
# at a time (run the large sizes alone: a case may hold several GB). Prints the peak resident
# size per input byte, the wall time and the exit status, measured by the static launcher
# measure_run (bench/cli/MeasureRun.cpp) so that no parent's peak is counted.
# Usage: bench/growth-memory.sh [build-folder] [SIZE-MiB] [case...]
set -euo pipefail
build="${1:-build}"
size="${2:-3}"
shift $(($# > 2 ? 2 : $#))
here="$(cd "$(dirname "$0")" && pwd)"
md2html="$build/tests/md2html"
launcher="$build/bench/measure_run"
[[ -x "$launcher" ]] || { echo "growth-memory: missing $launcher (cmake --build $build --target measure_run)" >&2; exit 2; }
every="$("$md2html" --list-extensions)"
cases=("$@")
if [ ${#cases[@]} -eq 0 ]; then
  cases=(wide-table wide-header-empty-rows tall-table ragged-tables pipes-one-line grid-table
         equal-headings brackets links nested-emphasis-extras footnotes definition-lists
         containers attributes abbreviations math emoji tasklists autolinks code-like-pair-lines
         host-labels)
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

generate() {
  python3 - "$1" "$2" <<'PY'
import sys
case, size = sys.argv[1], int(float(sys.argv[2]) * 1024 * 1024)

def repeat(unit, tail=""):
    return unit * max(1, size // len(unit)) + tail

def footnotes(n):
    return ("".join(f"x[^{i}]\n" for i in range(n)) + "\n" +
            "".join(f"[^{i}]: n\n" for i in range(n)))

def abbreviations(n):
    return "".join(f"*[A{i}]: x\n" for i in range(n // 2)) + "\n" + "A1 " * n

cases = {
    "wide-table": lambda: "a|" * (size // 4) + "\n" + "-|" * (size // 4) + "\nb|\n",
    "wide-header-empty-rows":
        lambda: "a|" * (size // 8) + "\n" + "-|" * (size // 8) + "\n" + "|\n" * (size // 4),
    "tall-table": lambda: "| a | b | c |\n|---|:-:|--:|\n" + repeat("| one | *two* | `3` |\n"),
    "ragged-tables": lambda: repeat("a|b|c\n-|-|-\nx\ny|z\n\n"),
    "pipes-one-line": lambda: "x " + "|" * size + "\n",
    "grid-table": lambda: "+---+---+\n| a | b |\n" * (size // 20) + "+---+---+\n",
    "equal-headings": lambda: repeat("# a\n"),
    "brackets": lambda: repeat("[", "\n"),
    "links": lambda: repeat("[a](b) ", "\n"),
    "nested-emphasis-extras": lambda: repeat("~~==++^^", "x\n"),
    "footnotes": lambda: footnotes(size // 20),
    "definition-lists": lambda: repeat("term\n: def\n\n"),
    "containers": lambda: repeat("::: c\nx\n:::\n"),
    "attributes": lambda: repeat("x{.c}", "\n"),
    "abbreviations": lambda: abbreviations(size // 14),
    "math": lambda: repeat("$x$ ", "\n"),
    "emoji": lambda: repeat(":smile: ", "\n"),
    "tasklists": lambda: repeat("- [ ] x\n"),
    "autolinks": lambda: repeat("http://a.b ", "\n"),
    "code-like-pair-lines": lambda: repeat("++i and i++\n"),
    "host-labels": lambda: "[a](http://" + "\u00e9." * (size // 3) + ")\n",
}
sys.stdout.write(cases[case]())
PY
}

printf '%-24s %-9s %10s %8s %9s %s\n' case set peak-KiB B/B seconds exit
for name in "${cases[@]}"; do
  input="$work/$name.md"
  generate "$name" "$size" >"$input"
  bytes=$(stat -c %s "$input")
  for set in advanced every; do
    keywords=$([ "$set" = advanced ] && echo advanced || echo "$every")
    status=0
    "$launcher" --report "$work/report" "$md2html" --extensions "$keywords" <"$input" \
      >/dev/null || status=$?
    peak=$(sed -n 's/.*peak_kb=\([0-9]*\).*/\1/p' "$work/report")
    wall=$(sed -n 's/.*seconds=\([0-9.]*\).*/\1/p' "$work/report")
    printf '%-24s %-9s %10s %8.1f %9s %s\n' "$name" "$set" "$peak" \
      "$(bc -l <<<"$peak * 1024 / $bytes")" "$wall" "$status"
  done
  rm -f "$input"
done
