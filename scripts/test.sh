#!/usr/bin/env bash
# Installs what is missing, builds the test build (sanitizers on) in build/test and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$(pwd)

bash scripts/install-deps.sh

export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_BASEDIR="$src"
export CCACHE_NOHASHDIR=1

jobs=$(nproc)
# Line tables (-g1) are all that the sanitizers' reports need (function, file and line); full debug
# information makes every object and test program about twice as large and slower to compile and link.
cmake -S . -B build/test -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DVELTO_SANITIZE=ON -DVELTO_TESTS=ON
cmake --build build/test -j "$jobs"
cd build/test
ctest --output-on-failure -j "$jobs" "$@"
