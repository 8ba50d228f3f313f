#!/usr/bin/env bash
# Builds the four assemblers and ruofdump with AddressSanitizer and UBSan in their
# own build directory (build-fuzz-asm, or $RUVO_FUZZ_BUILD: a sanitized build
# made elsewhere, which is brought up to date and not configured again) and
# runs the whole-program mutation fuzzer over the test suite's sources for
# the given number of seconds (default 160, shared by the four assemblers)
# with the given seed (default 1).
# Exits non-zero on any crash, sanitizer report, internal error the design
# does not require, hang, stray exit status, lost file or object that differs
# with a listing; the input is left under BUILD/artifacts/case-SEED-N/ (keep
# it under tests/lit/robust/).
set -euo pipefail
seconds=${1:-160}
seed=${2:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${RUVO_FUZZ_BUILD:-$root/build-fuzz-asm}

if [ -z "${RUVO_FUZZ_BUILD:-}" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DRUVO_SANITIZE=ON -DRUVO_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target ruvo_x86_std ruvo_z80_oldstyle ruvo_6502_oldstyle ruvo_6800_oldstyle ruofdump

rm -rf "$build/artifacts"
python3 "$root/fuzz/asm_fuzz.py" --build "$build" --seconds "$seconds" --seed "$seed"
