#!/bin/sh
# A desktop of its own, for the tests and the benchmark: an X server (Xvfb,
# 1280x1024, no TCP, no key repeat, the pointer in a corner), a session bus,
# a window manager, and a home, settings, cache, data and runtime folder of
# its own. Nothing of the user's session reaches it (no display, bus or
# session manager of the user's), and everything it starts ends with it,
# however it ends.
#
#   private_desktop.sh [OPTION...] -- COMMAND [ARGUMENT...]
#       runs the command on the desktop and ends with the command's status
#   private_desktop.sh [OPTION...]
#       prints the desktop's environment on standard output, NAME=value a
#       line, then "ready", and keeps the desktop until it is told to end
#       (SIGTERM, SIGINT or SIGHUP)
#
# Options:
#   --window-manager openbox|metacity|none   openbox unless told
#   --folder DIR             its folders, sockets and logs in DIR (made when
#                            missing, and left there) rather than in a
#                            temporary folder that goes with it
#   --accessibility-bus LAUNCHER
#                            also an accessibility bus on the session bus,
#                            started by at-spi-bus-launcher, for Qt to tell a
#                            screen reader what it shows
set -eu

say() { echo "private_desktop.sh: $*" >&2; }
fail() {
    say "$*"
    exit 1
}

window_manager=openbox
folder=
launcher=
while [ $# -gt 0 ]; do
    case $1 in
    --window-manager) window_manager=${2:?}; shift 2 ;;
    --folder) folder=${2:?}; shift 2 ;;
    --accessibility-bus) launcher=${2:?}; shift 2 ;;
    --) shift; break ;;
    *) say "unknown option $1"; exit 2 ;;
    esac
done
case $window_manager in
openbox | metacity) tools="$window_manager xlogo" ;;
none) tools= ;;
*) say "no window manager called $window_manager (openbox, metacity or none)"; exit 2 ;;
esac
for tool in Xvfb dbus-daemon xdotool xprop setpriv timeout $tools; do
    command -v "$tool" >/dev/null || fail "needs $tool"
done
[ -z "$launcher" ] || [ -x "$launcher" ] || fail "needs $launcher (Debian: at-spi2-core)"

own_folder=
if [ -z "$folder" ]; then
    folder=$(mktemp -d)
    own_folder=yes
fi
mkdir -p "$folder/home" "$folder/config" "$folder/cache" "$folder/data" "$folder/runtime"
chmod 0700 "$folder/runtime"

server=
bus=
manager=
accessibility=
sleeper=
finish() {
    # What runs on the display goes first, then the bus, so that what it
    # started (the accessibility bus, a desktop portal) leaves with the bus
    # rather than with a broken connection to the display; the server last.
    for pid in $sleeper $accessibility $manager $bus $server; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    [ -z "$own_folder" ] || rm -rf "$folder"
}
trap finish EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Before each program started: it ends when this script does, even one
# that is killed.
dies_with_us="setpriv --pdeathsig TERM"

# Waits until the command succeeds, polling for up to 20 seconds; gives up
# at once when the process PID has ended meanwhile, showing its LOG.
ready_when() {
    pid=$1 log=$2 what=$3
    shift 3
    tries=0
    until "$@" >/dev/null 2>&1; do
        if ! kill -0 "$pid" 2>/dev/null; then
            cat "$folder/$log" >&2 2>/dev/null || true
            fail "$what did not start"
        fi
        tries=$((tries + 1))
        if [ "$tries" -ge 200 ]; then
            cat "$folder/$log" >&2 2>/dev/null || true
            fail "$what did not start in time"
        fi
        sleep 0.1
    done
}
# A whole line has arrived in the file.
has_line() { [ "$(wc -l <"$1")" -ge 1 ]; }

# Nothing of the user's session, and folders of the desktop's own for
# everything that runs on it.
unset DISPLAY WAYLAND_DISPLAY XAUTHORITY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SESSION_MANAGER
HOME=$folder/home
XDG_CONFIG_HOME=$folder/config
XDG_CACHE_HOME=$folder/cache
XDG_DATA_HOME=$folder/data
XDG_RUNTIME_DIR=$folder/runtime
export HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_RUNTIME_DIR

# Xvfb takes the first free display and writes its number once it accepts
# connections. Without key repeat (-r) a key held down stays one press,
# however long a busy machine keeps it down.
: >"$folder/display"
$dies_with_us Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset -r 3>"$folder/display" 2>"$folder/xvfb.log" &
server=$!
ready_when "$server" xvfb.log Xvfb has_line "$folder/display"
DISPLAY=:$(head -n 1 "$folder/display")
export DISPLAY
ready_when "$server" xvfb.log "Xvfb on $DISPLAY" xprop -root

# The session bus, before anything that might ask for one: without it
# libdbus would start a bus of its own through the X server (Debian's
# dbus-x11 makes it so).
: >"$folder/session-bus-address"
$dies_with_us dbus-daemon --session --nofork --print-address=3 --address="unix:path=$folder/session-bus" \
    3>"$folder/session-bus-address" 2>"$folder/session-bus.log" &
bus=$!
ready_when "$bus" session-bus.log "the session bus" has_line "$folder/session-bus-address"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$folder/session-bus-address")
export DBUS_SESSION_BUS_ADDRESS

# The pointer starts in the middle of the screen, where the windows under
# test open: each would then get the pointer's crossing events while the
# test types, which end a lone Alt as a mouse move does.
timeout 10 xdotool mousemove --sync 1279 1023 >/dev/null 2>&1 || fail "the pointer could not be moved out of the way"

# A window manager names itself on the root before it takes in windows, and
# a window mapped in between may stay unmapped for good: it is ready once it
# has shown a window started for the purpose, each tried for a second.
window_shown() {
    title=private-desktop-check-$$-$1
    $dies_with_us xlogo -title "$title" -geometry 10x10+0+0 2>/dev/null &
    probe=$!
    shown=
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        if xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; then
            shown=yes
            break
        fi
        sleep 0.1
    done
    kill "$probe" 2>/dev/null || true
    wait "$probe" 2>/dev/null || true
    [ -n "$shown" ]
}
names_itself() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
case $window_manager in
openbox)
    $dies_with_us openbox --sm-disable >"$folder/window-manager.log" 2>&1 &
    manager=$!
    ;;
metacity)
    # Its settings from memory, not from dconf, and no accessibility bus to
    # look for.
    GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 $dies_with_us metacity --compositor=none >"$folder/window-manager.log" 2>&1 &
    manager=$!
    ;;
esac
if [ -n "$manager" ]; then
    ready_when "$manager" window-manager.log "$window_manager" names_itself
    attempt=0
    until window_shown "$attempt"; do
        attempt=$((attempt + 1))
        kill -0 "$manager" 2>/dev/null || { cat "$folder/window-manager.log" >&2; fail "$window_manager ended"; }
        [ "$attempt" -lt 20 ] || { cat "$folder/window-manager.log" >&2; fail "$window_manager shows no windows"; }
    done
fi

if [ -n "$launcher" ]; then
    GSETTINGS_BACKEND=memory $dies_with_us "$launcher" --launch-immediately 2>"$folder/accessibility-bus.log" &
    accessibility=$!
fi

if [ $# -gt 0 ]; then
    status=0
    "$@" || status=$?
    exit "$status"
fi

for name in DISPLAY DBUS_SESSION_BUS_ADDRESS HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_RUNTIME_DIR; do
    eval "value=\$$name"
    printf '%s=%s\n' "$name" "$value"
done
echo ready
while :; do
    $dies_with_us sleep 3600 &
    sleeper=$!
    wait "$sleeper" || true
done
