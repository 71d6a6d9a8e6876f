# Shared by bench/startup and bench/drag: builds the programs, starts a private Xvfb and
# ends it by its process id, and computes medians.

BENCH_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BENCH_TOOLS="$BENCH_ROOT/bench/tools"

# Builds tilemint and the floor (Release) in $BUILD (default build-bench).
bench_build() {
    BUILD=${BUILD:-$BENCH_ROOT/build-bench}
    cmake -S "$BENCH_ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTILEMINT_TESTS=OFF \
        -DTILEMINT_BENCH=ON >/dev/null
    cmake --build "$BUILD" -j 2 --target tilemint tilemint_floor >/dev/null
    TILEMINT="$BUILD/src/tilemint"
    FLOOR="$BUILD/bench/floor/tilemint_floor"
}

# Starts Xvfb on the first free display from :77 and exports DISPLAY; bench_xvfb_stop
# (installed as the EXIT trap) ends that process and no other.
bench_xvfb_start() {
    local n=77
    while [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x1024x24 -noreset -nolisten tcp >/dev/null 2>&1 &
    BENCH_XVFB_PID=$!
    trap bench_xvfb_stop EXIT
    export DISPLAY=":$n"
    local i
    for i in $(seq 100); do
        xdpyinfo >/dev/null 2>&1 && break
        sleep 0.05
    done
    xdpyinfo >/dev/null 2>&1 || { echo "bench: Xvfb did not start on $DISPLAY" >&2; exit 1; }
    # The programs run on X, with a private runtime folder and no inherited Qt settings.
    export QT_QPA_PLATFORM=xcb
    unset QT_DEBUG_PLUGINS QT_LOGGING_RULES
    BENCH_RUNTIME=$(mktemp -d)
    chmod 700 "$BENCH_RUNTIME"
    export XDG_RUNTIME_DIR=$BENCH_RUNTIME
    # The measuring tools' diagnostics of this run.
    BENCH_LOG=${BENCH_LOG:-$BUILD/bench-$(basename "$0").log}
    : >"$BENCH_LOG"
}

bench_xvfb_stop() {
    if [[ -n ${BENCH_XVFB_PID:-} ]]; then
        kill "$BENCH_XVFB_PID" 2>/dev/null
        wait "$BENCH_XVFB_PID" 2>/dev/null
        BENCH_XVFB_PID=
    fi
    [[ -n ${BENCH_RUNTIME:-} ]] && rm -rf "$BENCH_RUNTIME"
    return 0
}

# Median of the numbers on stdin.
bench_median() {
    sort -g | awk '{v[NR] = $1} END {
        if (NR == 0) { print "NA"; exit }
        if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

bench_ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "NA" }'; }

bench_load() { cut -d' ' -f1-3 /proc/loadavg; }
