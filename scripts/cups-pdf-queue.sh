#!/usr/bin/env bash
# Makes sure a print scheduler runs and that a PDF queue is the default printer, so the
# printing tests send real jobs. The queue "ParlavoxPDF" writes every job as a PDF file into
# /var/spool/parlavox-pdf/ (its own cups-pdf instance, so the system's own PDF printer and
# its settings are left alone). Needs root; without it, or without CUPS, it says so and the
# printing tests that need a queue skip.
set -uo pipefail

queue=ParlavoxPDF
outdir=/var/spool/parlavox-pdf
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

if [ "$(id -u)" != 0 ] || ! command -v cupsd >/dev/null || [ ! -x /usr/lib/cups/backend/cups-pdf ]; then
    echo "cups-pdf-queue: needs root, cups and printer-driver-cups-pdf; printing tests will skip" >&2
    exit 0
fi

if ! lpstat -r 2>/dev/null | grep -q "is running"; then
    cupsd
    for _ in $(seq 50); do
        lpstat -r 2>/dev/null | grep -q "is running" && break
        sleep 0.1
    done
fi

mkdir -p "$outdir"
chmod 1777 "$outdir"
cat > /etc/cups/cups-pdf-parlavox.conf <<CONF
Out $outdir
AnonDirName $outdir
Label 0
TitlePref 1
UserUMask 0000
CONF

if ! lpstat -p "$queue" >/dev/null 2>&1; then
    lpadmin -p "$queue" -v "cups-pdf:/parlavox" -E -P "$ppd" \
        -D "PDF files in $outdir" || { echo "cups-pdf-queue: lpadmin failed" >&2; exit 0; }
fi
# Qt writes its fonts as CID fonts; cairo's conversion to PostScript keeps what each glyph
# reads as, so the text of the PDF that arrives can be extracted again.
lpadmin -p "$queue" -o pdftops-renderer-default=pdftocairo
cupsenable "$queue" 2>/dev/null || true
cupsaccept "$queue" 2>/dev/null || true
lpadmin -d "$queue"
echo "cups-pdf-queue: $queue is the default printer; jobs arrive in $outdir"
