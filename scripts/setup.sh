#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need (only those missing),
# then configures and builds. Usage: scripts/setup.sh [--sanitize]
# Quiet and idempotent when everything is already in place.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ pkg-config
          libicu-dev nlohmann-json3-dev libspdlog-dev libcurl4-openssl-dev liburiparser-dev
          libgtest-dev libgmock-dev libbenchmark-dev libcmark-dev libmd4c-dev libmd4c-html0-dev
          clang libclang-rt-14-dev)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi

build_dir=build
cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [[ ${1:-} == --sanitize ]]; then
  build_dir=build-asan
  cmake_args+=(-DPELVAR_SANITIZE=ON -DPELVAR_BUILD_BENCH=OFF)
fi

if [[ ! -f $build_dir/build.ninja ]]; then
  cmake -S . -B "$build_dir" "${cmake_args[@]}" >/dev/null
fi
cmake --build "$build_dir" -- --quiet 2>&1 | grep -v '^ninja: no work to do' || true
test "${PIPESTATUS[0]}" -eq 0
