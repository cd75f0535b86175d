# Shared by the mutation runs bench/mutate_engine.sh and bench/mutate_batch.sh
# (sourced, not run): the scratch directory, the sanitizer settings, the
# mutations of a text file, the unprivileged user the programs run as, and the
# counts of the verdicts.
#
# A verdict is one of
#   crash       a signal, or a sanitizer report (standard output or error, or
#               a report file of any process of the run)
#   hang        the time limit was reached
#   disagree    the exit status disagrees with what the run reported
#   impossible  a success whose results cannot be (NaN, Infinity, a negative
#               amount)
#   lost        a file of the user (a data file under a name the programs use
#               for their own files) deleted or changed
#   unexplained a failure whose message points neither at the input (file,
#               record or line) nor at the equilibrium where it arose

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d)
chmod 755 "$work"
trap 'chmod -R u+rwX "$work" 2>/dev/null; rm -rf "$work"' EXIT

# Sanitizer reports of every process (the batch mode starts the engine) go to
# files in the run's directory as well; leaks are not looked for (the window
# toolkit keeps its allocations until the end).
sanitizer_logs="$work/sanitizer"
mkdir -m 777 "$sanitizer_logs"
export UBSAN_OPTIONS="print_stacktrace=1:log_path=$sanitizer_logs/ubsan"
export ASAN_OPTIONS="detect_leaks=0:log_path=$sanitizer_logs/asan"
export QT_QPA_PLATFORM=offscreen

# Run as root, permissions do not stop a program: the programs then run as the
# user nobody so that unreadable and unwritable files are what they are for a
# user. run_as_user is the prefix of every program run.
run_as_user=()
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  run_as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
# Hands a freshly made directory to that user.
give_to_user() {
  if ((${#run_as_user[@]})); then chown -R 65534:65534 "$@"; fi
}
# Whether a file can be made unreadable or unwritable for the programs.
permissions_hold() { [ "$(id -u)" -ne 0 ] || ((${#run_as_user[@]})); }

declare -A count=([runs]=0 [crash]=0 [hang]=0 [disagree]=0 [impossible]=0 [lost]=0 [unexplained]=0)
findings="$work/findings.txt"
: > "$findings"

# Counts a run and its verdict (empty: nothing wrong).
record() {
  local verdict=$1 what=$2
  count[runs]=$((count[runs] + 1))
  if [ -n "$verdict" ]; then
    count[$verdict]=$((count[$verdict] + 1))
    echo "$verdict: $what" >> "$findings"
    # The first lines of a sanitizer's report say where.
    [ "$verdict" = crash ] && cat "$sanitizer_logs"/* 2>/dev/null | grep -m 3 'ERROR\|runtime error\|#[0-2] ' >> "$findings"
  fi
}

# Whether a sanitizer reported anything in these files or in a report file
# of the last run (which forget_sanitizer_reports clears before a run).
sanitizer_report() {
  grep -qs 'runtime error\|AddressSanitizer\|LeakSanitizer' "$@" && return 0
  compgen -G "$sanitizer_logs/*" >/dev/null
}
forget_sanitizer_reports() { rm -f "$sanitizer_logs"/*; }

# A number of a file: a field such as 12, -0.5, 1.2E+03, 1D300 or 0.02, (the
# comma ends a number in the engine's lists). Lines may end in CR LF.
number_pattern='^[-+]?[0-9.]+([EeDd][-+]?[0-9]+)?,?$'

# How many numbers the file holds.
count_numbers() {
  awk -v p="$number_pattern" '{ sub(/\r$/, ""); for (i = 1; i <= NF; ++i) if ($i ~ p) n++ } END { print n + 0 }' "$1"
}

# Writes FILE with its J-th number replaced by VALUE (the fields of that line
# are then separated by single blanks; the line end is kept).
replace_number() {
  awk -v p="$number_pattern" -v target="$2" -v value="$3" '{
      cr = sub(/\r$/, "")
      for (i = 1; i <= NF; ++i) if ($i ~ p && ++n == target) $i = value
      printf "%s%s\n", $0, cr ? "\r" : ""
    }' "$1"
}

print_summary() {
  local label=$1
  echo "$label runs: ${count[runs]}  crashes: ${count[crash]}  hangs: ${count[hang]}  exit status disagreements: ${count[disagree]}  impossible successes: ${count[impossible]}  files lost: ${count[lost]}  failures without a pointer: ${count[unexplained]}"
}
