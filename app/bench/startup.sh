#!/usr/bin/env bash
# Start-up timing: from starting the program to its splash on screen, and to its main
# window on screen (the splash stays 3000 ms, so the target is 3 s plus a little).
# Runs under its own Xvfb display with a fresh user configuration each time.
#   bash app/bench/startup.sh [build dir, default build] [runs, default 5]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
runs=${2:-5}
program="$build/bin/parlavox"
[ -x "$program" ] || { echo "no $program: build first" >&2; exit 1; }
command -v Xvfb >/dev/null && command -v xdotool >/dev/null ||
    { echo "needs Xvfb and xdotool (bash scripts/deps.sh)" >&2; exit 1; }

display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
work=$(mktemp -d)
# A start with nothing answering at the services' address starts parlavox-service, detached;
# the state folder is shared by every run so later runs find it, and it is stopped at the end.
export XDG_STATE_HOME="$work/state"
stop_service() {
    local pid
    pid=$(cat "$XDG_STATE_HOME/Quillmere/Parlavox/parlavox-service.pid" 2>/dev/null) || return 0
    [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$(readlink -f "$build/bin/parlavox-service")" ] &&
        kill "$pid" 2>/dev/null || true
}
trap 'kill $xvfb 2>/dev/null || true; stop_service; rm -rf "$work"' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

now_ms() { date +%s%3N; }

# Polls until a visible window with this exact title exists; prints the time it was seen.
wait_for() {
    local title=$1 deadline=$(( $(now_ms) + 20000 ))
    while [ "$(now_ms)" -lt "$deadline" ]; do
        if xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1; then
            now_ms
            return 0
        fi
        sleep 0.005
    done
    return 1
}

splash_times=()
main_times=()
# A returning user: the settings file and the character are in place, so no first-run
# repair (a message box and a restart) stands between the start and the main window.
prepare_user() {
    local home=$1
    mkdir -p "$home/.config/Quillmere/Parlavox" "$home/.local/share/speaking-agent/chars"
    printf '"rodovo","1","1","150","85","100","Adult Male #1, American English (TruVoice)","{ca141fd0-ac7f-11d1-97A3-006008273000}","[]"\r\n' \
        >"$home/.config/Quillmere/Parlavox/settings.ini"
    cp "$build/bin/data/updates/rodovo.acs" "$home/.local/share/speaking-agent/chars/" 2>/dev/null || true
}

for run in $(seq "$runs"); do
    export HOME="$work/home$run" XDG_CONFIG_HOME="$work/home$run/.config"
    prepare_user "$HOME"
    start=$(now_ms)
    "$program" >/dev/null 2>&1 &
    pid=$!
    splash=$(wait_for "Parlavox Splash") || { echo "run $run: no splash" >&2; kill $pid; exit 1; }
    main=$(wait_for "Parlavox") || { echo "run $run: no main window" >&2; kill $pid; exit 1; }
    splash_times+=($((splash - start)))
    main_times+=($((main - start)))
    # File > Exit by keyboard (there is no window manager to ask).
    win=$(xdotool search --onlyvisible --name '^Parlavox$' | head -1)
    xdotool windowfocus --sync "$win" key --window "$win" alt+f x >/dev/null 2>&1 || true
    for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
    kill $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
done

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "runs: $runs"
echo "to splash (ms):      ${splash_times[*]}   median $(median "${splash_times[@]}")   target < 300"
echo "to main window (ms): ${main_times[*]}   median $(median "${main_times[@]}")   target < 3300"
