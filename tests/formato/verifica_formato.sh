#!/usr/bin/env bash
# Fails when a C++ source of the project differs from what the root .clang-format makes of it.
# Usage: verifica_formato.sh CLANG_FORMAT RAIZ
set -euo pipefail
clang_format="$1"
raiz="$2"
cd "$raiz"
mapfile -d '' fuentes < <(find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
[ ${#fuentes[@]} -gt 0 ] || { echo "verifica_formato: no hay fuentes en $raiz" >&2; exit 1; }
if ! "$clang_format" --style=file --dry-run --Werror "${fuentes[@]}"; then
  echo "verifica_formato: aplique \"$clang_format -i\" a los archivos señalados" >&2
  exit 1
fi
echo "verifica_formato: ${#fuentes[@]} fuentes con el formato del proyecto"
