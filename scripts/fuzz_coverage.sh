#!/usr/bin/env bash
# Runs the coverage build of the fuzz targets over their corpora and prints
# line coverage by source folder (and the files below 90%).
#
# usage: fuzz_coverage.sh BUILD-DIR WINDOW-CORPUS REGIONS-CORPUS SEEDS
set -euo pipefail
build=$1 window_corpus=$2 regions_corpus=$3 seeds=$4
profiles=$build/profiles
rm -rf "$profiles" && mkdir -p "$profiles"

llvm_profdata=$(command -v llvm-profdata-14 || command -v llvm-profdata)
llvm_cov=$(command -v llvm-cov-14 || command -v llvm-cov)

inputs=("$seeds")
[ -d "$window_corpus" ] && inputs+=("$window_corpus") ||
    echo "note: no window corpus in $window_corpus yet (make fuzz makes one); seeds only"
LLVM_PROFILE_FILE="$profiles/window.profraw" "$build/fuzz/fuzz_window" -runs=0 -artifact_prefix="$profiles/" "${inputs[@]}" \
    >"$profiles/window.log" 2>&1
objects=("$build/fuzz/fuzz_window")
if [ -d "$regions_corpus" ] && [ -n "$(ls -A "$regions_corpus")" ]; then
    LLVM_PROFILE_FILE="$profiles/regions.profraw" "$build/fuzz/fuzz_regions" -runs=0 -artifact_prefix="$profiles/" \
        "$regions_corpus" >"$profiles/regions.log" 2>&1
    objects+=(-object "$build/fuzz/fuzz_regions")
else
    echo "note: no regions corpus in $regions_corpus (make fuzz-regions makes one)"
fi
"$llvm_profdata" merge -sparse "$profiles"/*.profraw -o "$profiles/merged.profdata"

src=$(cd "$(dirname "$0")/.." && pwd)
"$llvm_cov" report "${objects[@]}" -instr-profile="$profiles/merged.profdata" \
    "$src/platform" "$src/app" "$src/phase" "$src/map" >"$profiles/report.txt"

# Columns of llvm-cov report: file, regions, missed, cover, functions, missed,
# executed, lines, missed, cover, ...
awk -v src="$src/" '
    $1 ~ /\.(cpp|h)$/ {
        file = $1; sub(src, "", file)
        folder = file; sub(/\/[^\/]*$/, "", folder)
        lines[folder] += $8; missed[folder] += $9
        if ($8 > 0 && ($8 - $9) / $8 < 0.9)
            printf "low %-40s %5.1f%% of %d lines\n", file, 100 * ($8 - $9) / $8, $8
    }
    END {
        for (f in lines)
            printf "folder %-20s %5.1f%% of %d lines\n", f, 100 * (lines[f] - missed[f]) / lines[f], lines[f]
    }' "$profiles/report.txt" | sort >"$profiles/summary.txt"
echo "line coverage by folder:"
sed -n 's/^folder /  /p' "$profiles/summary.txt"
if grep -q '^low ' "$profiles/summary.txt"; then
    echo "files below 90%:"
    sed -n 's/^low /  /p' "$profiles/summary.txt"
fi
echo "full report: $profiles/report.txt"
