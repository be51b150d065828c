#!/usr/bin/env bash
# Runs every fuzz target in BUILD_DIR/fuzz for SECONDS each, starting from its corpus in
# fuzz/corpus/<target> (copied, so the checked-in corpus stays as it is).
set -euo pipefail
build=$1
seconds=${2:-20}
for bin in "$build"/fuzz/fuzz_*; do
  [ -f "$bin" ] && [ -x "$bin" ] || continue
  name=$(basename "$bin")
  work="$build/fuzz-corpus/$name"
  mkdir -p "$work"
  [ -d "fuzz/corpus/$name" ] && cp -rn "fuzz/corpus/$name/." "$work/" 2>/dev/null || true
  echo "== $name for ${seconds}s"
  "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 "$work" \
    > "$build/$name.log" 2>&1 || { tail -50 "$build/$name.log"; echo "$name found a fault"; exit 1; }
  tail -1 "$build/$name.log"
done
