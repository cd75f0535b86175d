#!/usr/bin/env bash
# Times whole orvex runs (process start to exit) of the example transport
# job with 50 sink steps: source 1273 K, sinks 1271 ... 1173 K.
# Usage: bench/time_orvex.sh [runs]   (default 50)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${1:-50}
orvex="$root/build/engine/orvex"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/examples/cu-o-cl.dat" "$work/"
printf 'cu-o-cl.dat\r\n0 3 3\r\nV \r\n  0.0020000000  0.0010000000  0.0010000000\r\n0.02\r\n1273. 1173. -2.\r\n' > "$work/GM.TMP"
cd "$work"
"$orvex" > /dev/null || { echo "orvex failed"; cat RC.dat; exit 1; }
grep -c 'Chemical transport  -  equilibrium calculation for sink' RES.DAT | sed 's/^/sink steps per run: /'
start=$(date +%s%N)
for _ in $(seq "$runs"); do "$orvex" > /dev/null; done
end=$(date +%s%N)
awk -v t=$((end - start)) -v n="$runs" 'BEGIN { printf "whole transport run: %.2f ms (mean of %d runs)\n", t / n / 1e6, n }'
