#!/usr/bin/env bash
# Installs the shipped characters into the per-user character folder, as an installed copy
# of the program would have them: install-characters.sh [BUILD_DIR]  (default: build)
# The folder is $XDG_DATA_HOME/speaking-agent/chars (XDG_DATA_HOME defaults to
# ~/.local/share). "turnoff" stays out of it: the program loads that one by its full path.
# A character already there is replaced only by a newer build of the same file.
set -euo pipefail
build=${1:-build}
source_dir="$build/agent-characters"
if [ ! -d "$source_dir" ]; then
    echo "install-characters: no characters under $source_dir; build first" >&2
    exit 1
fi
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
case "$data_home" in /*) ;; *) data_home=$HOME/.local/share ;; esac
target="$data_home/speaking-agent/chars"
mkdir -p "$target"
for file in "$source_dir"/*.acs; do
    name=$(basename "$file")
    [ "$name" = "turnoff.acs" ] && continue
    if [ ! -e "$target/$name" ] || [ "$file" -nt "$target/$name" ]; then
        cp "$file" "$target/$name"
    fi
done
