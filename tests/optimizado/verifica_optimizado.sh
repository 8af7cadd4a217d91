#!/usr/bin/env bash
# verifica_optimizado.sh <fuentes> <árbol> <compilador C++> <lanzador> [árbol base]
# Builds the valuation tests and the conversion benchmark in a Release tree of their own (-O3)
# and runs them: what the optimiser may break (undefined behaviour, uninitialised values) shows
# here and not in the RelWithDebInfo tree of the other tests. Only these few targets are built
# (TESORERIA_JOBS jobs, all the processors unless it says otherwise). Given a base tree (of the
# same compiler, with NDEBUG), only the valuation code is compiled here: the platform, core, shell
# and test support libraries are the base tree's, built there first if they are not.
set -euo pipefail
fuentes="$1" arbol="$2" compilador="$3" lanzador="${4:-}" base="${5:-}"
trabajos="${TESORERIA_JOBS:-$(nproc)}"
opciones=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="$compilador" -DTESORERIA_BIBLIOTECAS_DE="$base")
if [ -n "$lanzador" ]; then
  opciones+=(-DCMAKE_CXX_COMPILER_LAUNCHER="$lanzador" -DCMAKE_C_COMPILER_LAUNCHER="$lanzador")
fi
inicio=$SECONDS
if [ -n "$base" ]; then
  cmake --build "$base" --parallel "$trabajos" --target tes_platform tes_core tes_core_forms tes_shell tes_test_support
fi
cmake -S "$fuentes" -B "$arbol" -G Ninja "${opciones[@]}" >/dev/null
cmake --build "$arbol" --parallel "$trabajos" --target test_valuation_data test_valuation bench_conversion
echo "Construcción optimizada: $((SECONDS - inicio)) s"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
cd "$arbol"
for prueba in tests/valuation_data/test_valuation_data tests/valuation/test_valuation; do
  timeout --kill-after=10 600 "$prueba" --gtest_brief=1
done
# One run of each conversion benchmark: a loop the optimiser left without an end runs past the limit.
json="$arbol/bench_conversion.json"
if ! timeout --kill-after=10 120 bench/bench_conversion --benchmark_out="$json" --benchmark_out_format=json; then
  echo "bench_conversion falló o no terminó en 120 s en la construcción optimizada" >&2
  exit 1
fi
if ! grep -q '"run_name"' "$json" || grep -q '"error_occurred": true' "$json"; then
  echo "bench_conversion no corrió sus benchmarks sin error en la construcción optimizada" >&2
  exit 1
fi
echo "Verificación optimizada: $((SECONDS - inicio)) s"
