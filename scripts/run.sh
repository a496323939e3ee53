#!/usr/bin/env bash
# Sets up and builds the converter alone (in build-app/), then runs it; with no arguments it
# converts the bundled example.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" --app
if (($# == 0)); then
  set -- "$root/examples/example.md"
fi
exec "$root/build-app/app/pelvar" "$@"
