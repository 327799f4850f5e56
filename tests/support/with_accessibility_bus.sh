#!/bin/sh
# Runs a test program as on a desktop with a screen reader: on an X server
# of its own (Xvfb with openbox, never the user's display), with a session
# bus of its own on which the accessibility bus is registered, so that Qt
# reports focus and changes to accessibility clients. Nothing here reaches
# the user's display, buses or runtime folder, and everything started here
# ends with the program.
set -eu
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || { echo "needs $launcher (Debian: at-spi2-core)" >&2; exit 1; }
for tool in Xvfb openbox xprop xlogo xdotool dbus-daemon; do
    command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
done

work=$(mktemp -d)
server=
bus=
manager=
launcherPid=
finish() {
    [ -z "$launcherPid" ] || kill "$launcherPid" 2>/dev/null || true
    [ -z "$manager" ] || kill "$manager" 2>/dev/null || true
    # The bus before the server: what it started leaves with it.
    [ -z "$bus" ] || kill "$bus" 2>/dev/null || true
    [ -z "$server" ] || kill "$server" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT
trap 'exit 1' INT TERM HUP

# Nothing of the user's session: no display, bus or session manager, and a
# runtime folder of our own for the sockets that go there.
unset DISPLAY WAYLAND_DISPLAY XAUTHORITY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SESSION_MANAGER
mkdir -m 0700 "$work/runtime"
XDG_RUNTIME_DIR="$work/runtime"
export XDG_RUNTIME_DIR

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
tries=0
until [ -s "$work/display" ]; do
    kill -0 "$server" 2>/dev/null || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
    tries=$((tries + 1))
    [ "$tries" -lt 200 ] || { echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.1
done
# The number arrives with a newline once the server has chosen it.
tries=0
until grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -lt 200 ] || { echo "Xvfb named no display" >&2; exit 1; }
    sleep 0.1
done
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
tries=0
until xprop -root >/dev/null 2>&1; do
    kill -0 "$server" 2>/dev/null || { cat "$work/xvfb.log" >&2; echo "Xvfb ended" >&2; exit 1; }
    tries=$((tries + 1))
    [ "$tries" -lt 200 ] || { cat "$work/xvfb.log" >&2; echo "Xvfb does not answer on $DISPLAY" >&2; exit 1; }
    sleep 0.1
done

# The session bus, before anything that might ask for one: without it
# libdbus would start a bus of its own through the X server (Debian's
# dbus-x11 makes it so).
dbus-daemon --session --nofork --print-address=1 --address="unix:path=$work/session-bus" >"$work/bus-address" 2>"$work/bus.log" &
bus=$!
tries=0
# The address comes with a newline once it is whole.
until [ "$(wc -l <"$work/bus-address")" -ge 1 ]; do
    kill -0 "$bus" 2>/dev/null || { cat "$work/bus.log" >&2; echo "the session bus did not start" >&2; exit 1; }
    tries=$((tries + 1))
    [ "$tries" -lt 200 ] || { echo "the session bus did not start" >&2; exit 1; }
    sleep 0.1
done
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus-address")
export DBUS_SESSION_BUS_ADDRESS

XDG_CONFIG_HOME="$work" XDG_CACHE_HOME="$work" openbox --sm-disable 2>"$work/openbox.log" &
manager=$!
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    kill -0 "$manager" 2>/dev/null || { cat "$work/openbox.log" >&2; echo "openbox did not start" >&2; exit 1; }
    tries=$((tries + 1))
    [ "$tries" -lt 200 ] || { echo "openbox did not start" >&2; exit 1; }
    sleep 0.1
done
# openbox names itself before it takes windows in, and a window mapped in
# between stays unmapped for good: it is ready once it has shown a window,
# each tried for a second.
title=huemark-window-manager-check-$$
shown=
for attempt in $(seq 20); do
    xlogo -title "$title" -geometry 10x10+0+0 2>/dev/null &
    probe=$!
    for _ in $(seq 10); do
        if xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; then
            shown=yes
            break
        fi
        sleep 0.1
    done
    kill "$probe" 2>/dev/null || true
    wait "$probe" 2>/dev/null || true
    [ -z "$shown" ] || break
done
[ -n "$shown" ] || { echo "openbox shows no windows" >&2; exit 1; }
# The pointer waits in a corner, out of the way of the windows under test.
xdotool mousemove 1279 1023 >/dev/null 2>&1 || true

"$launcher" --launch-immediately 2>"$work/launcher.log" &
launcherPid=$!
status=0
"$@" || status=$?
exit "$status"
