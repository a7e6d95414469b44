#!/usr/bin/env bash
# Times what a new user's first test run costs: clones this checkout (a commit, HEAD unless
# given) into a temporary folder, gives it an empty compiler cache of its own, runs
# ./scripts/test.sh pinned to two cores and prints the time of each stage. Not part of CI.
#
#   scripts/measure_build.sh [<commit>]     CORES=0,1 KEEP=1 to keep the clone
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$repo" rev-parse --verify "${1:-HEAD}^{commit}")
cores=${CORES:-0,1}
[ -z "$(git -C "$repo" status --porcelain --untracked-files=no)" ] || [ $# -gt 0 ] ||
  echo "measure_build: the checkout has uncommitted changes; measuring $commit without them"

# GNU time reports the run's CPU time; Debian's "time" package, installed when missing.
"$repo/scripts/setup.sh" time

work=$(mktemp -d "${TMPDIR:-/tmp}/velto-measure.XXXXXX")
log="$work.log"
[ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
git clone --quiet --no-hardlinks "$repo" "$work/velto"
git -C "$work/velto" checkout --quiet --detach "$commit"

export CCACHE_DIR="$work/ccache" CCACHE_MAXSIZE=20G
ccache --zero-stats >/dev/null

{
  echo "measure_build: commit $(git -C "$repo" log -1 --format='%h %s' "$commit")"
  echo "measure_build: cores $cores, empty cache in $CCACHE_DIR"
  echo "measure_build: load at start:$(uptime | sed 's/.*load average//')"
} | tee "$log"
rc=0
( cd "$work/velto" && /usr/bin/time -f 'measure_build: %e s wall, %U s user, %S s sys' \
    taskset -c "$cores" ./scripts/test.sh ) >>"$log" 2>&1 || rc=$?
{
  echo "measure_build: load at end:$(uptime | sed 's/.*load average//')"
  grep -E '^test\.sh: (stage|total|failed)|^measure_build: [0-9]' "$log" | awk '!seen[$0]++'
  grep -E 'tests passed|tests failed|^\s+[0-9]+ - ' "$log" || true
  ccache --show-stats | grep -Ei 'hits|misses' || true
  echo "measure_build: exit code $rc; whole log in $log"
} | tee -a "$log.summary"
cat "$log.summary" >>"$log" && rm -f "$log.summary"
exit "$rc"
