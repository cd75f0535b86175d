#!/usr/bin/env bash
# Mutation run of pelkaro's batch mode: every example job (the example job
# file and jobs of the same form for the other example data files and
# calculation kinds) with its job file and data file cut after every line,
# special values in every number of the job and in every number option of the
# command line, and directories, unreadable files and read-only files in place
# of the job, the data file, the exchange files of the working directory and
# each result copy next to the data file. Each run has a time limit and is
# classified (verdicts in bench/mutate_common.sh):
#   disagree    exit status 0 with a message of failure or without any
#               message of success; "Calculation successful" with a result
#               copy that is missing or was not replaced by this run; exit 1
#               or 2 with a success printed, or without any message; any
#               other exit status
#   impossible  a success whose result copies hold NaN or Infinity, or a
#               negative partial pressure or amount of a phase
#   lost        the user's data file, named as one of the programs' own
#               files in the working directory, deleted or changed
# It also runs a FIFO in place of the job and the data file, and kill -9 of
# pelkaro while its engine works with an immediate rerun.
# Usage: bench/mutate_batch.sh [PELKARO] [SECONDS_PER_RUN] [JOB_PATTERN]
#   PELKARO defaults to build-asan/frontend/app/pelkaro (the sanitizer build,
#   see bench/mutate_engine.sh), else build/frontend/app/pelkaro; the engine
#   is the orvex of the same build.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/mutate_common.sh"
pelkaro=${1:-}
if [ -z "$pelkaro" ]; then
  pelkaro="$root/build-asan/frontend/app/pelkaro"
  [ -x "$pelkaro" ] || pelkaro="$root/build/frontend/app/pelkaro"
fi
pelkaro=$(realpath "$pelkaro")
engine_dir=$(realpath "$(dirname "$pelkaro")/../../engine")
export PATH="$engine_dir:$PATH"
limit=${2:-60}
only=${3:-}
ex="$root/examples"

# The jobs: the example job file, and the same form for the other data files
# (amounts in mmol) and for one temperature and a temperature series.
mkdir "$work/jobs"
cp "$ex/cu-o-cl-transport.jjb" "$work/jobs/cu-transport.jjb"
job_text() {  # data file, kind, P/V kind, P or V, T1, T2, step, then symbol amount ...
  local data=$1 kind=$2 pv=$3 value=$4 t1=$5 t2=$6 step=$7
  shift 7
  printf '%s\r\n' "$data" "$kind" "$pv" "$value" "$t1" "$t2" "$step" $(($# / 2))
  while (($#)); do printf '%s %s\r\n' "$1" "$2"; shift 2; done
}
job_text cu-o-cl.dat 0 0 1 1273 "nicht belegt" "nicht belegt" Cu 2.0 O 1.0 Cl 1.0 > "$work/jobs/cu-one.jjb"
job_text cu-o-cl.dat 1 1 0.02 1173 1273 20 Cu 2.0 O 1.0 Cl 1.0 > "$work/jobs/cu-series.jjb"
job_text zn-s-ar.dat 2 1 0.02 1273 1173 -20 Zn 1.0 S 1.0 Ar 0.1 > "$work/jobs/zn-transport.jjb"
job_text zn-cd-s-ar.dat 2 1 0.02 1273 1173 -20 Zn 1.0 Cd 1.0 S 2.0 Ar 0.1 > "$work/jobs/zncd-transport.jjb"
job_text zns-x-ar.dat 2 1 0.02 1273 1173 -20 Zn 1.0 S 1.0 Ar 0.1 > "$work/jobs/zns-x-transport.jjb"

# name  data file  calculation kind  the tables asked for
jobs=(
  "cu-transport|cu-o-cl.dat|2|--partial-pressures --solubilities --efficiencies --migration-rates"
  "cu-one|cu-o-cl.dat|0|"
  "cu-series|cu-o-cl.dat|1|--partial-pressures --solubilities"
  "zn-transport|zn-s-ar.dat|2|--partial-pressures --solubilities --efficiencies --migration-rates"
  "zncd-transport|zn-cd-s-ar.dat|2|--partial-pressures --solubilities --efficiencies --migration-rates"
  "zns-x-transport|zns-x-ar.dat|2|--partial-pressures --solubilities --efficiencies --migration-rates"
)
specials=(nan inf -0 1e308 1e300 -1e300 1e-300 4.9e-324 2147483648 "" 1,5 x 0 -1)

# A fresh run directory: data/ with the job and its data file, run/ the
# working directory.
fresh() {
  local dir=$1 name=$2 dat=$3
  rm -rf "$dir"
  mkdir -p "$dir/data" "$dir/run"
  cp "$work/jobs/$name.jjb" "$dir/data/job.jjb"
  cp "$ex/$dat" "$dir/data/$dat"
  give_to_user "$dir"
}

# The result copies next to the data file that a success must have written:
# for a normal calculation of kind 0, 1, 2 with the tables of `options`, or
# for a series.
expected_copies() {
  local base=$1 kind=$2 options=$3
  if [[ "$options" == *--vary-* ]]; then
    if [ "$kind" = 2 ]; then
      [[ "$options" == *--migration-rates* ]] && echo "CVT_$base.ser"
      [[ "$options" == *--efficiencies* ]] && echo "w_$base.ser"
    else
      [[ "$options" == *--partial-pressures* ]] && echo "p_$base.ser"
      [[ "$options" == *--solubilities* ]] && echo "l_$base.ser"
    fi
    return 0
  fi
  echo "$base.res"
  [ "$kind" = 1 ] && echo "$base.gas"
  [ "$kind" = 2 ] && echo "$base.tra"
  [ "$kind" = 0 ] && return 0
  [[ "$options" == *--partial-pressures* ]] && echo "p_$base.txt"
  [[ "$options" == *--solubilities* ]] && echo "l_$base.txt"
  [ "$kind" = 2 ] && [[ "$options" == *--migration-rates* ]] && echo "CVT_$base.txt"
  [ "$kind" = 2 ] && [[ "$options" == *--efficiencies* ]] && echo "w_$base.txt"
  return 0
}

# Impossible values in a result copy: NaN or Infinity anywhere; in a
# result listing (.res) a negative amount of an element or a phase, a
# negative partial pressure in bar or total pressure, a negative column of the
# balance; in a migration-rate table a negative rate.
impossible_values() {
  local f=$1
  grep -qiw 'nan\|-nan\|inf\|-inf\|infinity' "$f" && return 0
  case "$(basename "$f")" in
    *.res)
      awk '
        function negative(text) { gsub(/[Dd]/, "e", text); return text + 0 < 0 }
        { sub(/\r$/, "") }
        /Amounts of elements \(mol\):/ { elements = 1; next }
        elements { for (i = 1; i <= NF; ++i) if (negative($i)) bad = 1; elements = 0 }
        /Total pressure:/ { if (negative($NF)) bad = 1 }
        /Amounts of stochiometric phases in mol:|Partial pressures of vapor species in bar:/ { listed = 1; next }
        listed && !/^ *[0-9]+:/ { listed = 0 }
        listed { for (i = 2; i <= NF; i += 2) if (negative($i)) bad = 1 }
        /Balance analysis:/ { balance = 1; next }
        balance && /^ +[0-9]+ / { for (i = 2; i <= NF; ++i) if (negative($i)) bad = 1 }
        balance && NF == 0 { balance = 0 }
        END { exit !bad }' "$f" ;;
    CVT_*.txt) awk 'NR > 3 { for (i = 2; i <= NF; ++i) if ($i + 0 < 0) bad = 1 } END { exit !bad }' "$f" ;;
    *) return 1 ;;
  esac
}

# Runs pelkaro with the job in `dir` and the arguments; classifies the run.
# The calculation kind says which result copies a success must write.
run_batch() {
  local what=$1 dir=$2 dat=$3 kind=$4
  shift 4
  local base=${dat%.*}
  forget_sanitizer_reports
  touch "$dir/started"
  sleep 0.01
  (cd "$dir/run" && timeout "$limit" "${run_as_user[@]}" "$pelkaro" --batch ../data/job.jjb "$@" \
     >"$dir/stdout.txt" 2>"$dir/stderr.txt" </dev/null)
  local status=$?
  local err="$dir/stderr.txt" verdict="" success=0 missing=""
  grep -q '^Calculation successful' "$err" && success=1
  if [ $status -eq 124 ]; then
    verdict=hang
  elif [ $status -ge 128 ] || sanitizer_report "$dir/stdout.txt" "$err"; then
    verdict=crash
  elif [ $status -eq 0 ]; then
    if grep -q 'Failure during calculation\|Calculation failed\|not written\|not completed\|not started\|Wrong Numerical Value\|not found\|Cannot \|busy' "$err"; then
      verdict=disagree
    elif ((!success)) && ! grep -q '^Calculation succesful\|^All Migration rates at 0 mg/h' "$err"; then
      verdict=disagree
    else
      # Every copy this success must have written is there and new.
      for f in $(expected_copies "$base" "$kind" "$*"); do
        if ((!success)) && [[ "$f" != "$base.res" ]]; then continue; fi
        if [ ! -f "$dir/data/$f" ] || [ ! "$dir/data/$f" -nt "$dir/started" ]; then missing+=" $f"; fi
      done
      if [ -n "$missing" ]; then
        verdict=disagree
      else
        for f in "$dir"/data/*; do
          [ -f "$f" ] && [ "$f" -nt "$dir/started" ] && impossible_values "$f" && verdict=impossible
        done
      fi
    fi
  elif [ $status -eq 1 ] || [ $status -eq 2 ]; then
    if ((success)) || [ ! -s "$err" ]; then verdict=disagree; fi
    # After a kill -9 of the front end the only failures are the busy
    # directory and the job's own failure (as the job fails without it).
    if [ -n "${expect_busy_or_success:-}" ] && ! grep -q 'is busy' "$err" &&
       ! cmp -s "$err" "$work/$(basename "$dir").plain.err"; then verdict=disagree; fi
  else
    verdict=disagree
  fi
  # MUTATE_LOG=FILE lists every run with its exit status and messages.
  [ -n "${MUTATE_LOG:-}" ] && echo "$status ${verdict:-ok} | $what | $(tr '\n' ' ' < "$err" | cut -c1-200)" >> "$MUTATE_LOG"
  record "$verdict" "$what (exit $status${missing:+, not written:$missing}): $(tr '\n' ' ' < "$err" | cut -c1-160)"
}

for job in "${jobs[@]}"; do
  IFS='|' read -r name dat kind tables <<<"$job"
  [ -n "$only" ] && [[ ! "$name" =~ $only ]] && continue
  dir="$work/$name"
  base=${dat%.*}
  read -r -a table_args <<<"$tables"

  fresh "$dir" "$name" "$dat"
  run_batch "$name: as it is" "$dir" "$dat" "$kind" "${table_args[@]}"
  cp "$dir/stderr.txt" "$work/$name.plain.err"

  # The job file and the data file cut after every line.
  for input in job.jjb "$dat"; do
    src="$work/jobs/$name.jjb"
    [ "$input" = "$dat" ] && src="$ex/$dat"
    lines=$(wc -l < "$src")
    for ((k = 0; k < lines; ++k)); do
      fresh "$dir" "$name" "$dat"
      head -n "$k" "$src" > "$dir/data/$input"
      run_batch "$name: $input cut after line $k" "$dir" "$dat" "$kind" "${table_args[@]}"
    done
  done

  # Special values in every number of the job file.
  numbers=$(count_numbers "$work/jobs/$name.jjb")
  for ((j = 1; j <= numbers; ++j)); do
    for v in "${specials[@]}"; do
      fresh "$dir" "$name" "$dat"
      replace_number "$work/jobs/$name.jjb" "$j" "$v" > "$dir/data/job.jjb"
      # A changed calculation kind changes the copies a success writes.
      k=$(awk 'NR == 2 { sub(/\r$/, ""); if ($0 ~ /^[-+]?[0-9]+$/) print $0 + 0 }' "$dir/data/job.jjb")
      [[ "$k" =~ ^[012]$ ]] || k=$kind
      run_batch "$name: job number $j := '$v'" "$dir" "$dat" "$k" "${table_args[@]}"
    done
  done

  # Special values in the number options of the command line.
  if [ "$kind" = 2 ]; then
    for v in "${specials[@]}"; do
      for option in --distance --cross-section; do
        fresh "$dir" "$name" "$dat"
        run_batch "$name: $option '$v'" "$dir" "$dat" "$kind" --migration-rates "$option" "$v"
      done
      for field in 1 2 3 4; do
        fresh "$dir" "$name" "$dat"
        values=(1193 1233 20 -100)
        values[field - 1]=$v
        run_batch "$name: --vary-mean-temperature field $field := '$v'" "$dir" "$dat" "$kind" \
          --migration-rates --efficiencies --vary-mean-temperature "$(IFS=,; echo "${values[*]}")"
      done
    done
  fi
  if [ "$kind" != 1 ]; then
    component=$(awk 'NR == 9 { print $1 }' "$work/jobs/$name.jjb")
    for v in "${specials[@]}"; do
      for field in 1 2 3 4; do
        fresh "$dir" "$name" "$dat"
        values=("$component" 0.1 0.3 0.1)
        values[field - 1]=$v
        run_batch "$name: --vary-quantity field $field := '$v'" "$dir" "$dat" "$kind" \
          "${table_args[@]}" --vary-quantity "$(IFS=,; echo "${values[*]}")"
      done
    done
  fi

  # Directories, unreadable files and (for the outputs) read-only files of
  # an earlier run in place of the inputs, the exchange files of the working
  # directory and the result copies.
  places=("data/job.jjb" "data/$dat" "run/erf.tmp" "run/$dat" "run/gm.tmp" "run/textfile" "run/ausgabe.txt"
          "run/RES.DAT" "run/RC.dat")
  for f in $(expected_copies "$base" "$kind" "$tables"); do places+=("data/$f"); done
  for place in "${places[@]}"; do
    fresh "$dir" "$name" "$dat"
    rm -f "$dir/$place"
    mkdir "$dir/$place"
    run_batch "$name: a directory in place of $place" "$dir" "$dat" "$kind" "${table_args[@]}"
    if permissions_hold; then
      fresh "$dir" "$name" "$dat"
      [ -e "$dir/$place" ] || echo "an earlier run's file" > "$dir/$place"
      give_to_user "$dir/$place"
      chmod 000 "$dir/$place"
      run_batch "$name: $place unreadable" "$dir" "$dat" "$kind" "${table_args[@]}"
      if [[ "$place" != data/job.jjb && "$place" != "data/$dat" ]]; then
        fresh "$dir" "$name" "$dat"
        echo "an earlier run's file" > "$dir/$place"
        give_to_user "$dir/$place"
        chmod 444 "$dir/$place"
        run_batch "$name: $place of an earlier run read-only" "$dir" "$dat" "$kind" "${table_args[@]}"
      fi
    fi
  done
  if permissions_hold; then
    for folder in data run; do
      fresh "$dir" "$name" "$dat"
      chmod a-w "$dir/$folder"
      run_batch "$name: $folder/ not writable" "$dir" "$dat" "$kind" "${table_args[@]}"
    done
  fi
done

# The user's data file in the working directory under a name the programs
# use for their own files (any case of letters): it must stay as it was.
clash_names=(res.dat RES.DAT Transp GASPH Cluster RC.dat gm.tmp textfile erf.tmp ausgabe.txt Res.Dat)
for job in "${jobs[@]}"; do
  IFS='|' read -r name dat kind tables <<<"$job"
  [ -n "$only" ] && [[ ! "$name" =~ $only ]] && continue
  dir="$work/$name"
  read -r -a table_args <<<"$tables"
  for clash in "${clash_names[@]}"; do
    fresh "$dir" "$name" "$dat"
    cp "$ex/$dat" "$dir/run/$clash"
    { printf '%s\r\n' "$clash"; tail -n +2 "$work/jobs/$name.jjb"; } > "$dir/run/job.jjb"
    give_to_user "$dir"
    forget_sanitizer_reports
    (cd "$dir/run" && timeout "$limit" "${run_as_user[@]}" "$pelkaro" --batch job.jjb "${table_args[@]}" \
       >"$dir/stdout.txt" 2>"$dir/stderr.txt" </dev/null)
    status=$?
    verdict=""
    if [ $status -eq 124 ]; then verdict=hang
    elif [ $status -ge 128 ] || sanitizer_report "$dir/stdout.txt" "$dir/stderr.txt"; then verdict=crash
    elif ! cmp -s "$ex/$dat" "$dir/run/$clash"; then verdict=lost
    elif [ $status -eq 0 ] || ! grep -q "$clash" "$dir/stderr.txt"; then verdict=disagree
    fi
    record "$verdict" "$name: the data file named $clash in the working directory (exit $status): $(tr '\n' ' ' < "$dir/stderr.txt" | cut -c1-160)"
  done

  # A FIFO in place of the job file and of the data file: refused at once.
  for place in data/job.jjb "data/$dat"; do
    fresh "$dir" "$name" "$dat"
    rm -f "$dir/$place"
    mkfifo "$dir/$place"
    give_to_user "$dir"
    run_batch "$name: a FIFO in place of $place" "$dir" "$dat" "$kind" "${table_args[@]}"
  done

  # kill -9 of pelkaro while its engine works, then at once a rerun in the
  # same directory: it either waits for nothing and succeeds (the engine had
  # ended) or is refused because the engine is still working, never a
  # failure caused by the orphan.
  for delay in 0.02 0.05 0.1; do
    fresh "$dir" "$name" "$dat"
    (cd "$dir/run" && exec "${run_as_user[@]}" "$pelkaro" --batch ../data/job.jjb "${table_args[@]}" \
       >/dev/null 2>&1 </dev/null) &
    victim=$!
    sleep "$delay"
    kill -9 "$victim" 2>/dev/null
    wait "$victim" 2>/dev/null
    expect_busy_or_success=1 run_batch "$name: kill -9 after $delay s, then a rerun" "$dir" "$dat" "$kind" \
      "${table_args[@]}"
    # Whatever the orphan engine still does ends before the next run.
    sleep 1
  done
done

cat "$findings"
print_summary "batch mode:"
