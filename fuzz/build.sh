#!/usr/bin/env bash
# Builds the fuzz targets with clang 14, libFuzzer and the address and
# undefined-behaviour sanitizers, six compiles at a time:
#   fuzz/build.sh [loader|save|all]     (default all)
# fuzz/build/loader_fuzz: the content loader, on the engine's data layer only.
# fuzz/build/save_fuzz: hand-edited saves, on the whole engine and game.
# Not part of the default build.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
which="${1:-all}"
mkdir -p fuzz/build
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
       -DGLM_FORCE_SILENT_WARNINGS "-DISLET_FUZZ_SOURCE_DIR=\"$root\"" -I. -I/usr/include/bullet
       -I/usr/include/recastnavigation -Wall -Wno-unused-parameter)

# Compiles what is older than its source (or than a header, roughly: any header newer than the object).
compile() {
  local newest_header
  newest_header="$(find engine game -name '*.h' -newer fuzz/build/.stamp 2>/dev/null | head -1 || true)"
  local todo=()
  for source in "$@"; do
    object="fuzz/build/$(echo "$source" | tr / _).o"
    if [[ ! -f "$object" || "$source" -nt "$object" || -n "$newest_header" ]]; then todo+=("$source"); fi
  done
  if ((${#todo[@]})); then
    printf '%s\n' "${todo[@]}" | xargs -P 6 -I{} sh -c \
      'clang++-14 "$@" -c "$0" -o "fuzz/build/$(echo "$0" | tr / _).o"' {} "${flags[@]}"
  fi
}
objects_of() { for source in "$@"; do echo "fuzz/build/$(echo "$source" | tr / _).o"; done; }

if [[ "$which" == loader || "$which" == all ]]; then
  sources=(engine/core/*.cpp engine/routine/*.cpp engine/data/*.cpp engine/input/*.cpp engine/script/*.cpp
           engine/prefs/memory_store.cpp engine/prefs/pref_table.cpp fuzz/loader_fuzz.cpp)
  compile "${sources[@]}"
  clang++-14 -fsanitize=fuzzer,address,undefined $(objects_of "${sources[@]}") -lyaml-cpp -o fuzz/build/loader_fuzz
  echo "built fuzz/build/loader_fuzz"
fi
if [[ "$which" == save || "$which" == all ]]; then
  mapfile -t sources < <(find engine game -name '*.cpp' | sort)
  sources+=(fuzz/save_fuzz.cpp)
  compile "${sources[@]}"
  clang++-14 -fsanitize=fuzzer,address,undefined $(objects_of "${sources[@]}") -lyaml-cpp -lsqlite3 \
    -lBulletDynamics -lBulletCollision -lLinearMath -lDetourCrowd -lDetour -lRecast -lDetourTileCache -lfmt -lpthread \
    -o fuzz/build/save_fuzz
  echo "built fuzz/build/save_fuzz"
fi
touch fuzz/build/.stamp
