#!/usr/bin/env bash
# Start-up instructions counted by callgrind (deterministic, unlike wall time on a shared
# machine), for tilemint and the floor side by side: from exec to the request that maps
# the first window, and from there to the first idle event loop with the window shown
# and painted (the probe, bench/probe/probe.cpp, ends each program at that moment). The
# floor gets the editor's window size. Prints each run and the ratios, then the largest
# parts of the last run of each program.
#
#   bench/tools/startup-callgrind.sh [RUNS]      RUNS per program, default 1, interleaved
#
# CODE=hidden runs the editor with its code view hidden (default: shown).
# The profiles stay in $BUILD/callgrind.start.<program>.1 (up to the map request) and
# .after (the map request to the idle loop) for callgrind_annotate (--inclusive=yes shows
# where the time goes: dynamic linking, QApplication, fonts, the first paint ...).
set -euo pipefail
. "$(dirname "$0")/common.sh"
runs=${1:-1}
bench_build
bench_xvfb_start
bench_match_windows

count() { # callgrind file -> instructions
    callgrind_annotate "$1" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'
}
declare -A map idle
measure() { # name command...
    local name=$1 out="$BUILD/callgrind.start.$1" m i
    shift
    rm -f "$out" "$out".*
    # A dump is written as the program enters xcb_map_window (the probe's stand-in, then
    # libxcb's own) and as the probe sees the first idle loop; the probe then ends the
    # program. So .1 counts up to the map request, and the numbered dumps together up
    # to the idle loop.
    LD_PRELOAD=$PROBE_LIB TILEMINT_PROBE="$out.probe" TILEMINT_PROBE_EXIT=1 \
        timeout -s INT 120 valgrind --tool=callgrind --dump-before=xcb_map_window \
        --dump-before=tilemint_probe_idle --callgrind-out-file="$out" "$@" >"$out.log" 2>&1 || true
    if [[ ! -s $out.1 || ! -s $out.probe ]]; then
        echo "bench: $name did not reach an idle loop with its window shown; see $out.log" >&2
        return 0
    fi
    m=$(count "$out.1")
    i=0
    for f in "$out".[0-9]*; do i=$((i + $(count "$f"))); done
    # The last numbered dump holds the map request to the idle loop, the part after it.
    cp "$(ls "$out".[0-9]* | sort -t. -k3 -n | tail -n1)" "$out.after"
    map[$name]+="$m "
    idle[$name]+="$i "
    printf '  %-9s %6.1f M to the map request, %6.1f M to the first idle loop\n' "$name" \
        "$(awk -v n="$m" 'BEGIN { print n / 1e6 }')" "$(awk -v n="$i" 'BEGIN { print n / 1e6 }')"
}

echo "runs: $runs each, interleaved; code view $BENCH_CODE; window $TILEMINT_SIZE (the floor: ${FLOOR_ARGS[*]})"
for ((r = 0; r < runs; r++)); do
    if ((r % 2)); then
        measure floor "$FLOOR" "${FLOOR_ARGS[@]}"
        measure tilemint "$TILEMINT"
    else
        measure tilemint "$TILEMINT"
        measure floor "$FLOOR" "${FLOOR_ARGS[@]}"
    fi
done

med() { tr ' ' '\n' <<<"$1" | grep . | bench_median; }
mega() { awk -v n="$1" 'BEGIN { printf "%.1f M", n / 1e6 }'; }
echo
echo "| program | to the map request (median) | to the first idle loop (median) |"
echo "|---|---|---|"
for p in floor tilemint; do
    echo "| $p | $(mega "$(med "${map[$p]}")") | $(mega "$(med "${idle[$p]}")") |"
done
echo "| ratio tilemint / floor | $(bench_ratio "$(med "${map[tilemint]}")" "$(med "${map[floor]}")") | $(bench_ratio "$(med "${idle[tilemint]}")" "$(med "${idle[floor]}")") (goal ≤ 1.10) |"
echo
echo "Largest parts (inclusive instructions) of the last run, up to the map request and after it:"
for p in tilemint floor; do
    echo "$p:"
    for part in 1 after; do
        callgrind_annotate --inclusive=yes --threshold=100 "$BUILD/callgrind.start.$p.$part" 2>/dev/null |
            grep -E ':(dl_main|QApplication::QApplication\(|QFontDatabasePrivate::ensureFontDatabase|QFontDatabasePrivate::load\(|QMenuBar::QMenuBar|QDBusConnection::sessionBus|tilemint::MainWindow::MainWindow|tilemint::MainWindow::createControls|tilemint::MainWindow::createMenus|QLabel::sizeHint|QWidget::show\(\) |QWidgetPrivate::syncPaintAndFlush|QWidgetRepaintManager::sync\(\)|QThreadPool::start\(|QGroupBox::paintEvent|tilemint::SpriteFrame::paintEvent|QApplication::exec|QMenuBar::paintEvent|QScrollBar::paintEvent|QLabel::paintEvent|tilemint::paintCells|GridWidget::paintEvent|start_thread|QXcbWindow::setWindowIcon|QIcon::QIcon|tilemint::programIcon\(|tilemint::StatusBar::StatusBar|QWidget::adjustSize|tilemint::CodeView::ensureReady|QPlainTextEdit::paintEvent|QPushButton::paintEvent|QFusionStyle::drawComplexControl)' |
            awk -v part="$part" '{ n = $1; gsub(",", "", n); if (n + 0 < 100000) next
                   f = $0; sub(/^ *[0-9,]+ \( *[0-9.]+%\) +/, "", f); sub(/^[^:]*:/, "", f)
                   sub(/ \[.*/, "", f); printf "    %s %12s  %s\n", (part == "1" ? "before map" : "after map "), $1, f }'
    done
done
