#!/usr/bin/env bash
# Installs what building, running and testing Parlavox needs on Debian 12.
# Quick when everything is already there: apt-get runs only for missing packages.
set -euo pipefail

packages=(
    # toolchain
    build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    # Qt 6 and the libraries the platform components are built on
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-svg-dev
    libxml2-dev libespeak-ng-dev espeak-ng
    # fonts so that text renders the same everywhere, offscreen included
    fonts-dejavu-core
    # checking the PDF files we write, running the program in a real window
    qpdf poppler-utils xvfb xauth xdotool imagemagick
    # a notification area for the tray icon in a real X session
    trayer
    # validating the installed desktop entry and AppStream metainfo
    desktop-file-utils appstream
    # parlavox-service: an HTTP client for its tests, Apertium with the pairs it chains
    # through Spanish (cg3 runs a stage of ita-spa), FreeDict glossaries, WordNet and GCIDE;
    # curl for the run command's check that it answers
    libcpp-httplib-dev zlib1g-dev curl
    apertium apertium-eng-spa apertium-fr-es apertium-es-pt apertium-spa-ita cg3
    dict-freedict-eng-nld dict-freedict-nld-eng dict-freedict-nld-fra dict-freedict-fra-nld
    dict-freedict-eng-deu dict-freedict-deu-eng dict-freedict-fra-deu dict-freedict-deu-fra
    dict-freedict-eng-rus wordnet-base dict-gcide
    # the glosses' stemmer: Hunspell and the dictionaries of the glossed languages
    libhunspell-dev hunspell-de-de hunspell-nl hunspell-fr hunspell-en-us hunspell-ru
    # copies of the service behind a load balancer (service/haproxy/ and its test)
    haproxy
    # printing: the CUPS client library, and a scheduler with a PDF queue for the tests
    libcups2-dev cups printer-driver-cups-pdf
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
