#!/usr/bin/env bash
# Builds the libFuzzer target (clang, ASan + UBSan) in build-fuzz/ and runs it for the given
# number of seconds (default 60) with FUZZ_WORKERS processes (default 1), through the pipeline of
# the keywords in FUZZ_EXTENSIONS besides the core's and the converter's; with --every-keyword
# first, through every keyword of the engine at once (`md2html --list-extensions`, derived from
# the engine's keyword table, so a new family is fuzzed without an edit here). Seeded with the
# CommonMark examples, every example of the fixture files (cut into seed files at start) and the
# kept regression inputs (but those tests/fuzz/known-failures.txt lists), and steered by the tokens of every family (markdown.dict). Any crash,
# leak, sanitizer report or slow input ends it with a non-zero status; the input that failed is
# written to build-fuzz/findings/ (keep it in tests/fuzz/regressions/).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
every_keyword=false
if [[ ${1:-} == --every-keyword ]]; then
  every_keyword=true
  shift
fi
seconds="${1:-60}"
workers="${FUZZ_WORKERS:-1}"
build="$root/build-fuzz"

if [[ ! -f $build/build.ninja ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
    -DCMAKE_CXX_COMPILER=clang++ -DPELVAR_FUZZ=ON >/dev/null
fi
cmake --build "$build" --target markdown_fuzzer md2html -- --quiet
if [[ $every_keyword == true ]]; then
  FUZZ_EXTENSIONS="$("$build/tests/fuzz/md2html" --list-extensions)"
  export FUZZ_EXTENSIONS
fi

seeds="$build/seeds"
corpus="$build/corpus"
findings="$build/findings"
mkdir -p "$corpus" "$findings"
rm -rf "$seeds"
python3 "$root/tests/fuzz/make_seeds.py" "$root/tests/data/commonmark-0.31.2.json" "$seeds" \
  "$root/tests/data/commonmark-corners.txt" "$root"/tests/data/extensions/*.txt

# The kept regression inputs, but those that still fail (known-failures.txt).
regressions="$build/regressions"
rm -rf "$regressions"
mkdir -p "$regressions"
known="$(sed 's/#.*//' "$root/tests/fuzz/known-failures.txt")"
for input in "$root"/tests/fuzz/regressions/*; do
  grep -qxF "$(basename "$input")" <<<"$known" || cp "$input" "$regressions/"
done

# One run per input is capped at 10 s: anything slower counts as a hang. Inputs stay small (a
# few kilobytes reach every construct; larger ones only make each run slower). The entropic
# scheduler is off: with this many features its bookkeeping costs more than the conversions.
options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 -entropic=0
  -dict="$root/tests/fuzz/markdown.dict" -print_final_stats=1 -artifact_prefix="$findings/")
if ((workers > 1)); then options+=(-jobs="$workers" -workers="$workers"); fi
"$build/tests/fuzz/markdown_fuzzer" "${options[@]}" "$corpus" "$seeds" "$regressions"
