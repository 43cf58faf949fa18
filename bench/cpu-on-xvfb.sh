#!/bin/bash
# CPU share of both programs at a receiver's pace on an X display.
#
#   bench/cpu-on-xvfb.sh BUILD_DIR [SECONDS] [RUNS] [--xgps]
#
# Starts a private Xvfb, two gpssim receivers (one burst of sentences a second,
# 4800 bit/s) and on them fixscope (started on its port) and fixwatch
# (connected by itself through a settings file), lets them settle for 10 s,
# then reads each program's utime + stime from /proc/PID/stat at the start and
# the end of SECONDS (default 60) and prints its share of one core. RUNS
# (default 3) repeats the whole. With --xgps, xgps runs too, reading a third
# gpssim through a private gpsd, as the comparison.
#
# The figure is the CPU time of each process, not wall-clock time, so other
# work on the machine changes it little.
set -u
build=${1:?usage: bench/cpu-on-xvfb.sh BUILD_DIR [SECONDS] [RUNS] [--xgps]}
seconds=${2:-60}
runs=${3:-3}
with_xgps=0
[[ "${4:-}" == --xgps ]] && with_xgps=1

fixscope=$build/win/ui/fixscope
fixwatch=$build/mac/ui/app/fixwatch
gpssim=$build/tools/gpssim/gpssim
for p in "$fixscope" "$fixwatch" "$gpssim"; do
    [[ -x $p ]] || { echo "missing $p (build fixscope fixwatch gpssim first)" >&2; exit 2; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 2; }

tick=$(getconf CLK_TCK)
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# utime + stime of a process, in clock ticks (fields 14 and 15 of its stat
# line, counted after the command name, which may hold spaces).
ticks() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || { echo -1; return; }
    stat=${stat##*) }
    set -- $stat
    echo $((${12} + ${13}))
}

start_display() {
    local n
    for n in $(seq 140 199); do
        [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
        Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
        pids+=($!)
        for _ in $(seq 50); do
            [[ -e /tmp/.X11-unix/X$n ]] && { display=":$n"; return 0; }
            sleep 0.1
        done
    done
    echo "no X display could be started" >&2
    exit 1
}

start_display
export DISPLAY=$display TZ=UTC
unset QT_QPA_PLATFORM

for run in $(seq "$runs"); do
    dir=$work/run$run
    mkdir -p "$dir/config/fixwatch"
    "$gpssim" --link "$dir/gps-scope" --ttff 5 >/dev/null 2>&1 &
    sim_scope=$!
    "$gpssim" --link "$dir/gps-watch" --ttff 5 >/dev/null 2>&1 &
    sim_watch=$!
    pids+=($sim_scope $sim_watch)
    for _ in $(seq 50); do
        [[ -e $dir/gps-scope && -e $dir/gps-watch ]] && break
        sleep 0.1
    done
    printf '{"serialPort": "%s", "rate": "4800", "units": 0}\n' "$dir/gps-watch" \
        >"$dir/config/fixwatch/preferences.json"
    FIX_EXTRA_PORTS=$dir/gps-scope "$fixscope" --port "$dir/gps-scope" >/dev/null 2>&1 &
    scope=$!
    FIX_EXTRA_PORTS=$dir/gps-watch XDG_CONFIG_HOME=$dir/config "$fixwatch" >/dev/null 2>&1 &
    watch=$!
    pids+=($scope $watch)
    xgps_pid=
    run_extra=()
    if ((with_xgps)); then
        "$gpssim" --link "$dir/gps-xgps" --ttff 5 >/dev/null 2>&1 &
        run_extra+=($!)
        sleep 1
        port=$((29470 + run))
        gpsd -N -n -b -S "$port" -F "$dir/gpsd.sock" "$(readlink -f "$dir/gps-xgps")" \
            >/dev/null 2>&1 &
        run_extra+=($!)
        sleep 1
        xgps "localhost:$port" >/dev/null 2>&1 &
        xgps_pid=$!
        pids+=($xgps_pid)
    fi
    sleep 10
    s0=$(ticks $scope) w0=$(ticks $watch)
    [[ -n $xgps_pid ]] && x0=$(ticks $xgps_pid)
    t0=$(date +%s.%N)
    sleep "$seconds"
    s1=$(ticks $scope) w1=$(ticks $watch)
    [[ -n $xgps_pid ]] && x1=$(ticks $xgps_pid)
    t1=$(date +%s.%N)
    if ((s0 < 0 || s1 < 0 || w0 < 0 || w1 < 0)); then
        echo "run $run: a program ended early (fixscope $s1, fixwatch $w1)" >&2
        exit 1
    fi
    share() { awk -v d="$1" -v tk="$tick" -v a="$t0" -v b="$t1" \
        'BEGIN { printf "%.2f %%", 100 * d / tk / (b - a) }'; }
    line="run $run: fixscope $(share $((s1 - s0))), fixwatch $(share $((w1 - w0)))"
    [[ -n $xgps_pid ]] && ((x1 >= 0)) && line+=", xgps $(share $((x1 - x0)))"
    echo "$line of a core over $(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", b - a }') s"
    for p in $scope $watch $xgps_pid; do kill "$p" 2>/dev/null; done
    sleep 1
    kill $sim_scope $sim_watch 2>/dev/null
    for p in "${run_extra[@]}"; do kill "$p" 2>/dev/null; done
    wait $scope $watch $sim_scope $sim_watch "${run_extra[@]}" 2>/dev/null
done
