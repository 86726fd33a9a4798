#!/usr/bin/env bash
# Times `vellix rtf2html` against `unrtf --html`, the RTF to HTML converter a user would
# otherwise pick, on RTF of 1 MB and 10 MB as a rich-text editor writes it (bold, italic,
# underline, colour and size changes, centred paragraphs, accents, bullets; made by
# make_rtf_input.py). vellix runs RUNS times, unrtf (slower by far) once; the best wall
# time and the largest peak memory (maximum resident set size) are shown. A last row runs
# vellix alone on a large input (LARGE_MB) to show that time grows in step with size.
#
# Usage: bench_rtf2html.sh [PATH_TO_VELLIX]      (default: build/bin/vellix)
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

# measure RUNS OUTPUT COMMAND: prints "seconds peak_MB output_MB"
measure() {
    local times=$1 out=$2 command=$3 best="" peak=0 seconds kb
    for _ in $(seq "$times"); do
        rm -f "$out"
        /usr/bin/time -f "%e %M" -o "$work/time.txt" bash -c "$command" 2>"$work/err.txt" ||
            { echo "failed: $command" >&2; cat "$work/err.txt" >&2; exit 1; }
        read -r seconds kb <"$work/time.txt"
        if [ -z "$best" ] || awk "BEGIN{exit !($seconds < $best)}"; then best=$seconds; fi
        [ "$kb" -gt "$peak" ] && peak=$kb
    done
    printf '%s %s %s\n' "$best" "$(awk "BEGIN{printf \"%.1f\", $peak/1024}")" \
        "$(awk "BEGIN{printf \"%.1f\", $(stat -c %s "$out")/1048576}")"
}

printf '%-7s %-16s %9s %9s %10s\n' input tool seconds "peak MB" "output MB"
for mb in $sizes; do
    input="$work/in$mb.rtf"
    python3 "$here/make_rtf_input.py" "$mb" "$input"
    declare -A secs=()
    while IFS='@' read -r name times command; do
        read -r s m o < <(measure "$times" "$work/out.html" "$command")
        secs[$name]=$s
        printf '%-7s %-16s %9s %9s %10s\n' "${mb} MB" "$name" "$s" "$m" "$o"
    done <<EOF_TOOLS
vellix rtf2html@$runs@'$vellix' rtf2html '$input' > '$work/out.html'
unrtf --html@1@unrtf --html '$input' > '$work/out.html'
EOF_TOOLS
    awk -v a="${secs[unrtf --html]}" -v b="${secs[vellix rtf2html]}" -v mb="$mb" \
        'BEGIN{ if (b > 0) printf "%-7s vellix rtf2html is %.0fx as fast as unrtf --html\n", mb " MB", a / b;
                else printf "%-7s vellix rtf2html took under the timer resolution\n", mb " MB" }'
    unset secs
    rm -f "$input"
done
if [ "$large" != 0 ]; then
    input="$work/in$large.rtf"
    python3 "$here/make_rtf_input.py" "$large" "$input"
    read -r s m o < <(measure "$runs" "$work/out.html" "'$vellix' rtf2html '$input' > '$work/out.html'")
    printf '%-7s %-16s %9s %9s %10s\n' "${large} MB" "vellix rtf2html" "$s" "$m" "$o"
fi
