#!/usr/bin/env bash
# Cost of a large data file in pelkaro's batch mode: the Cu-O-Cl example
# followed by N MB of empty lines (or of lines "1"), the example transport job
# run with it; prints the wall time and the largest resident set of the whole
# run (front end and engine) from /usr/bin/time.
# Usage: bench/large_data_file.sh [PELKARO] [MEGABYTES...]   (default 10 50)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
pelkaro=$(realpath "${1:-$root/build/frontend/app/pelkaro}")
shift || true
sizes=("${@:-10}")
[ $# -eq 0 ] && sizes=(10 50)
export PATH="$(realpath "$(dirname "$pelkaro")/../../engine"):$PATH"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/data" "$work/run"
for mb in "${sizes[@]}"; do
  for filler in empty ones; do
    { cat "$root/examples/cu-o-cl.dat"
      if [ "$filler" = empty ]; then head -c "$((mb * 1000000))" /dev/zero | tr '\0' '\n'
      else yes 1 | head -n "$((mb * 500000))" || true; fi
    } > "$work/data/big.dat"
    sed 's/^cu-o-cl.dat/big.dat/' "$root/examples/cu-o-cl-transport.jjb" > "$work/data/job.jjb"
    rm -rf "$work/run"/*
    # The report of time is the last line of the run's standard error.
    (cd "$work/run" && /usr/bin/time -f '%e s, %M KiB' "$pelkaro" --batch ../data/job.jjb >/dev/null 2>"$work/err") || true
    echo "$mb MB of $filler lines: $(tail -n 1 "$work/err") ($(grep -m1 'Calculation' "$work/err" || echo 'no success'))"
  done
done
