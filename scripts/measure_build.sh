#!/usr/bin/env bash
# Times what a new user's first test run costs: clones this checkout (a commit, HEAD unless
# given) into a temporary folder, gives it an empty compiler cache of its own, runs
# ./scripts/test.sh pinned to two cores and prints the time of each stage. Not part of CI.
# A virtual machine's speed moves with its host's load, so the same fixed compile (the gauge)
# is timed on those cores before and after the run: runs compare by their time over the gauge.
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

# The gauge: one sanitized compile of a fixed source on each core at once, three times over;
# prints the mean wall seconds of one compile. Needs clang, which setup.sh installs.
gauge() {
  local src="$work/gauge.cpp" t0 t1 core
  cat >"$src" <<'SRC'
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>
template <int N> struct Step {
  static std::string Run(std::map<std::string, std::vector<int>>& m) {
    std::ostringstream out;
    for (auto& [k, v] : m) { std::sort(v.begin(), v.end()); out << k << v.size(); }
    std::regex re("[a-z]+" + std::to_string(N));
    return out.str() + (std::regex_search(out.str(), re) ? "y" : "n") + Step<N - 1>::Run(m);
  }
};
template <> struct Step<0> {
  static std::string Run(std::map<std::string, std::vector<int>>&) { return {}; }
};
std::string Gauge(std::map<std::string, std::vector<int>>& m) { return Step<40>::Run(m); }
SRC
  # An untimed compile first: the compiler and the headers read from a cold disk cache would
  # count in the first gauge and not in the second.
  clang++ -std=c++20 -fsyntax-only "$src"
  t0=$(date +%s%N)
  for _ in 1 2 3; do
    for core in ${cores//,/ }; do
      taskset -c "$core" clang++ -std=c++20 -O0 -g -fsanitize=address,undefined \
        -c "$src" -o "$work/gauge.$core.o" &
    done
    wait
  done
  t1=$(date +%s%N)
  awk -v ns=$((t1 - t0)) 'BEGIN { printf "%.2f", ns / 3e9 }'
}

export CCACHE_DIR="$work/ccache" CCACHE_MAXSIZE=20G
ccache --zero-stats >/dev/null

{
  echo "measure_build: commit $(git -C "$repo" log -1 --format='%h %s' "$commit")"
  echo "measure_build: cores $cores, empty cache in $CCACHE_DIR"
  echo "measure_build: load at start:$(uptime | sed 's/.*load average//')"
} | tee "$log"
gauge_before=$(gauge)
echo "measure_build: gauge before the run: $gauge_before s a compile" | tee -a "$log"
rc=0
( cd "$work/velto" && /usr/bin/time -f 'measure_build: %e s wall, %U s user, %S s sys' \
    taskset -c "$cores" ./scripts/test.sh ) >>"$log" 2>&1 || rc=$?
gauge_after=$(gauge)
{
  echo "measure_build: load at end:$(uptime | sed 's/.*load average//')"
  echo "measure_build: gauge before the run: $gauge_before s a compile, after: $gauge_after s"
  wall=$(sed -n 's/^measure_build: \([0-9.]*\) s wall.*/\1/p' "$log" | tail -1)
  [ -z "$wall" ] || awk -v w="$wall" -v a="$gauge_before" -v b="$gauge_after" \
    'BEGIN { printf "measure_build: the run took %.0f gauges (its wall time over their mean)\n", 2 * w / (a + b) }'
  grep -E '^test\.sh: (stage|total|failed|debug:|tsan:)|^measure_build: [0-9]' "$log" | awk '!seen[$0]++'
  grep -E 'tests passed|tests failed|^\s+[0-9]+ - ' "$log" || true
  ccache --show-stats | grep -Ei 'hits|misses' || true
  echo "measure_build: exit code $rc; whole log in $log"
} | tee -a "$log.summary"
cat "$log.summary" >>"$log" && rm -f "$log.summary"
exit "$rc"
