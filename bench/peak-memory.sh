#!/usr/bin/env bash
# Peak memory of each engine on each input of converter_bench: one benchmark per process, whose
# largest resident size is reported (it includes the input the process generates).
# Usage: bench/peak-memory.sh [build-folder]
set -euo pipefail
bench="${1:-build}/bench/converter_bench"
for input in Generated EveryExtension; do
  for engine in Pipeline Md4c CmarkGfm; do
    python3 - "$bench" "BM_${input}_${engine}" <<'PY'
import resource, subprocess, sys
subprocess.run([sys.argv[1], f"--benchmark_filter=^{sys.argv[2]}$", "--benchmark_min_time=0.01"],
               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
print(f"{sys.argv[2]:30} {resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024:.0f} MiB")
PY
  done
done
