#!/usr/bin/env bash
# (Measuring helper kept with the benchmarks, copied unchanged from the team's shared
# performance tools; bench/startup and bench/drag drive it.)
# ttw.sh — time-to-first-window and memory of an X11 program.
#
# Usage:
#   ttw.sh [-n NAME] [-t TIMEOUT_S] [-w SAMPLE_AFTER_S] [-g GRACE_S] [-m xev|poll] [-o] -- CMD [ARGS...]
#
# Starts CMD on $DISPLAY (default :77; the X server must already be running,
# e.g. `Xvfb :77 -screen 0 1280x1024x24 &`), measures the wall time from just
# before exec until its first top-level window is mapped (MapNotify on the
# root window = mapped and viewable; no window manager is assumed), samples
# VmRSS/VmHWM from /proc/PID/status SAMPLE_AFTER_S (default 1) seconds later,
# then kills it and prints exactly one line on stdout:
#
#   NAME TTW_MS RSS_KB HWM_KB
#
# On timeout / early exit it prints `NAME TIMEOUT NA NA` / `NAME EXITED NA NA`
# and exits 2 / 3.  Diagnostics (every window mapped during the sample
# period with its time and title, which pid was sampled, sums over all the
# program's processes) go to stderr, prefixed with '#'.
#
# Options:
#   -n NAME   label for the output line (default: basename of CMD)
#   -t S      give up if no window after S seconds (default 20)
#   -w S      sample memory S seconds after the first window (default 1)
#   -g S      after SIGTERM, wait S seconds before SIGKILL (default 3)
#   -m xev    (default) event driven: an `xev -root -event substructure`
#             watcher reports MapNotify as it happens (no polling, ~sub-ms).
#   -m poll   poll `xdotool search --onlyvisible --pid P` every 5 ms for every
#             process of the program (needs _NET_WM_PID on the window).
#   -o        also accept override-redirect windows (splashes, popups) as
#             "first window" (default: ignore them).
#
# Forking programs: the command is started with a unique TTW_TAG=<tag> in its
# environment; every process that inherits it (children, daemonised
# grandchildren re-parented to init, ...) is found by scanning
# /proc/*/environ, used for the memory sums and killed at the end — by pid,
# and only processes carrying this run's tag.
#
# Memory is sampled from the process that owns the first window
# (_NET_WM_PID), falling back to the launched pid.
#
# The file can also be sourced (`source ttw.sh`) to reuse the ttw_* functions
# (motion.sh does this); it then runs nothing.

ttw_now_us() { local t=${EPOCHREALTIME//[.,]/}; echo "$t"; }
ttw_fmt_ms() { printf '%d.%d' $(( $1 / 1000 )) $(( ($1 % 1000) / 100 )); }   # us -> ms with 1 decimal

# pids (one per line) of live processes carrying TTW_TAG=$1
ttw_tagged_pids() {
    local f
    grep -lsxzF "TTW_TAG=$1" /proc/[0-9]*/environ 2>/dev/null | while read -r f; do
        f=${f#/proc/}; echo "${f%%/*}"
    done
}

ttw_status_kb() { # $1=pid $2=field (VmRSS|VmHWM) -> kB or empty
    awk -v k="$2:" '$1==k {print $2}' "/proc/$1/status" 2>/dev/null
}

ttw_win_pid() { # _NET_WM_PID of window $1 (empty if none)
    xprop -id "$1" _NET_WM_PID 2>/dev/null | awk -F' = ' '/^_NET_WM_PID/ && $2 ~ /^[0-9]+$/ {print $2}'
}

ttw_win_desc() { # "WxH+X+Y title" of window $1
    local geo name
    geo=$(xwininfo -id "$1" 2>/dev/null | awk '/Width:/{w=$2}/Height:/{h=$2}/Absolute upper-left X:/{x=$4}/Absolute upper-left Y:/{y=$4}/Map State:/{m=$3}END{printf "%sx%s+%s+%s %s", w,h,x,y,m}')
    name=$(xdotool getwindowname "$1" 2>/dev/null)
    printf '%s "%s"' "$geo" "$name"
}

# Start the xev watcher (coproc TTW_XEV) and make sure it is listening:
# set a property on the root window until xev reports it.  Retries if xev
# could not connect (e.g. an X server that resets when its last client goes;
# run Xvfb with -noreset to avoid that).
ttw_watch_start() {
    local line sync="ttw$$_$RANDOM" deadline try
    for try in 1 2 3; do
        coproc TTW_XEV { exec xev -display "$DISPLAY" -root -event substructure -event property 2>/dev/null; }
        TTW_XEV_PID=$TTW_XEV_PID
        deadline=$(( $(ttw_now_us) + 3000000 ))
        while (( $(ttw_now_us) < deadline )) && [[ -n ${TTW_XEV[0]:-} ]]; do
            xprop -root -f _TTW_SYNC 8s -set _TTW_SYNC "$sync" 2>/dev/null
            while [[ -n ${TTW_XEV[0]:-} ]] && IFS= read -r -t 0.1 -u "${TTW_XEV[0]}" line; do
                [[ $line == *"(_TTW_SYNC)"* ]] && return 0
            done
        done
        echo "# ttw: xev watcher did not come up (try $try)" >&2
        ttw_watch_stop
        sleep 0.2
    done
    return 1
}

ttw_watch_stop() {
    if [[ -n ${TTW_XEV_PID:-} ]]; then
        kill "$TTW_XEV_PID" 2>/dev/null
        wait "$TTW_XEV_PID" 2>/dev/null
        TTW_XEV_PID=
    fi
}

# Wait for the next top-level MapNotify (xev method).  Sets TTW_WIN,
# TTW_T1 (us). Returns 0 ok, 2 timeout, 3 program gone.  $1=deadline_us
ttw_wait_map_xev() {
    local deadline=$1 line nextline now rem w ov
    while :; do
        now=$(ttw_now_us)
        (( now >= deadline )) && return 2
        rem=$(( deadline - now )); (( rem > 200000 )) && rem=200000
        [[ -n ${TTW_XEV[0]:-} ]] || { echo "# ttw: xev watcher died" >&2; return 4; }
        if IFS= read -r -t "$(printf '%d.%06d' $((rem/1000000)) $((rem%1000000)))" -u "${TTW_XEV[0]}" line; then
            if [[ $line == MapNotify* ]]; then
                now=$(ttw_now_us)
                IFS= read -r -t 1 -u "${TTW_XEV[0]}" nextline
                # "    event 0x50d, window 0x400030, override NO"
                w=$(sed -n 's/.*window \(0x[0-9a-fA-F]*\), override.*/\1/p' <<<"$nextline")
                ov=${nextline##*override }
                if [[ -n $w && ( $ov == NO* || -n ${TTW_ACCEPT_OVERRIDE:-} ) ]]; then
                    TTW_WIN=$w; TTW_T1=$now; return 0
                fi
            fi
        else
            # timed out on read: is the program still there?
            if [[ -z $(ttw_tagged_pids "$TTW_TAG") ]]; then return 3; fi
        fi
    done
}

# Poll method.  Same contract as ttw_wait_map_xev.
ttw_wait_map_poll() {
    local deadline=$1 p w pids
    while :; do
        (( $(ttw_now_us) >= deadline )) && return 2
        pids=$(ttw_tagged_pids "$TTW_TAG")
        [[ -z $pids ]] && return 3
        for p in $pids; do
            w=$(xdotool search --onlyvisible --pid "$p" 2>/dev/null | head -n1)
            if [[ -n $w ]]; then TTW_T1=$(ttw_now_us); TTW_WIN=$(printf '0x%x' "$w"); return 0; fi
        done
        sleep 0.005
    done
}

# Launch "$@" and wait for its first window.
# In: TTW_METHOD (xev|poll), TTW_TIMEOUT (s).
# Out: TTW_TAG TTW_PID TTW_T0 TTW_T1 TTW_WIN TTW_MS TTW_RC (0 ok, 2 timeout, 3 exited)
ttw_start() {
    TTW_TAG="ttw$$.$RANDOM.$(ttw_now_us)"
    export -n TTW_TAG   # only the launched command gets it in its environment
    TTW_WIN= TTW_T1= TTW_MS= TTW_RC=0
    if [[ ${TTW_METHOD:-xev} == xev ]]; then
        ttw_watch_start || { TTW_RC=4; return 4; }
    fi
    TTW_T0=$(ttw_now_us)
    TTW_TAG=$TTW_TAG "$@" </dev/null >>"${TTW_APP_LOG:-/dev/null}" 2>&1 &
    TTW_PID=$!
    local deadline=$(( TTW_T0 + ${TTW_TIMEOUT:-20} * 1000000 ))
    if [[ ${TTW_METHOD:-xev} == xev ]]; then
        ttw_wait_map_xev "$deadline"; TTW_RC=$?
    else
        ttw_wait_map_poll "$deadline"; TTW_RC=$?
    fi
    (( TTW_RC == 0 )) && TTW_MS=$(ttw_fmt_ms $(( TTW_T1 - TTW_T0 )))
    return "$TTW_RC"
}

# While waiting $1 seconds, log further top-level maps (xev method only).
ttw_log_more_maps() {
    local end=$(( $(ttw_now_us) + $(awk -v s="$1" 'BEGIN{printf "%d", s*1000000}') ))
    local saved_win=$TTW_WIN saved_t1=$TTW_T1
    TTW_MAPS=()
    if [[ ${TTW_METHOD:-xev} == xev && -n ${TTW_XEV_PID:-} ]]; then
        while ttw_wait_map_xev "$end"; do
            TTW_MAPS+=("$TTW_WIN@$TTW_T1")
        done
    else
        local now; now=$(ttw_now_us); (( end > now )) && sleep "$(printf '%d.%06d' $(((end-now)/1000000)) $(((end-now)%1000000)))"
    fi
    TTW_WIN=$saved_win TTW_T1=$saved_t1
}

ttw_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# After ttw_start succeeded: wait $1 s while logging further maps, then make
# TTW_WIN/TTW_T1/TTW_MS the earliest mapped window that is *still* viewable
# (transient windows that a toolkit maps and destroys at once don't count).
# If none is, keep waiting for the next map (until the original timeout).
ttw_settle_window() {
    local sample=$1 m deadline=$(( TTW_T0 + ${TTW_TIMEOUT:-20} * 1000000 ))
    TTW_ALLMAPS=("$TTW_WIN@$TTW_T1")      # entries: window@t1_us (absolute)
    while :; do
        ttw_log_more_maps "$sample"
        for m in "${TTW_MAPS[@]}"; do TTW_ALLMAPS+=("$m"); done
        for m in "${TTW_ALLMAPS[@]}"; do
            if ttw_viewable "${m%@*}"; then
                TTW_WIN=${m%@*}; TTW_T1=${m#*@}; TTW_MS=$(ttw_fmt_ms $(( TTW_T1 - TTW_T0 )))
                return 0
            fi
        done
        [[ ${TTW_METHOD:-xev} == xev ]] || return 1
        ttw_wait_map_xev "$deadline" || return 1
        TTW_ALLMAPS+=("$TTW_WIN@$TTW_T1")
    done
}

# Kill every process carrying the tag: SIGTERM, wait grace, SIGKILL.
ttw_stop() {
    local grace_us=$(( ${TTW_GRACE:-3} * 1000000 )) t_end pids
    pids=$(ttw_tagged_pids "$TTW_TAG")
    [[ -n $pids ]] && kill -TERM $pids 2>/dev/null
    t_end=$(( $(ttw_now_us) + grace_us ))
    while (( $(ttw_now_us) < t_end )); do
        pids=$(ttw_tagged_pids "$TTW_TAG")
        [[ -z $pids ]] && break
        sleep 0.05
    done
    pids=$(ttw_tagged_pids "$TTW_TAG")
    if [[ -n $pids ]]; then
        echo "# ttw: SIGKILL after ${TTW_GRACE:-3}s grace: $pids" >&2
        kill -KILL $pids 2>/dev/null
    fi
    wait "$TTW_PID" 2>/dev/null
    ttw_watch_stop
}

# pid whose memory we report: owner of the first window if it is ours, else launched pid
ttw_mem_pid() {
    local wp; wp=$(ttw_win_pid "$TTW_WIN")
    if [[ -n $wp ]] && grep -qsxzF "TTW_TAG=$TTW_TAG" "/proc/$wp/environ"; then echo "$wp"; return; fi
    if [[ -d /proc/$TTW_PID ]]; then echo "$TTW_PID"; return; fi
    ttw_tagged_pids "$TTW_TAG" | head -n1
}

ttw_main() {
    local name= opt
    TTW_TIMEOUT=20 TTW_SAMPLE=1 TTW_GRACE=3 TTW_METHOD=xev TTW_ACCEPT_OVERRIDE=
    OPTIND=1
    while getopts "n:t:w:g:m:o" opt; do
        case $opt in
            n) name=$OPTARG ;; t) TTW_TIMEOUT=$OPTARG ;; w) TTW_SAMPLE=$OPTARG ;;
            g) TTW_GRACE=$OPTARG ;; m) TTW_METHOD=$OPTARG ;; o) TTW_ACCEPT_OVERRIDE=1 ;;
            *) sed -n '2,40p' "${BASH_SOURCE[0]}" >&2; return 1 ;;
        esac
    done
    shift $((OPTIND - 1))
    [[ ${1:-} == -- ]] && shift
    (( $# )) || { echo "usage: ttw.sh [-n NAME] [-t S] [-w S] [-g S] [-m xev|poll] [-o] -- CMD [ARGS]" >&2; return 1; }
    [[ -n $name ]] || name=$(basename "$1")
    export DISPLAY=${DISPLAY:-:77}
    xdpyinfo >/dev/null 2>&1 || { echo "ttw: no X server on $DISPLAY" >&2; return 1; }

    ttw_start "$@"
    case $TTW_RC in
        0) ;;
        2) echo "$name TIMEOUT NA NA"; ttw_stop; return 2 ;;
        3) echo "$name EXITED NA NA"; ttw_stop; return 3 ;;
        *) echo "$name ERROR NA NA"; ttw_stop; return 4 ;;
    esac
    ttw_settle_window "$TTW_SAMPLE" || { echo "$name TIMEOUT NA NA"; ttw_stop; return 2; }
    local mp rss hwm p trss=0 thwm=0 n=0 m
    mp=$(ttw_mem_pid)
    rss=$(ttw_status_kb "$mp" VmRSS); hwm=$(ttw_status_kb "$mp" VmHWM)
    for p in $(ttw_tagged_pids "$TTW_TAG"); do
        trss=$(( trss + $(ttw_status_kb "$p" VmRSS || echo 0) )); thwm=$(( thwm + $(ttw_status_kb "$p" VmHWM || echo 0) )); n=$((n+1))
    done
    echo "# $name: mem pid $mp $(awk '/^Pss:/{p=$2}/^Private_(Clean|Dirty):/{u+=$2}END{printf "pss_kb %d uss_kb %d", p, u}' "/proc/$mp/smaps_rollup" 2>/dev/null) threads $(ls "/proc/$mp/task" 2>/dev/null | wc -l)" >&2
    echo "# $name: first lasting window $TTW_WIN $(ttw_win_desc "$TTW_WIN") at ${TTW_MS} ms (t0=$TTW_T0 us); sampled pid $mp; $n process(es), sum RSS ${trss} kB, sum HWM ${thwm} kB" >&2
    for m in "${TTW_ALLMAPS[@]}"; do
        echo "# $name:   mapped ${m%@*} $(ttw_win_desc "${m%@*}") at $(ttw_fmt_ms $(( ${m#*@} - TTW_T0 ))) ms" >&2
    done
    ttw_stop
    echo "$name $TTW_MS ${rss:-NA} ${hwm:-NA}"
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
    set -u
    ttw_main "$@"
    exit $?
fi
