#!/usr/bin/env bash
# The layer check on small planted trees: a tree in order passes; each planted fault fails
# and is named by file and line.
set -u
verifica=${1:?verifica_capas.sh}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
errores=0

# Writes a file of the planted tree: planta ÁRBOL RUTA LÍNEAS...
planta() {
  local arbol=$1 ruta=$2
  shift 2
  mkdir -p "$tmp/$arbol/$(dirname "$ruta")"
  printf '%s\n' "$@" >"$tmp/$arbol/$ruta"
}

# A tree that keeps every rule, copied under each fault.
base() {
  local a=$1
  planta "$a" platform/Plataforma.h '#pragma once'
  planta "$a" core/Consulta.h '#pragma once' '#include <QString>' '#include "Plataforma.h"'
  planta "$a" core/forms/Dialogo_Qt.h '#pragma once' '#include <QDialog>' '#include "Consulta.h"'
  planta "$a" shell/DM_Comun.h '#pragma once' '#include "Consulta.h"' '#include "DM_FuncionesMemory.h"'
  planta "$a" shell/fechas/Calendario.h '#pragma once' '#include "DM_Comun.h"'
  planta "$a" valuation_data/DM_FuncionesMemory.h '#pragma once' '#include "DM_Comun.h"'
  planta "$a" valuation/Valoriza.cpp '#include "DM_FuncionesMemory.h"' '#include "Calendario.h"'
  planta "$a" shell/forms/Menu.cpp '#include <QMainWindow>' '#include "Dialogo_Qt.h"' '#include "DM_Comun.h"'
  planta "$a" reporting/forms/Visor.cpp '#include <QtWidgets/QTableView>' '#include "../forms/Visor.h"'
  planta "$a" reporting/forms/Visor.h '#pragma once'
  planta "$a" app/Tesoreria.cpp '#include <QApplication>' '#include "forms/Menu.h"' '#include "Valoriza.h"'
  planta "$a" shell/forms/Menu.h '#pragma once'
  planta "$a" valuation/Valoriza.h '#pragma once'
  # A subsystem in rooms: a room's forms use their own room's forms and the top forms/; the top
  # forms/ gathers every room; a room's logic uses another room's logic.
  planta "$a" cash/Empresas.h '#pragma once' '#include "DM_Comun.h"'
  planta "$a" cash/balance/Saldo.h '#pragma once' '#include "Empresas.h"'
  planta "$a" cash/xrt/Linea.h '#pragma once' '#include "Saldo.h"'
  planta "$a" cash/forms/Controles.h '#pragma once' '#include <QWidget>'
  planta "$a" cash/balance/forms/Frm_Saldo.h '#pragma once' '#include "Controles.h"' '#include "Saldo.h"'
  planta "$a" cash/xrt/forms/Frm_Linea.h '#pragma once' '#include "Linea.h"'
  planta "$a" cash/xrt/forms/Frm_Linea.cpp '#include "Frm_Linea.h"' '#include "Controles.h"' '#include "Dialogo_Qt.h"'
  planta "$a" cash/forms/Formularios.cpp '#include "Frm_Saldo.h"' '#include "Frm_Linea.h"'
}

# espera ÁRBOL CÓDIGO [TEXTO]: the check ends with CÓDIGO and, when given, prints TEXTO.
espera() {
  local arbol=$1 codigo=$2 texto=${3:-} salida rc
  salida=$(bash "$verifica" "$tmp/$arbol" 2>&1)
  rc=$?
  if [[ $rc != "$codigo" ]]; then
    echo "FALLA $arbol: terminó con $rc, se esperaba $codigo"
    echo "$salida"
    errores=$((errores + 1))
  elif [[ -n $texto && $salida != *"$texto"* ]]; then
    echo "FALLA $arbol: no dice \"$texto\""
    echo "$salida"
    errores=$((errores + 1))
  else
    echo "ok $arbol"
  fi
}

base en_orden
espera en_orden 0

base hacia_arriba
planta hacia_arriba core/Fecha.cpp '#include <QDate>' '#include "DM_Comun.h"'
espera hacia_arriba 1 'core/Fecha.cpp:2: incluye "DM_Comun.h" (shell)'

base datos_sobre_valorizacion
planta datos_sobre_valorizacion valuation_data/DM_ComunInversiones.h '#pragma once' '#include "Valoriza.h"'
espera datos_sobre_valorizacion 1 'valuation_data/DM_ComunInversiones.h:2: incluye "Valoriza.h" (valuation)'

base subcarpeta_hacia_arriba
planta subcarpeta_hacia_arriba shell/fechas/Dias.cpp '#include "Valoriza.h"'
espera subcarpeta_hacia_arriba 1 'shell/fechas/Dias.cpp:1: incluye "Valoriza.h"'

base forms_sobre_otro_subsistema
planta forms_sobre_otro_subsistema shell/forms/Cierre.cpp '#include "Valoriza.h"'
espera forms_sobre_otro_subsistema 1 'shell/forms/Cierre.cpp:1:'

base logica_con_forms
planta logica_con_forms shell/Anulacion.cpp '#include "DM_Comun.h"' '#include "forms/Menu.h"'
espera logica_con_forms 1 'shell/Anulacion.cpp:2:'

base logica_con_forms_de_core
planta logica_con_forms_de_core shell/Folios.cpp '#include "Dialogo_Qt.h"'
espera logica_con_forms_de_core 1 'shell/Folios.cpp:1: la lógica incluye "Dialogo_Qt.h" de core/forms'

base logica_con_widget
planta logica_con_widget valuation_data/Memoria.cpp '#include <QString>' '  #  include <QPushButton>'
espera logica_con_widget 1 'valuation_data/Memoria.cpp:2: la lógica incluye la cabecera de widgets <QPushButton>'

base logica_con_modulo_widgets
planta logica_con_modulo_widgets core/Conexion.cpp '#include <QtWidgets/QMessageBox>'
espera logica_con_modulo_widgets 1 'core/Conexion.cpp:1:'

base carpeta_sin_capa
planta carpeta_sin_capa nueva/Algo.cpp '#include "Consulta.h"'
espera carpeta_sin_capa 1 'la carpeta nueva no tiene capa'

base nombre_ambiguo
planta nombre_ambiguo valuation/Consulta.h '#pragma once'
planta nombre_ambiguo shell/Usa.cpp '#include "Consulta.h"'
espera nombre_ambiguo 1 'shell/Usa.cpp:1: "Consulta.h" es ambiguo'

base sala_con_forms_hermana
planta sala_con_forms_hermana cash/xrt/forms/Frm_Compara.cpp '#include "Frm_Linea.h"' '#include "Frm_Saldo.h"'
espera sala_con_forms_hermana 1 'cash/xrt/forms/Frm_Compara.cpp:2: incluye "Frm_Saldo.h" de cash/balance/forms'

base sala_logica_con_forms_hermana
planta sala_logica_con_forms_hermana cash/xrt/Carga.cpp '#include "Linea.h"' '#include "Frm_Saldo.h"'
espera sala_logica_con_forms_hermana 1 'cash/xrt/Carga.cpp:2: incluye "Frm_Saldo.h" (cash/balance/forms)'

exit $((errores > 0))
