#!/usr/bin/env bash
# Builds the release build with the benchmark programs in build/bench and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$(pwd)
bash scripts/install-deps.sh
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_BASEDIR="$src"
export CCACHE_NOHASHDIR=1
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTO_TESTS=OFF -DVELTO_BENCH=ON
cmake --build build/bench -j "$(nproc)"
echo "cores: $(nproc)"
find build/bench/bench -type f -executable -name 'bench_*' | sort | while read -r b; do
    echo "== ${b##*/}"
    "$b"
done
