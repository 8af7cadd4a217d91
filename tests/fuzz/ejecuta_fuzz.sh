#!/usr/bin/env bash
# ejecuta_fuzz.sh <fuzzer> <corpus de trabajo> <semillas> <segundos>
set -euo pipefail
fuzzer="$1" corpus="$2" semillas="$3" segundos="$4"
mkdir -p "$corpus"
exec "$fuzzer" "$corpus" "$semillas" -max_total_time="$segundos" -max_len=1100000 -rss_limit_mb=2048 \
  -timeout=30 -print_final_stats=1
