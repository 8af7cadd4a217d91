/*
 * Offers report templates a fixed table of named functions and computes the ones that belong to
 * reports alone. kEntradas ties each name to its parameter letters and its adapter, and TRegistro
 * turns the table into descriptions and a name index. TFunctions registers those descriptions with
 * the report engine; a call then goes through Ejecuta_Funcion to the adapter, which unpacks the
 * inputs, calls the typed routine and writes outputs into the same argument list. The report
 * routines share the query objects of one module created on demand, so a result must be read
 * before the next routine uses the same query.
 */
#include "DM_Funciones_Report.h"

#include <QHash>
#include <cmath>
#include <memory>

#include "Carteras_Consolidado.h"
#include "DMAce.h"
#include "DMLeer_valor_Cambio.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_Carteras.h"
#include "DM_Codigos_Generales.h"
#include "DM_Comun_Gestion.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"
#include "DM_Paises.h"
#include "Lecturas_Tesoreria.h"
#include "Maestros_Comun.h"
#include "Redondeo.h"
#include "Reporte.h"
#include "Rutinas_Texto.h"
#include "Valores.h"

namespace {

// Inputs by position, converted by declared type.
QString T(const QVariantList& p, int i) { return Valor_Texto(p[i]); }
// None of these converters checks the position. They rely on Ejecuta_Funcion having padded the
// list to the declared parameter count, so an adapter must stay within the letters of its own
// entry in kEntradas.
double R(const QVariantList& p, int i) { return Valor_Numero(p[i]); }
TFecha F(const QVariantList& p, int i) { return Valor_Fecha(p[i]); }
int I(const QVariantList& p, int i) { return static_cast<int>(Valor_Entero(p[i])); }
bool B(const QVariantList& p, int i) { return Valor_Booleano(p[i]); }

using TLlamada = QVariant (*)(QVariantList&);

QVariant Llama_MyFunc(QVariantList&) { return true; }
QVariant Llama_MyProc(QVariantList&) { return {}; }

// Inputs are positions 0 and 1, outputs 2 to 5. The outputs are written only when the address is
// found; otherwise those positions keep what the caller put there, and the flag at 5 is not set to
// false. The other adapters that test their flag before writing work the same way.
QVariant Llama_Leer_Identidad_Direccion(QVariantList& p) {
  QString sRazon_Social, sDireccion, sUbicacion;
  bool bOk = false;
  Leer_Identidad_Direccion(T(p, 0), R(p, 1), sRazon_Social, sDireccion, sUbicacion, bOk);
  if (bOk) {
    p[2] = sRazon_Social;
    p[3] = sDireccion;
    p[4] = sUbicacion;
    p[5] = bOk;
  }
  return {};
}

// A non-empty contact name is what counts as found here, as the routine hands back no flag. The
// item number arrives as a real and is cut to an integer, and the contact number goes back as a
// real because the entry declares that output with "R".
QVariant Llama_Leer_Contacto(QVariantList& p) {
  QString sContacto, sCargo;
  int iContacto = 0;
  Leer_Contacto(T(p, 0), R(p, 1), F(p, 2), T(p, 3), static_cast<int>(R(p, 4)), sContacto, iContacto, sCargo);
  if (!sContacto.isEmpty()) {
    p[5] = sContacto;
    p[6] = double(iContacto);
    p[7] = sCargo;
  }
  return {};
}

QVariant Llama_Leer_Cartera(QVariantList& p) {
  QString sDescripcion, sIdentidadCli, sMoneda_Cartera, sProrrateo_Valores;
  bool bEncontrado = false;
  Leer_Cartera(T(p, 0), T(p, 1), sDescripcion, sIdentidadCli, sMoneda_Cartera, sProrrateo_Valores, bEncontrado);
  if (bEncontrado) {
    p[2] = sDescripcion;
    p[3] = sIdentidadCli;
    p[4] = sMoneda_Cartera;
    p[5] = sProrrateo_Valores;
    p[6] = bEncontrado;
  }
  return {};
}

QVariant Llama_Determina_Cartera_Pid(QVariantList& p) {
  return Determina_Cartera_Pid(T(p, 0), static_cast<int>(R(p, 1)));
}

QVariant Llama_Leer_Identidad(QVariantList& p) {
  QString sRazon_Social, sNombre_Fantasia, sNombres, sCredencial;
  bool bEncontrado = false;
  Leer_Identidad(T(p, 0), T(p, 1), sRazon_Social, sNombre_Fantasia, sNombres, sCredencial, bEncontrado);
  if (bEncontrado) {
    p[2] = sRazon_Social;
    p[3] = sNombre_Fantasia;
    p[4] = sNombres;
    p[5] = sCredencial;
    p[6] = bEncontrado;
  }
  return {};
}

QVariant Llama_transaccion_implica_Mem(QVariantList& p) { return transaccion_implica_Mem(T(p, 0), T(p, 1)); }

QVariant Llama_Leer_Codigo_General(QVariantList& p) {
  QString sDescripcion;
  bool bEncontrado = false;
  Leer_Codigo_General(T(p, 0), T(p, 1), sDescripcion, bEncontrado);
  if (bEncontrado) {
    p[2] = sDescripcion;
    p[3] = bEncontrado;
  }
  return {};
}

// The routine answers through a reference, but the entry is declared as a function, so the name is
// handed back as the result and the argument list stays unchanged.
QVariant Llama_Nom_Instrumento(QVariantList& p) {
  QString sNombre;
  Nom_Instrumento(T(p, 0), sNombre);
  return sNombre;
}

// Both totals are written whatever their value, so a period without movements overwrites the
// caller's variables with 0 instead of leaving an earlier amount in them.
QVariant Llama_aperturaComparativoZEV_XRT(QVariantList& p) {
  double valor_zev = 0.0, valor_xrt = 0.0;
  aperturaComparativoZEV_XRT(F(p, 0), F(p, 1), valor_zev, valor_xrt);
  p[2] = valor_zev;
  p[3] = valor_xrt;
  return {};
}

QVariant Llama_cierreComparativoZEV_XRT(QVariantList& p) {
  double valor_zev = 0.0, valor_xrt = 0.0;
  cierreComparativoZEV_XRT(F(p, 0), valor_zev, valor_xrt);
  p[1] = valor_zev;
  p[2] = valor_xrt;
  return {};
}

// The answer travels two ways: the Boolean is the function's result, and the description goes to
// position 3 only when that Boolean is true. A template should test the result before it uses the
// variable.
QVariant Llama_Determina_Descripcion_nodo(QVariantList& p) {
  QString sDescripcion_Nodo;
  const bool bResultado = Determina_Descripcion_nodo(T(p, 0), T(p, 1), T(p, 2), sDescripcion_Nodo);
  if (bResultado) p[3] = sDescripcion_Nodo;
  return bResultado;
}

QVariant Llama_Leer_Descripcion_Geo(QVariantList& p) {
  QString sDescripcion;
  bool bEncontrado = false;
  Leer_Descripcion_Geo(T(p, 0), sDescripcion, bEncontrado);
  if (bEncontrado) {
    p[1] = sDescripcion;
    p[2] = bEncontrado;
  }
  return {};
}

// The one entry that reads its `var` argument: the code goes in and its parent comes out.
QVariant Llama_Division_Geografica_Padre(QVariantList& p) {
  // Works on a copy, so a code without a parent leaves position 0 as it came. On success the
  // parent replaces the code and position 1 becomes true, which lets a template climb one level
  // with each call.
  QString sCodigo_Division = T(p, 0);
  if (Division_Geografica_Padre(sCodigo_Division)) {
    p[0] = sCodigo_Division;
    p[1] = true;
  }
  return {};
}

QVariant Llama_Total_viviendas_cartera(QVariantList& p) {
  double iTot_Cartera = 0.0;
  Total_viviendas_cartera(F(p, 0), T(p, 1), iTot_Cartera);
  p[2] = iTot_Cartera;
  return {};
}

QVariant Llama_valor_pte_grafico(QVariantList& p) {
  return valor_pte_grafico(T(p, 0), F(p, 1), R(p, 2), R(p, 3), B(p, 4), B(p, 5), I(p, 6));
}

QVariant Llama_valor_pte_grafico_emisor(QVariantList& p) {
  return valor_pte_grafico_emisor(T(p, 0), F(p, 1), R(p, 2), R(p, 3), B(p, 4), B(p, 5), I(p, 6));
}

QVariant Llama_conversion_unidad_mon(QVariantList& p) {
  double dValor_Resultado = 0.0;
  QString Modulo_Err, String_Err;
  if (conversion_unidad_mon(T(p, 0), T(p, 1), T(p, 2), F(p, 3), R(p, 4), dValor_Resultado, Modulo_Err, String_Err)) {
    p[5] = dValor_Resultado;
    p[6] = Modulo_Err;
    p[7] = String_Err;
    p[8] = true;
  }
  return {};
}

QVariant Llama_Busca_Descripcion_Clasificacion(QVariantList& p) {
  p[2] = Busca_Descripcion_Clasificacion(T(p, 0), static_cast<int>(R(p, 1)));
  return {};
}

// Positions 0 to 6 are inputs and 7 to 11 outputs, matching the seven lower-case and five
// upper-case letters of "ssfrrrrRRRRS". All five outputs are written on each call, since the
// routine has no flag for failure.
QVariant Llama_com_imp_boleta_venta_rv(QVariantList& p) {
  double fTotal_Valor_Pactado_MC = 0.0, fTotal_Valor_Pactado = 0.0, fTotal_Comisiones = 0.0, fTotal_Impuestos = 0.0;
  QString sMask_Moneda_Instrum;
  com_imp_boleta_venta_rv(T(p, 0), T(p, 1), F(p, 2), R(p, 3), R(p, 4), R(p, 5), R(p, 6), fTotal_Valor_Pactado_MC,
                          fTotal_Valor_Pactado, fTotal_Comisiones, fTotal_Impuestos, sMask_Moneda_Instrum);
  p[7] = fTotal_Valor_Pactado_MC;
  p[8] = fTotal_Valor_Pactado;
  p[9] = fTotal_Comisiones;
  p[10] = fTotal_Impuestos;
  p[11] = sMask_Moneda_Instrum;
  return {};
}

QVariant Llama_StrFormatoMin(QVariantList& p) { return StrFormatoMin(T(p, 0), T(p, 1)); }
QVariant Llama_decimales_moneda(QVariantList& p) { return decimales_moneda(T(p, 0), F(p, 1)); }

// Writes the flag and the code even when nothing is found, unlike the adapters that test their
// flag first. A miss therefore puts false at position 5 for the template to read.
QVariant Llama_Busca_Equivalencia_Mem(QVariantList& p) {
  QString sCodigo_Equiv;
  bool bResultado = false;
  Busca_Equivalencia_Mem(T(p, 0), T(p, 1), T(p, 2), F(p, 3), sCodigo_Equiv, bResultado);
  p[4] = sCodigo_Equiv;
  p[5] = bResultado;
  return {};
}

QVariant Llama_moneda_nacional(QVariantList&) {
  QString sMoneda;
  moneda_nacional(sMoneda);
  return sMoneda;
}

// Templates give no portfolio: the account holder is the third argument.
QVariant Llama_Obtiene_Nro_Cuenta(QVariantList& p) {
  return Obtiene_Nro_Cuenta(T(p, 0), T(p, 1), QString(), T(p, 2), T(p, 3), F(p, 4));
}

// Differs from Llama_Leer_Codigo_General in what a miss does: here the description and the false
// flag are both stored, so values left from an earlier call do not survive.
QVariant Llama_Leer_Codigo_General_Tmp(QVariantList& p) {
  QString sDescripcion;
  bool bEncontrado = false;
  Leer_Codigo_General_Tmp(T(p, 0), T(p, 1), sDescripcion, bEncontrado);
  p[2] = sDescripcion;
  p[3] = bEncontrado;
  return {};
}

// The date is the second argument of the template but the fourth of the routine. The seven texts
// go to positions 2 to 8 and the flag to 9, written in every case.
QVariant Llama_Datos_Nemotecnico(QVariantList& p) {
  QString sEmisor, sInstrumento, sSerie, sSector, sPais, sRun, sMoneda;
  bool bResultado = false;
  Datos_Nemotecnico(T(p, 0), sEmisor, sInstrumento, F(p, 1), sSerie, sSector, sPais, sRun, sMoneda, bResultado);
  // The order of this array is the order of the outputs in the declared signature. Swapping two
  // elements would still compile, as all are texts, and would hand templates the wrong field.
  const QString salidas[] = {sEmisor, sInstrumento, sSerie, sSector, sPais, sRun, sMoneda};
  for (int i = 0; i < 7; ++i) p[2 + i] = salidas[i];
  p[9] = bResultado;
  return {};
}

// The registry and the dispatch in one table. Parameters: s text, r real, f date, i integer,
// b Boolean; upper case marks a `var` output.
struct TEntrada {
  const char* nombre;
  // One letter for each argument, in call order. The length sets how far Ejecuta_Funcion pads the
  // list and the upper-case letters tell the engine which variables to write back, so a change
  // here must go together with the positions used in the adapter.
  const char* parametros;
  // True when the call's result is the answer. When false, TFunctions may show the first output in
  // its place.
  bool funcion;
  // Signature as text for the function list. Nothing here parses it: the types in force are those
  // of parametros, and both have to be edited when a signature changes.
  const char* declaracion;
  const char* categoria;
  const char* descripcion;
  TLlamada llamada;
};

// clang-format off
const TEntrada kEntradas[] = {
    {"MyFunc", "si", true,
     "function MyFunc(s: String; i: Integer): Boolean",
     "My functions", " MyFunc function always returns True", &Llama_MyFunc},
    {"MyProc", "s", false,
     "procedure MyProc(s: String)",
     "My functions", " MyProc procedure does not do anything", &Llama_MyProc},
    {"Leer_Identidad_Direccion", "srSSSB", false,
     "procedure Leer_Identidad_Direccion(sCodigo_Identidad : String; fItem_Dir         : Double; var sRazon_Social : String; var sDireccion    : String; var sUbicacion    : String; var Result        : Boolean)",
     "My Functions", "Obtiene Datos de la Empresa", &Llama_Leer_Identidad_Direccion},
    {"Leer_Contacto", "srfsrSRS", false,
     "procedure Leer_Contacto(sCODIGO_IDENTIDAD : String; fITEM_DIR         : Double; dFecha            : TDatetime; sTipo_Contacto    : String; fItem             : Double; var sContacto     : String; var fItem_Contacto: Double; var sCargo        : String) ",
     "My Functions", "Obtiene Contacto de la Empresa", &Llama_Leer_Contacto},
    {"Leer_Cartera", "ssSSSSB", false,
     "procedure Leer_Cartera(sEmpresa               : String;  sCartera               : String;  var sDescripcion       : String;  var sIdentidadCli      : String;  var sMoneda_Cartera    : String;  var sProrrateo_Valores : String;  var Result             : Boolean) ",
     "My Functions", "Obtiene Nombre de Cartera", &Llama_Leer_Cartera},
    {"Determina_Cartera_Pid", "sr", true,
     "Function Determina_Cartera_Pid(sEmpresa_Usuario : String; fPid : Double) : String ",
     "My Functions", "Obtiene Cartera", &Llama_Determina_Cartera_Pid},
    {"Leer_Identidad", "ssSSSSB", false,
     "procedure Leer_Identidad(sCodigo_Identidad : String; sJuridico_Natural : String; var sRazon_Social_Pat : String; var sNombre_Fanta_Mat : String;var sNombres          : String; var sCredencial       : String; var Result            : Boolean)",
     "My Functions", "Obtiene Datos de la Empresa o persona juridica", &Llama_Leer_Identidad},
    {"transaccion_implica_Mem", "ss", true,
     "Function transaccion_implica_Mem(stransaccion      : String; simplicancia      : String )",
     "My Functions", "Obtiene implicancia para tipo de transaccion", &Llama_transaccion_implica_Mem},
    {"Leer_Codigo_General", "ssSB", false,
     "procedure Leer_Codigo_General(sCodigo_General  : String;sCodigo_Detalle  : String;Var sDescripcion : String;Var Result       : Boolean);",
     "My Functions", "Obtiene Descripcion del codigo detalle de codigos generales", &Llama_Leer_Codigo_General},
    {"Nom_Instrumento", "s", true,
     "Function Nom_Instrumento(sCod_Instrumento : String) : String ",
     "My Functions", "Obtiene Nombre del Instrumento", &Llama_Nom_Instrumento},
    {"aperturaComparativoZEV_XRT", "ffRR", false,
     "procedure aperturaComparativoZEV_XRT(fecha_inicio :   TDateTime; fecha_Analisis : TDateTime; var valor_zev  : Double; var valor_xrt  : Double);",
     "My Functions", "Apertura por fechas en comparativo ZEV contra XRT (Menu tesoreria opcion XRT", &Llama_aperturaComparativoZEV_XRT},
    {"cierreComparativoZEV_XRT", "fRR", false,
     "procedure cierreComparativoZEV_XRT(fecha_Analisis : TDateTime; var valor_zev  : Double; var valor_xrt  : Double);",
     "My Functions", "total por fechas en comparativo ZEV contra XRT (Menu tesoreria opcion XRT", &Llama_cierreComparativoZEV_XRT},
    {"Determina_Descripcion_nodo", "sssS", true,
     "Function Determina_Descripcion_nodo( sObjeto,  sElemento, sCodigo_Clasif : String; var sDescripcion_Nodo  : String ) : Boolean;",
     "My Functions", "Obtiene del Nodo", &Llama_Determina_Descripcion_nodo},
    {"Leer_Descripcion_Geo", "sSB", false,
     "procedure Leer_Descripcion_Geo(sCodigo_Geo      : String;  var sDescripcion : String;  var Result       : Boolean);",
     "My Functions", "Obtiene descripcion geografica ( ciudad o comuna", &Llama_Leer_Descripcion_Geo},
    {"Division_Geografica_Padre", "SB", false,
     "procedure Division_Geografica_Padre(var sCodigo_Division : String; var Result           : Boolean);",
     "My Functions", "Obtiene descripcion geografica (pais", &Llama_Division_Geografica_Padre},
    {"Total_viviendas_cartera", "fsR", false,
     "procedure Total_viviendas_cartera(fecha_proceso     : TDateTime; cartera           : String; var iTot_Cartera  :  Double);",
     "My Functions", "Obtiene total viviendas en listad MH", &Llama_Total_viviendas_cartera},
    {"valor_pte_grafico", "sfrrbbi", true,
     "Function valor_pte_grafico(scartera        : string; dfecha          : TDateTime; fnodo_instrum   : Double; rg_tipotasa     : Double; chk_cartera     : Boolean; chk_instrumento : Boolean: Double; fAplicacion     : Integer) : Double ",
     "My Functions", "Obtiene var fTotal_valor_pte del programa ReporteGraphPorClasif", &Llama_valor_pte_grafico},
    {"valor_pte_grafico_emisor", "sfrrbbi", true,
     "Function valor_pte_grafico_emisor(scartera        : string; dfecha          : TDateTime; fnodo_instrum   : Double; rg_tipotasa     : Double; chk_cartera     : Boolean; chk_instrumento : Boolean: Double; fAplicacion     : Integer) : Double ",
     "My Functions", "Obtiene var fTotal_valor_pte del programa ReporteGraphPorClasifEmisor", &Llama_valor_pte_grafico_emisor},
    {"conversion_unidad_mon", "sssfrRSSB", false,
     "procedure conversion_unidad_mon(sUniMon_origen : String; sUniMon_Resultado : String; sTipo_Cambio  : String; dfecha_cambio : TDateTime;  dValor_origen : double; var dValor_Resultado : double; var Modulo_Err : String; var String_Err : String; var Result     : boolean);",
     "My Functions", "Obtiene Valor Cambio para la paridad de moneda", &Llama_conversion_unidad_mon},
    {"Busca_Descripcion_Clasificacion", "srS", false,
     "Procedure Busca_Descripcion_Clasificacion( sCodigo_Objeto   : String;   fNodo            : Double;   var sDescripcion : String);",
     "My Functions", "Obtiene Descripcion de Clasificacion de un Nodo Especifico", &Llama_Busca_Descripcion_Clasificacion},
    {"com_imp_boleta_venta_rv", "ssfrrrrRRRRS", false,
     "procedure com_imp_boleta_venta_rv(smoneda_Instrum             :string;     sMoneda_Operacion           :string;     dFecha_Operacion            :TDateTime;     fValor_Pactado_MC           :Double;     fComision_MC                :Double;     fImpuesto_MC                :Double;     fTasa_Estimada              :Double;     var fTotal_Valor_Pactado_MC :Double;     var fTotal_Valor_Pactado    :Double;     var fTotal_Comisiones       :Double;     var fTotal_Impuestos        :Double;     var sMask_Moneda_Instrum    :String); ",
     "My Functions", "Obtiene Comision, Impuesto y valor pactado para detalle boleta venta rv", &Llama_com_imp_boleta_venta_rv},
    {"StrFormatoMin", "ss", true,
     "function StrFormatoMin(sString : String;  sTipo   : String): string; ",
     "My Functions", "Transforma texto en mayusculas a minusculas con la opcion de la primera letra de cada palabra en mayuscula ", &Llama_StrFormatoMin},
    {"decimales_moneda", "sf", true,
     "function decimales_moneda(sCod_Moneda :String;  dFecha      :TDateTime): Integer; ",
     "My Functions", "Obtiene la cantidad de decimales definido de una moneda ", &Llama_decimales_moneda},
    {"Busca_Equivalencia_Mem", "sssfSB", false,
     "procedure Busca_Equivalencia_Mem(const sCodigo_Proceso : String;  const sCodigo_Objeto  : String;  const sCodigo_Sistema : String;  const dFecha_Calculo  : TDateTime;    var sCodigo_Equiv   : String;    var Result          : Boolean); ",
     "My Functions", "Busca equivalencia en memoria ", &Llama_Busca_Equivalencia_Mem},
    {"moneda_nacional", "", true,
     "function moneda_nacional : String; ",
     "My Functions", "Busca moneda nacional ", &Llama_moneda_nacional},
    {"Obtiene_Nro_Cuenta", "ssssf", true,
     "function Obtiene_Nro_Cuenta(sEmpresa       : String;  sTipo_Cuenta   : string;  sIdentidad_cta : String;  sMoneda        : String;  dFecha         : TdateTime): String; ",
     "My Functions", "Busca cuenta corriente de un banco", &Llama_Obtiene_Nro_Cuenta},
    {"Leer_Codigo_General_Tmp", "ssSB", false,
     "procedure Leer_Codigo_General_Tmp(sCodigo_General  : String;  sCodigo_Detalle  : String;  Var sDescripcion : String;  Var Result       : Boolean); ",
     "My Functions", "Busca descripcion codigo genereal TMP", &Llama_Leer_Codigo_General_Tmp},
    {"Datos_Nemotecnico", "sfSSSSSSSB", false,
     "procedure Datos_Nemotecnico(sNemotecnico : String;     dFecha       : TDateTime;  var sEmisor      : String;   var sInstrumento : String;  var sSerie       : String; var sSector      : String; var sPais        : String; var sRun         : String; var sMoneda      : String; var bResultado   : Boolean );   ",
     "My Functions", "Busca descripcion Nemotecnico", &Llama_Datos_Nemotecnico},
};
// clang-format on

TTipo_Parametro Tipo_De(char c) {
  // Expects a lower-case letter, as the case has already been read as the output mark. A letter
  // without a case of its own, "s" among them, counts as text.
  switch (c) {
    case 'r': return TTipo_Parametro::Real;
    case 'f': return TTipo_Parametro::Fecha;
    case 'i': return TTipo_Parametro::Entero;
    case 'b': return TTipo_Parametro::Booleano;
    default: return TTipo_Parametro::Texto;
  }
}

// Descriptions built from kEntradas, in the same order and with nothing left out. That order
// matters, because one index serves for both funciones and kEntradas.
struct TRegistro {
  QList<TFuncion_Script> funciones;
  // The value is the position in funciones, which is also the position in kEntradas. Two entries
  // whose names differ only in letter case would collide, and the later one would win.
  QHash<QString, int> por_nombre;  // upper-case names
  TRegistro() {
    for (const TEntrada& e : kEntradas) {
      TFuncion_Script f;
      f.Nombre = QString::fromUtf8(e.nombre);
      f.Declaracion = QString::fromUtf8(e.declaracion);
      f.Categoria = QString::fromUtf8(e.categoria);
      f.Descripcion = QString::fromUtf8(e.descripcion);
      f.Devuelve_Valor = e.funcion;
      for (const char* c = e.parametros; *c; ++c) {
        // The letter gives the type and its case the direction: "srSSSB" becomes a text and a real
        // going in, then three texts and a Boolean coming out. Digits or signs have no upper case
        // and would be taken as inputs.
        const char minuscula = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        f.Parametros.push_back({Tipo_De(minuscula), minuscula != *c});
      }
      // Must come before the push_back: the size at this point is the index the new description is
      // about to take.
      por_nombre.insert(f.Nombre.toUpper(), static_cast<int>(funciones.size()));
      funciones.push_back(std::move(f));
    }
  }
};

const TRegistro& Registro() {
  // Built on the first call and kept for the rest of the run, so code that runs during start-up
  // can already use it, and the references handed out by Registro_Funciones_Script stay valid.
  static const TRegistro registro;
  return registro;
}

}  // namespace

const QList<TFuncion_Script>& Registro_Funciones_Script() { return Registro().funciones; }

// Looks the name up, fills the list to the declared length and runs the adapter. The index holds
// upper-case names and the lookup does not fold case, so callers must pass the name in upper case.
// An unknown name gives an invalid variant and leaves Params untouched.
QVariant Ejecuta_Funcion(const QString& MethodName, QVariantList& Params) {
  const auto it = Registro().por_nombre.constFind(MethodName);
  if (it == Registro().por_nombre.constEnd()) return {};
  // The adapters index the list directly, so missing arguments are appended as invalid variants.
  // With "ssSSSSB" and two arguments given, five are added. The list belongs to the caller, who
  // sees it longer after the call; surplus arguments stay and are ignored.
  const int n = static_cast<int>(Registro().funciones[it.value()].Parametros.size());
  while (Params.size() < n) Params.push_back(QVariant());
  return kEntradas[it.value()].llamada(Params);
}

// Registers each description with the engine, with a closure that captures its data by value
// because the loop variables are gone when a report runs. The name is folded to upper case once
// here, as Ejecuta_Funcion needs it, while the engine gets it as written in the table.
TFunctions::TFunctions(TFunciones_Reporte& AScript) {
  for (const TFuncion_Script& f : Registro_Funciones_Script()) {
    const QString sNombre = f.Nombre.toUpper();
    QList<int> salidas;
    for (int i = 0; i < f.Parametros.size(); ++i)
      if (f.Parametros[i].Salida) salidas << i;
    // -1 stands for no outputs. In "ssSSSSB" the first output is position 2, after the two inputs.
    const int iPrimera_Salida = salidas.isEmpty() ? -1 : salidas.first();
    const bool bFuncion = f.Devuelve_Valor;
    // The engine passes the variables named at the output positions and writes back what the
    // call leaves there. A procedure called with its inputs alone shows its first output.
    AScript.Registra(
        f.Nombre,
        [sNombre, bFuncion, iPrimera_Salida](QVariantList& Params) {
          // Has to be worked out before the call, because Ejecuta_Funcion lengthens Params. For
          // Leer_Cartera, with its first output at 2, two arguments give false and the full seven
          // give true; after the call both lists would hold seven.
          const bool bSalidas_Dadas = Params.size() > iPrimera_Salida;
          const QVariant valor = ::Ejecuta_Funcion(sNombre, Params);
          if (bFuncion || iPrimera_Salida < 0 || bSalidas_Dadas) return valor;
          // Reached only by a procedure called without its outputs. Leer_Cartera with company and
          // portfolio alone thus shows the description, or an invalid variant when the portfolio
          // was not found and the padded position stayed empty.
          return Params.value(iPrimera_Salida);
        },
        salidas);
  }
}

QVariant TFunctions::Ejecuta_Funcion(const QString& MethodName, QVariantList& Params) const {
  // The leading :: selects the free function; without it the method would call itself without end.
  // The name goes on unchanged, so it has to be in upper case here too.
  return ::Ejecuta_Funcion(MethodName, Params);
}

// ---- Report-only functions ----

Tfrm_funciones_report* frm_funciones_report = nullptr;

namespace {
// Owns the module that Modulo_Funciones_Report creates, while frm_funciones_report is only the
// pointer through which it is reached. The two differ when other code has set that pointer itself.
std::unique_ptr<Tfrm_funciones_report> g_modulo_funciones_report;
}

// Creates the module on first use and again after a release. A module already set in
// frm_funciones_report is used as it is and does not pass into the ownership of this code. The
// reference must not be kept beyond Libera_Modulo_Funciones_Report.
Tfrm_funciones_report& Modulo_Funciones_Report() {
  if (!frm_funciones_report) {
    g_modulo_funciones_report = std::make_unique<Tfrm_funciones_report>();
    frm_funciones_report = g_modulo_funciones_report.get();
  }
  return *frm_funciones_report;
}

void Libera_Modulo_Funciones_Report() {
  // The shared pointer is cleared before the module is destroyed, so it is not left dangling, and
  // only when it refers to the module owned here. One set by other code stays in place. A second
  // call finds both empty and changes nothing.
  if (frm_funciones_report == g_modulo_funciones_report.get()) frm_funciones_report = nullptr;
  g_modulo_funciones_report.reset();
}

namespace {

// Sum of Importe of the company's movements of one origin whose date column compares with the
// date; a sum over no rows is 0.
double Total_XRT(const QString& sOrigen, const char* sCondicion_Fecha, TFecha dFecha) {
  // The same query object serves several routines of this code, so it is closed and its text
  // cleared before each use, and the total is copied out before it is closed again.
  TQuery& q = Modulo_Funciones_Report().Qry_Aux;
  q.Close();
  q.SQL.Clear();
  q.SQL.Add(QStringLiteral("SELECT SUM(Importe) AS Total FROM KX_XRT_MOVIMIENTOS"));
  q.SQL.Add(QStringLiteral("WHERE Empresa = :Empresa AND cod_presup <> ' ' AND origen = :origen"));
  // The condition is a column and an operator, such as "fecha_operacion <", and becomes part of
  // the statement. It must come from constants in the code, as it does in the callers below; the
  // date itself is bound as a parameter.
  q.SQL.Add(QStringLiteral("AND ") + QLatin1String(sCondicion_Fecha) + QStringLiteral(" :Fecha_operacion"));
  q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
  q.ParamByName(QStringLiteral("origen")).AsString(sOrigen);
  q.ParamByName(QStringLiteral("Fecha_operacion")).AsDateTime(dFecha);
  q.Open();
  const double total = q.FieldByName(QStringLiteral("Total")).AsFloat();
  q.Close();
  return total;
}

}  // namespace

// Opening balances: movements strictly before the date. With two different dates the XRT total
// goes by fecha_Valor, and with equal dates both totals go by fecha_operacion. The ZEV total uses
// fecha_operacion in either case. For the analysis date 10 March, the movements up to the end of 9
// March count.
void aperturaComparativoZEV_XRT(TFecha fecha_inicio, TFecha fecha_Analisis, double& valor_zev, double& valor_xrt) {
  if (fecha_inicio == fecha_Analisis) {
    valor_zev = Total_XRT(QStringLiteral("ZEV"), "fecha_operacion <", fecha_inicio);
    valor_xrt = Total_XRT(QStringLiteral("XRT"), "fecha_operacion <", fecha_inicio);
  } else {
    valor_zev = Total_XRT(QStringLiteral("ZEV"), "fecha_operacion <", fecha_Analisis);
    valor_xrt = Total_XRT(QStringLiteral("XRT"), "fecha_Valor <", fecha_Analisis);
  }
}

// Closing balances: the same sums with the analysis date itself included, and with XRT always on
// fecha_Valor. When the opening was asked with two different dates, closing less opening is what
// carries exactly the analysis date in the column concerned.
void cierreComparativoZEV_XRT(TFecha fecha_Analisis, double& valor_zev, double& valor_xrt) {
  valor_zev = Total_XRT(QStringLiteral("ZEV"), "fecha_operacion <=", fecha_Analisis);
  valor_xrt = Total_XRT(QStringLiteral("XRT"), "fecha_Valor <=", fecha_Analisis);
}

// Sums one value column of the holdings that mature after the date, for one classification node.
// The statement is put together from a shared SELECT, a shared list of conditions and three
// alternative tests on the classification, and the sums of the three parts are added up at the
// end.
double valor_pte_grafico(const QString& scartera, TFecha dfecha, double fnodo_instrum, double rg_tipotasa,
                         bool chk_cartera, bool chk_instrumento, int fAplicacion) {
  TQuery& q = Modulo_Funciones_Report().Qry_subGrafico;
  q.Close();
  q.SQL.Clear();

  // Type 0 sums Valor_Pte_mc_Mdo and type 1 Valor_Pte_mc_Cpa, both columns of the main table. Any
  // other type sums Valor_Par_mc, which lives in KX_RES_MERCADO, and so needs the join below.
  const bool bPar = rg_tipotasa != 0 && rg_tipotasa != 1;
  const QString sValor = rg_tipotasa == 0   ? QStringLiteral("aa.Valor_Pte_mc_Mdo")
                         : rg_tipotasa == 1 ? QStringLiteral("aa.Valor_Pte_mc_Cpa")
                                            : QStringLiteral("ff.Valor_Par_mc");
  QStringList comunes{
      QStringLiteral("aa.FECHA_vencimiento > :Fecha"),
      QStringLiteral("aa.Valor_Nominal_Calculo > 0 AND aa.Valor_Pte_mc_Cpa > 0 AND aa.Valor_Pte_mc_Mdo > 0"),
      QStringLiteral("NOT EXISTS (SELECT 1 FROM KX_SYS_TRAN_IMPLIC dd WHERE dd.Codigo_Transaccion = aa.transaccion "
                     "AND dd.implicancia = 'PENDIENTE')")};
  // With the switch on, companies and portfolios come from the parameter rows stored under the pid
  // given in fAplicacion, and scartera is not used. Those rows must be in place before the call,
  // or nothing is summed.
  if (chk_cartera) {
    comunes << QStringLiteral("aa.empresa IN (SELECT z.empresa FROM KX_SYS_PARAM_EMPRESA z WHERE z.pid = :pid)")
            << QStringLiteral("aa.cartera IN (SELECT z.cartera FROM KX_SYS_PARAM_EMPRESA z WHERE z.pid = :pid)");
  } else {
    comunes << QStringLiteral("aa.Cartera = :Cartera");
  }
  if (chk_instrumento)
    comunes << QStringLiteral(
        "aa.Instrumento IN (SELECT Valor FROM KX_SYS_PARAM_PROCESO WHERE Parametro = 'DIST_INST' "
        "AND Proceso = :Proceso)");
  // The alias ff exists only when the join is added, so this condition and the join have to hang
  // on the same flag.
  if (bPar) comunes << QStringLiteral("ff.Valor_Par_mc > 0");

  const QString sDesde =
      QStringLiteral("SELECT SUM(") + sValor + QStringLiteral(") AS Total_valor_pte FROM KX_TRA_OMD_STK_RF aa") +
      (bPar ? QStringLiteral(" INNER JOIN KX_RES_MERCADO ff ON ff.empresa = aa.empresa AND ff.cartera = aa.cartera"
                             " AND ff.transaccion = aa.transaccion AND ff.folio_interno = aa.folio_interno"
                             " AND ff.item_omd = aa.item_omd AND ff.instrumento = aa.Instrumento"
                             " AND ff.moneda_instrum = aa.moneda_instrum AND ff.fecha_cierre = aa.fecha_stock")
            : QString());
  // This text goes into all three parts, so a condition added to the list applies to each of them.
  // The parameters it names appear three times in the statement and are set once, by name, further
  // down.
  const QString sDonde = QStringLiteral(" WHERE ") + comunes.join(QStringLiteral(" AND "));
  // Tied to the outer row by its instrument. The first part adds the node to this test, and the
  // last one negates it to take the instruments without any DISTCAR classification.
  const QString sClasificado = QStringLiteral(
      "SELECT 1 FROM KX_SYS_CLASIF_OBJ cc WHERE cc.objeto = 'INSTRUM' AND cc.codigo_clasif = 'DISTCAR' "
      "AND cc.elemento = aa.Instrumento");
  // The three parts are kept apart (UNION ALL): equal partial sums each count.
  q.SQL.Add(sDesde + sDonde + QStringLiteral(" AND EXISTS (") + sClasificado + QStringLiteral(" AND cc.nodo = :nodo)"));
  q.SQL.Add(QStringLiteral("UNION ALL"));
  // This test looks at the node alone: it holds when the description of the requested node
  // contains PACTOS.
  q.SQL.Add(sDesde + sDonde +
            QStringLiteral(" AND EXISTS (SELECT 1 FROM KX_SYS_EST_CLA xx WHERE xx.codigo_objeto = 'DISTCAR' "
                           "AND xx.descripcion_nodo LIKE '%PACTOS%' AND xx.nodo = :nodo)"));
  q.SQL.Add(QStringLiteral("UNION ALL"));
  q.SQL.Add(sDesde + sDonde + QStringLiteral(" AND NOT EXISTS (") + sClasificado + QStringLiteral(")"));

  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dfecha);
  q.ParamByName(QStringLiteral("nodo")).AsFloat(fnodo_instrum);
  // Just one of the two parameters is in the statement, depending on the switch, so the binding
  // has to follow the same choice as the conditions above.
  if (chk_cartera)
    q.ParamByName(QStringLiteral("pid")).AsFloat(fAplicacion);
  else
    q.ParamByName(QStringLiteral("Cartera")).AsString(scartera);
  // The same fAplicacion is bound as a number for pid but as text for Proceso, so 7 is looked up
  // there as "7".
  if (chk_instrumento) q.ParamByName(QStringLiteral("Proceso")).AsString(QString::number(fAplicacion));
  q.Open();
  double fTotal_valor_pte = 0.0;
  // Each part is an aggregate without GROUP BY and so returns one row, which makes three rows to
  // add. A part that matches nothing still returns its row, with a null sum.
  for (q.First(); !q.Eof(); q.Next()) fTotal_valor_pte += q.FieldByName(QStringLiteral("Total_valor_pte")).AsFloat();
  return fTotal_valor_pte;
}

// Runs the same calculation as valor_pte_grafico. Both names are entries of kEntradas, so a change
// to the parameters of one has to reach the other, its letters and its adapter.
double valor_pte_grafico_emisor(const QString& scartera, TFecha dfecha, double fnodo_instrum, double rg_tipotasa,
                                bool chk_cartera, bool chk_instrumento, int fAplicacion) {
  return valor_pte_grafico(scartera, dfecha, fnodo_instrum, rg_tipotasa, chk_cartera, chk_instrumento, fAplicacion);
}

// Counts the rows that the two joins produce for a portfolio on a closing date. An item with two
// rate rows in force on that date therefore counts twice.
void Total_viviendas_cartera(TFecha fecha_proceso, const QString& cartera, double& iTot_Cartera) {
  TQuery& q = Modulo_Funciones_Report().Qry_Aux;
  q.Close();
  q.SQL.Clear();
  q.SQL.Add(QStringLiteral("SELECT COUNT(*) AS Cantidad FROM KX_RES_MERCADO a"));
  q.SQL.Add(
      QStringLiteral("INNER JOIN KX_TRA_OMD_TAS_BRAIZ b ON b.Empresa = a.Empresa AND b.Transaccion = a.Transaccion "
                     "AND b.Folio_Interno = a.Folio_Interno AND b.Item_Omd = a.Item_Omd"));
  q.SQL.Add(
      QStringLiteral("INNER JOIN KX_TRA_OMD_DAT_BRAIZ c ON c.Empresa = a.Empresa AND c.Transaccion = a.Transaccion "
                     "AND c.Folio_Interno = a.Folio_Interno AND c.Item_Omd = a.Item_Omd"));
  q.SQL.Add(QStringLiteral("WHERE a.fecha_cierre = :fecha_cierre AND a.Cartera = :Cartera"));
  // Keeps the rate rows in force on the closing date, with both ends included; a null end date
  // means still in force.
  q.SQL.Add(QStringLiteral(
      "AND b.Fecha_Desde <= :fecha_cierre AND (b.Fecha_Hasta >= :fecha_cierre OR b.Fecha_Hasta IS NULL)"));
  q.ParamByName(QStringLiteral("fecha_cierre")).AsDateTime(fecha_proceso);
  q.ParamByName(QStringLiteral("Cartera")).AsString(cartera);
  q.Open();
  const double fCantidad = q.FieldByName(QStringLiteral("Cantidad")).AsFloat();
  q.Close();
  // No rows come out as 1, not 0, so a result of 1 may stand for one row or for none.
  iTot_Cartera = fCantidad > 0 ? fCantidad : 1;
}

// Gives the totals and the number mask of a sale slip. The amounts come back as received, unless
// the company has the MONDETUNIC implication and the instrument's conversion unit is not the
// operation's currency; then all but fTotal_Valor_Pactado_MC are divided by the estimated rate.
void com_imp_boleta_venta_rv(const QString& smoneda_Instrum, const QString& sMoneda_Operacion, TFecha dFecha_Operacion,
                             double fValor_Pactado_MC, double fComision_MC, double fImpuesto_MC, double fTasa_Estimada,
                             double& fTotal_Valor_Pactado_MC, double& fTotal_Valor_Pactado, double& fTotal_Comisiones,
                             double& fTotal_Impuestos, QString& sMask_Moneda_Instrum) {
  sMask_Moneda_Instrum = QStringLiteral("###,###,###,##0");
  Mascara_Decimales(sMask_Moneda_Instrum, decimales_moneda(smoneda_Instrum, dFecha_Operacion), QStringLiteral("0"));

  TQuery& q = Modulo_Funciones_Report().Qry_Aux;
  q.Close();
  q.SQL.Clear();
  q.SQL.Add(QStringLiteral("SELECT unidad_conversion FROM KX_SYS_MONEDAS WHERE Cod_Moneda = :Codigo_Moneda"));
  q.ParamByName(QStringLiteral("Codigo_Moneda")).AsString(smoneda_Instrum);
  q.Open();
  // A currency without a row gives an empty unit, which differs from any operation currency that
  // is not empty itself, so the amounts are then converted if the implication is set.
  const QString sUnidad = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("unidad_conversion")).AsString();

  // The unconverted amounts are set first, so the outputs are complete whichever way the tests
  // below turn out. fTotal_Valor_Pactado_MC keeps this value in every case.
  fTotal_Valor_Pactado_MC = fValor_Pactado_MC;
  fTotal_Valor_Pactado = fValor_Pactado_MC;
  fTotal_Comisiones = fComision_MC;
  fTotal_Impuestos = fImpuesto_MC;
  if (transaccion_implica_Mem(sempresa_usuario, QStringLiteral("MONDETUNIC")) && sUnidad != sMoneda_Operacion) {
    // A division by a zero rate gives the unconverted values.
    const double fPactado = fValor_Pactado_MC / fTasa_Estimada;
    const double fComisiones = fComision_MC / fTasa_Estimada;
    const double fImpuestos = fImpuesto_MC / fTasa_Estimada;
    // The three amounts are converted together or not at all, so a slip does not mix currencies.
    // At a rate of 500, an agreed value of 1000 becomes 2 and a commission of 10 becomes 0.02. If
    // one quotient is not finite, all three stay as they were.
    if (fTasa_Estimada != 0 && std::isfinite(fPactado) && std::isfinite(fComisiones) && std::isfinite(fImpuestos)) {
      fTotal_Valor_Pactado = fPactado;
      fTotal_Comisiones = fComisiones;
      fTotal_Impuestos = fImpuestos;
    }
  }
  q.Close();
}
