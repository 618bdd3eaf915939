#!/usr/bin/env bash
# The sanitizer run: builds the engine's and the game models' unit tests (CTest label "unit")
# with AddressSanitizer and UndefinedBehaviorSanitizer into their own build folder, and runs
# only those programs. Any report fails the run.
# SANITIZE_BUILD_DIR (default build/sanitize; not BUILD_DIR, so it never shares the other
# scripts' build) and BUILD_TYPE (default Release) can be set; extra arguments go to cmake's
# configure step.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${SANITIZE_BUILD_DIR:-$root/build/sanitize}"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" \
    -DVELMORA_SANITIZE=ON "$@" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" --target velmora_unit_tests
# UBSan only prints by default; halting makes a report fail its test.
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_stack_use_after_return=1}"
ctest --test-dir "$build_dir" --label-regex '^unit$' --output-on-failure --parallel "$(nproc)" \
    --timeout 600
