#!/usr/bin/env bash
# Runs the hand-edited-save fuzz target for SECONDS (default 600) with JOBS
# workers (default 3), from the committed corpus (fuzz/corpus-save), growing
# a scratch corpus in fuzz/build/corpus-save. Logs and crashes land in fuzz/build/.
#   fuzz/run_save.sh [SECONDS] [JOBS]
set -euo pipefail
cd "$(dirname "$0")"
./build.sh save
cd build
mkdir -p corpus-save
seconds="${1:-600}"
jobs="${2:-3}"
exec ./save_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=512 -len_control=0 \
  -artifact_prefix=./save- -jobs="$jobs" -workers="$jobs" corpus-save ../corpus-save
