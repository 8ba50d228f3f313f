#!/usr/bin/env bash
# Builds the ruofdump fuzz target in its own build directory (build-fuzz, or
# $RUVO_FUZZ_BUILD: a build made elsewhere with RUVO_FUZZ=ON, which is brought
# up to date and not configured again), seeds the corpus
# from the lit fixtures and the kept regression inputs, and fuzzes for the
# given number of seconds (default 60). Exits non-zero when an input crashes,
# hangs or leaks; the input is left under BUILD/artifacts/ (keep it as
# tests/lit/ruofdump/Inputs/regress-NAME).
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${RUVO_FUZZ_BUILD:-$root/build-fuzz}
fixtures=$root/tests/lit/ruofdump
export PATH=$PATH:/usr/lib/llvm-14/bin

if [ -z "${RUVO_FUZZ_BUILD:-}" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DRUVO_FUZZ=ON -DRUVO_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target ruofdump_fuzz

corpus=$build/corpus
mkdir -p "$corpus" "$build/artifacts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for test in "$fixtures"/*.s; do
  grep -q '^#--- ' "$test" || continue
  dir=$work/$(basename "$test" .s)
  split-file "$test" "$dir"
  python3 "$fixtures/Inputs/mkruof.py" "$dir"
  for obj in "$dir"/*.o; do
    if [ -e "$obj" ]; then cp "$obj" "$corpus/$(basename "$test" .s)-$(basename "$obj")"; fi
  done
done
for kept in "$fixtures"/Inputs/regress-*; do
  if [ -e "$kept" ]; then cp "$kept" "$corpus/"; fi
done

"$build/ruofdump_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=4096 -artifact_prefix="$build/artifacts/" "$corpus"
