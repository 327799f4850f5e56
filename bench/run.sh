#!/usr/bin/env bash
# Huemark beside its peers, side by side in one run on a private X server:
# start-up time and memory, the colour dialog's opening, processor time at
# rest and during a receipt, and the cost of a pick and a copy against the
# length of the history. See README.md in this folder.

set -euo pipefail

bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo_root=$(dirname "$bench_dir")

rounds=20
settle_ms=1000
timeout_ms=30000
idle_rounds=3
idle_ms=10000
sessions=8
opens=6
receipt_ms=2500
op_rounds=5
op_count=20
callgrind_ops=5
sizes=10,1000,100000
phases=startup,dialog,ops
startup_raw=""
build_dir=${BENCH_BUILD_DIR:-$bench_dir/build}

usage() {
    cat <<EOF
usage: $(basename "$0") [options] [HUEMARK]

Measures Huemark against a minimal Qt window, zenity --color-selection,
yad --color and gpick, interleaved on a private Xvfb with openbox, and
prints medians and ratios. HUEMARK is the program to start; by default the
one this script builds from the repository, together with the operation
benchmark, in $build_dir/project.

options:
  -n, --rounds N        counted start-up rounds (default $rounds; one warm-up
                        round extra)
  -s, --settle MS       wait after mapping before reading VmHWM (default $settle_ms)
  -t, --timeout MS      give up on a run after this long (default $timeout_ms)
  -o, --raw FILE        where the per-start data goes (default
                        $build_dir/results/startup.tsv)
      --idle-rounds N   rounds and sessions that also measure rest (default $idle_rounds)
      --idle-ms MS      how long the rest is (default $idle_ms)
      --sessions N      counted dialog sessions per program (default $sessions;
                        one warm-up session extra)
      --opens N         dialog openings per session (default $opens)
      --only LIST       some of: startup,dialog,ops (default all)
  -h, --help            this text
EOF
}

die() { echo "run.sh: $*" >&2; exit 1; }

while [[ $# -gt 0 ]]; do
    case $1 in
        -n|--rounds) rounds=${2:?}; shift 2 ;;
        -s|--settle) settle_ms=${2:?}; shift 2 ;;
        -t|--timeout) timeout_ms=${2:?}; shift 2 ;;
        -o|--raw) startup_raw=${2:?}; shift 2 ;;
        --idle-rounds) idle_rounds=${2:?}; shift 2 ;;
        --idle-ms) idle_ms=${2:?}; shift 2 ;;
        --sessions) sessions=${2:?}; shift 2 ;;
        --opens) opens=${2:?}; shift 2 ;;
        --only) phases=${2:?}; shift 2 ;;
        -d|--display) die "-d is gone: the benchmark runs only on an X server of its own" ;;
        -h|--help) usage; exit 0 ;;
        --) shift; break ;;
        -*) usage >&2; exit 2 ;;
        *) break ;;
    esac
done
[[ $# -le 1 ]] || { usage >&2; exit 2; }
for n in rounds sessions opens; do
    [[ ${!n} =~ ^[1-9][0-9]*$ ]] || die "$n must be a positive integer"
done
[[ $opens -ge 2 ]] || die "opens must be at least 2: a first time and a later one"
[[ $idle_rounds =~ ^[0-9]+$ ]] || die "idle rounds must be a whole number"
[[ $idle_ms =~ ^[1-9][0-9]*$ ]] || die "idle time must be milliseconds"
[[ $settle_ms =~ ^[0-9]+$ ]] || die "settle must be milliseconds"
[[ $timeout_ms =~ ^[1-9][0-9]*$ ]] || die "timeout must be milliseconds"
declare -A want=()
IFS=, read -ra phase_list <<<"$phases"
for phase in "${phase_list[@]}"; do
    case $phase in startup|dialog|ops) want[$phase]=1 ;; *) die "unknown phase '$phase'" ;; esac
done
[[ ${#want[@]} -gt 0 ]] || die "no phase to run"
on() { [[ -n ${want[$1]:-} ]]; }
needs_display() { on startup || on dialog; }

results=$build_dir/results
startup_raw=${startup_raw:-$results/startup.tsv}
dialog_raw=$results/dialog.tsv
ops_time_raw=$results/operations-time.tsv
ops_ir_raw=$results/operations-callgrind.tsv

# --- prerequisites --------------------------------------------------------
# Installing is left to the caller; the point here is to name the packages.
missing=()
need_cmd() { command -v "$1" >/dev/null 2>&1 || missing+=("$2"); }
need_cmd cmake cmake
need_cmd ninja ninja-build
need_cmd g++ g++
compgen -G "/usr/lib/*/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake" >/dev/null \
    || compgen -G "/usr/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake" >/dev/null \
    || missing+=(qt6-base-dev)
if needs_display; then
    # What the desktop of the benchmark's own needs (tests/support/private_desktop.sh).
    need_cmd Xvfb xvfb
    need_cmd openbox openbox
    need_cmd xprop x11-utils
    need_cmd xlogo x11-apps
    need_cmd xdotool xdotool
    need_cmd dbus-daemon dbus-daemon
    [[ -e /usr/include/xcb/xcb.h ]] || missing+=(libxcb1-dev)
fi
if on startup; then
    need_cmd zenity zenity
    need_cmd yad yad
    need_cmd gpick gpick
fi
if on ops || [[ $# -eq 0 ]]; then
    # What the program's own build needs (./dev lists the same).
    need_cmd pkgconf pkgconf
    compgen -G "/usr/lib/*/cmake/Qt6LinguistTools/Qt6LinguistToolsConfig.cmake" >/dev/null \
        || missing+=(qt6-tools-dev)
    [[ -x /usr/lib/qt6/bin/lrelease ]] || missing+=(qt6-l10n-tools)
    [[ -e /usr/include/xcb/xcb.h ]] || missing+=(libxcb1-dev)
fi
if on ops || on startup; then
    need_cmd valgrind valgrind
fi
if [[ ${#missing[@]} -gt 0 ]]; then
    mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
    die "missing Debian packages: ${missing[*]} (apt-get install ${missing[*]})"
fi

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

# Runs CMD... in the background, so that a signal to us is handled at once,
# and waits for it; sets rc.
run_helper() {
    local helper
    rc=0
    "$@" &
    helper=$!
    started+=("$helper")
    wait "$helper" || rc=$?
    unset 'started[${#started[@]}-1]'
}

# --- build ----------------------------------------------------------------
tools=$build_dir/tools
project=$build_dir/project
build_log=$workdir/build.log
if needs_display; then
    echo "building the minimal Qt window, mapwait and dialogwait in $tools ..."
    if ! { cmake -S "$bench_dir" -B "$tools" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            && cmake --build "$tools"; } >"$build_log" 2>&1; then
        cat "$build_log" >&2
        die "build failed"
    fi
fi
if on ops || [[ $# -eq 0 ]]; then
    echo "building Huemark with its operation benchmark in $project ..."
    if ! { cmake -S "$repo_root" -B "$project" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
                -DHUEMARK_BUILD_TESTS=OFF -DHUEMARK_BUILD_BENCHMARKS=ON \
            && cmake --build "$project"; } >"$build_log" 2>&1; then
        cat "$build_log" >&2
        die "build failed"
    fi
fi
huemark=${1:-$project/bin/huemark}
if needs_display; then
    [[ -x $huemark && -f $huemark ]] || die "no Huemark program at $huemark"
    huemark=$(cd "$(dirname "$huemark")" && pwd)/$(basename "$huemark")
fi
mapwait=$tools/mapwait
dialogwait=$tools/dialogwait
minimal=$tools/minimal-qt
history_bench=$project/bench/operations/history_bench
mkdir -p "$results" "$(dirname "$startup_raw")"

# Everything started from here on, including services the session bus
# activates on the candidates' behalf (dconf, the accessibility bus), writes
# into the work folder and never into the caller's home.
export HOME=$workdir/home
export XDG_CONFIG_HOME=$workdir/infra/config
export XDG_CACHE_HOME=$workdir/infra/cache
export XDG_DATA_HOME=$workdir/infra/data
export XDG_RUNTIME_DIR=$workdir/infra/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
unset XAUTHORITY WAYLAND_DISPLAY

# --- display --------------------------------------------------------------
display_note="none"
if needs_display; then
    # The desktop every desktop test runs on too: an X server that picks a
    # free display number itself (no other session's display is ever taken
    # for ours), openbox, and a session bus of its own, which the candidates
    # talk to as on a real desktop (without any they may try to autolaunch
    # one, which is slow and erratic). It prints its environment, then
    # "ready", and ends everything it started when it is told to end.
    "$repo_root/tests/support/private_desktop.sh" --window-manager openbox --folder "$workdir/desktop" \
        >"$workdir/desktop.env" 2>"$workdir/desktop.log" &
    desktop_pid=$!
    started+=("$desktop_pid")
    wait_until 60 grep -qx ready "$workdir/desktop.env" \
        || { cat "$workdir/desktop.log" >&2; die "the benchmark's desktop did not start"; }
    while IFS= read -r line && [[ $line != ready ]]; do
        export "${line?}"
    done <"$workdir/desktop.env"
    display_note="$DISPLAY (private Xvfb 1280x1024 + openbox, private session bus)"
else
    unset DISPLAY
fi

# --- one program on the display ---------------------------------------------
declare -A command_of=(
    [huemark]=$huemark
    [minimal]=$minimal
    [zenity]="zenity --color-selection"
    [yad]="yad --color"
    [gpick]="gpick"
)

# Caches persist per candidate for the whole bench (the warm-up round fills
# them), so every counted start is a warm start as on a desktop.
for cand in "${!command_of[@]}"; do mkdir -p "$workdir/cache-$cand"; done

# Runs TOOL [ARG...] -- CANDIDATE's command with a fresh configuration and
# runtime folder; its report goes to $run_dir/result and sets rc. The
# command runs under ${wrap[@]}, if set.
wrap=()
run_candidate() {
    local cand=$1; shift
    run_dir=$(mktemp -d "$workdir/run-$cand.XXXXXX")
    mkdir "$run_dir/config" "$run_dir/data"
    # Private so the single-instance lock of one run never sees another's.
    mkdir -m 0700 "$run_dir/runtime"
    if [[ $cand == huemark ]]; then
        # Settles the language question in advance, so the first window is
        # the real one, and the menu is English: Run! is Alt+R.
        mkdir "$run_dir/config/Huemark"
        printf '[Option]\nLanguage=100\n' >"$run_dir/config/Huemark/Huemark.conf"
    fi
    local -a cmd
    read -ra cmd <<<"${command_of[$cand]}"
    cmd=("${wrap[@]}" "${cmd[@]}")
    run_helper env \
        XDG_CONFIG_HOME="$run_dir/config" \
        XDG_DATA_HOME="$run_dir/data" \
        XDG_RUNTIME_DIR="$run_dir/runtime" \
        XDG_CACHE_HOME="$workdir/cache-$cand" \
        QT_QPA_PLATFORM=xcb \
        GDK_BACKEND=x11 \
        "$@" -- "${cmd[@]}" \
        >"$run_dir/result" 2>>"$workdir/$cand.log"
    # Lost display or a signal: later runs cannot go any better.
    if [[ $rc -eq 3 || $rc -ge 128 ]]; then
        tail -n 3 "$workdir/$cand.log" >&2
        die "stopped ($cand: exit $rc)"
    fi
    if [[ $rc -ne 0 ]]; then
        echo "  $cand failed (exit $rc); last lines of its log:" >&2
        tail -n 5 "$workdir/$cand.log" | sed 's/^/    /' >&2
    fi
}

# The value of KEY=VALUE in a result file, empty if absent.
field() { { grep -o "\(^\| \)$1=[0-9-]*" "$2" || true; } | head -n1 | sed 's/.*=//'; }

failures=0

# Rotating the order spreads any effect of running first or last (cache
# state, machine load drifting) evenly over the candidates.
rotated() {
    local round=$1; shift
    local -a all=("$@")
    local i
    order=()
    for ((i = 0; i < ${#all[@]}; i++)); do
        order+=("${all[(round + i) % ${#all[@]}]}")
    done
}

# --- 1. start-up, memory, rest ------------------------------------------------
startup_candidates=(huemark minimal zenity yad gpick)
if on startup; then
    printf 'round\tcandidate\tmeasure\tvalue\n' >"$startup_raw"
    echo "start-up: $rounds rounds plus one warm-up, $idle_rounds of them also $idle_ms ms at rest, on $display_note ..."
    for ((round = 0; round <= rounds; round++)); do
        rotated "$round" "${startup_candidates[@]}"
        printf '\r  round %d/%d' "$((round + 1))" "$((rounds + 1))" >&2
        for cand in "${order[@]}"; do
            idle=()
            ((round > 0 && round <= idle_rounds)) && idle=(-i "$idle_ms")
            run_candidate "$cand" "$mapwait" -s "$settle_ms" -t "$timeout_ms" "${idle[@]}"
            if [[ $rc -ne 0 ]]; then
                failures=$((failures + 1))
            elif ((round > 0)); then
                for key in mapped_us vmhwm_kb idle_cpu_us idle_ticks idle_switches; do
                    value=$(field "$key" "$run_dir/result")
                    [[ -z $value ]] || printf '%d\t%s\t%s\t%s\n' "$round" "$cand" "$key" "$value" >>"$startup_raw"
                done
            fi
            rm -rf "$run_dir"
        done
    done
    printf '\n' >&2

    # Instructions are what a loaded machine changes least: one start of
    # each under callgrind, ended as soon as its window is mapped.
    echo "start-up under callgrind: one start each ..."
    mkdir -p "$workdir/callgrind-start"
    for cand in "${startup_candidates[@]}"; do
        out=$workdir/callgrind-start/$cand.out
        wrap=(valgrind --tool=callgrind --callgrind-out-file="$out")
        run_candidate "$cand" "$mapwait" -s 0 -t 300000 -e 60000
        wrap=()
        rm -rf "$run_dir"
        value=$(awk '/^summary: / { print $2 }' "$out" 2>/dev/null || true)
        if [[ $rc -ne 0 || -z $value ]]; then
            echo "  $cand under callgrind gave no count" >&2
            failures=$((failures + 1))
        else
            printf 'callgrind\t%s\tinstructions\t%s\n' "$cand" "$value" >>"$startup_raw"
        fi
    done
fi

# --- 2. the colour dialog, the receipt, rest after use ------------------------
dialog_candidates=(huemark minimal)
if on dialog; then
    printf 'session\tcandidate\tmeasure\tvalue\n' >"$dialog_raw"
    echo "dialog: $sessions sessions plus one warm-up, $opens openings each ..."
    for ((session = 0; session <= sessions; session++)); do
        rotated "$session" "${dialog_candidates[@]}"
        printf '\r  session %d/%d' "$((session + 1))" "$((sessions + 1))" >&2
        for cand in "${order[@]}"; do
            extra=()
            [[ $cand == huemark ]] && extra+=(-c "$receipt_ms")
            ((session > 0 && session <= idle_rounds)) && extra+=(-i "$idle_ms")
            run_candidate "$cand" "$dialogwait" -n "$opens" -s "$settle_ms" -t "$timeout_ms" "${extra[@]}"
            if [[ $rc -ne 0 ]]; then
                failures=$((failures + 1))
            elif ((session > 0)); then
                {
                    awk -v s="$session" -v c="$cand" '
                        $1 == "open" { split($2, n, "="); split($3, v, "=")
                                       printf "%s\t%s\t%s\t%s\n", s, c, (n[2] == 1 ? "first_us" : "later_us"), v[2] }
                        $1 == "receipt" || $1 == "idle" {
                            for (i = 3; i <= NF; i++) { split($i, kv, "=")
                                printf "%s\t%s\t%s%s\t%s\n", s, c, ($1 == "receipt" ? "receipt_" : ""), kv[1], kv[2] } }
                        /^vmhwm_kb=/ { split($1, kv, "="); printf "%s\t%s\tvmhwm_kb\t%s\n", s, c, kv[2] }
                    ' "$run_dir/result"
                } >>"$dialog_raw"
            fi
            rm -rf "$run_dir"
        done
        # Huemark's help window the same way: F1 to the window mapped, the
        # first time in the session (the help module loaded, the help file
        # opened) and later, Ctrl+W closing it. The warm-up session is the
        # first help ever for the cache folder: its index is built then.
        run_candidate huemark "$dialogwait" -k F1 -x ctrl+w -n 3 -s "$settle_ms" -t "$timeout_ms"
        if [[ $rc -ne 0 ]]; then
            failures=$((failures + 1))
        else
            awk -v s="$session" '
                $1 == "open" { split($2, n, "="); split($3, v, "=")
                               m = (n[2] == 1 ? (s == 0 ? "cold_us" : "first_us") : "later_us")
                               if (s > 0 || n[2] == 1) printf "%s\thuemark_help\t%s\t%s\n", s, m, v[2] }
            ' "$run_dir/result" >>"$dialog_raw"
        fi
        rm -rf "$run_dir"
    done
    printf '\n' >&2
fi

# --- 3. operations against the history's length --------------------------------
if on ops; then
    echo "history operations: timed, then under callgrind ..."
    run_helper "$history_bench" --sizes "$sizes" --rounds "$op_rounds" --ops "$op_count" \
        >"$ops_time_raw" 2>"$workdir/ops.log"
    [[ $rc -eq 0 ]] || { cat "$workdir/ops.log" >&2; die "history_bench failed (exit $rc)"; }
    mkdir "$workdir/callgrind"
    # Filling the histories runs uninstrumented; the benchmark switches
    # instrumentation on for the operations and collects only them.
    run_helper valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no \
        --callgrind-out-file="$workdir/callgrind/out" \
        "$history_bench" --sizes "$sizes" --ops "$callgrind_ops" \
        >/dev/null 2>"$workdir/callgrind.log"
    [[ $rc -eq 0 ]] || { tail -n 20 "$workdir/callgrind.log" >&2; die "history_bench under callgrind failed (exit $rc)"; }
    # One dump per (level, operation, size), named "LEVEL OP SIZE COUNT".
    printf 'level\toperation\tsize\tinstructions\n' >"$ops_ir_raw"
    for dump in "$workdir"/callgrind/out.*; do
        awk '/^desc: Trigger: Client Request: / { split(substr($0, 32), n, " ") }
             /^summary: / { printf "%s\t%s\t%s\t%.0f\n", n[1], n[2], n[3], $2 / n[4] }' "$dump"
    done | sort -k1,1 -k2,2 -k3,3n >>"$ops_ir_raw"
fi

# --- summary --------------------------------------------------------------
# What report.sh needs to know besides the raw data.
cpu_model=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
qt_version=$(dpkg-query -W -f='${Version}' libqt6core6 2>/dev/null || echo "?")
machine="$(nproc) processors, ${cpu_model:-unknown CPU}, Debian $(cat /etc/debian_version 2>/dev/null || echo "?"), Qt $qt_version"
{
    printf 'measured=%q\n' "$(date -u '+%Y-%m-%d %H:%M UTC')"
    for v in machine phases idle_ms receipt_ms opens sizes op_rounds op_count display_note huemark startup_raw; do
        printf '%s=%q\n' "$v" "${!v}"
    done
} >"$results/settings"
"$bench_dir/report.sh" "$results"

if ((failures > 0)); then
    echo "$failures run(s) failed; see messages above" >&2
    exit 1
fi
