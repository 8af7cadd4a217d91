#!/usr/bin/env bash
# The package check on planted builds and setup lists: each library whose package the list
# misses is named with that package, from Ninja's and from Makefiles' link lines.
set -u
verifica=${1:?verifica_paquetes.sh}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
errores=0
sqlite=$(realpath -s "$(gcc -print-file-name=libsqlite3.so)")

# planta CASO "PAQUETES" LÍNEA_DE_ENLACE [make]: a build and a setup list.
planta() {
  mkdir -p "$tmp/$1"
  printf '#!/bin/sh\nPACKAGES=(\n  %s\n)\n' "$2" >"$tmp/$1/setup"
  if [ "${4:-}" = make ]; then
    mkdir -p "$tmp/$1/CMakeFiles/x.dir"
    printf '/usr/bin/c++ -O2 CMakeFiles/x.dir/a.o -o x %s\n' "$3" >"$tmp/$1/CMakeFiles/x.dir/link.txt"
  else
    printf 'build x: CXX_EXECUTABLE_LINKER a.o\n  LINK_LIBRARIES = %s\n' "$3" >"$tmp/$1/build.ninja"
  fi
}

# espera CASO CÓDIGO [TEXTO]: the check ends with CÓDIGO and, when given, prints TEXTO.
espera() {
  local caso=$1 codigo=$2 texto=${3:-} salida rc
  salida=$(bash "$verifica" "$tmp/$caso" "$tmp/$caso/setup" 2>&1)
  rc=$?
  if [[ $rc == 77 ]]; then
    echo "$salida"
    exit 77
  elif [[ $rc != "$codigo" ]]; then
    echo "FALLA $caso: terminó con $rc, se esperaba $codigo"
    echo "$salida"
    errores=$((errores + 1))
  elif [[ -n $texto && $salida != *"$texto"* ]]; then
    echo "FALLA $caso: no dice \"$texto\""
    echo "$salida"
    errores=$((errores + 1))
  else
    echo "ok $caso"
  fi
}

planta en_orden "zlib1g-dev libsqlite3-dev" "-lz $sqlite -lm"
espera en_orden 0

# libxlsxwriter-dev brings the run-time zlib, whose file libz.so points to: still missing.
planta sin_zlib_dev "libxlsxwriter-dev libsqlite3-dev" "$sqlite -lz"
espera sin_zlib_dev 1 "paquetes que faltan en $tmp/sin_zlib_dev/setup: zlib1g-dev "

planta ruta_absoluta "zlib1g-dev" "-lz $sqlite"
espera ruta_absoluta 1 "paquetes que faltan en $tmp/ruta_absoluta/setup: libsqlite3-dev "

planta makefiles "zlib1g-dev" "-lz $sqlite" make
espera makefiles 1 "paquetes que faltan en $tmp/makefiles/setup: libsqlite3-dev "

planta sin_biblioteca "zlib1g-dev" "-lz -lno_existe_tes"
espera sin_biblioteca 1 "-lno_existe_tes: no hay libno_existe_tes.so instalada"

[ "$errores" -eq 0 ]
