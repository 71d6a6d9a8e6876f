#!/usr/bin/env bash
# (Measuring helper kept with the benchmarks, copied unchanged from the team's shared
# performance tools; bench/startup and bench/drag drive it.)
# motion.sh — CPU cost of handling mouse-drag motion in an X11 program.
#
# Usage:
#   motion.sh [-n NAME] [-r X,Y,W,H] [-s SX] [-y SY] [-c MOVES] [-d DELAY_S]
#             [-p PREP] [-W TITLE_REGEX] [-w SETTLE_S] [-i IDLE_S]
#             [-S SHOT.png] [-L APP_LOG] [-g GRACE_S] [-t TIMEOUT_S] -- CMD [ARGS...]
#
# Starts CMD on $DISPLAY (default :77) with ttw.sh's launcher (same
# fork-following tag, same kill), waits for its window, waits SETTLE_S
# (default 2), runs PREP (a shell snippet, e.g. to pick a drawing tool or
# dismiss a splash; it sees $W $WX $WY $WW $WH of the chosen window), puts
# the pointer on the start point, measures the idle CPU rate for IDLE_S
# (default 3) seconds, then sends in ONE xdotool invocation:
#     mousedown 1, MOVES x (mousemove X Y; sleep DELAY_S), mouseup 1
# The moves walk a boustrophedon path inside the rectangle X,Y,W,H (relative
# to the window's top-left; default 10,30,240,240): SX px per move along a
# row (default 4), SY px down between rows (default 7), bouncing back up if
# it reaches the bottom.  After mouseup it waits until the program's CPU use
# has settled (queued events drained, max 5 s) and prints one line:
#
#   NAME MOVES DRAG_S CPU_MS CPU_MS_PER_1K NET_MS_PER_1K IDLE_MS_PER_S XVFB_MS_PER_1K
#
#   DRAG_S         wall time of the xdotool drag
#   CPU_MS         utime+stime delta (/proc/PID/stat, 10 ms ticks) summed over
#                  all the program's processes, from just before mousedown to
#                  after the drain
#   CPU_MS_PER_1K  CPU_MS per 1000 moves sent (raw, as measured)
#   NET_MS_PER_1K  same interval from /proc/PID/task/*/schedstat (ns
#                  resolution) minus the idle rate x interval, per 1000 moves
#   IDLE_MS_PER_S  the program's CPU ms per second while idle before the drag
#   XVFB_MS_PER_1K the X server's own CPU (schedstat) over the interval,
#                  minus its idle rate, per 1000 moves (X-side drawing and
#                  event-generation cost; includes processing xdotool's
#                  requests, so it is not zero even for an idle client)
#
# Diagnostics go to stderr, prefixed with '#'.  xdotool's own CPU is not
# counted anywhere.

. "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/ttw.sh"

mo_stat_ticks() { # utime+stime of pid $1 in ticks (0 if gone)
    local line rest
    IFS= read -r line <"/proc/$1/stat" 2>/dev/null || { echo 0; return; }
    rest=${line##*) }
    set -- $rest
    echo $(( ${12} + ${13} ))
}
mo_sched_ns() { # sum of on-CPU ns over the live threads of pid $1
    local f s=0 a
    for f in /proc/"$1"/task/*/schedstat; do
        read -r a _ <"$f" 2>/dev/null && s=$(( s + a ))
    done
    echo "$s"
}
mo_app_ticks() { local p s=0; for p in $(ttw_tagged_pids "$TTW_TAG"); do s=$(( s + $(mo_stat_ticks "$p") )); done; echo "$s"; }
mo_app_ns()    { local p s=0; for p in $(ttw_tagged_pids "$TTW_TAG"); do s=$(( s + $(mo_sched_ns "$p") )); done; echo "$s"; }

mo_main() {
    local name= region=10,30,240,240 sx=4 sy=7 moves=2000 delay=0.004 prep= wre= settle=2 idle=3 shot= opt
    TTW_TIMEOUT=20 TTW_GRACE=3 TTW_METHOD=xev TTW_ACCEPT_OVERRIDE= TTW_APP_LOG=/dev/null
    OPTIND=1
    while getopts "n:r:s:y:c:d:p:W:w:i:S:L:g:t:" opt; do
        case $opt in
            n) name=$OPTARG ;; r) region=$OPTARG ;; s) sx=$OPTARG ;; y) sy=$OPTARG ;;
            c) moves=$OPTARG ;; d) delay=$OPTARG ;; p) prep=$OPTARG ;; W) wre=$OPTARG ;;
            w) settle=$OPTARG ;; i) idle=$OPTARG ;; S) shot=$OPTARG ;; L) TTW_APP_LOG=$OPTARG ;;
            g) TTW_GRACE=$OPTARG ;; t) TTW_TIMEOUT=$OPTARG ;;
            *) sed -n '2,40p' "${BASH_SOURCE[0]}" >&2; return 1 ;;
        esac
    done
    shift $((OPTIND - 1))
    [[ ${1:-} == -- ]] && shift
    (( $# )) || { echo "usage: motion.sh [options] -- CMD [ARGS]" >&2; return 1; }
    [[ -n $name ]] || name=$(basename "$1")
    export DISPLAY=${DISPLAY:-:77}
    local dnum=${DISPLAY#*:}; dnum=${dnum%%.*}
    local xpid; xpid=$(tr -dc '0-9' <"/tmp/.X${dnum}-lock" 2>/dev/null)
    [[ -n $xpid && -d /proc/$xpid ]] || { echo "motion: cannot find the X server pid for $DISPLAY" >&2; return 1; }

    ttw_start "$@"
    if (( TTW_RC != 0 )); then echo "$name NOWINDOW NA NA NA NA NA NA"; ttw_stop; return 2; fi
    ttw_watch_stop     # the map watcher is not needed any more (keeps its CPU out of the way)
    sleep "$settle"

    # choose the window: by title regex, else the largest visible window of the program
    local W= best=0 p w
    for p in $(ttw_tagged_pids "$TTW_TAG"); do
        for w in $(xdotool search --onlyvisible --pid "$p" 2>/dev/null); do
            if [[ -n $wre ]]; then
                xdotool getwindowname "$w" 2>/dev/null | grep -qE "$wre" && { W=$w; break 2; }
                continue
            fi
            eval "$(xdotool getwindowgeometry --shell "$w" | grep -E '^(WIDTH|HEIGHT)=')"
            (( WIDTH * HEIGHT > best )) && { best=$(( WIDTH * HEIGHT )); W=$w; }
        done
    done
    [[ -n $W ]] || { echo "$name NOWINDOW NA NA NA NA NA NA"; ttw_stop; return 2; }
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$W")"
    local WX=$X WY=$Y WW=$WIDTH WH=$HEIGHT
    echo "# $name: window $W '$(xdotool getwindowname "$W")' ${WW}x${WH}+${WX}+${WY}, ttw ${TTW_MS} ms" >&2
    if [[ -n $prep ]]; then
        W=$W WX=$WX WY=$WY WW=$WW WH=$WH eval "$prep"
        sleep 1
    fi

    # path
    local rx ry rw rh; IFS=, read -r rx ry rw rh <<<"$region"
    local -a args
    mapfile -t args < <(awk -v n="$moves" -v x0=$((WX+rx)) -v y0=$((WY+ry)) -v w="$rw" -v h="$rh" \
                           -v sx="$sx" -v sy="$sy" -v d="$delay" 'BEGIN{
        x=0; y=0; dir=1; vy=sy
        print "mousedown"; print "1"
        for (i = 0; i < n; i++) {
            nx = x + dir*sx
            if (nx > w || nx < 0) {           # end of row: step down (or up when bouncing)
                if (y + vy > h || y + vy < 0) vy = -vy
                y += vy; dir = -dir
            } else x = nx
            print "mousemove"; print x0+x; print y0+y
            if (d > 0) { print "sleep"; print d }
        }
        print "mouseup"; print "1" }')
    xdotool mousemove $((WX+rx)) $((WY+ry))
    sleep 1      # let hover/enter repaints finish before the idle measurement

    # idle rate
    local ia0 in0 ix0 ia1 in1 ix1 it0 it1
    it0=$(ttw_now_us); ia0=$(mo_app_ticks); in0=$(mo_app_ns); ix0=$(mo_sched_ns "$xpid")
    sleep "$idle"
    it1=$(ttw_now_us); ia1=$(mo_app_ticks); in1=$(mo_app_ns); ix1=$(mo_sched_ns "$xpid")
    local idle_us=$(( it1 - it0 ))
    # idle CPU (ns) over idle_us of wall time, for the program and the X server
    local idle_app_ns=$(( in1 - in0 )) idle_x_ns=$(( ix1 - ix0 ))

    # the drag
    local a0 n0 x0 t0 a1 n1 x1 t1 td
    t0=$(ttw_now_us); a0=$(mo_app_ticks); n0=$(mo_app_ns); x0=$(mo_sched_ns "$xpid")
    xdotool "${args[@]}"
    td=$(ttw_now_us)
    # drain: wait until the program's CPU use settles (3 x 100 ms with < 2 ms + idle each), max 5 s
    local prev cur calm=0 lim=$(( td + 5000000 )) thr
    thr=$(( 2000000 + idle_app_ns * 100000 / (idle_us > 0 ? idle_us : 1) ))
    prev=$(mo_app_ns)
    while (( calm < 3 && $(ttw_now_us) < lim )); do
        sleep 0.1; cur=$(mo_app_ns)
        if (( cur - prev < thr )); then calm=$((calm+1)); else calm=0; fi
        prev=$cur
    done
    t1=$(ttw_now_us); a1=$(mo_app_ticks); n1=$(mo_app_ns); x1=$(mo_sched_ns "$xpid")

    local span=$(( t1 - t0 ))
    local cpu_ms=$(( (a1 - a0) * 10 ))
    local net_ns=$(( (n1 - n0) - idle_app_ns * span / (idle_us > 0 ? idle_us : 1) ))
    local xnet_ns=$(( (x1 - x0) - idle_x_ns * span / (idle_us > 0 ? idle_us : 1) ))
    [[ -n $shot ]] && import -display "$DISPLAY" -window root "$shot" 2>/dev/null
    echo "# $name: drag ${moves} moves in $(( (td - t0) / 1000 )) ms, drain $(( (t1 - td) / 1000 )) ms; app schedstat delta $(( (n1 - n0) / 1000000 )) ms; idle over ${idle}s: app $(( idle_app_ns / 1000000 )) ms, Xvfb $(( idle_x_ns / 1000000 )) ms; Xvfb delta $(( (x1 - x0) / 1000000 )) ms" >&2
    ttw_stop
    [[ $TTW_APP_LOG != /dev/null ]] && grep -h 'moves=' "$TTW_APP_LOG" 2>/dev/null | tail -n1 | sed "s/^/# $name: app says: /" >&2
    awk -v nm="$name" -v m="$moves" -v ds="$(( td - t0 ))" -v c="$cpu_ms" -v net="$net_ns" \
        -v il="$idle_app_ns" -v iu="$idle_us" -v xn="$xnet_ns" 'BEGIN{
        printf "%s %d %.2f %d %.1f %.1f %.2f %.1f\n", nm, m, ds/1e6, c, c*1000/m, net/1e6*1000/m, (iu>0 ? il/iu : 0), xn/1e6*1000/m }'
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
    set -u
    mo_main "$@"
    exit $?
fi
