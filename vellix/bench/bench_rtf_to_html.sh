#!/usr/bin/env bash
# Times `vellix rtf-to-html` against `unrtf --html`, the RTF to HTML converter a user would
# otherwise pick, on RTF of 1 MB and 10 MB as a rich-text editor writes it (bold, italic,
# underline, colour and size changes, centred paragraphs, accents, bullets; made by
# make_rtf_input.py). vellix runs RUNS times, unrtf (slower by far) once; the best wall
# time and the largest peak memory (maximum resident set size) are shown. A last row runs
# vellix alone on a large input (LARGE_MB) to show that time grows in step with size.
# Processor time (user + system) is shown beside wall time: on a shared, busy machine it is
# the fairer measure of the work each tool does.
#
# Usage: bench_rtf_to_html.sh [PATH_TO_VELLIX]      (default: build/bin/vellix)
# Peers: scripts/bench-deps.sh installs them. Environment: RUNS (default 3), SIZES_MB
# (default "1 10"), LARGE_MB (default 50; 0 leaves it out).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
vellix=${1:-$root/build/bin/vellix}
runs=${RUNS:-3}
sizes=${SIZES_MB:-1 10}
large=${LARGE_MB:-50}

for tool in "$vellix" /usr/bin/time; do
    [ -x "$tool" ] || { echo "missing: $tool (build vellix; run scripts/bench-deps.sh)" >&2; exit 1; }
done
command -v unrtf >/dev/null || { echo "missing: unrtf (run scripts/bench-deps.sh)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# measure RUNS OUTPUT COMMAND: prints "wall_seconds cpu_seconds peak_MB output_MB" (the best
# wall and processor times of the runs, the largest peak memory)
measure() {
    local times=$1 out=$2 command=$3 best="" bestcpu="" peak=0 seconds kb user sys cpu
    for _ in $(seq "$times"); do
        rm -f "$out"
        /usr/bin/time -f "%e %M %U %S" -o "$work/time.txt" bash -c "$command" 2>"$work/err.txt" ||
            { echo "failed: $command" >&2; cat "$work/err.txt" >&2; exit 1; }
        read -r seconds kb user sys <"$work/time.txt"
        cpu=$(awk "BEGIN{printf \"%.2f\", $user + $sys}")
        if [ -z "$best" ] || awk "BEGIN{exit !($seconds < $best)}"; then best=$seconds; fi
        if [ -z "$bestcpu" ] || awk "BEGIN{exit !($cpu < $bestcpu)}"; then bestcpu=$cpu; fi
        [ "$kb" -gt "$peak" ] && peak=$kb
    done
    printf '%s %s %s %s\n' "$best" "$bestcpu" "$(awk "BEGIN{printf \"%.1f\", $peak/1024}")" \
        "$(awk "BEGIN{printf \"%.1f\", $(stat -c %s "$out")/1048576}")"
}

row() { printf '%-7s %-16s %9s %9s %9s %10s\n' "$@"; }
row input tool "wall s" "cpu s" "peak MB" "output MB"
for mb in $sizes; do
    input="$work/in$mb.rtf"
    python3 "$here/make_rtf_input.py" "$mb" "$input"
    declare -A secs=() cpus=()
    while IFS='@' read -r name times command; do
        read -r s c m o < <(measure "$times" "$work/out.html" "$command")
        secs[$name]=$s
        cpus[$name]=$c
        row "${mb} MB" "$name" "$s" "$c" "$m" "$o"
    done <<EOF_TOOLS
vellix rtf-to-html@$runs@'$vellix' rtf-to-html '$input' > '$work/out.html'
unrtf --html@1@unrtf --html '$input' > '$work/out.html'
EOF_TOOLS
    awk -v a="${secs[unrtf --html]}" -v b="${secs[vellix rtf-to-html]}" \
        -v ca="${cpus[unrtf --html]}" -v cb="${cpus[vellix rtf-to-html]}" -v mb="$mb" \
        'BEGIN{ printf "%-7s vellix rtf-to-html against unrtf --html: ", mb " MB";
                if (b > 0) printf "%.0fx as fast in wall time", a / b; else printf "wall time under the timer resolution";
                if (cb > 0) printf ", %.0fx in processor time\n", ca / cb; else printf "\n" }'
    unset secs cpus
    rm -f "$input"
done
if [ "$large" != 0 ]; then
    input="$work/in$large.rtf"
    python3 "$here/make_rtf_input.py" "$large" "$input"
    read -r s c m o < <(measure "$runs" "$work/out.html" "'$vellix' rtf-to-html '$input' > '$work/out.html'")
    row "${large} MB" "vellix rtf-to-html" "$s" "$c" "$m" "$o"
fi
