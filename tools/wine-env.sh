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

# kavo_stop: end the prefix's Wine processes and the virtual display.
kavo_stop() {
    wineserver -k >/dev/null 2>&1 || true
    if [ -n "$kavo_xvfb_pid" ]; then kill "$kavo_xvfb_pid" 2>/dev/null || true; fi
}
