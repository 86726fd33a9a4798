#!/usr/bin/env bash
# Builds the Debian packages of Parlavox into dist/ with Debian's own tools (debian/ holds
# the recipe), then checks them with lintian. Installs what it needs with apt-get first.
#   bash scripts/package.sh        then, as root: apt-get install ./dist/*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD

bash scripts/deps.sh
tools=(debhelper dpkg-dev fakeroot lintian ccache)
missing=()
for p in "${tools[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The service's packages depend on every dictionary it uses, this one included.
dpkg-query -W -f='${Status}' dict-freedict-eng-rus 2>/dev/null | grep -q "install ok installed" ||
    missing+=(dict-freedict-eng-rus)
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The packages are built from a copy of the tracked files (with any changes not yet
# committed), so no build folder of the source tree leaks in and nothing is left beside it.
version=$(dpkg-parsechangelog -S Version)
stage=$top/dist/.build
rm -rf "$stage"
mkdir -p "$stage/parlavox-$version"
git ls-files -z --cached --others --exclude-standard |
    grep -zv '^dist/' | xargs -0 cp --parents -t "$stage/parlavox-$version"

# The compiler cache is kept between package builds (debhelper gives the build its own HOME).
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache} CCACHE_BASEDIR=$stage
DEB_BUILD_OPTIONS="nocheck noddebs parallel=$(nproc)"
export DEB_BUILD_OPTIONS
export PARLAVOX_CMAKE_FLAGS="-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
(cd "$stage/parlavox-$version" && dpkg-buildpackage -b -uc -us)

rm -f dist/*.deb dist/*.changes dist/*.buildinfo
mv "$stage"/*.deb "$stage"/*.changes "$stage"/*.buildinfo dist/
rm -rf "$stage"
echo "Packages in dist/:"
ls -1 dist/*.deb

# Errors fail the script; warnings are printed for review.
lintian --fail-on error dist/*.changes
