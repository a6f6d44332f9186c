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
# Line tables (-g1) are all the sanitizers' reports need (function, file and line); full debug
# information takes about 15 % longer to compile. The module libraries are shared here, so that the
# ~400 test programs only name them instead of each carrying a copy: the build folder shrinks from
# about 30 GB to under 2 GB and the links take a fraction of the time.
cmake -S . -B build/test -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DVELTO_SANITIZE=ON -DVELTO_TESTS=ON -DVELTO_SHARED_LIBS=ON
cmake --build build/test -j "$jobs"
cd build/test
ctest --output-on-failure -j "$jobs" "$@"
