#!/bin/sh
# Runs a Windows program under the test run's private 32-bit Wine prefix.
# tools/test-env sets WINEPREFIX; a bare call falls back to the default build folder.
# KAVO_DPI=n (a test registered with DPI n, tests/CMakeLists.txt): the program
# runs in the sibling prefix <prefix>-dpi<n>, where Wine scales to n dots per
# inch, made from the main one on first use (tools/wine-env.sh).
here=$(cd "$(dirname "$0")/.." && pwd)
: "${WINEPREFIX:=$here/build/wineprefix}"
export WINEPREFIX WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
if [ -n "${KAVO_DPI:-}" ] && [ "$KAVO_DPI" != 96 ]; then
    . "$here/tools/wine-env.sh"
    kavo_dpi_prefix "$WINEPREFIX" "$KAVO_DPI" || exit 1
fi
exec wine "$@"
