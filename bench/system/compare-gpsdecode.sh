#!/usr/bin/env bash
# Sets `fixscope --decode` (and `fixwatch --decode`) against gpsd's gpsdecode
# on the same stream: every capture of the corpus folder concatenated in name
# order, as bench_decode_process builds it. gpsdecode is only a yardstick here:
# it decodes the NMEA sentences into JSON reports, as our programs do.
#   bench/system/compare-gpsdecode.sh [BUILD_DIR] [RUNS] [REPEAT]
# BUILD_DIR defaults to build-prove-rel (a Release build); the best of RUNS
# (default 5) runs of each counts. REPEAT (default 1) puts the stream that many
# times into one file: the corpus is only about 11,000 lines, so one pass is
# dominated by process start-up (fixscope's binary also loads Qt); ten passes
# show the decoding. Installs gpsd-clients when gpsdecode is missing.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build-prove-rel}
runs=${2:-5}
repeat=${3:-1}
corpus=$(sed -n 's/^FIX_CORPUS_DIR:PATH=//p' "$build/CMakeCache.txt")
fixscope="$build/win/ui/fixscope"
fixwatch="$build/mac/ui/app/fixwatch"
for p in "$fixscope" "$fixwatch"; do
    [ -x "$p" ] || { echo "compare-gpsdecode: $p is not built" >&2; exit 1; }
done
if ! command -v gpsdecode >/dev/null; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends gpsd-clients >/dev/null
fi

stream=$(mktemp)
trap 'rm -f "$stream"' EXIT
for _ in $(seq "$repeat"); do
    for f in $(LC_ALL=C ls "$corpus"/*.pgl); do cat "$f"; done
done >"$stream"
lines=$(tr -cd '\n' <"$stream" | wc -c)
bytes=$(stat -c %s "$stream")

export TZ=UTC LANG=C LC_ALL=C.UTF-8
# Best wall time in seconds of RUNS runs of the command, output to /dev/null.
best() {
    local best="" t0 t1 t
    for _ in $(seq "$runs"); do
        t0=$(date +%s%N)
        "$@" >/dev/null
        t1=$(date +%s%N)
        t=$((t1 - t0))
        if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
    done
    echo "$best"
}

echo "stream: $lines lines, $bytes bytes ($repeat x the captures of $corpus); best of $runs runs"
printf '%-28s %12s %14s\n' program "wall ms" "lines/s"
report() {
    local name=$1 ns=$2
    awk -v n="$name" -v ns="$ns" -v l="$lines" \
        'BEGIN { printf "%-28s %12.1f %14.0f\n", n, ns / 1e6, l / (ns / 1e9) }'
}
report "fixscope --decode" "$(best "$fixscope" --decode "$stream")"
report "fixwatch --decode" "$(best "$fixwatch" --decode "$stream")"
report "gpsdecode -j < stream" "$(best sh -c 'exec gpsdecode -j <"$1"' gpsdecode "$stream")"
