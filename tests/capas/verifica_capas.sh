#!/usr/bin/env bash
# Layer check of the sources. Fails when a folder includes a header of a folder above it, or
# when a logic folder (not forms/) includes a forms/ header or a widget header.
#
#   verifica_capas.sh [SOURCES] [WIDGET_HEADERS...]
#
# SOURCES is the source root (src by default); each WIDGET_HEADERS folder (as Qt's QtWidgets
# include folder) adds its header names to the built-in list of widget headers.
#
# Order, lowest first: platform < core < shell = valuation_data < valuation < reporting
# < maturities < payments < cash < app. A forms/ folder sits just above its logic folder; a
# folder below a subsystem folder (src/shell/fechas) belongs to that subsystem. A room of a
# subsystem (src/cash/xrt) may have its own forms/; those forms may include the room's own forms
# and the subsystem's top forms/, never a sibling room's forms. The program entry (app) may
# include forms and widgets; it is no logic folder.
set -u
export LC_ALL=C

raiz=${1:-src}
shift || true
if [[ ! -d $raiz ]]; then
  echo "verifica_capas: no existe la carpeta $raiz" >&2
  exit 2
fi
raiz=$(cd "$raiz" && pwd)

declare -A rango=([platform]=0 [core]=10 [shell]=20 [valuation_data]=20 [valuation]=30 [reporting]=40
                  [maturities]=50 [payments]=60 [cash]=70 [app]=90)

declare -A widgets=()
for w in QWidget QDialog QMainWindow QApplication QPushButton QToolButton QLabel QLineEdit QTextEdit \
         QPlainTextEdit QComboBox QCheckBox QRadioButton QSpinBox QDoubleSpinBox QDateEdit QDateTimeEdit \
         QMessageBox QFileDialog QInputDialog QProgressDialog QMenu QMenuBar QStatusBar QToolBar QMdiArea \
         QMdiSubWindow QTableView QTreeView QListView QTableWidget QTreeWidget QListWidget QHeaderView \
         QAbstractItemView QFrame QGroupBox QTabWidget QStackedWidget QScrollArea QSplitter QLayout \
         QBoxLayout QVBoxLayout QHBoxLayout QGridLayout QFormLayout QStyle QStyleFactory QCalendarWidget \
         QAbstractButton QDialogButtonBox QPrintDialog QPrintPreviewDialog QPrintPreviewWidget \
         QPageSetupDialog QAbstractPrintDialog QtWidgets QtPrintSupport; do
  widgets[$w]=1
done
for d in "$@"; do
  [[ -d $d ]] || continue
  for f in "$d"/Q*; do
    n=${f##*/}
    [[ $n == *.h ]] && continue
    widgets[$n]=1
  done
done

# Folder of a path relative to the root ("." for the root itself).
carpeta_de() {
  carpeta=${1%/*}
  [[ $carpeta == "$1" ]] && carpeta=.
}
es_forms() { [[ /$1/ == */forms/* ]]; }
# Room of a folder (cash/xrt/forms is in room xrt of cash); empty at a subsystem's top.
sala_de() {
  local resto=${1#*/}
  sala=
  [[ $resto == "$1" ]] && return 0
  sala=${resto%%/*}
  [[ $sala == forms ]] && sala=
  return 0
}
# Rank of a folder; empty when its subsystem has no place in the order.
rango_de() {
  local top=${1%%/*}
  rango_carpeta=
  [[ -n ${rango[$top]+x} ]] || return 0
  rango_carpeta=${rango[$top]}
  es_forms "$1" && rango_carpeta=$((rango_carpeta + 5))
}

mapfile -t archivos < <(find "$raiz" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) | sort)

# Every file by its name: the paths relative to the root that end with it.
declare -A por_nombre=()
for f in "${archivos[@]}"; do
  rel=${f#"$raiz"/}
  por_nombre[${rel##*/}]+="$rel "
done

fallas=0
falla() {
  echo "$1"
  fallas=$((fallas + 1))
}

# The project files an include names: the includer's own folder first, else every file whose
# path ends with the included path.
resuelve() {
  local dir=$1 nombre=$2 c
  destinos=()
  if [[ $dir != . && -f $raiz/$dir/$nombre ]]; then
    destinos=("$dir/$nombre")
    return
  fi
  for c in ${por_nombre[${nombre##*/}]-}; do
    [[ $c == "$nombre" || $c == */"$nombre" ]] && destinos+=("$c")
  done
}

declare -A sin_capa=()
anterior=
while IFS= read -r linea; do
  f=${linea%%:*}
  resto=${linea#*:}
  num=${resto%%:*}
  texto=${resto#*:}
  rel=${f#"$raiz"/}
  if [[ $f != "$anterior" ]]; then
    anterior=$f
    carpeta_de "$rel"
    dir=$carpeta
    rango_de "$dir"
    mi_rango=$rango_carpeta
    top=${dir%%/*}
    logica=1
    { es_forms "$dir" || [[ $top == app ]]; } && logica=0
  fi
  if [[ -z $mi_rango ]]; then
    if [[ -z ${sin_capa[$top]+x} ]]; then
      sin_capa[$top]=1
      falla "$rel: la carpeta $top no tiene capa en el orden de dependencias"
    fi
    continue
  fi
  if [[ $texto =~ \#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
    inc=${BASH_REMATCH[1]}
    base=${inc%%/*}
    if ((logica)) && [[ -n ${widgets[${inc##*/}]+x} || -n ${widgets[$base]+x} ]]; then
      falla "$rel:$num: la lógica incluye la cabecera de widgets <$inc>"
    fi
  elif [[ $texto =~ \#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
    inc=${BASH_REMATCH[1]}
    resuelve "$dir" "$inc"
    ((${#destinos[@]} == 0)) && continue
    if ((${#destinos[@]} > 1)); then
      falla "$rel:$num: \"$inc\" es ambiguo: ${destinos[*]}"
      continue
    fi
    destino=${destinos[0]}
    carpeta_de "$destino"
    dir_destino=$carpeta
    rango_de "$dir_destino"
    rango_destino=$rango_carpeta
    [[ -z $rango_destino ]] && continue
    if ((rango_destino > mi_rango)); then
      falla "$rel:$num: incluye \"$inc\" ($dir_destino), que está sobre $dir"
    elif ((logica)) && es_forms "$dir_destino"; then
      falla "$rel:$num: la lógica incluye \"$inc\" de $dir_destino"
    elif es_forms "$dir" && es_forms "$dir_destino" && [[ ${dir_destino%%/*} == "$top" ]]; then
      sala_de "$dir"
      mi_sala=$sala
      sala_de "$dir_destino"
      if [[ -n $mi_sala && -n $sala && $sala != "$mi_sala" ]]; then
        falla "$rel:$num: incluye \"$inc\" de $dir_destino, las pantallas de otra sala"
      fi
    fi
  fi
done < <(((${#archivos[@]} > 0)) && grep -H -n -E '^[[:space:]]*#[[:space:]]*include' "${archivos[@]}")

if ((fallas > 0)); then
  echo "verifica_capas: $fallas inclusiones fuera del orden de capas"
  exit 1
fi
echo "verifica_capas: ${#archivos[@]} archivos en orden"
