#!/usr/bin/env bash
# Builds ruvo_x86_std and ruofdump with AddressSanitizer and UBSan in their
# own build directory and runs the whole-program mutation fuzzer over the
# test suite's sources for the given number of seconds (default 120) with
# the given seed (default 1). Exits non-zero on any crash, sanitizer report,
# internal error, hang, stray exit status or lost file; the input is left
# under build-fuzz-asm/artifacts/case-SEED-N/ (keep it under tests/lit/robust/).
set -euo pipefail
seconds=${1:-120}
seed=${2:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz-asm

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DRUVO_SANITIZE=ON -DRUVO_TESTS=OFF >/dev/null
cmake --build "$build" --target ruvo_x86_std ruofdump

rm -rf "$build/artifacts"
python3 "$root/fuzz/asm_fuzz.py" --build "$build" --seconds "$seconds" --seed "$seed"
