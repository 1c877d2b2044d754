#!/usr/bin/env bash
# Builds the fuzz preset and runs each fuzzer briefly: every regression file once, then a fixed
# number of mutations of its corpus from a fixed seed, so that a run is repeatable. Exits
# non-zero on any crash, leak, hang or runaway memory; what failed is kept in build/fuzz/artifacts.
#
#   tools/run-fuzzers.sh [RUNS]    mutations per fuzzer, 20000 unless given
#
# The fuzzers and what they read:
#   fuzz_scene_loader  fuzz/corpus/scene_loader, scenes/   regressions: tests/data/bad/scenes/
#   fuzz_preferences   fuzz/corpus/preferences             regressions: tests/data/bad/preferences/
#   fuzz_replay        fuzz/corpus/replay                  regressions: tests/data/bad/replays/
# A regression file is one complete input of its fuzzer (the scene loader's input format is
# described at the top of fuzz/SceneLoaderFuzzer.cpp).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/common.sh

runs=${1:-20000}
ensure_packages "${NATIVE_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
build_preset fuzz "building the fuzzers"

artifacts=build/fuzz/artifacts
mkdir -p "$artifacts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Limits that turn a runaway input into a failure: seconds per input, megabytes in all.
limits=(-timeout=10 -rss_limit_mb=2048 -artifact_prefix="$artifacts/")

# What to show of a failed run: the input, the fault and the game's frames of its stack.
show_failure() {
  grep -E "Running:|ERROR|what\(\)|runtime error|SUMMARY|Test unit written|in (engine|LLVMFuzzer)" "$1" |
    cut -c1-160 | head -n 12
}

failed=0

# run_fuzzer NAME REGRESSION_FOLDER CORPUS_FOLDER...
run_fuzzer() {
  local name=$1 regressions=$2
  shift 2
  local fuzzer=build/fuzz/fuzz/$name log=$work/$name.log
  local files=() file
  if [ -d "$regressions" ]; then
    mapfile -t files < <(find "$regressions" -type f | sort)
  fi
  echo "== $name: ${#files[@]} regression files"
  # One run each, so that every file that fails is named, not only the first.
  for file in "${files[@]}"; do
    if ! "$fuzzer" "${limits[@]}" "$file" >"$log" 2>&1; then
      echo "FAILED: $file"
      show_failure "$log"
      failed=1
    fi
  done
  echo "== $name: $runs runs"
  mkdir -p "$work/$name"
  if "$fuzzer" "${limits[@]}" -seed=1 -runs="$runs" "$work/$name" "$@" >"$log" 2>&1; then
    tail -n 1 "$log"
  else
    echo "FAILED: $name found a crash"
    show_failure "$log"
    failed=1
  fi
}

run_fuzzer fuzz_scene_loader tests/data/bad/scenes fuzz/corpus/scene_loader scenes
run_fuzzer fuzz_preferences tests/data/bad/preferences fuzz/corpus/preferences
run_fuzzer fuzz_replay tests/data/bad/replays fuzz/corpus/replay
exit "$failed"
