#!/usr/bin/env bash
# Mutation run of the engine: every example job, its inputs truncated after
# every line, every number replaced by special values, and directories,
# unreadable files and read-only results of an earlier run in place of every
# input and output file. Each mutated job runs orvex (best the sanitizer
# build, see below) with a time limit and is classified (verdicts in
# bench/mutate_common.sh); for the engine:
#   disagree  the exit status and "RC.dat" disagree (exit 0 without a success
#             status 0/4/5/6, exit 1 with a success status, exit 2/3 with a
#             status)
#   impossible  a success whose result files hold NaN or Infinity
#   unexplained a failure or trace whose last lines name neither the input
#               nor the equilibrium (pointer_pattern)
# Usage: bench/mutate_engine.sh [ORVEX] [SECONDS_PER_RUN] [JOB_PATTERN] [DATA_NUMBERS_PATTERN]
#   ORVEX defaults to build-asan/engine/orvex (configure it with
#   -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined"), else build/engine/orvex.
#   The numbers of the data file are replaced only in the jobs whose name
#   matches DATA_NUMBERS_PATTERN (default: every job; the data files hold most
#   of the numbers, so this bounds a run under the sanitizers).
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/mutate_common.sh"
orvex=${1:-}
if [ -z "$orvex" ]; then
  orvex="$root/build-asan/engine/orvex"
  [ -x "$orvex" ] || orvex="$root/build/engine/orvex"
fi
limit=${2:-20}
only=${3:-}  # run only the jobs whose name matches this pattern
data_numbers=${4:-.}
ex="$root/examples"

# name  command file  data file  extra directory (switch files)
jobs=(
  "cu-transport|$ex/cu-o-cl-transport.gm|$ex/cu-o-cl.dat|"
  "zn-transport|$ex/zn-s-ar-transport.gm|$ex/zn-s-ar.dat|"
  "zncd-transport|$ex/zn-cd-s-ar-transport.gm|$ex/zn-cd-s-ar.dat|"
  "zns-x-transport|$ex/zns-x-ar-transport.gm|$ex/zns-x-ar.dat|"
  "cluster|$ex/cluster-run/GM.TMP|$ex/cu-o-cl.dat|$ex/cluster-run"
  "time|$ex/time-run/GM.TMP|$ex/cu-o-cl.dat|$ex/time-run"
)
# What a failure's message must name: a file, record or line of the input,
# the equilibrium where the run stopped, or the temperature and pressure.
pointer_pattern='GM\.TMP\|[Dd]ata file\|line [0-9]\|record [0-9]\|The run stopped in\| K and \|Variationen\|Zeit\|Clusterparameter\|RC\.dat\|RES\.DAT\|GASPH\|TRANSP\|Partialdruecke\|Cluster\|working directory'
specials=(0 -1 1e30 1e-30 1D300 -1e300 1e-300 4.9e-324 2147483648 3e9 46341 x)

# Sets up a fresh directory for a job: its files, then the mutation.
fresh() {
  local job=$1 dir=$2
  IFS='|' read -r name gm dat extra <<<"$job"
  rm -rf "$dir"; mkdir -p "$dir"
  [ -n "$extra" ] && cp "$extra"/* "$dir"/
  cp "$gm" "$dir/GM.TMP"
  cp "$dat" "$dir/$(basename "$dat")"
  give_to_user "$dir"
}

classify() {
  local what=$1 dir=$2
  forget_sanitizer_reports
  (cd "$dir" && timeout "$limit" "${run_as_user[@]}" "$orvex" >stdout.txt 2>stderr.txt)
  local status=$?
  local rc=""
  [ -f "$dir/RC.dat" ] && rc=$(awk 'NR==1 {print $1}' "$dir/RC.dat" 2>/dev/null)
  local verdict=""
  if [ $status -eq 124 ]; then
    verdict=hang
  elif [ $status -ge 128 ] || sanitizer_report "$dir/stdout.txt" "$dir/stderr.txt"; then
    verdict=crash
  elif [ $status -eq 0 ] && [[ ! "$rc" =~ ^[0456]$ ]]; then
    verdict=disagree
  elif [ $status -eq 1 ] && [[ "$rc" =~ ^[0456]$ ]]; then
    verdict=disagree
  elif [ $status -ge 2 ] && [ -n "$rc" ]; then
    verdict=disagree
  elif [ $status -eq 0 ] && grep -qs 'NaN\|Infinity' "$dir/RES.DAT" "$dir/GASPH" "$dir/TRANSP" "$dir/stdout.txt"; then
    verdict=impossible
  elif [ $status -ne 0 ] && ! tail -n 12 "$dir/stdout.txt" | grep -qs "$pointer_pattern"; then
    verdict=unexplained
  fi
  record "$verdict" "$what (exit $status, RC.dat '$rc')"
}

for job in "${jobs[@]}"; do
  IFS='|' read -r name gm dat extra <<<"$job"
  [ -n "$only" ] && [[ ! "$name" =~ $only ]] && continue
  dir="$work/$name"
  inputs=(GM.TMP "$(basename "$dat")")
  # The switch files of the extra directory (its command file and data file
  # are already in the list).
  [ -n "$extra" ] && for f in "$extra"/*; do
    b=$(basename "$f")
    [ "$b" != GM.TMP ] && [ "$b" != "$(basename "$dat")" ] && inputs+=("$b")
  done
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
    numbers=$(count_numbers "$work/original")
    [ "$input" = "$(basename "$dat")" ] && [[ ! "$name" =~ $data_numbers ]] && numbers=0
    for ((j = 1; j <= numbers; ++j)); do
      for v in "${specials[@]}"; do
        fresh "$job" "$dir"
        replace_number "$work/original" "$j" "$v" > "$dir/$input"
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
  if permissions_hold; then
    # Unreadable inputs, and outputs of an earlier run that cannot be replaced.
    for blocked in "${inputs[@]}" RC.dat RES.DAT GASPH TRANSP Partialdruecke.dat Cluster Zeitverlauf; do
      fresh "$job" "$dir"
      if [ -e "$dir/$blocked" ]; then
        chmod 000 "$dir/$blocked"
        classify "$name: $blocked unreadable" "$dir"
      else
        echo "an earlier run's $blocked" > "$dir/$blocked"
        give_to_user "$dir/$blocked"
        chmod 444 "$dir/$blocked"
        classify "$name: $blocked of an earlier run read-only" "$dir"
      fi
    done
    # A working directory without write permission.
    fresh "$job" "$dir"
    chmod a-w "$dir"
    classify "$name: working directory not writable" "$dir"
    chmod u+w "$dir"
  fi
  print_summary "engine, up to $name:" >&2
done

cat "$findings"
print_summary "engine:"
