#!/usr/bin/env bash
# Installs what is missing, builds the debug (ASan/UBSan) and tsan trees, runs every suite.
# Prints the wall time of each stage. A failing suite does not stop the run: the other tree
# still builds and runs, and the exit code tells that something failed.
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
jobs=$(nproc)
# One compile more than the cores: a unit's reads and the cache's writes leave a core idle.
build_jobs=$((jobs + 1))

now_ms() { date +%s%3N; }
seconds_since() { local ms=$(($(now_ms) - $1)); printf '%d.%d' $((ms / 1000)) $((ms % 1000 / 100)); }
start=$(now_ms)
failed=()
summary=()
# stage <name> <command...>: runs the command and prints how long it took.
stage() {
  local name=$1 t0 rc=0
  shift
  t0=$(now_ms)
  "$@" || rc=$?
  local line
  line=$(printf 'test.sh: stage %-12s %7s s%s' "$name" "$(seconds_since "$t0")" \
    "$([ "$rc" -eq 0 ] || echo " (failed: $rc)")")
  echo "$line"
  summary+=("$line")
  [ "$rc" -eq 0 ] || failed+=("$name")
  return "$rc"
}
quietly() { "$@" >/dev/null; }
finish() {
  printf '%s\n' "${summary[@]}"
  printf 'test.sh: total %19s s on %s cores\n' "$(seconds_since "$start")" "$jobs"
  if [ ${#failed[@]} -gt 0 ]; then
    echo "test.sh: failed: ${failed[*]}"
    exit 1
  fi
}

stage setup ./scripts/setup.sh || finish
stage debug-config quietly cmake --preset debug || finish
stage debug-build cmake --build --preset debug -j "$build_jobs" || finish
stage debug-tests ctest --preset debug -j "$jobs" || true
stage tsan-config quietly cmake --preset tsan || finish
stage tsan-build cmake --build --preset tsan -j "$build_jobs" || finish
stage tsan-tests env TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --preset tsan -j "$jobs" || true
finish
