#!/usr/bin/env bash
# Sets up, builds and runs every test. With --sanitize it does so in the sanitizer build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" "$@"
build_dir=build
[[ ${1:-} == --sanitize ]] && build_dir=build-asan
ctest --test-dir "$root/$build_dir" --output-on-failure -j "$(nproc)" --timeout 300
