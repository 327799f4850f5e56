#!/bin/sh
# Runs a test program with a session bus of its own on which the
# accessibility bus is registered, as on a desktop with a screen reader:
# Qt then reports focus and changes to accessibility clients. Everything
# started here ends with the program. Needs the tests' X display.
set -eu
[ -n "${DISPLAY:-}" ] || { echo "needs an X display; run the tests with ./dev test" >&2; exit 1; }
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || { echo "needs $launcher (Debian: at-spi2-core)" >&2; exit 1; }
exec dbus-run-session -- sh -c '
    "$0" --launch-immediately &
    launcher=$!
    status=0
    "$@" || status=$?
    kill "$launcher" 2>/dev/null || true
    wait "$launcher" 2>/dev/null || true
    exit "$status"' "$launcher" "$@"
