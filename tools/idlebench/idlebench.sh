#!/usr/bin/env bash
# How much the program does while nobody uses it: started on its own settings
# and left with its first sheet open, it is watched for a while; it prints the
# wake-ups a second (the times its threads went to sleep again) and its share
# of one core. The goal for a program that sits open all day: at most 2
# wake-ups a second and at most 0.1 % of a core.
#   bash tools/idlebench/idlebench.sh PROGRAM [SECONDS]
set -euo pipefail
program=${1:?usage: idlebench.sh PROGRAM [SECONDS]}
seconds=${2:-10}
work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
"$program" >"$work/out.log" 2>&1 &
pid=$!
sleep 4  # start-up and the first sheet
kill -0 "$pid" 2>/dev/null || { echo "idlebench: the program ended at start:"; cat "$work/out.log"; exit 1; }

# Sleeps (voluntary context switches) and CPU nanoseconds of all threads.
sample() {
    local sleeps=0 cpu=0 task v n
    for task in /proc/"$pid"/task/*; do
        v=$(awk '/^voluntary_ctxt_switches/ {print $2}' "$task/status" 2>/dev/null || echo 0)
        n=$(awk '{print $1}' "$task/schedstat" 2>/dev/null || echo 0)
        sleeps=$((sleeps + ${v:-0}))
        cpu=$((cpu + ${n:-0}))
    done
    echo "$sleeps $cpu"
}

read -r sleeps0 cpu0 < <(sample)
start=$(date +%s%N)
sleep "$seconds"
read -r sleeps1 cpu1 < <(sample)
end=$(date +%s%N)
awk -v s=$((sleeps1 - sleeps0)) -v c=$((cpu1 - cpu0)) -v t=$((end - start)) -v threads="$(ls /proc/"$pid"/task | wc -l)" 'BEGIN {
    printf "idle with a sheet open, %.1f s, %d threads\n", t / 1e9, threads
    printf "wake-ups: %d (%.2f a second; goal at most 2)\n", s, s / (t / 1e9)
    printf "cpu: %.3f ms (%.4f %% of a core; goal at most 0.1 %%)\n", c / 1e6, 100 * c / t
}'
