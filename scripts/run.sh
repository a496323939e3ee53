#!/usr/bin/env bash
# Sets up, builds and runs the converter; with no arguments it converts the bundled example.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
if (($# == 0)); then
  set -- "$root/examples/example.md"
fi
exec "$root/build/app/pelvar" "$@"
