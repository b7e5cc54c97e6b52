#!/bin/sh
# Runs the whole text front end from a shell with the channel driver
# (predoc ini abrev except between plain item files) on each shell_*.txt
# fixture and compares its output with shell_*.expected.
# Usage: front_shell.sh <sonaro-run> <data folder>
run="$1"
data="$2"
[ -x "$run" ] || { echo "no channel driver: $run"; exit 1; }
cd "$data" || exit 1
status=0
for input in shell_*.txt; do
    expected="${input%.txt}.expected"
    if ! "$run" /c canaux_front.dsc /v voix.dsc /r rsrc.dsc /e /dev/null < "$input" | cmp -s - "$expected"; then
        echo "FAILED: $input"
        "$run" /c canaux_front.dsc /v voix.dsc /r rsrc.dsc /e /dev/null < "$input" | diff - "$expected"
        status=1
    fi
done
exit $status
