#!/usr/bin/env bash
# CPU time of whole orvex runs of the 1000-step temperature series with 23
# species (../shared/data/bench or BENCH_DATA=DIR: cu-cl-o-23.dat and
# series-1000.gm), per run and per equilibrium with all its result files.
# Usage: bench/time_series.sh [runs]   (default 20); ORVEX=PROGRAM to time another build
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
# The CPU time (user + system) of each run, from the shell's children times
# before and after it (written to files: a command substitution would run
# `times` in a subshell, which has no children). The mean counts every run; the median is the figure
# that a slow moment of a shared machine does not move.
secs() { awk '{ split($1, u, /[ms]/); split($2, y, /[ms]/); printf "%.6f\n", u[1] * 60 + u[2] + y[1] * 60 + y[2] }'; }
for _ in $(seq "$runs"); do
  times > t0.txt
  "$orvex" > /dev/null
  times > t1.txt
  echo "$(tail -1 t0.txt | secs) $(tail -1 t1.txt | secs)" >> runs.txt
done
awk '{ printf "%.6f\n", $2 - $1 }' runs.txt | sort -g | awk -v s="$steps" '
  { cpu[NR] = $1; total += $1 }
  END {
    n = NR;
    median = (n % 2) ? cpu[(n + 1) / 2] : (cpu[n / 2] + cpu[n / 2 + 1]) / 2;
    printf "CPU per run: mean %.1f ms, median %.1f ms, shortest %.1f ms (%d runs)\n", total / n * 1e3, median * 1e3, cpu[1] * 1e3, n;
    printf "per equilibrium: mean %.1f us, median %.1f us\n", total / n / s * 1e6, median / s * 1e6
  }'
