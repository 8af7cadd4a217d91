#pragma once
// Functions that report templates call by name: 26 lookups and calculations of the program and
// two demonstration entries. TFunctions registers them on a function list; Ejecuta_Funcion
// finds the routine by its upper-case name, reads the inputs by position, calls it and writes
// the `var` outputs back into the argument list by the rule of each entry.
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "Consulta.h"
#include "Fecha.h"

class TFunciones_Reporte;

// Kinds of the declared parameters, read by variant conversion.
enum class TTipo_Parametro { Texto, Real, Fecha, Entero, Booleano };

struct TParametro_Funcion {
  TTipo_Parametro Tipo = TTipo_Parametro::Texto;
  bool Salida = false;  // a `var` parameter
};

// One entry of the registry: its declaration exactly as registered, category and description,
// and the parameters of the dispatch (positions from 0, in declaration order).
struct TFuncion_Script {
  QString Nombre;  // as templates write it
  QString Declaracion;
  QString Categoria;
  QString Descripcion;
  QList<TParametro_Funcion> Parametros;
  bool Devuelve_Valor = false;  // a function; a procedure answers only through its outputs
};

// The 28 entries, in registration order.
const QList<TFuncion_Script>& Registro_Funciones_Script();

// Calls the entry whose upper-case name is MethodName (exact comparison). Params holds the
// arguments by position; it is extended with nulls up to the entry's parameter count, and
// the outputs are written back into it. An unknown name does nothing and answers null.
// Exceptions of the routines reach the caller.
QVariant Ejecuta_Funcion(const QString& MethodName, QVariantList& Params);

// The function module of a report's function list: registers the 28 entries under their names,
// with their output positions (the process-wide list Funciones_Reporte() holds them from its
// first use). A bracket call gives a function's value; a procedure writes its outputs into the
// report variables named at their positions, or, called with its inputs alone, shows its first
// output. A computed text calls Ejecuta_Funcion to read any output.
class TFunctions {
 public:
  explicit TFunctions(TFunciones_Reporte& AScript);
  QVariant Ejecuta_Funcion(const QString& MethodName, QVariantList& Params) const;
};

// ---- Report-only functions ----

// The query holder of the report-only functions, on the main connection. Created at the first
// call of one of them; lives until the end of the run.
class Tfrm_funciones_report {
 public:
  Tfrm_funciones_report() = default;
  Tfrm_funciones_report(const Tfrm_funciones_report&) = delete;
  Tfrm_funciones_report& operator=(const Tfrm_funciones_report&) = delete;

  TQuery Qry_subGrafico{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_subGrafico")};
  TQuery Qry_Aux{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Aux")};
};

extern Tfrm_funciones_report* frm_funciones_report;
// The holder, created when there is none.
Tfrm_funciones_report& Modulo_Funciones_Report();
// Frees the holder created by Modulo_Funciones_Report (tests, end of run).
void Libera_Modulo_Funciones_Report();

// Opening totals of the comparison with XRT, strictly before the analysis date. The XRT total
// counts by operation date when the report starts on the analysis date, else by value date.
void aperturaComparativoZEV_XRT(TFecha fecha_inicio, TFecha fecha_Analisis, double& valor_zev, double& valor_xrt);
// Closing totals, up to and including the analysis date.
void cierreComparativoZEV_XRT(TFecha fecha_Analisis, double& valor_zev, double& valor_xrt);

// Total value of the fixed-income stock under a "DISTCAR" node, maturing after dfecha.
// rg_tipotasa 0: market present value, 1: purchase present value, other: par value.
double valor_pte_grafico(const QString& scartera, TFecha dfecha, double fnodo_instrum, double rg_tipotasa,
                         bool chk_cartera, bool chk_instrumento, int fAplicacion);
double valor_pte_grafico_emisor(const QString& scartera, TFecha dfecha, double fnodo_instrum, double rg_tipotasa,
                                bool chk_cartera, bool chk_instrumento, int fAplicacion);

// Dwellings of the portfolio's mortgage listing on the date; 1 when there is none.
void Total_viviendas_cartera(TFecha fecha_proceso, const QString& cartera, double& iTot_Cartera);
// Sale slip line: the amounts, divided by the estimated rate when the company's "MONDETUNIC" is
// on and the instrument currency's conversion unit differs from the operation currency, and
// the instrument currency's display mask.
void com_imp_boleta_venta_rv(const QString& smoneda_Instrum, const QString& sMoneda_Operacion, TFecha dFecha_Operacion,
                             double fValor_Pactado_MC, double fComision_MC, double fImpuesto_MC, double fTasa_Estimada,
                             double& fTotal_Valor_Pactado_MC, double& fTotal_Valor_Pactado, double& fTotal_Comisiones,
                             double& fTotal_Impuestos, QString& sMask_Moneda_Instrum);
