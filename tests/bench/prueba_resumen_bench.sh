#!/usr/bin/env bash
# scripts/resumen_bench over planted program outputs: every goal line is kept as its path and its
# summary (a path with "::", a detail with ": " and ";", the console's colours before it), other
# lines are left out, and the header counts a goal without a measured round as not met and one
# without a written goal not at all.
set -euo pipefail
resumen="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
printf '%b\n' \
  '\e[0;32mBM_Algo/iterations:1   \e[m 12 ms' \
  '\e[mobjetivo: pagos, grabación: programa 83.3 ms, suelo 23.2 ms (medianas); mediana 1.56 veces (1.02–2.74, 3 rondas), objetivo <= 1.25 veces en tiempo real: NO CUMPLE' \
  'crecimiento: selección, 10 -> 100 flujos: detalle; mediana 1.00 veces: SIN OBJETIVO' \
  'objetivo: memoria, Rutina con 100 filas, contra std::unordered_map: rutina 1 ns: 2 ns; x; mediana 0.85 veces (0.71–1.14, 50 rondas), objetivo <= 2.00 veces en tiempo real: CUMPLE' \
  >"$dir/a.txt"
printf '%s\n' \
  'objetivo: inicio: base de demostración; mediana 6 ms (5–15, 104 rondas): SIN OBJETIVO' \
  'objetivo: vencimientos, 100 tenencias: ; sin rondas medidas, objetivo <= 1.25 veces en tiempo real: SIN MEDIDA' \
  'objetivo: saldo de caja, 60 días: programa 1 ms; mediana 1.21 veces (1.08–1.46, 3 rondas), objetivo <= 1.25 veces en tiempo real: CUMPLE' \
  >"$dir/b.txt"
salida="$(CARGA_INICIO=3.5 "$resumen" "$dir/a.txt" "$dir/b.txt")"
esperado='pagos, grabación: mediana 1.56 veces (1.02–2.74, 3 rondas), objetivo <= 1.25 veces en tiempo real: NO CUMPLE
memoria, Rutina con 100 filas, contra std::unordered_map: mediana 0.85 veces (0.71–1.14, 50 rondas), objetivo <= 2.00 veces en tiempo real: CUMPLE
inicio: mediana 6 ms (5–15, 104 rondas): SIN OBJETIVO
vencimientos, 100 tenencias: sin rondas medidas, objetivo <= 1.25 veces en tiempo real: SIN MEDIDA
saldo de caja, 60 días: mediana 1.21 veces (1.08–1.46, 3 rondas), objetivo <= 1.25 veces en tiempo real: CUMPLE'
cabecera='== Objetivos (2 de 4 no se cumplen, 1 de ellos sin medida; carga de la máquina 3.5 al empezar,'
fallas=0
primera="$(printf '%s\n' "$salida" | sed -n 1p)"
case "$primera" in
  "$cabecera"*) ;;
  *)
    echo "cabecera: $primera" >&2
    fallas=1
    ;;
esac
if [ "$(printf '%s\n' "$salida" | sed 1d)" != "$esperado" ]; then
  printf 'líneas:\n%s\n' "$(printf '%s\n' "$salida" | sed 1d)" >&2
  fallas=1
fi
# Outputs without a goal line: no summary at all.
printf 'BM_Otro 3 ms\n' >"$dir/c.txt"
if [ -n "$("$resumen" "$dir/c.txt")" ]; then
  echo "resumen sin objetivos" >&2
  fallas=1
fi
exit "$fallas"
