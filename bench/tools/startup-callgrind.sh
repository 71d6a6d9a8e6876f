#!/usr/bin/env bash
# Instructions from exec to the request that maps the first window, counted by
# callgrind (deterministic, unlike wall time on a shared machine), for tilemint and
# the floor, and the largest parts of each.
#
#   bench/tools/startup-callgrind.sh
#
# The profiles stay in $BUILD/callgrind.start.<program>.1 for callgrind_annotate
# (--inclusive=yes shows where the time goes: dynamic linking, QApplication, fonts ...).
set -euo pipefail
. "$(dirname "$0")/common.sh"
bench_build
bench_xvfb_start

for p in tilemint floor; do
    cmd=$TILEMINT
    [[ $p == floor ]] && cmd=$FLOOR
    out="$BUILD/callgrind.start.$p"
    rm -f "$out" "$out".*
    # The first dump is written as the program enters xcb_map_window; the rest of its
    # run goes to a second file.
    timeout -s INT 30 valgrind --tool=callgrind --dump-before=xcb_map_window \
        --callgrind-out-file="$out" "$cmd" >"$out.log" 2>&1 || true
    total=$(callgrind_annotate "$out.1" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }')
    echo "$p: $total instructions before the map request"
    callgrind_annotate --inclusive=yes --threshold=100 "$out.1" 2>/dev/null |
        grep -E ':(dl_main|QApplication::QApplication\(|QFontDatabasePrivate::ensureFontDatabase|QFontDatabasePrivate::load\(|QMenuBar::QMenuBar|tilemint::Form1::createControls|tilemint::Form1::createMenus|QLabel::sizeHint|QWidget::show\(\) )' |
        awk '{ n = $1; gsub(",", "", n); if (n + 0 < 100000) next
               f = $0; sub(/^ *[0-9,]+ \( *[0-9.]+%\) +/, "", f); sub(/^[^:]*:/, "", f)
               sub(/ \[.*/, "", f); printf "    %12s  %s\n", $1, f }'
done
