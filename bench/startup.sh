#!/usr/bin/env bash
# The start-up part of run.sh alone: start to mapped, peak memory and rest
# of Huemark, a minimal Qt window, zenity, yad and gpick. Takes run.sh's
# options; see README.md in this folder.
exec "$(dirname "${BASH_SOURCE[0]}")/run.sh" --only startup "$@"
