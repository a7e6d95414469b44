#!/usr/bin/env bash
# Installs what is missing, builds the debug (ASan/UBSan) and tsan trees, runs every suite.
# Prints the wall time of each stage. A failing suite does not stop the run: the other tree
# still builds and runs, and the exit code tells that something failed.
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# setup.sh installs Xvfb and Mesa, so a case that skips for want of a display or an OpenGL
# device found a fault in window creation or the GL check, and the suites' main fails it;
# VELTO_ALLOW_DEVICE_SKIPS=1 lets such skips pass on a machine that truly lacks them.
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
# counts <tree>: the cases run, failed and skipped in each ctest entry and in the whole tree, from
# the suites' own XML reports (each entry writes one into build/<tree>/test-reports); the
# tree's lines are kept for the end.
counts() {
  local out rc=0
  out=$(python3 scripts/test_counts.py "$1" "build/$1/test-reports") || rc=$?
  [ -z "$out" ] || echo "$out"
  # The entries' own lines end in "skipped"; the rest go into the summary.
  out=$(grep -v ' run, [0-9]* failed, [0-9]* skipped$' <<<"$out" || true)
  [ -z "$out" ] || mapfile -t -O "${#summary[@]}" summary <<<"$out"
  [ "$rc" -eq 0 ] || failed+=("$1-reports")
}
finish() {
  printf '%s\n' "${summary[@]}"
  printf 'test.sh: total %19s s on %s cores\n' "$(seconds_since "$start")" "$jobs"
  if [ ${#failed[@]} -gt 0 ]; then
    echo "test.sh: failed: ${failed[*]}"
    exit 1
  fi
}

# The tsan tree builds alongside the debug tree at the lowest priority: it takes only the
# time the debug tree leaves idle (a link that waits for its objects, a test that waits on a
# file or a child process, the last tests of the run) and yields the rest at once. Its log is
# printed when the debug tests are done; tsan_background_build=0 builds it after them instead.
tsan_log=build/tsan-build.log
tsan_pid=
# The background build is a process group of its own (job control on while it starts), stopped
# with the script. It stays in the script's session: the kernel shares the processor fairly
# between sessions, whatever their priority, so a session of its own would not yield.
stop_tsan() { [ -z "$tsan_pid" ] || kill -- -"$tsan_pid" 2>/dev/null || true; }
# Waits for the background build, prints its log (its time at the end), returns its exit code.
tsan_wait() {
  local rc=0
  wait "$tsan_pid" || rc=$?
  tsan_pid=
  cat "$tsan_log"
  return "$rc"
}

stage setup ./scripts/setup.sh || finish
stage debug-config quietly cmake --preset debug || finish
if [ "${tsan_background_build:-1}" = 1 ]; then
  mkdir -p build
  trap stop_tsan EXIT
  set -m
  (
    renice -n 19 -p "$BASHPID" >/dev/null
    t0=$(now_ms)
    rc=0
    { quietly cmake --preset tsan && cmake --build --preset tsan -j "$build_jobs"; } || rc=$?
    echo "test.sh: the tsan tree built alongside the debug tree in $(seconds_since "$t0") s"
    exit "$rc"
  ) >"$tsan_log" 2>&1 &
  tsan_pid=$!
  set +m
fi
stage debug-build cmake --build --preset debug -j "$build_jobs" || finish
rm -rf build/debug/test-reports
stage debug-tests ctest --preset debug -j "$jobs" || true
counts debug
if [ -n "$tsan_pid" ]; then
  stage tsan-build tsan_wait || finish
else
  stage tsan-config quietly cmake --preset tsan || finish
  stage tsan-build cmake --build --preset tsan -j "$build_jobs" || finish
fi
rm -rf build/tsan/test-reports
stage tsan-tests env TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --preset tsan -j "$jobs" || true
counts tsan
finish
