#!/usr/bin/env bash
# Builds the release twice from the last commit and compares the two: two
# fresh clones in different folders, make dist in each under another time
# zone, locale and umask, with the compiler cache off (its objects would hide
# a compiler that writes something of the machine into them). Every file of
# dist/ must be the same, byte for byte.
#
# usage: scripts/reproduce.sh [WORK-DIR]   (default: a new folder under /tmp, removed on success)
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$(mktemp -d /tmp/kestavar-reproduce.XXXXXX)}
commit=$(git -C "$source_dir" rev-parse HEAD)
first="$work/first/kestavar"
second="$work/second/somewhere/else/kestavar-src"

git -C "$source_dir" diff --quiet HEAD -- || echo "note: uncommitted changes are not part of the comparison"
for dir in "$first" "$second"; do
    git clone -q --no-local "$source_dir" "$dir"
    git -C "$dir" checkout -q "$commit"
done

build() { # build DIR TZ LOCALE UMASK
    local started=$SECONDS
    (cd "$1" && umask "$4" && TZ=$2 LANG=$3 LC_ALL=$3 CCACHE_DISABLE=1 \
        CMAKE_C_COMPILER_LAUNCHER= CMAKE_CXX_COMPILER_LAUNCHER= \
        make --no-print-directory dist >"$1.log" 2>&1) ||
        { tail -30 "$1.log"; echo "make dist failed in $1 (log: $1.log)"; exit 1; }
    echo "make dist in $1: $((SECONDS - started)) s"
}
build "$first" UTC C.UTF-8 0022
build "$second" Pacific/Chatham ru_RU.UTF-8 0077

differ=0
for file in "$first"/dist/*; do
    name=$(basename "$file")
    if cmp -s "$file" "$second/dist/$name"; then
        echo "same: $name"
    else
        echo "DIFFERENT: $name"
        differ=1
    fi
done
if [ "$(ls "$first/dist")" != "$(ls "$second/dist")" ]; then
    echo "DIFFERENT: the lists of files"
    differ=1
fi
if [ "$differ" -ne 0 ]; then
    echo "The two builds differ; both are kept in $work"
    exit 1
fi
echo "The two builds are the same, file for file (commit $commit):"
cat "$first/dist/SHA256SUMS"
[ $# -ge 1 ] || rm -rf "$work"
