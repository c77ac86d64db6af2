#!/usr/bin/env bash
# Runs the loader fuzz target for SECONDS (default 300) with JOBS workers
# (default 1), starting from the committed seeds and corpus, growing a
# scratch corpus in fuzz/build/corpus. Logs and crashes land in fuzz/build/.
#   fuzz/run.sh [SECONDS] [JOBS]
set -euo pipefail
cd "$(dirname "$0")"
./build.sh
cd build
mkdir -p corpus
seconds="${1:-300}"
jobs="${2:-1}"
exec ./loader_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
  -dict=../yaml.dict -artifact_prefix=./ -jobs="$jobs" -workers="$jobs" corpus ../corpus ../seeds
