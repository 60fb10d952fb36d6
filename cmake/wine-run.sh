#!/bin/sh
# Runs a Windows program under the test run's private 32-bit Wine prefix.
# tools/test-env sets WINEPREFIX; a bare call falls back to the default build folder.
here=$(cd "$(dirname "$0")/.." && pwd)
: "${WINEPREFIX:=$here/build/wineprefix}"
export WINEPREFIX WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
exec wine "$@"
