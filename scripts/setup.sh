#!/usr/bin/env bash
# Installs the Debian packages a build needs (only those missing), then configures and builds.
#   scripts/setup.sh              everything: converter, tests and benchmarks, in build/
#   scripts/setup.sh --sanitize   converter and tests under the sanitizers, in build-asan/
#   scripts/setup.sh --app        the converter alone, in build-app/
# Quiet and idempotent when everything is already in place. A failed build stops it with the
# compiler's messages shown.
set -euo pipefail
cd "$(dirname "$0")/.."

app_packages=(cmake ninja-build g++ pkg-config
              libicu-dev nlohmann-json3-dev libspdlog-dev libcurl4-openssl-dev liburiparser-dev)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev libcmark-dev libmd4c-dev
               libmd4c-html0-dev clang libclang-rt-14-dev clang-format)
test_packages+=(chromium libcmark-gfm-dev libcmark-gfm-extensions-dev valgrind)

build_dir=build
packages=("${app_packages[@]}" "${test_packages[@]}")
cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
targets=()
case ${1:-} in
  "") ;;
  --sanitize)
    build_dir=build-asan
    # -O1 with line tables only: the sanitizers' usual level, and far less to compile.
    cmake_args+=(-DPELVAR_SANITIZE=ON -DPELVAR_BUILD_BENCH=OFF
                 "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")
    ;;
  --app)
    build_dir=build-app
    packages=("${app_packages[@]}")
    # -O2 without debug information: the quickest build of a fast converter.
    cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"
                -DPELVAR_BUILD_TESTS=OFF -DPELVAR_BUILD_BENCH=OFF)
    targets=(--target pelvar)
    ;;
  *)
    echo "usage: scripts/setup.sh [--sanitize | --app]" >&2
    exit 2
    ;;
esac

# One query for all of them; an installed package is listed as "ii <name>".
installed=$(dpkg-query -W -f='${db:Status-Abbrev}${Package}\n' "${packages[@]}" 2>/dev/null |
            awk '$1 == "ii" { print " " $2 " " }' || true)
missing=()
for p in "${packages[@]}"; do
  [[ $installed == *" $p "* ]] || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi

if [[ ! -f $build_dir/build.ninja ]]; then
  cmake -S . -B "$build_dir" "${cmake_args[@]}" >/dev/null
fi
# Ninja's messages (the compiler's among them) pass through; only its "no work to do" is dropped.
status=0
cmake --build "$build_dir" "${targets[@]}" -- --quiet 2>&1 |
  { grep -v '^ninja: no work to do' || true; } || status=$?
if ((status != 0)); then
  echo "The build in $build_dir failed." >&2
  exit "$status"
fi
