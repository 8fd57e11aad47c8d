#!/bin/sh
# run_expect.sh STATUS TEXT COMMAND...: passes when COMMAND exits with STATUS and prints TEXT.
status=$1
text=$2
shift 2
out=$("$@" 2>&1)
got=$?
printf '%s\n' "$out"
[ "$got" -eq "$status" ] || { echo "exit status $got, expected $status"; exit 1; }
printf '%s\n' "$out" | grep -F -q -- "$text" || { echo "the output lacks: $text"; exit 1; }
