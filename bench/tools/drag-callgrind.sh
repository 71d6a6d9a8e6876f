#!/usr/bin/env bash
# Instructions per drag move, counted by callgrind: deterministic where CPU time on a
# shared machine is not. Starts each program under valgrind on a private Xvfb, drags
# MOVES times over the grid (the same path as bench/drag) with collection switched on
# for the drag only, and prints the instructions per move. The floor gets the editor's
# window size, and each grid's place is read from its window (bench_match_windows).
#
#   bench/tools/drag-callgrind.sh [MOVES]     default 1200
#
# CODE=hidden runs the editor with its code view hidden (default: shown).
# The profiles stay in $BUILD/callgrind.drag.<program> for callgrind_annotate.
set -euo pipefail
. "$(dirname "$0")/common.sh"
moves=${1:-1200}
bench_build
bench_xvfb_start
bench_match_windows

echo "code view $BENCH_CODE; window $TILEMINT_SIZE (the floor: ${FLOOR_ARGS[*]})"
for p in tilemint floor floor-none; do
    case $p in
    tilemint) cmd=("$TILEMINT") grid=$TILEMINT_GRID ;;
    floor) cmd=("$FLOOR" "${FLOOR_ARGS[@]}") grid=$FLOOR_GRID ;;
    floor-none) cmd=("$FLOOR" "${FLOOR_ARGS[@]}" --repaint=none) grid=$FLOOR_GRID ;;
    esac
    out="$BUILD/callgrind.drag.$p"
    valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out" "${cmd[@]}" \
        >"$out.log" 2>&1 &
    vg=$!
    win=$(xdotool search --sync --onlyvisible --pid "$vg" 2>/dev/null | head -n1)
    sleep 3
    eval "$(xdotool getwindowgeometry --shell "$win")"
    set -- $grid
    x0=$((X + $1 + 2))
    y0=$((Y + $2 + 2))
    xdotool mousemove "$x0" "$y0"
    sleep 0.5
    callgrind_control -i on "$vg" >/dev/null 2>&1
    # shellcheck disable=SC2046
    xdotool $(awk -v n="$moves" -v x0="$x0" -v y0="$y0" 'BEGIN {
        x = 0; y = 0; dir = 1; vy = 7; printf "mousedown 1 "
        for (i = 0; i < n; i++) {
            nx = x + dir * 4
            if (nx > 132 || nx < 0) { if (y + vy > 132 || y + vy < 0) vy = -vy; y += vy; dir = -dir }
            else x = nx
            printf "mousemove %d %d sleep 0.02 ", x0 + x, y0 + y
        }
        printf "mouseup 1" }')
    sleep 3
    callgrind_control -i off "$vg" >/dev/null 2>&1
    kill "$vg"
    wait "$vg" 2>/dev/null || true
    ir=$(callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }')
    printf '%-10s %12s instructions, %6.1f k per move\n' "$p" "$ir" "$(awk -v i="$ir" -v n="$moves" 'BEGIN { print i / n / 1000 }')"
done
