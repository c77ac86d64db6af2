#!/usr/bin/env bash
# Builds the content loader's fuzz target with clang 14, libFuzzer and the
# address and undefined-behaviour sanitizers: fuzz/build/loader_fuzz.
# Not part of the default build.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p fuzz/build
sources=(engine/core/*.cpp engine/routine/*.cpp engine/data/*.cpp engine/input/*.cpp engine/script/*.cpp engine/prefs/memory_store.cpp engine/prefs/pref_table.cpp
         fuzz/loader_fuzz.cpp)
objects=()
for source in "${sources[@]}"; do
  object="fuzz/build/$(echo "$source" | tr / _).o"
  if [[ ! -f "$object" || "$source" -nt "$object" ]]; then
    clang++-14 -std=c++20 -O1 -g -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined \
      -DGLM_FORCE_SILENT_WARNINGS -I. -Wall -Wno-unused-parameter -c "$source" -o "$object" &
  fi
  objects+=("$object")
done
wait
clang++-14 -fsanitize=fuzzer,address,undefined "${objects[@]}" -lyaml-cpp -o fuzz/build/loader_fuzz
echo "built fuzz/build/loader_fuzz"
