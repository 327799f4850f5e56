#!/usr/bin/env bash
# Side-by-side startup comparison: Huemark, a minimal Qt Widgets window and
# `zenity --color-selection`. See README.md in this folder.

set -euo pipefail

bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo_root=$(dirname "$bench_dir")

rounds=15
settle_ms=1000
timeout_ms=30000
use_display=""
raw_out=""
build_dir=${BENCH_BUILD_DIR:-$bench_dir/build}

usage() {
    cat <<EOF
usage: $(basename "$0") [options] [HUEMARK]

Times start-to-mapped and peak memory (VmHWM) of Huemark, a minimal Qt
window and zenity --color-selection, interleaved, and prints medians and
ratios. HUEMARK defaults to build/bin/huemark under the repository root.

options:
  -n, --rounds N       counted rounds (default $rounds; one warm-up round extra)
  -s, --settle MS      wait after mapping before reading VmHWM (default $settle_ms)
  -t, --timeout MS     give up on a run after this long (default $timeout_ms)
  -d, --display DISP   use this existing X display instead of a private
                       Xvfb + openbox
  -o, --raw FILE       where to write per-run data (default
                       $build_dir/startup-runs.tsv)
  -h, --help           this text
EOF
}

die() { echo "startup.sh: $*" >&2; exit 1; }

while [[ $# -gt 0 ]]; do
    case $1 in
        -n|--rounds) rounds=${2:?}; shift 2 ;;
        -s|--settle) settle_ms=${2:?}; shift 2 ;;
        -t|--timeout) timeout_ms=${2:?}; shift 2 ;;
        -d|--display) use_display=${2:?}; shift 2 ;;
        -o|--raw) raw_out=${2:?}; shift 2 ;;
        -h|--help) usage; exit 0 ;;
        --) shift; break ;;
        -*) usage >&2; exit 2 ;;
        *) break ;;
    esac
done
[[ $# -le 1 ]] || { usage >&2; exit 2; }
[[ $rounds =~ ^[1-9][0-9]*$ ]] || die "rounds must be a positive integer"
[[ $settle_ms =~ ^[0-9]+$ ]] || die "settle must be milliseconds"
[[ $timeout_ms =~ ^[1-9][0-9]*$ ]] || die "timeout must be milliseconds"

huemark=${1:-$repo_root/build/bin/huemark}
raw_out=${raw_out:-$build_dir/startup-runs.tsv}

# --- prerequisites --------------------------------------------------------
# Installing is left to the caller; the point here is to name the packages.
missing=()
need_cmd() { command -v "$1" >/dev/null 2>&1 || missing+=("$2"); }
if [[ -z $use_display ]]; then
    need_cmd Xvfb xvfb
    need_cmd openbox openbox
fi
need_cmd zenity zenity
need_cmd xdpyinfo x11-utils
need_cmd xprop x11-utils
need_cmd cmake cmake
need_cmd ninja ninja-build
need_cmd g++ g++
[[ -e /usr/include/xcb/xcb.h ]] || missing+=(libxcb1-dev)
compgen -G "/usr/lib/*/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake" >/dev/null \
    || compgen -G "/usr/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake" >/dev/null \
    || missing+=(qt6-base-dev)
if [[ ${#missing[@]} -gt 0 ]]; then
    mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
    die "missing Debian packages: ${missing[*]} (apt-get install ${missing[*]})"
fi

[[ -x $huemark && -f $huemark ]] \
    || die "no Huemark program at $huemark: build it first, or pass its path"
huemark=$(cd "$(dirname "$huemark")" && pwd)/$(basename "$huemark")

# --- cleanup --------------------------------------------------------------
workdir=$(mktemp -d "${TMPDIR:-/tmp}/huemark-bench.XXXXXX")
started=()   # pids of everything we start, in start order

cleanup() {
    local i pid
    # Reverse order: clients of the X server go before the server itself.
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        pid=${started[i]}
        kill -TERM "$pid" 2>/dev/null || true
    done
    for pid in "${started[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$workdir"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# Condition-based wait: retries CMD... every 50 ms for up to SECONDS.
wait_until() {
    local seconds=$1; shift
    local tries=$((seconds * 20))
    while ! "$@" >/dev/null 2>&1; do
        ((tries-- > 0)) || return 1
        sleep 0.05
    done
}

# --- build ----------------------------------------------------------------
echo "building the minimal Qt window and mapwait in $build_dir ..."
if ! { cmake -S "$bench_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        && cmake --build "$build_dir"; } >"$workdir/build.log" 2>&1; then
    cat "$workdir/build.log" >&2
    die "build failed"
fi
mapwait=$build_dir/mapwait
minimal=$build_dir/minimal-qt

# Everything started from here on, including services the session bus
# activates on the candidates' behalf (dconf, the accessibility bus), writes
# into the work folder and never into the caller's home.
# An existing display may need the caller's X cookie, found via HOME.
if [[ -z ${XAUTHORITY:-} && -f ${HOME:-/nonexistent}/.Xauthority ]]; then
    export XAUTHORITY=$HOME/.Xauthority
fi
export HOME=$workdir/home
export XDG_CONFIG_HOME=$workdir/infra/config
export XDG_CACHE_HOME=$workdir/infra/cache
export XDG_DATA_HOME=$workdir/infra/data
export XDG_RUNTIME_DIR=$workdir/infra/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
mkdir -m 0700 "$XDG_RUNTIME_DIR"

# --- display --------------------------------------------------------------
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

if [[ -n $use_display ]]; then
    export DISPLAY=$use_display
    xdpyinfo >/dev/null 2>&1 || die "display $DISPLAY does not answer"
    display_note="$DISPLAY (existing)"
else
    # Any free display from :57 up; another user may grab the same number
    # between the check and the start, hence the retry.
    n=57
    xvfb_pid=""
    for attempt in 1 2 3 4 5; do
        while [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]]; do n=$((n + 1)); done
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$workdir/xvfb.log" 2>&1 &
        xvfb_pid=$!
        started+=("$xvfb_pid")
        export DISPLAY=":$n"
        if wait_until 10 xdpyinfo && kill -0 "$xvfb_pid" 2>/dev/null; then
            break
        fi
        kill "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
        n=$((n + 1))
    done
    [[ -n $xvfb_pid ]] || { cat "$workdir/xvfb.log" >&2; die "Xvfb did not start"; }

    openbox --sm-disable >"$workdir/openbox.log" 2>&1 &
    started+=("$!")
    wait_until 10 wm_ready || { cat "$workdir/openbox.log" >&2; die "openbox did not start"; }
    display_note="$DISPLAY (private Xvfb + openbox)"
fi

# A session bus of our own: the candidates talk to one on a real desktop,
# and without any they may try to autolaunch one, which is slow and erratic.
if command -v dbus-daemon >/dev/null 2>&1; then
    dbus-daemon --session --nofork --nopidfile --print-address=3 \
        3>"$workdir/bus-address" >"$workdir/dbus.log" 2>&1 &
    started+=("$!")
    wait_until 10 test -s "$workdir/bus-address" || die "dbus-daemon did not start"
    export DBUS_SESSION_BUS_ADDRESS
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$workdir/bus-address")
    bus_note="private dbus-daemon"
else
    unset DBUS_SESSION_BUS_ADDRESS
    bus_note="none (dbus-daemon not installed)"
fi

# --- runs -----------------------------------------------------------------
candidates=(huemark minimal zenity)
declare -A command_of=(
    [huemark]=$huemark
    [minimal]=$minimal
    [zenity]=zenity
)

# Caches persist per candidate for the whole bench (the warm-up round fills
# them), so every counted start is a warm start as on a desktop.
for cand in "${candidates[@]}"; do mkdir -p "$workdir/cache-$cand"; done

# One start of CANDIDATE; sets run_us and run_kb. Not meant for $(...):
# in a subshell the cleanup trap would not know about the helper.
run_one() {
    local cand=$1 run_dir result rc=0 helper
    run_dir=$(mktemp -d "$workdir/run-$cand.XXXXXX")
    mkdir "$run_dir/config" "$run_dir/data"
    # Private so the single-instance lock of one run never sees another's.
    mkdir -m 0700 "$run_dir/runtime"
    local -a cmd
    case $cand in
        huemark)
            # Settles the language question in advance, so the first window
            # is the real one and not a first-start dialog.
            mkdir "$run_dir/config/Huemark"
            printf '[Option]\nLanguage=100\n' >"$run_dir/config/Huemark/Huemark.conf"
            cmd=("${command_of[huemark]}") ;;
        minimal) cmd=("${command_of[minimal]}") ;;
        zenity) cmd=(zenity --color-selection) ;;
    esac
    env -u WAYLAND_DISPLAY \
        XDG_CONFIG_HOME="$run_dir/config" \
        XDG_DATA_HOME="$run_dir/data" \
        XDG_RUNTIME_DIR="$run_dir/runtime" \
        XDG_CACHE_HOME="$workdir/cache-$cand" \
        QT_QPA_PLATFORM=xcb \
        GDK_BACKEND=x11 \
        "$mapwait" -s "$settle_ms" -t "$timeout_ms" -- "${cmd[@]}" \
        >"$run_dir/result" 2>>"$workdir/$cand.log" &
    # In the background so that a signal to us is handled at once; mapwait
    # then takes the candidate down with it.
    helper=$!
    started+=("$helper")
    wait "$helper" || rc=$?
    unset 'started[${#started[@]}-1]'
    result=$(cat "$run_dir/result")
    rm -rf "$run_dir"
    # Lost display or a signal: later runs cannot go any better.
    if [[ $rc -eq 3 || $rc -ge 128 ]]; then
        tail -n 3 "$workdir/$cand.log" >&2
        die "stopped ($cand: mapwait exit $rc)"
    fi
    if [[ $rc -ne 0 || ! $result =~ mapped_us=([0-9]+)\ vmhwm_kb=([0-9]+) ]]; then
        echo "  $cand failed (mapwait exit $rc); last lines of its log:" >&2
        tail -n 5 "$workdir/$cand.log" | sed 's/^/    /' >&2
        return 1
    fi
    run_us=${BASH_REMATCH[1]}
    run_kb=${BASH_REMATCH[2]}
}

mkdir -p "$(dirname "$raw_out")"
printf 'round\tcandidate\tmapped_us\tvmhwm_kb\n' >"$raw_out"
failures=0
total=$((rounds + 1))
echo "running $rounds rounds plus one warm-up on $display_note ..."
for ((round = 0; round <= rounds; round++)); do
    # Rotating the order spreads any effect of running first or last
    # (cache state, machine load drifting) evenly over the candidates.
    order=()
    for ((i = 0; i < ${#candidates[@]}; i++)); do
        order+=("${candidates[(round + i) % ${#candidates[@]}]}")
    done
    printf '\r  round %d/%d' "$((round + 1))" "$total" >&2
    for cand in "${order[@]}"; do
        if run_one "$cand"; then
            if ((round > 0)); then
                printf '%d\t%s\t%s\t%s\n' "$round" "$cand" "$run_us" "$run_kb" >>"$raw_out"
            fi
        else
            failures=$((failures + 1))
        fi
    done
done
printf '\n' >&2

# --- summary --------------------------------------------------------------
# median COLUMN CANDIDATE: median of a column of the raw data, empty if none.
median() {
    awk -F'\t' -v col="$1" -v cand="$2" 'NR > 1 && $2 == cand { print $col }' "$raw_out" \
        | sort -n \
        | awk '{ v[NR] = $1 } END {
              if (NR == 0) exit
              if (NR % 2) printf "%.6g\n", v[(NR + 1) / 2]
              else printf "%.6g\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
count() { awk -F'\t' -v cand="$1" 'NR > 1 && $2 == cand { n++ } END { print n + 0 }' "$raw_out"; }
ratio() { [[ -n $1 && -n $2 ]] && awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }' || echo "n/a"; }

declare -A t m
for cand in "${candidates[@]}"; do
    t[$cand]=$(median 3 "$cand")
    m[$cand]=$(median 4 "$cand")
done
mib() { [[ -n $1 ]] && awk -v k="$1" 'BEGIN { printf "%.1f MiB", k / 1024 }' || echo "n/a"; }

zenity_version=$(zenity --version 2>/dev/null || echo "?")
cat <<EOF

huemark: $huemark
minimal: $minimal
zenity:  zenity --color-selection ($zenity_version)
display: $display_note; session bus: $bus_note
runs:    $(count huemark) huemark, $(count minimal) minimal, $(count zenity) zenity (of $rounds rounds, warm-up not counted); settle $settle_ms ms
raw data: $raw_out

start to mapped, medians relative to minimal Qt:
  huemark $(ratio "${t[huemark]}" "${t[minimal]}")   minimal 1.00   zenity $(ratio "${t[zenity]}" "${t[minimal]}")
  start to mapped: huemark/minimal = $(ratio "${t[huemark]}" "${t[minimal]}"), huemark/zenity = $(ratio "${t[huemark]}" "${t[zenity]}")

peak memory (VmHWM), medians:
  huemark $(mib "${m[huemark]}")   minimal $(mib "${m[minimal]}")   zenity $(mib "${m[zenity]}")
  peak memory: huemark/minimal = $(ratio "${m[huemark]}" "${m[minimal]}"), huemark/zenity = $(ratio "${m[huemark]}" "${m[zenity]}")

aim (not enforced): huemark/minimal within 1.3, huemark/zenity below 1.0
EOF

if ((failures > 0)); then
    echo "$failures run(s) failed; see messages above" >&2
    exit 1
fi
