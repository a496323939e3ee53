#!/usr/bin/env bash
# Peak memory of each engine on each input of converter_bench: one benchmark per process, whose
# largest resident size is reported (it includes the input the process generates), measured by
# the static launcher measure_run (bench/cli/MeasureRun.cpp) so that no parent's peak is counted.
# Usage: bench/peak-memory.sh [build-folder]
set -euo pipefail
build="${1:-build}"
bench="$build/bench/converter_bench"
launcher="$build/bench/measure_run"
[[ -x "$launcher" ]] || { echo "peak-memory: missing $launcher (cmake --build $build --target measure_run)" >&2; exit 2; }
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
for input in Generated EveryExtension; do
  for engine in Pipeline Md4c CmarkGfm; do
    name="BM_${input}_${engine}"
    "$launcher" --report "$report" "$bench" "--benchmark_filter=^${name}\$" \
      --benchmark_min_time=0.01 >/dev/null 2>&1
    peak=$(sed -n 's/.*peak_kb=\([0-9]*\).*/\1/p' "$report")
    printf '%-30s %.0f MiB\n' "$name" "$(bc -l <<<"$peak / 1024")"
  done
done
