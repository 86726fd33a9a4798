#!/usr/bin/env bash
# Times two builds of `vellix rtf-to-html` against each other (say, before and after a
# change) on the same inputs from make_rtf_input.py, in both its styles: RTF as a rich-text
# editor writes it, and as other word processors do (runs broken over lines, tables, fields,
# typographic words). The runs of the two builds alternate, so a busy machine slows both
# alike; the best wall and processor (user + system) times are shown, and the second
# build's processor time as a share of the first's.
#
# Usage: bench_rtf_builds.sh FIRST_VELLIX SECOND_VELLIX
# Environment: RUNS (default 5), SIZES_MB (default "10 50").
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
first=$1
second=$2
runs=${RUNS:-5}
sizes=${SIZES_MB:-10 50}
for tool in "$first" "$second" /usr/bin/time; do
    [ -x "$tool" ] || { echo "missing: $tool" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%-8s %-8s %-7s %9s %9s\n' style input build "wall s" "cpu s"
for style in editor writers; do
    for mb in $sizes; do
        input="$work/in.rtf"
        python3 "$here/make_rtf_input.py" "$mb" "$input" "$style"
        declare -A wall=() cpu=()
        for _ in $(seq "$runs"); do
            for build in first second; do
                /usr/bin/time -f "%e %U %S" -o "$work/time.txt" "${!build}" rtf-to-html "$input" \
                    >"$work/out.html"
                read -r seconds user sys <"$work/time.txt"
                c=$(awk "BEGIN{printf \"%.2f\", $user + $sys}")
                if [ -z "${wall[$build]:-}" ] || awk "BEGIN{exit !($seconds < ${wall[$build]})}"; then
                    wall[$build]=$seconds
                fi
                if [ -z "${cpu[$build]:-}" ] || awk "BEGIN{exit !($c < ${cpu[$build]})}"; then
                    cpu[$build]=$c
                fi
            done
        done
        for build in first second; do
            printf '%-8s %-8s %-7s %9s %9s\n' "$style" "$mb MB" "$build" "${wall[$build]}" "${cpu[$build]}"
        done
        awk -v a="${cpu[first]}" -v b="${cpu[second]}" -v s="$style" -v mb="$mb" \
            'BEGIN{ if (a > 0) printf "%-8s %-8s second/first processor time: %.0f%%\n", s, mb " MB", 100 * b / a }'
        unset wall cpu
    done
done
