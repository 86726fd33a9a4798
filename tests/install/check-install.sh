#!/usr/bin/env bash
# Checks an installed copy of Parlavox in a temporary prefix, one step per CTest test:
#   check-install.sh prefix|layout|desktop_files|tools|program|consumer
# Settings come from the environment (tests/install/CMakeLists.txt): PREFIX, LIBDIR,
# BUILD_DIR, SOURCE_DIR, CONSUMER_DIR, WORK_DIR, the libraries' file names, SANITIZE_FLAGS.
set -euo pipefail
step=$1
program_dir=$PREFIX/lib/parlavox
libdir=$PREFIX/$LIBDIR

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
need_file() { [ -f "$1" ] || fail "missing file ${1#"$PREFIX"/}"; }
need_program() { [ -f "$1" ] && [ -x "$1" ] || fail "missing program ${1#"$PREFIX"/}"; }
finish() {
    [ "$failures" -eq 0 ] || { echo "$failures problem(s)" >&2; exit 1; }
    echo "install $step: ok"
}

# Temporary folders of this step, removed on every way out.
work=$(mktemp -d "$WORK_DIR/$step.XXXXXX")
cleanups=("rm -rf '$work'")
trap 'for c in "${cleanups[@]}"; do eval "$c" || true; done' EXIT

# The dynamic symbols a library defines, demangled, without those that are not its own.
exported_symbols() {
    nm -D --defined-only -C "$1" | cut -d' ' -f3- |
        grep -v -e '^_\(init\|fini\|edata\|end\|_bss_start\)$' -e '^__odr_asan' -e '^__asan' \
            -e 'std::' -e '^\(typeinfo for\|typeinfo name for\|vtable for\) Q' || true
}

# The run path of an ELF file, empty when it has none.
runpath() { readelf -d "$1" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p'; }

step_prefix() {
    rm -rf "$PREFIX"
    cmake --install "$BUILD_DIR" --prefix "$PREFIX" >"$work/install.log" ||
        { cat "$work/install.log" >&2; fail "cmake --install failed"; }
}

step_layout() {
    # The program folder: program, read-only data tree, nothing the program writes.
    need_program "$program_dir/parlavox"
    for f in services.ini icons/parlavox.ico help/index.htm misc/NoResults.htm \
        definitions/default.css updates/rodovo.acs updates/turnoff.acs sounds/start.wav \
        images/splash.bmp; do
        need_file "$program_dir/data/$f"
    done
    [ ! -e "$program_dir/data/temp" ] || fail "data/temp is installed; it is written per user"
    [ "$(readlink "$PREFIX/bin/parlavox")" = "../lib/parlavox/parlavox" ] ||
        fail "bin/parlavox is not a link to ../lib/parlavox/parlavox"
    for p in parlavox-service vellix corvel-render; do need_program "$PREFIX/bin/$p"; done

    # The libraries: real name, soname link, development link; the soname inside.
    for lib in "vellix $VELLIX_SONAME $VELLIX_REAL_NAME" "corvel $CORVEL_SONAME $CORVEL_REAL_NAME"; do
        read -r name soname real <<<"$lib"
        need_file "$libdir/$real"
        [ "$(readlink "$libdir/$soname")" = "$real" ] || fail "$soname does not link to $real"
        [ "$(readlink "$libdir/lib$name.so")" = "$soname" ] || fail "lib$name.so does not link to $soname"
        readelf -d "$libdir/$real" | grep -q "(SONAME).*\[$soname\]" || fail "$real has no soname $soname"
        need_file "$libdir/pkgconfig/$name.pc"
        grep -qx "prefix=$PREFIX" "$libdir/pkgconfig/$name.pc" || fail "$name.pc names another prefix"
    done
    for pkg in Vellix Corvel; do
        need_file "$libdir/cmake/$pkg/${pkg}Config.cmake"
        need_file "$libdir/cmake/$pkg/${pkg}ConfigVersion.cmake"
        need_file "$libdir/cmake/$pkg/${pkg}Targets.cmake"
    done
    grep -q "find_dependency(Qt6 COMPONENTS Core Gui Widgets)" "$libdir/cmake/Corvel/CorvelConfig.cmake" ||
        fail "CorvelConfig.cmake does not find Qt6 Widgets"

    # What the libraries export: Vellix its one C entry point; Corvel the classes of its
    # public headers. Symbols of the linker, the sanitizers' runtime, the standard library's
    # and Qt's inline templates are not ours and are left aside.
    local ours classes
    ours=$(exported_symbols "$libdir/$VELLIX_REAL_NAME")
    [ "$ours" = "VellixCreateObject" ] || fail "libvellix exports more than VellixCreateObject: $ours"
    ours=$(exported_symbols "$libdir/$CORVEL_REAL_NAME")
    [ -z "$(grep -v 'corvel::' <<<"$ours")" ] ||
        fail "libcorvel exports symbols outside corvel::: $(grep -v 'corvel::' <<<"$ours")"
    classes=$(grep -o 'corvel::[A-Za-z_][A-Za-z0-9_]*' <<<"$ours" | sort -u | cut -d: -f3)
    for class in $classes; do
        grep -qw "$class" "$PREFIX"/include/corvel/*.h || fail "libcorvel exports the inner $class"
    done
    [[ "$classes" == *Corvel* ]] || fail "libcorvel does not export corvel::Corvel"

    # Every public header compiles alone.
    local qt_flags
    qt_flags=$(pkg-config --cflags Qt6Widgets)
    for header in "$PREFIX"/include/vellix/*.h "$PREFIX"/include/corvel/*.h; do
        # shellcheck disable=SC2086
        echo "#include <${header#"$PREFIX"/include/}>" |
            c++ -std=c++20 -fPIC -fsyntax-only -x c++ -I"$PREFIX/include" $qt_flags - ||
            fail "${header#"$PREFIX"/} does not compile alone"
    done
    need_file "$PREFIX/include/vellix/clsRTFEx.h"
    need_file "$PREFIX/include/corvel/Corvel.h"

    # No installed file looks into the build or source tree; private run paths are relative.
    while IFS= read -r file; do
        if head -c4 "$file" | grep -q 'ELF'; then
            local path
            path=$(runpath "$file")
            case "$path" in
            '' | '$ORIGIN'*) ;;
            *) fail "${file#"$PREFIX"/} has run path $path" ;;
            esac
        fi
        # Text files (package files, unit, entries) name the install prefix only. Debug
        # information in the programs may name source files; that is no path used to run.
        if grep -qI . "$file" &&
            sed "s|$PREFIX||g" "$file" | grep -qF -e "$BUILD_DIR" -e "$SOURCE_DIR/"; then
            fail "${file#"$PREFIX"/} names the build or source tree"
        fi
    done < <(find "$PREFIX" -type f)

    # The speaking characters, system-wide (turnoff stays in the data tree only).
    for c in rodovo marla bolt; do need_file "$PREFIX/share/speaking-agent/chars/$c.acs"; done

    # The systemd user unit starts the installed service.
    local unit=$PREFIX/lib/systemd/user/parlavox-service.service
    need_file "$unit"
    grep -qx "ExecStart=$PREFIX/bin/parlavox-service --listen 127.0.0.1:8731" "$unit" ||
        fail "the unit's ExecStart is not the installed service: $(grep ExecStart "$unit")"

    for page in parlavox parlavox-service vellix corvel-render; do
        need_file "$PREFIX/share/man/man1/$page.1"
    done
}

# Width and height of a PNG file, from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $3*256+$4 "x" $7*256+$8}'; }

step_desktop_files() {
    local desktop=$PREFIX/share/applications/org.quillmere.Parlavox.desktop
    local metainfo=$PREFIX/share/metainfo/org.quillmere.Parlavox.metainfo.xml
    need_file "$desktop"
    need_file "$metainfo"
    desktop-file-validate "$desktop" || fail "the desktop entry does not validate"
    appstreamcli validate --no-net "$metainfo" || fail "the metainfo does not validate"
    grep -qx "Exec=parlavox" "$desktop" || fail "the desktop entry does not start parlavox"
    local icon
    icon=$(sed -n 's/^Icon=//p' "$desktop")
    for size in 16 22 24 32 48 64 128 256; do
        local png=$PREFIX/share/icons/hicolor/${size}x${size}/apps/$icon.png
        need_file "$png"
        [ ! -f "$png" ] || [ "$(png_size "$png")" = "${size}x${size}" ] ||
            fail "$icon.png at $size is $(png_size "$png")"
    done
}

step_tools() {
    local out
    "$PREFIX/bin/vellix" --help >/dev/null || fail "vellix --help"
    out=$(printf '%s' '{\rtf1\ansi plain {\b bold} text}' | "$PREFIX/bin/vellix" rtf-to-html -) ||
        fail "vellix rtf-to-html"
    [[ "$out" == *"<b>bold</b>"* ]] || fail "vellix rtf-to-html wrote: $out"
    printf 'one line\nanother\n' >"$work/in.txt"
    "$PREFIX/bin/vellix" txt2pdf "$work/in.txt" "$work/out.pdf" --date 20260101000000 ||
        fail "vellix txt2pdf"
    [ "$(head -c5 "$work/out.pdf" 2>/dev/null)" = "%PDF-" ] || fail "vellix txt2pdf wrote no PDF"

    printf 'BTYPE=9\nTX=&Go\n' >"$work/button.bag"
    QT_QPA_PLATFORM=offscreen "$PREFIX/bin/corvel-render" --bag "$work/button.bag" \
        --size 60x24 --out "$work/button.png" || fail "corvel-render"
    [ -f "$work/button.png" ] && [ "$(png_size "$work/button.png")" = "60x24" ] ||
        fail "corvel-render wrote no 60x24 picture"

    "$PREFIX/bin/parlavox-service" --help >/dev/null || fail "parlavox-service --help"
}

# The processes running a program file of the prefix, found by that file: the program
# starts itself again after a repair, and starts its service detached, out of reach of
# their parents.
pids_of() {
    local exe
    for p in /proc/[0-9]*; do
        exe=$(readlink "$p/exe" 2>/dev/null) || continue
        [ "$exe" = "$1" ] && echo "${p#/proc/}"
    done
    return 0
}
program_pids() { pids_of "$program_dir/parlavox"; }
service_pids() { pids_of "$PREFIX/bin/parlavox-service"; }

# A port on 127.0.0.1 where nothing listens now.
free_port() {
    local port
    while :; do
        port=$((20000 + RANDOM % 30000))
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return; }
    done
}

# Waits until a visible window whose title matches the pattern exists; prints its id.
wait_window() {
    local pattern=$1 end=$((SECONDS + $2))
    while [ $SECONDS -lt $end ]; do
        xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -1 | grep . && return 0
        sleep 0.2
    done
    return 1
}

wait_file() {
    local end=$((SECONDS + $2))
    while [ $SECONDS -lt $end ]; do
        [ -f "$1" ] && return 0
        sleep 0.2
    done
    return 1
}

visible_windows() {
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        echo "  window: $(xdotool getwindowname "$w")"
    done
}

# The installed program, started through its link on the PATH by a new user (empty home,
# no XDG folders but the data folders of this prefix), on a display of its own so that its
# windows can be seen from outside.
step_program() {
    command -v Xvfb >/dev/null && command -v xdotool >/dev/null || {
        fail "needs Xvfb and xdotool (scripts/deps.sh)"
        return
    }
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    local xvfb=$!
    cleanups+=("kill $xvfb")
    wait_file "$work/display" 10 && for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
    DISPLAY=:$(head -1 "$work/display")
    export DISPLAY
    export QT_QPA_PLATFORM=xcb
    export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
    export XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/runtime XDG_DATA_DIRS=$PREFIX/share
    export XDG_STATE_HOME=$work/home/.local/state
    unset XDG_CONFIG_DIRS DBUS_SESSION_BUS_ADDRESS
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    cleanups+=('for pid in $(program_pids); do kill "$pid"; done')
    # The program starts its own service on the port its services file names: a free one,
    # so that nothing else on this machine answers there. It outlives the program; stop it.
    service_port=$(free_port)
    sed -i "s|127\.0\.0\.1:8731|127.0.0.1:$service_port|" "$program_dir/data/services.ini"
    cleanups+=('for pid in $(service_pids); do kill "$pid"; done')

    "$PREFIX/bin/parlavox" >"$work/program.log" 2>&1 &

    # A first start finds no settings: the program says so and writes the defaults. Getting
    # that far means it found its data tree (its pictures load before the settings).
    # Without its data tree it reports an unexpected error (or a missing file) instead.
    local box
    if ! box=$(wait_window "Settings File Error|Unexpected Error|Not Found|Missing" 240) ||
        [[ "$(xdotool getwindowname "$box")" != *"Settings File Error"* ]]; then
        fail "the installed program did not reach its settings repair"
        visible_windows >&2
        cat "$work/program.log" >&2
        return
    fi
    # OK (its default button) by keyboard; there is no window manager to give it the focus.
    local settings=$XDG_CONFIG_HOME/Quillmere/Parlavox/settings.ini
    for _ in 1 2 3 4 5; do
        xdotool windowfocus --sync "$box" key Return 2>/dev/null || true
        wait_file "$settings" 20 && break
    done
    [ -f "$settings" ] || fail "no settings written to $settings"

    # Then it starts again, finds the default character where the prefix installed it
    # ($XDG_DATA_DIRS), so nothing is copied into the user's folder, and shows its window.
    if ! wait_window "^Parlavox$" 240 >/dev/null; then
        fail "the restarted program did not show its main window"
        visible_windows >&2
        cat "$work/program.log" >&2
    fi
    [ ! -e "$XDG_DATA_HOME/speaking-agent/chars/rodovo.acs" ] ||
        fail "the program copied a character the prefix holds into the user's folder"

    # Its services point at this machine, where nothing answers: it started the installed
    # service itself, detached, and that service answers.
    local ready="" service=""
    for _ in $(seq 300); do
        ready=$(curl -fs --max-time 1 "http://127.0.0.1:$service_port/ready" || true)
        [ -n "$ready" ] && break
        sleep 0.2
    done
    [ "$ready" = "parlavox-service ready" ] || fail "no service answers on port $service_port"
    service=$(service_pids)
    [ -n "$service" ] || fail "the service that answers is not the installed one"
    grep -q "parlavox-service" "$XDG_STATE_HOME/Quillmere/Parlavox/parlavox-service.log" ||
        fail "no service log in the user's state folder"
    grep -i "missing\|cannot\|not found" "$work/program.log" >&2 && fail "the program complained"
    return 0
}

step_consumer() {
    export QT_QPA_PLATFORM=offscreen
    local flags=(-G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS=$SANITIZE_FLAGS"
        "-DCMAKE_EXE_LINKER_FLAGS=$SANITIZE_FLAGS")
    # Once through the CMake package files, once through pkg-config.
    cmake -S "$CONSUMER_DIR" -B "$work/cmake" "${flags[@]}" "-DCMAKE_PREFIX_PATH=$PREFIX" \
        >"$work/cmake.log" 2>&1 && cmake --build "$work/cmake" >>"$work/cmake.log" 2>&1 ||
        { cat "$work/cmake.log" >&2; fail "the consumer does not build with find_package"; }
    [ ! -x "$work/cmake/consumer" ] || "$work/cmake/consumer" || fail "the consumer (find_package) failed"

    PKG_CONFIG_PATH=$libdir/pkgconfig cmake -S "$CONSUMER_DIR" -B "$work/pc" "${flags[@]}" \
        -DCONSUMER_PKG_CONFIG=ON >"$work/pc.log" 2>&1 && cmake --build "$work/pc" >>"$work/pc.log" 2>&1 ||
        { cat "$work/pc.log" >&2; fail "the consumer does not build with pkg-config"; }
    [ ! -x "$work/pc/consumer" ] || "$work/pc/consumer" || fail "the consumer (pkg-config) failed"
}

"step_$step"
finish
