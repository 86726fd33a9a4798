#!/usr/bin/env bash
# Times `vellix txt2pdf` against the text-to-PDF converters a user would otherwise pick:
# cups-filters' texttopdf and enscript piped into ghostscript's ps2pdf, on English-like
# texts of 1 MB and 20 MB (lines of 0 to 200 characters, form feeds, parentheses and
# backslashes). vellix and texttopdf run RUNS times, enscript | ps2pdf (slower by far)
# once; the best wall time and the largest peak memory (maximum resident set size, for a
# pipeline that of its largest process) are shown.
#
# Usage: bench_txt2pdf.sh [PATH_TO_VELLIX]      (default: build/bin/vellix)
# Peers: scripts/bench-deps.sh installs them. Environment: RUNS (default 3), SIZES_MB
# (default "1 20").
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
vellix=${1:-$root/build/bin/vellix}
runs=${RUNS:-3}
sizes=${SIZES_MB:-1 20}
texttopdf=/usr/lib/cups/filter/texttopdf

for tool in "$vellix" "$texttopdf" /usr/bin/time; do
    [ -x "$tool" ] || { echo "missing: $tool (build vellix; run scripts/bench-deps.sh)" >&2; exit 1; }
done
for tool in enscript ps2pdf pdfinfo; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (run scripts/bench-deps.sh)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# measure RUNS OUTPUT_PDF COMMAND: prints "seconds peak_MB pages"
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
    local pages
    pages=$(pdfinfo "$out" 2>/dev/null | awk '/^Pages:/{print $2}')
    printf '%s %s %s\n' "$best" "$(awk "BEGIN{printf \"%.1f\", $peak/1024}")" "${pages:-?}"
}

printf '%-7s %-28s %9s %9s %7s\n' input tool seconds "peak MB" pages
for mb in $sizes; do
    input="$work/in$mb.txt"
    python3 "$here/make_txt_input.py" "$mb" "$input"
    declare -A secs=()
    while IFS='@' read -r name times command; do
        read -r s m p < <(measure "$times" "$work/out.pdf" "$command")
        secs[$name]=$s
        printf '%-7s %-28s %9s %9s %7s\n' "${mb} MB" "$name" "$s" "$m" "$p"
    done <<EOF_TOOLS
vellix txt2pdf@$runs@'$vellix' txt2pdf '$input' '$work/out.pdf' --date 20240101000000
texttopdf@$runs@CHARSET=utf-8 '$texttopdf' 1 user title 1 '' '$input' > '$work/out.pdf'
enscript | ps2pdf@1@enscript -q -p - '$input' | ps2pdf - '$work/out.pdf'
EOF_TOOLS
    awk -v a="${secs[texttopdf]}" -v b="${secs[vellix txt2pdf]}" -v mb="$mb" \
        'BEGIN{ if (b > 0) printf "%-7s vellix txt2pdf is %.1fx as fast as texttopdf\n", mb " MB", a / b }'
    unset secs
done
