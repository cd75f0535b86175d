#!/usr/bin/env bash
# CPU time of whole orvex runs of the 1000-step temperature series with 23
# species (../shared/data/bench or BENCH_DATA=DIR: cu-cl-o-23.dat and
# series-1000.gm), per run and per equilibrium with all its result files.
# Usage: bench/time_series.sh [runs]   (default 20)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${1:-20}
orvex="${ORVEX:-$root/build/engine/orvex}"
data="${BENCH_DATA:-$root/../shared/data/bench}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$data/cu-cl-o-23.dat" "$work/"
cp "$data/series-1000.gm" "$work/GM.TMP"
cd "$work"
"$orvex" > summary.txt || { echo "orvex failed"; cat RC.dat; exit 1; }
steps=$(grep -c 'Minimum reached' summary.txt || true)
echo "equilibria per run: $steps"
# The children's user and system time of the runs, from the shell's times.
times > times.before
for _ in $(seq "$runs"); do "$orvex" > /dev/null; done
times > times.after
before=$(tail -1 times.before)
after=$(tail -1 times.after)
awk -v a="$before" -v b="$after" -v n="$runs" -v s="$steps" '
  function secs(t,   m) { split(t, m, /[ms]/); return m[1] * 60 + m[2] }
  BEGIN {
    split(a, x, " "); split(b, y, " ");
    cpu = (secs(y[1]) + secs(y[2])) - (secs(x[1]) + secs(x[2]));
    printf "CPU per run: %.1f ms; per equilibrium: %.1f us (mean of %d runs)\n", cpu / n * 1e3, cpu / n / s * 1e6, n
  }'
