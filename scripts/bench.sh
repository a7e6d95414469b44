#!/usr/bin/env bash
# Builds the release tree when needed, runs the benchmarks of bench/ (all, or those named:
# scripts/bench.sh particles catch_prey_search) and prints one table of them: our figure, the
# reference's, the ratio, the allocations, and the goal from bench/goals.txt where one is set,
# marking what misses. Not part of CI: figures depend on the machine and its load. It exits 1 when
# a program fails, a run errors (a miss in every row of it) or a program leaves anything in the
# temporary folder: each runs with TMPDIR in a folder of its own, which must be empty after it.
#   VELTO_BENCH_MIN_TIME=<seconds> sets each benchmark's minimum time (0.2 unless set).
#   VELTO_BENCH_JOBS=<n> sets the build's jobs (every core unless set).
# Each program's results stay in build/release/bench-results/<name>.json (with its output in
# .log and .err), so the table can be printed again without a run:
#   python3 scripts/bench_table.py bench/goals.txt build/release/bench-results/*.json
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${VELTO_BENCH_JOBS:-$(nproc)}
if [ ! -f build/release/build.ninja ]; then
  cmake --preset release >/dev/null
fi
names=("$@")
targets=()
if [ ${#names[@]} -eq 0 ]; then
  while IFS= read -r source; do
    names+=("$(basename "$source" .cpp)")
  done < <(find bench -name '*.cpp' | sort)
fi
for name in "${names[@]}"; do targets+=("${name}_bench"); done
cmake --build --preset release -j "$jobs" --target "${targets[@]}" >/dev/null
out=build/release/bench-results
mkdir -p "$out"
failed=()
for name in "${names[@]}"; do
  program=$(find build/release/bench -name "${name}_bench" -type f -perm -u+x | head -1)
  if [ -z "$program" ]; then
    failed+=("$name (not built)")
    continue
  fi
  echo "bench.sh: running $name" >&2
  rm -f "$out/$name.json"
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/velto_bench_${name}_XXXXXX")
  # The results go to a file of their own: some benchmarks print their own lines as they run.
  status=0
  TMPDIR="$scratch" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$program" --benchmark_out="$out/$name.json" \
      --benchmark_out_format=json --benchmark_min_time="${VELTO_BENCH_MIN_TIME:-0.2}" >"$out/$name.log" \
      2>"$out/$name.err" || status=$?
  if [ "$status" -ne 0 ]; then
    failed+=("$name (exit $status: $(tail -1 "$out/$name.err"))")
  fi
  left=$(find "$scratch" -mindepth 1 -maxdepth 1 -printf '%f ' | head -c 300)
  if [ -n "$left" ]; then
    failed+=("$name (left in the temporary folder: $left)")
  fi
  rm -rf "$scratch"
done
results=()
for name in "${names[@]}"; do
  [ -f "$out/$name.json" ] && results+=("$out/$name.json")
done
table=0
python3 scripts/bench_table.py bench/goals.txt "${results[@]}" || table=$?
if [ "$table" -ne 0 ]; then
  failed+=("the table (a run errored, exit $table)")
fi
if [ ${#failed[@]} -gt 0 ]; then
  printf 'bench.sh: failed: %s\n' "${failed[@]}"
  exit 1
fi
