# Shared by bench/startup and bench/drag: builds the programs, starts a private Xvfb and
# ends it by its process id, and computes medians.

BENCH_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BENCH_TOOLS="$BENCH_ROOT/bench/tools"

# Builds tilemint, the floor, the probe and the map watcher (Release) in $BUILD (default
# build-bench).
bench_build() {
    BUILD=${BUILD:-$BENCH_ROOT/build-bench}
    cmake -S "$BENCH_ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTILEMINT_TESTS=OFF \
        -DTILEMINT_BENCH=ON >/dev/null
    cmake --build "$BUILD" -j 2 --target tilemint tilemint_floor tilemint_probe tilemint_mapwatch \
        >/dev/null
    TILEMINT="$BUILD/src/tilemint"
    FLOOR="$BUILD/bench/floor/tilemint_floor"
    PROBE_LIB="$BUILD/bench/probe/libtilemint_probe.so"
    MAPWATCH="$BUILD/bench/tilemint_mapwatch"
}

# Starts a program once with the probe preloaded (bench/probe/probe.cpp) and ends it at
# its first idle loop with the window shown. Sets PROBE_W PROBE_H (the window's size)
# and PROBE_GX PROBE_GY (the top-left corner of the grid's cells in the window).
bench_probe() { # command...
    local out line
    out=$(mktemp)
    LD_PRELOAD=$PROBE_LIB TILEMINT_PROBE=$out TILEMINT_PROBE_EXIT=1 timeout 30 "$@" \
        </dev/null >/dev/null 2>&1 || true
    PROBE_W= PROBE_H= PROBE_GX= PROBE_GY=
    while read -r line; do
        set -- $line
        case $1 in
        window) PROBE_W=$2 PROBE_H=$3 ;;
        grid) [[ $2 != NA ]] && PROBE_GX=$2 PROBE_GY=$3 ;;
        esac
    done <"$out"
    rm -f "$out"
    if [[ -z $PROBE_W || -z $PROBE_GX ]]; then
        echo "bench: could not find the window or the grid of: $*" >&2
        exit 1
    fi
}

# Finds the editor's window size and gives the floor the same one (FLOOR_ARGS), then
# finds where each program's grid lies (TILEMINT_GRID, FLOOR_GRID: "x y" in the window).
bench_match_windows() {
    bench_probe "$TILEMINT"
    TILEMINT_SIZE="${PROBE_W}x${PROBE_H}"
    TILEMINT_GRID="$PROBE_GX $PROBE_GY"
    FLOOR_ARGS=(--size="$TILEMINT_SIZE")
    bench_probe "$FLOOR" "${FLOOR_ARGS[@]}"
    FLOOR_GRID="$PROBE_GX $PROBE_GY"
    if [[ "${PROBE_W}x${PROBE_H}" != "$TILEMINT_SIZE" ]]; then
        echo "bench: the floor's window is ${PROBE_W}x${PROBE_H}, the editor's $TILEMINT_SIZE" >&2
        exit 1
    fi
}

# The X server, the measuring tools and the measured programs run at a raised priority
# when that is allowed (root): on a machine shared with builds, the load of other work
# then disturbs both programs' figures less. The script raises its own priority, which
# everything it starts inherits; BENCH_NICE=0 leaves it as it is.
bench_priority() {
    BENCH_PRIORITY=normal
    if [[ ${BENCH_NICE:--10} != 0 ]] && renice -n "${BENCH_NICE:--10}" -p $$ >/dev/null 2>&1; then
        BENCH_PRIORITY="nice $(nice)"
    fi
}

# Starts Xvfb on the first free display from :77 and exports DISPLAY; bench_xvfb_stop
# (installed as the EXIT trap) ends that process and no other.
bench_xvfb_start() {
    bench_priority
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
    # The editor's settings for the run live in a private folder: the code view shown
    # (CODE=hidden hides it), and the default palettes beside the program give the code
    # view its text in the colour modes.
    export XDG_CONFIG_HOME=$BENCH_RUNTIME/config
    mkdir -p "$XDG_CONFIG_HOME/tilemint"
    BENCH_CODE=${CODE:-shown}
    printf '[view]\ncode=%s\n' "$([[ $BENCH_CODE == hidden ]] && echo false || echo true)" \
        >"$XDG_CONFIG_HOME/tilemint/tilemint.conf"
    local f
    for f in colors.ini cColors.ini; do
        [[ -e $BUILD/src/$f ]] || cp "$BENCH_ROOT/fuzz/corpus/palette/default.ini" "$BUILD/src/$f"
    done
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
