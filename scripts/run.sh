#!/usr/bin/env bash
# Installs what is missing, builds the release build in build/release and starts VeltoMaster.
# The product is chosen by the name the program is started under; the build puts one link per product
# beside the executable, and "magister" is VeltoMaster. Arguments are handed to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$(pwd)

bash scripts/install-deps.sh

export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_BASEDIR="$src"
export CCACHE_NOHASHDIR=1

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTO_TESTS=OFF
cmake --build build/release -j "$(nproc)" --target velto
exec build/release/src/main/magister "$@"
