#!/usr/bin/env bash
# Regenerates the reference table of fixed_format_test.cpp from what the
# gfortran runtime writes for the same edit descriptors and values.
# Usage: tests/common/make_fixed_format_table.sh > /tmp/table.inc
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
values=(0.5d0 -0.5d0 0d0 -0d0 1d-3 -1d-3 1d-120 1d120 123.456d0 -123.456d0 9.99995d0 0.99995d0
        1234567.89d0 2.5d0 0.125d0 -0.0001d0 1.5d-6 1173d0 1d99 1d100 1d-99 1d-100 5d-324 6.02d23)
descs=(F5.4 F6.4 F12.5 F8.0 F5.0 F10.3 F8.1 F4.1 F15.5 F25.10 E12.4 E9.4 E10.3 E13.7
       D15.7 D19.11 D12.5 D15.4 D20.10 D25.16)
{
  echo "program t"
  echo "implicit none"
  for d in "${descs[@]}"; do
    for v in "${values[@]}"; do
      echo "write(*,'(A,\"|\",A,\"|\",$d,\"|\")') '$d', '$v', $v"
    done
  done
  echo "end program"
} > "$tmp/t.f90"
gfortran -ffree-line-length-none -o "$tmp/t" "$tmp/t.f90"
"$tmp/t" | while IFS='|' read -r d v out _; do
  letter=${d:0:1}
  descriptor=${d:1}
  w=${descriptor%.*}
  dd=${descriptor#*.}
  cv=${v/d/e}
  printf '    {'"'"'%s'"'"', %s, %s, %s, "%s"},\n' "$letter" "$w" "$dd" "$cv" "$out"
done
