#!/usr/bin/env bash
# Mutation run of the engine: every example job, its inputs truncated after
# every line, every number replaced by special values, and directories in
# place of every input and output file. Each mutated job runs orvex (best
# the sanitizer build, see below) with a time limit and is classified:
#   crash     a signal, or a sanitizer report on standard output or error
#   hang      the time limit was reached
#   disagree  the exit status and "RC.dat" disagree (exit 0 without a success
#             status 0/4/5/6, exit 1 with a success status, exit 2/3 with a
#             status)
#   impossible  a success whose result files hold NaN or Infinity
# Usage: bench/mutate_engine.sh [ORVEX] [SECONDS_PER_RUN] [JOB_PATTERN]
#   ORVEX defaults to build-asan/engine/orvex (configure it with
#   -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined"), else build/engine/orvex.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
orvex=${1:-}
if [ -z "$orvex" ]; then
  orvex="$root/build-asan/engine/orvex"
  [ -x "$orvex" ] || orvex="$root/build/engine/orvex"
fi
limit=${2:-20}
only=${3:-}  # run only the jobs whose name matches this pattern
ex="$root/examples"
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
export UBSAN_OPTIONS=print_stacktrace=1 ASAN_OPTIONS=detect_leaks=0

# name  command file  data file  extra directory (switch files)
jobs=(
  "cu-transport|$ex/cu-o-cl-transport.gm|$ex/cu-o-cl.dat|"
  "zn-transport|$ex/zn-s-ar-transport.gm|$ex/zn-s-ar.dat|"
  "zncd-transport|$ex/zn-cd-s-ar-transport.gm|$ex/zn-cd-s-ar.dat|"
  "zns-x-transport|$ex/zns-x-ar-transport.gm|$ex/zns-x-ar.dat|"
  "cluster|$ex/cluster-run/GM.TMP|$ex/cu-o-cl.dat|$ex/cluster-run"
  "time|$ex/time-run/GM.TMP|$ex/cu-o-cl.dat|$ex/time-run"
)
specials=(0 -1 1e30 1e-30 1D300 3e9 46341 x)
declare -A count=([runs]=0 [crash]=0 [hang]=0 [disagree]=0 [impossible]=0)
findings="$work/findings.txt"
: > "$findings"

# Sets up a fresh directory for a job: its files, then the mutation.
fresh() {
  local job=$1 dir=$2
  IFS='|' read -r name gm dat extra <<<"$job"
  rm -rf "$dir"; mkdir -p "$dir"
  [ -n "$extra" ] && cp "$extra"/* "$dir"/
  cp "$gm" "$dir/GM.TMP"
  cp "$dat" "$dir/$(basename "$dat")"
}

classify() {
  local what=$1 dir=$2
  count[runs]=$((count[runs] + 1))
  (cd "$dir" && timeout "$limit" "$orvex" >stdout.txt 2>stderr.txt)
  local status=$?
  local rc=""
  [ -f "$dir/RC.dat" ] && rc=$(awk 'NR==1 {print $1}' "$dir/RC.dat" 2>/dev/null)
  local verdict=""
  if [ $status -eq 124 ]; then
    verdict=hang
  elif [ $status -ge 128 ] || grep -qs 'runtime error\|AddressSanitizer' "$dir/stdout.txt" "$dir/stderr.txt"; then
    verdict=crash
  elif [ $status -eq 0 ] && [[ ! "$rc" =~ ^[0456]$ ]]; then
    verdict=disagree
  elif [ $status -eq 1 ] && [[ "$rc" =~ ^[0456]$ ]]; then
    verdict=disagree
  elif [ $status -ge 2 ] && [ -n "$rc" ]; then
    verdict=disagree
  elif [ $status -eq 0 ] && grep -qs 'NaN\|Infinity' "$dir/RES.DAT" "$dir/GASPH" "$dir/TRANSP" "$dir/stdout.txt"; then
    verdict=impossible
  fi
  if [ -n "$verdict" ]; then
    count[$verdict]=$((count[$verdict] + 1))
    echo "$verdict: $what (exit $status, RC.dat '$rc')" >> "$findings"
  fi
}

for job in "${jobs[@]}"; do
  IFS='|' read -r name gm dat extra <<<"$job"
  [ -n "$only" ] && [[ ! "$name" =~ $only ]] && continue
  dir="$work/$name"
  inputs=(GM.TMP "$(basename "$dat")")
  [ -n "$extra" ] && for f in "$extra"/*; do [ "$(basename "$f")" != GM.TMP ] && inputs+=("$(basename "$f")"); done
  for input in "${inputs[@]}"; do
    fresh "$job" "$dir"
    cp "$dir/$input" "$work/original"
    lines=$(wc -l < "$work/original")
    # Truncation after every line (and an empty file).
    for ((k = 0; k < lines; ++k)); do
      fresh "$job" "$dir"
      head -n "$k" "$work/original" > "$dir/$input"
      classify "$name: $input cut after line $k" "$dir"
    done
    # Special values in place of every number.
    numbers=$(awk '{ for (i = 1; i <= NF; ++i) if ($i ~ /^[-+]?[0-9.]+([EeDd][-+]?[0-9]+)?,?$/) n++ } END { print n + 0 }' "$work/original")
    for ((j = 1; j <= numbers; ++j)); do
      for v in "${specials[@]}"; do
        fresh "$job" "$dir"
        awk -v target="$j" -v value="$v" '{
            out = ""
            for (i = 1; i <= NF; ++i) {
              if ($i ~ /^[-+]?[0-9.]+([EeDd][-+]?[0-9]+)?,?$/ && ++n == target) $i = value
            }
            print
          }' "$work/original" > "$dir/$input"
        classify "$name: $input number $j := $v" "$dir"
      done
    done
  done
  # Directories in place of every input and output file.
  for blocked in "${inputs[@]}" RC.dat RES.DAT GASPH TRANSP Partialdruecke.dat Cluster Zeitverlauf; do
    fresh "$job" "$dir"
    rm -rf "${dir:?}/$blocked"
    mkdir "$dir/$blocked"
    classify "$name: a directory named $blocked" "$dir"
  done
  # A working directory without write permission.
  if [ "$(id -u)" -ne 0 ]; then
    fresh "$job" "$dir"
    chmod a-w "$dir"
    classify "$name: working directory not writable" "$dir"
    chmod u+w "$dir"
  fi
done

cat "$findings"
echo "runs: ${count[runs]}  crashes: ${count[crash]}  hangs: ${count[hang]}  exit/RC.dat disagreements: ${count[disagree]}  impossible successes: ${count[impossible]}"
