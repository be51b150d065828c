#!/usr/bin/env bash
# Installs what is missing, builds the program and its folder, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTORO_TESTS=OFF
cmake --build build/release --target vantoro
exec build/release/Vantoro/vantoro "$@"
