# Shared by tools/test-env, tools/run-demo and tools/run-preview (sourced).

# kavo_prefix DIR: use DIR as a private 32-bit Wine prefix, creating it on
# first use with Wine's own fonts copied in (Debian's Wine does not find
# them) and without a window manager, so Wine draws its own frames and hands
# out focus itself.
kavo_prefix() {
    export WINEPREFIX="$1" WINEARCH=win32 WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    if [ ! -f "$WINEPREFIX/.kavo-ready" ]; then
        echo "creating Wine prefix $WINEPREFIX"
        wineboot -i >/dev/null 2>&1 </dev/null
        wineserver -w
        cp /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
        wineserver -w
        touch "$WINEPREFIX/.kavo-ready"
    fi
}

# kavo_versions BUILD_DIR: the test-tree exes that must see Windows XP (themes),
# or another version named after the exe on its line, as the build lists them.
kavo_versions() {
    [ -f "$1/tests/xp-exes.txt" ] || return 0
    _reg="$1/tests/xp-exes.reg"
    { printf 'REGEDIT4\r\n\r\n'
      while read -r _exe _version; do
          [ -n "$_exe" ] && printf '[HKEY_CURRENT_USER\\Software\\Wine\\AppDefaults\\%s]\r\n"Version"="%s"\r\n\r\n' "$_exe" "${_version:-winxp}"
      done < "$1/tests/xp-exes.txt"; } > "$_reg"
    wine reg import "$(winepath -w "$_reg")" >/dev/null 2>&1 || true
    # For the dpi prefixes made during the run (kavo_dpi_prefix): the import
    # may still be in the wineserver's memory when one is copied.
    export KAVO_VERSIONS_REG="$_reg"
}

# kavo_dpi_prefix BASE DPI: use BASE-dpiDPI as the Wine prefix, in which Wine
# scales to DPI dots per inch. Wine reads HKCU\Control Panel\Desktop\LogPixels
# once in each process as it starts, so every program of a prefix sees that
# prefix's value, and a run needs one prefix per dpi. Made on first use as a
# copy of BASE (much faster than wineboot) under a lock, so that tests starting
# together make it once; inside tools/test-env its wineserver is kept alive
# like the main one and stopped by kavo_stop.
kavo_dpi_prefix() {
    case $2 in
        '' | *[!0-9]*)
            echo "wine-env: KAVO_DPI must be a whole number of dots per inch, not '$2'" >&2
            return 1 ;;
    esac
    _dpi_dir="$1-dpi$2"
    if [ ! -f "$_dpi_dir/.kavo-ready" ]; then
        (
            if ! flock -w 300 9; then
                echo "wine-env: $_dpi_dir.lock still held after 300 s" >&2
                exit 1
            fi
            [ -f "$_dpi_dir/.kavo-ready" ] && exit 0
            # Without the lock's descriptor: the wineserver and the services
            # started there live on, and would hold the lock for good. Not the
            # last command here, or the shell would run it in place of this
            # subshell, the lock's holder, and close the lock with it.
            ( kavo_make_dpi_prefix "$1" "$2" "$_dpi_dir" ) 9>&-
            _made=$?
            exit $_made
        ) 9>"$_dpi_dir.lock" || return 1
    fi
    export WINEPREFIX="$_dpi_dir" WINEARCH=win32
}

# kavo_make_dpi_prefix BASE DPI DIR (kavo_dpi_prefix, with the lock held).
kavo_make_dpi_prefix() {
    if [ ! -f "$1/.kavo-ready" ]; then
        echo "wine-env: no Wine prefix $1 to copy for $2 dpi (tools/test-env makes it)" >&2
        return 1
    fi
    echo "creating Wine prefix $3" >&2
    # What a maker stopped half-way (a test's timeout) left behind.
    if [ -d "$3" ]; then WINEPREFIX="$3" wineserver -k >/dev/null 2>&1 || true; fi
    rm -rf "$3" "$3.part"
    mkdir "$3.part" || return 1
    # The tests' temporary folders come and go while this copies: left out.
    tar -C "$1" --exclude='./drive_c/users/*/Temp/*' --ignore-failed-read --warning=none -cf - . |
        tar -C "$3.part" -xf - || return 1
    [ -f "$3.part/system.reg" ] && [ -f "$3.part/user.reg" ] || return 1
    rm -f "$3.part/.kavo-ready"
    mv "$3.part" "$3" || return 1
    export WINEPREFIX="$3"
    # Kept alive for the run inside tools/test-env, which stops it at the
    # end; anywhere else Wine's own server ends soon after the last program.
    if [ -n "${KAVO_TEST_ENV:-}" ]; then wineserver -p >/dev/null 2>&1 </dev/null; fi
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$2" /f >/dev/null 2>&1 </dev/null ||
        { echo "wine-env: could not set LogPixels in $3" >&2; return 1; }
    if [ -n "${KAVO_VERSIONS_REG:-}" ] && [ -f "$KAVO_VERSIONS_REG" ]; then
        wine reg import "$(winepath -w "$KAVO_VERSIONS_REG")" >/dev/null 2>&1 </dev/null || true
    fi
    wine wineboot >/dev/null 2>&1 </dev/null
    touch "$3/.kavo-ready"
}

# kavo_forget_dpi_prefixes: remove the dpi prefixes of an earlier run, made
# from the main prefix as it was then; this run copies it again on first use.
kavo_forget_dpi_prefixes() {
    for _p in "$WINEPREFIX"-dpi*; do
        [ -d "$_p" ] || continue
        WINEPREFIX="$_p" wineserver -k >/dev/null 2>&1 || true
        rm -rf "$_p"
    done
}

# kavo_xvfb: start a private virtual display, export DISPLAY, and remember
# its process in kavo_xvfb_pid for kavo_stop.
kavo_xvfb_pid=""
kavo_xvfb() {
    _dispfile=$(mktemp)
    Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$_dispfile" >/dev/null 2>&1 &
    kavo_xvfb_pid=$!
    _i=0
    while [ ! -s "$_dispfile" ] && [ $_i -lt 100 ]; do sleep 0.1; _i=$((_i + 1)); done
    export DISPLAY=":$(cat "$_dispfile")"
    rm -f "$_dispfile"
}

# kavo_stop: end the Wine processes of the prefix and of its dpi prefixes,
# and the virtual display.
kavo_stop() {
    wineserver -k >/dev/null 2>&1 || true
    for _p in "$WINEPREFIX"-dpi*; do
        case $_p in *.lock | *.part) continue ;; esac
        if [ -d "$_p" ]; then WINEPREFIX="$_p" wineserver -k >/dev/null 2>&1 || true; fi
    done
    if [ -n "$kavo_xvfb_pid" ]; then kill "$kavo_xvfb_pid" 2>/dev/null || true; fi
}
