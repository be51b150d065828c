#!/usr/bin/env bash
# Installs what is missing, builds every test with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs them, runs the output tests again under
# ThreadSanitizer and the play tests again from an optimized build, and runs each fuzz target
# on its corpus for a short, bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/vantoro-ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
# Paths below the project folder are hashed relative to it, so clones in other folders share
# the cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
jobs=$(nproc)

# Every test, under ASan and UBSan. Line tables only (-g1): reports keep their files and
# lines, and the build is quicker.
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTORO_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1"
cmake --build build/asan -j "$jobs"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/asan --output-on-failure -j "$jobs"

# The output tests, under ThreadSanitizer.
if [ -f scripts/tsan-tests.txt ]; then
  # Widget-free output tests only: Debian's Qt is not built for ThreadSanitizer.
  mapfile -t tsan_targets < <(grep -v '^#' scripts/tsan-tests.txt | sed '/^$/d')
  if ((${#tsan_targets[@]})); then
    cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTORO_TSAN=ON \
      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1"
    cmake --build build/tsan -j "$jobs" --target "${tsan_targets[@]}"
    regex=$(IFS='|'; echo "^(${tsan_targets[*]})\$")
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
      ctest --test-dir build/tsan --output-on-failure -j "$jobs" -R "$regex"
  fi
fi

# The play tests again from an optimized build without sanitizers, where the players and the
# controllers they write to run at full speed: the output tests above, and the libusb backend
# against emulated controllers.
if [ -f scripts/tsan-tests.txt ]; then
  mapfile -t play_targets < <(grep -v '^#' scripts/tsan-tests.txt | sed '/^$/d')
  play_targets+=(test_usb_emulated app_usb_TForm15UsbTest)
  cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
  cmake --build build/rel -j "$jobs" --target "${play_targets[@]}"
  regex=$(IFS='|'; echo "^(${play_targets[*]})\$")
  ctest --test-dir build/rel --output-on-failure -j "$jobs" -R "$regex"
fi

# Fuzz targets (clang, libFuzzer, ASan, UBSan), each for a bounded time on its corpus.
if compgen -G "fuzz/*.cpp" >/dev/null; then
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DVANTORO_FUZZ=ON -DVANTORO_TESTS=OFF -DVANTORO_GUI=OFF
  cmake --build build/fuzz -j "$jobs"
  bash scripts/run-fuzzers.sh build/fuzz "${FUZZ_SECONDS:-10}"
fi
