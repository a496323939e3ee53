#!/usr/bin/env bash
# Builds the libFuzzer target (clang, ASan + UBSan) in build-fuzz/ and runs it for the given
# number of seconds (default 60), seeded with the CommonMark examples and the kept regression
# inputs. Any crash, leak, sanitizer report or slow input ends it with a non-zero status; the
# input that failed is written to build-fuzz/findings/ (keep it in tests/fuzz/regressions/).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-60}"
build="$root/build-fuzz"

if [[ ! -f $build/build.ninja ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
    -DCMAKE_CXX_COMPILER=clang++ -DPELVAR_FUZZ=ON >/dev/null
fi
cmake --build "$build" --target markdown_fuzzer -- --quiet

seeds="$build/seeds"
corpus="$build/corpus"
findings="$build/findings"
mkdir -p "$corpus" "$findings"
rm -rf "$seeds"
python3 "$root/tests/fuzz/make_seeds.py" "$root/tests/data/commonmark-0.31.2.json" "$seeds"

# One run per input is capped at 10 s: anything slower counts as a hang.
"$build/tests/fuzz/markdown_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" \
  "$corpus" "$seeds" "$root/tests/fuzz/regressions"
