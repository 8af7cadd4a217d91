#!/usr/bin/env bash
# Every library on the build's link lines (the program, the tests, the benchmarks) comes from a
# Debian package that scripts/setup installs or that one of those depends on, so that a fresh
# machine links as this one does. Names each package that is missing.
# verifica_paquetes.sh BUILD SETUP; ends with 77 (skipped) where dpkg or apt-cache cannot tell.
set -u
build=${1:?carpeta de compilación}
setup=${2:?scripts/setup}

for programa in dpkg dpkg-query apt-cache; do
  if ! command -v "$programa" >/dev/null; then
    echo "omitida: no hay $programa en esta máquina"
    exit 77
  fi
done

# The link lines: build.ninja (Ninja) or link.txt (Makefiles).
lineas=""
if [ -f "$build/build.ninja" ]; then
  lineas=$(grep -E '^ +(LINK_LIBRARIES|LINK_FLAGS) = ' "$build/build.ninja")
else
  lineas=$(find "$build" -name link.txt -path '*/CMakeFiles/*' -exec cat {} + 2>/dev/null)
fi
if [ -z "$lineas" ]; then
  echo "no se encontraron líneas de enlace en $build"
  exit 1
fi

paquetes=$(sed -n '/^PACKAGES=(/,/^)/p' "$setup" | grep -v 'PACKAGES=(\|^)' | sed 's/#.*//' | tr -s ' \n' ' ')
if [ -z "${paquetes// /}" ]; then
  echo "no se encontró la lista PACKAGES en $setup"
  exit 1
fi
# The closure once: the listed packages and everything they depend on (virtual names in <>).
cierre=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
         --no-enhances $paquetes 2>/dev/null | grep -v '^ ' | sed 's/:[a-z0-9]*$//' | sort -u)
if [ -z "$cierre" ]; then
  echo "omitida: apt-cache no conoce los paquetes de $setup (sin listas de apt)"
  exit 77
fi

# The linked files: -lNAME as the compiler finds it, absolute libraries as written.
faltan=""
falla=0
archivos=()
while read -r arg; do
  if [[ $arg == -l* ]]; then
    nombre=${arg#-l}
    archivo=$(gcc -print-file-name="lib$nombre.so" 2>/dev/null)
    [[ $archivo == /* ]] || archivo=$(gcc -print-file-name="lib$nombre.a" 2>/dev/null)
    if [[ $archivo != /* ]]; then
      echo "$arg: no hay lib$nombre.so instalada; falta en $setup el paquete -dev que la da"
      falla=1
      continue
    fi
    arg=$(realpath -s "$archivo")
  fi
  [ -e "$arg" ] && archivos+=("$arg")
done < <(tr -s ' \t' '\n\n' <<<"$lineas" | grep -E '^-l[A-Za-z0-9_+.-]+$|^/.*\.(so[.0-9]*|a)$' | sort -u)

# One dpkg query for every file under each of its names: as written, through its symbolic
# links (the name itself first: a -dev link's target belongs to the
# run-time package), and across the /lib - /usr/lib merge.
variantes() {
  local c p
  for c in "$(realpath -s "$1")" "$(readlink -f "$1")"; do
    for p in "$c" "${c#/usr}" "/usr$c"; do echo "$p"; done
  done
}
duenos=$(for f in "${archivos[@]}"; do variantes "$f"; done | sort -u | xargs -r dpkg -S 2>/dev/null | grep -v '^diversion')
for f in "${archivos[@]}"; do
  p=""
  while read -r v; do
    p=$(awk -v v="$v" 'index($0, ": ") { r = substr($0, index($0, ": ") + 2); if (r == v) { print substr($0, 1, index($0, ": ") - 1); exit } }' <<<"$duenos" | cut -d, -f1 | cut -d: -f1)
    [ -n "$p" ] && break
  done < <(variantes "$f")
  if [ -z "$p" ]; then
    echo "$f: ningún paquete de Debian lo instaló"
    falla=1
  elif ! grep -qx -- "$p" <<<"$cierre"; then
    faltan+=" $p"
    echo "$f: su paquete $p no está en $setup ni en sus dependencias"
    falla=1
  fi
done

if [ "$falla" -ne 0 ]; then
  [ -n "$faltan" ] && echo "paquetes que faltan en $setup:$(tr ' ' '\n' <<<"$faltan" | sort -u | tr '\n' ' ')"
  exit 1
fi
echo "cada biblioteca enlazada viene de un paquete de $setup o de sus dependencias"
