// The money paths of the payments and settlement screens over a generated space of cases: every
// pair of values of the dimensions that change what a row shows or what a save writes (the kind of
// flow and its legs, units and currencies, detail lines and their codes, portfolios and companies,
// dates, the account, "MOVTO_CAJA", a flow paid in part, the pending filter, the path taken and
// another copy writing between the selection and the save). For each case an oracle written from
// the planted rows and the day's rates alone says what the screen must list and what the flow must
// hold afterwards: listed once, in its own unit, with its amount due; paid or settled, it holds its
// date, bank, account and the amount in the account's currency at that day's rate; annulled, it is
// payable again; of two writers one wins and the other is told; and no other flow changes.
#include <gtest/gtest.h>

#include <QDate>
#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>

#include "Anulacion.h"
#include "Busqueda.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Liquidaciones.h"
#include "Pagos_Prueba.h"
#include "Pagos_Tesoreria.h"

namespace {

// ---------------------------------------------------------------------------------------------
// The day's rates, in pesos; each day its own, so that a conversion on another day shows.

double Tasa(const QString& m, TFecha d) {
  // Example for 31/03/2025: k = 31 + 9 + 7 = 47, so UF is 38,470, USD 947 and EUR 1,094; on
  // 15/03/2025 k = 31 gives 38,310, 931 and 1,062. A unit that matches none of the three, pesos
  // among them, is worth 1.
  const QDate q = d.A_QDate();
  const int k = q.day() + 3 * q.month() + (q.year() - 2024) * 7;
  if (m == QLatin1String("UF")) return 38000 + 10 * k;
  if (m == QLatin1String("USD")) return 900 + k;
  if (m == QLatin1String("EUR")) return 1000 + 2 * k;
  return 1;
}

// Rounds half away from zero, as std::round does, after scaling by a power of ten: with 2 decimals
// 4062.302 becomes 4062.30, and with 0 decimals the result is a whole peso.
double Redondea(double v, int iDecimales) {
  const double f = std::pow(10.0, iDecimales);
  return std::round(v * f) / f;
}

// An amount of one unit in another on the day, as a treasury desk computes it: through pesos.
double Convierte(double v, const QString& de, const QString& a, TFecha d) {
  // The same unit returns the amount untouched, so no rate and no floating-point noise enters.
  // Otherwise 100 UF on 15/03/2025 is 100 * 38,310 / 1 = 3,831,000 pesos, and 1,000 EUR in USD is
  // 1,000 * 1,062 / 931, about 1,140.71. The result is not rounded; callers round it or compare
  // with a tolerance.
  if (de == a) return v;
  return v * Tasa(de, d) / Tasa(a, d);
}

// ---------------------------------------------------------------------------------------------
// The kinds of flow.

struct TLinea {
  // One detail line of an OMD operation. A leg points at its line through its own iItem, and
  // sNemotecnico is also written as the line's series, by which the descriptor is later keyed.
  int iItem;
  QString sTipo, sEmisor, sInstrumento, sNemotecnico, sUnidad;
};

// One leg becomes one row of KX_TES_EGRING in each place the case plants. Legs of a shape may
// share transaction and folio, but must then differ in sTipo or in sMoneda_MC: Clave_Libro and
// Pago_De tell them apart by those two alone.
struct TPata {
  QString sTransaccion, sFolio, sTipo;
  double fUM;          // as KX_TES_EGRING holds it (0: due only in MC)
  QString sUnidad_UM;  // the unit of that UM
  QString sMoneda_MC;  // MONEDA_CARTERA: the currency of its MC
  QString sNemotecnico = {};
  QString sTransaccion_Omd = {};
  int iFolio_Omd = 0;  // 0: NULL
  int iItem = 0, iCupon = 0;
  // What the screens show: the row's unit and UM.
  QString sUnidad_Fila;
  // When true, sUnidad_Fila has to equal sMoneda_MC, because UM_Fila then returns the MC amount as
  // the amount of the row. The pacto purchase holds 100 UF, but its row is expected as 3,831,000
  // CLP when due on 15/03/2025.
  bool bFila_En_MC = false;  // the row shows its MC as its UM
};

// Whether the settlement screen can list the shape: in every case, only when the case plants a
// descriptor for its code, or not at all. Listada_En_Liquidaciones resolves it; dates and the
// pending filter are judged apart, in Planta_Caso.
enum class TListado { Siempre, Con_Descriptor, Nunca };

// A kind of flow: the operation behind it, the lines of that operation and the legs that fall due.
// The table below uses designated initialisers, which must follow the order of these fields, so a
// field moved here has to be moved there too. bPagos says whether the payments screen lists it.
struct TForma {
  const char* sNombre;
  QString sTabla;  // "OMD", "FWD", "CURVA" or none
  QString sTransaccion_Operacion;
  int iFolio_Operacion = 0;
  QString sMoneda_Operacion = QStringLiteral("CLP");
  std::vector<TLinea> lineas;
  std::vector<TPata> patas;
  bool bPagos = true;
  TListado liquidacion = TListado::Siempre;
};

// CLP has a special part in the oracle: Tasa gives it 1, and amounts in it are rounded to whole
// pesos while the other currencies keep two decimals.
const QString kCLP = QStringLiteral("CLP"), kUF = QStringLiteral("UF"), kUSD = QStringLiteral("USD"),
              kEUR = QStringLiteral("EUR");

// Built once and never changed, so the fixture can hold a pointer to an element. The position in
// the list is the value of the kForma dimension and the number in the test name ("F0", "F1"...),
// so a shape inserted in the middle renames the cases after it. Folios run from 701 to 722, one
// per shape, so that no two shapes share one.
const std::vector<TForma>& Formas() {
  static const std::vector<TForma> f = {
      {.sNombre = "cupon de bono seriado",
       .sTabla = "OMD",
       .sTransaccion_Operacion = "COMPRA",
       .iFolio_Operacion = 701,
       .lineas = {{1, "S", "EMI1", "BONO", "BONO-S", kUF}},
       .patas = {{.sTransaccion = "VCTO",
                  .sFolio = "V701",
                  .sTipo = "I",
                  .fUM = 100,
                  .sUnidad_UM = kUF,
                  .sMoneda_MC = kCLP,
                  .sNemotecnico = "BONO-S",
                  .sTransaccion_Omd = "COMPRA",
                  .iFolio_Omd = 701,
                  .iItem = 1,
                  .iCupon = 1,
                  .sUnidad_Fila = kUF}},
       .liquidacion = TListado::Con_Descriptor},
      {.sNombre = "cupon de deposito",
       .sTabla = "OMD",
       .sTransaccion_Operacion = "COMPRA",
       .iFolio_Operacion = 702,
       .lineas = {{1, "D", "EMI2", "DPF", "DPF-D", kUF}},
       .patas = {{.sTransaccion = "VCTO",
                  .sFolio = "V702",
                  .sTipo = "I",
                  .fUM = 120,
                  .sUnidad_UM = kUF,
                  .sMoneda_MC = kCLP,
                  .sNemotecnico = "DPF-D",
                  .sTransaccion_Omd = "COMPRA",
                  .iFolio_Omd = 702,
                  .iItem = 1,
                  .iCupon = 2,
                  .sUnidad_Fila = kUF}}},
      {.sNombre = "compra con linea en UF",
       .sTabla = "OMD",
       .sTransaccion_Operacion = "COMPRA",
       .iFolio_Operacion = 703,
       .lineas = {{1, "S", "EMI1", "LH", "LH-C", kUF}},
       .patas = {{.sTransaccion = "COMPRA",
                  .sFolio = "703",
                  .sTipo = "E",
                  .fUM = 100,
                  .sUnidad_UM = kUF,
                  .sMoneda_MC = kCLP,
                  .sNemotecnico = "LH-C",
                  .sTransaccion_Omd = "COMPRA",
                  .iFolio_Omd = 703,
                  .iItem = 1,
                  .sUnidad_Fila = kUF}}},
      {.sNombre = "compra debida solo en MC",
       .sTabla = "OMD",
       .sTransaccion_Operacion = "COMPRA",
       .iFolio_Operacion = 704,
       .lineas = {{1, "S", "EMI1", "LH", "LH-M", kUF}},
       .patas = {{.sTransaccion = "COMPRA",
                  .sFolio = "704",
                  .sTipo = "E",
                  .fUM = 0,
                  .sUnidad_UM = kUF,
                  .sMoneda_MC = kCLP,
                  .sNemotecnico = "LH-M",
                  .sTransaccion_Omd = "COMPRA",
                  .iFolio_Omd = 704,
                  .iItem = 1,
                  .sUnidad_Fila = kCLP,
                  .bFila_En_MC = true}}},
      {.sNombre = "compra de dos lineas con el flujo en la segunda",
       .sTabla = "OMD",
       .sTransaccion_Operacion = "COMPRA",
       .iFolio_Operacion = 705,
       .lineas = {{1, "D", "EMI9", "DPF", "DPF-9", kCLP}, {2, "S", "EMI1", "LH", "LH-2", kUF}},
       .patas = {{.sTransaccion = "COMPRA",
                  .sFolio = "705",
                  .sTipo = "E",
                  .fUM = 80,
                  .sUnidad_UM = kUF,
                  .sMoneda_MC = kCLP,
                  .sNemotecnico = "LH-2",
                  .sTransaccion_Omd = "COMPRA",
                  .iFolio_Omd = 705,
                  .iItem = 2,
                  .sUnidad_Fila = kUF}}},
      {.sNombre = "venta",
       .sTabla = "OMD",
       .sTransaccion_Operacion = "VENTA",
       .iFolio_Operacion = 706,
       .lineas = {{1, "S", "EMI1", "BONO", "BONO-V", kUF}},
       .patas = {{.sTransaccion = "VENTA",
                  .sFolio = "706",
                  .sTipo = "I",
                  .fUM = 50,
                  .sUnidad_UM = kUF,
                  .sMoneda_MC = kCLP,
                  .sNemotecnico = "BONO-V",
                  .sTransaccion_Omd = "VENTA",
                  .iFolio_Omd = 706,
                  .iItem = 1,
                  .sUnidad_Fila = kUF}}},
      {.sNombre = "vencimiento de pacto",
       .sTabla = "OMD",
       .sTransaccion_Operacion = "CPACTO",
       .iFolio_Operacion = 707,
       .lineas = {{1, "D", "EMI7", "PDBC", "PDBC-7", kUF}},
       .patas = {{.sTransaccion = "VCTO",
                  .sFolio = "V707",
                  .sTipo = "I",
                  .fUM = 1000000,
                  .sUnidad_UM = kCLP,
                  .sMoneda_MC = kCLP,
                  .sNemotecnico = "PDBC-7",
                  .sTransaccion_Omd = "CPACTO",
                  .iFolio_Omd = 707,
                  .iItem = 1,
                  .iCupon = 1,
                  .sUnidad_Fila = kCLP}}},
      {.sNombre = "compra de pacto",
       .sTabla = "OMD",
       .sTransaccion_Operacion = "CPACTO",
       .iFolio_Operacion = 708,
       .lineas = {{1, "D", "EMI7", "PDBC", "PDBC-8", kUF}},
       .patas = {{.sTransaccion = "CPACTO",
                  .sFolio = "708",
                  .sTipo = "E",
                  .fUM = 100,
                  .sUnidad_UM = kUF,
                  .sMoneda_MC = kCLP,
                  .sNemotecnico = "PDBC-8",
                  .sTransaccion_Omd = "CPACTO",
                  .iFolio_Omd = 708,
                  .iItem = 1,
                  .sUnidad_Fila = kCLP,
                  .bFila_En_MC = true}}},
      {.sNombre = "venta de pacto",
       .sTabla = "OMD",
       .sTransaccion_Operacion = "VPACTO",
       .iFolio_Operacion = 709,
       .lineas = {{1, "D", "EMI7", "PDBC", "PDBC-9", kUF}},
       .patas = {{.sTransaccion = "VPACTO",
                  .sFolio = "709",
                  .sTipo = "I",
                  .fUM = 100,
                  .sUnidad_UM = kUF,
                  .sMoneda_MC = kCLP,
                  .sNemotecnico = "PDBC-9",
                  .sTransaccion_Omd = "VPACTO",
                  .iFolio_Omd = 709,
                  .sUnidad_Fila = kCLP,
                  .bFila_En_MC = true}}},
      {.sNombre = "compra de divisas",
       .sTabla = "OMD",
       .sTransaccion_Operacion = "CDIVISA",
       .iFolio_Operacion = 710,
       .sMoneda_Operacion = kUSD,
       .lineas = {{1, "N", "EMI4", "USD", "USD", kUSD}},
       .patas = {{.sTransaccion = "CDIVISA",
                  .sFolio = "710",
                  .sTipo = "I",
                  .fUM = 1000,
                  .sUnidad_UM = kUSD,
                  .sMoneda_MC = kUSD,
                  .sNemotecnico = "USD",
                  .sUnidad_Fila = kUSD,
                  .bFila_En_MC = true},
                 {.sTransaccion = "CDIVISA",
                  .sFolio = "710",
                  .sTipo = "E",
                  .fUM = 950000,
                  .sUnidad_UM = kCLP,
                  .sMoneda_MC = kCLP,
                  .sNemotecnico = "USD",
                  .sUnidad_Fila = kCLP,
                  .bFila_En_MC = true}}},
      {.sNombre = "venta de divisas",
       .sTabla = "OMD",
       .sTransaccion_Operacion = "VDIVISA",
       .iFolio_Operacion = 711,
       .sMoneda_Operacion = kUSD,
       .lineas = {{1, "N", "EMI4", "USD", "USD", kUSD}},
       .patas = {{.sTransaccion = "VDIVISA",
                  .sFolio = "711",
                  .sTipo = "E",
                  .fUM = 2000,
                  .sUnidad_UM = kUSD,
                  .sMoneda_MC = kUSD,
                  .sNemotecnico = "USD",
                  .sUnidad_Fila = kUSD,
                  .bFila_En_MC = true},
                 {.sTransaccion = "VDIVISA",
                  .sFolio = "711",
                  .sTipo = "I",
                  .fUM = 1900000,
                  .sUnidad_UM = kCLP,
                  .sMoneda_MC = kCLP,
                  .sNemotecnico = "USD",
                  .sUnidad_Fila = kCLP,
                  .bFila_En_MC = true}}},
      {.sNombre = "spot de dos ingresos",
       .sTabla = "OMD",
       .sTransaccion_Operacion = "SPOT",
       .iFolio_Operacion = 712,
       .sMoneda_Operacion = kUSD,
       .patas = {{.sTransaccion = "SPOT",
                  .sFolio = "712",
                  .sTipo = "I",
                  .fUM = 1000,
                  .sUnidad_UM = kUSD,
                  .sMoneda_MC = kUSD,
                  .sNemotecnico = "SPOT-12",
                  .sUnidad_Fila = kUSD,
                  .bFila_En_MC = true},
                 {.sTransaccion = "SPOT",
                  .sFolio = "712",
                  .sTipo = "I",
                  .fUM = 900,
                  .sUnidad_UM = kEUR,
                  .sMoneda_MC = kEUR,
                  .sNemotecnico = "SPOT-12",
                  .sUnidad_Fila = kEUR,
                  .bFila_En_MC = true}},
       .liquidacion = TListado::Nunca},
      {.sNombre = "compra spot de dos ingresos",
       .sTabla = "OMD",
       .sTransaccion_Operacion = "SPOTC",
       .iFolio_Operacion = 713,
       .sMoneda_Operacion = kUSD,
       .lineas = {{1, "N", "EMI4", "USD", "USD", kUSD}},
       .patas = {{.sTransaccion = "SPOTC",
                  .sFolio = "713",
                  .sTipo = "I",
                  .fUM = 1000,
                  .sUnidad_UM = kUSD,
                  .sMoneda_MC = kUSD,
                  .sNemotecnico = "USD",
                  .sUnidad_Fila = kUSD,
                  .bFila_En_MC = true},
                 {.sTransaccion = "SPOTC",
                  .sFolio = "713",
                  .sTipo = "I",
                  .fUM = 1000,
                  .sUnidad_UM = kEUR,
                  .sMoneda_MC = kEUR,
                  .sNemotecnico = "USD",
                  .sUnidad_Fila = kEUR,
                  .bFila_En_MC = true}}},
      {.sNombre = "divisas y spot a la vez",
       .sTabla = "OMD",
       .sTransaccion_Operacion = "CDIVSPOT",
       .iFolio_Operacion = 714,
       .sMoneda_Operacion = kUSD,
       .lineas = {{1, "N", "EMI4", "USD", "USD", kUSD}},
       .patas = {{.sTransaccion = "CDIVSPOT",
                  .sFolio = "714",
                  .sTipo = "I",
                  .fUM = 1500,
                  .sUnidad_UM = kUSD,
                  .sMoneda_MC = kUSD,
                  .sNemotecnico = "USD",
                  .sUnidad_Fila = kUSD,
                  .bFila_En_MC = true},
                 {.sTransaccion = "CDIVSPOT",
                  .sFolio = "714",
                  .sTipo = "E",
                  .fUM = 1400000,
                  .sUnidad_UM = kCLP,
                  .sMoneda_MC = kCLP,
                  .sNemotecnico = "USD",
                  .sUnidad_Fila = kCLP,
                  .bFila_En_MC = true}}},
      {.sNombre = "dividendo en pesos",
       .patas = {{.sTransaccion = "DIVIDENDO",
                  .sFolio = "D715",
                  .sTipo = "I",
                  .fUM = 1250000,
                  .sUnidad_UM = kCLP,
                  .sMoneda_MC = kCLP,
                  .sNemotecnico = "ACC-A",
                  .sUnidad_Fila = kCLP}}},
      {.sNombre = "dividendo en dolares",
       .patas = {{.sTransaccion = "DIVIDENDO",
                  .sFolio = "D716",
                  .sTipo = "I",
                  .fUM = 500,
                  .sUnidad_UM = kUSD,
                  .sMoneda_MC = kUSD,
                  .sNemotecnico = "ACC-U",
                  .sUnidad_Fila = kUSD}}},
      {.sNombre = "vencimiento de forward en dolares",
       .sTabla = "FWD",
       .sTransaccion_Operacion = "FWDC",
       .iFolio_Operacion = 717,
       .sMoneda_Operacion = kUSD,
       .patas = {{.sTransaccion = "VCTO",
                  .sFolio = "V717",
                  .sTipo = "I",
                  .fUM = 1000,
                  .sUnidad_UM = kUSD,
                  .sMoneda_MC = kUSD,
                  .sNemotecnico = "FWD-17",
                  .sTransaccion_Omd = "FWDC",
                  .iFolio_Omd = 717,
                  .iItem = 1,
                  .iCupon = 1,
                  .sUnidad_Fila = kUSD}}},
      {.sNombre = "forward de venta con entrega fisica",
       .sTabla = "FWD",
       .sTransaccion_Operacion = "FWDV",
       .iFolio_Operacion = 718,
       .sMoneda_Operacion = kUSD,
       .patas = {{.sTransaccion = "VCTO",
                  .sFolio = "V718",
                  .sTipo = "E",
                  .fUM = 1000,
                  .sUnidad_UM = kUSD,
                  .sMoneda_MC = kUSD,
                  .sNemotecnico = "FWD-18",
                  .sTransaccion_Omd = "FWDV",
                  .iFolio_Omd = 718,
                  .iItem = 1,
                  .iCupon = 1,
                  .sUnidad_Fila = kUSD},
                 {.sTransaccion = "VCTO",
                  .sFolio = "V718",
                  .sTipo = "I",
                  .fUM = 960000,
                  .sUnidad_UM = kCLP,
                  .sMoneda_MC = kCLP,
                  .sNemotecnico = "FWD-18",
                  .sTransaccion_Omd = "FWDV",
                  .iFolio_Omd = 718,
                  .iItem = 1,
                  .iCupon = 1,
                  .sUnidad_Fila = kCLP}}},
      {.sNombre = "forward de curva",
       .sTabla = "CURVA",
       .sTransaccion_Operacion = "FWDC",
       .iFolio_Operacion = 719,
       .patas = {{.sTransaccion = "VCTO",
                  .sFolio = "V719",
                  .sTipo = "I",
                  .fUM = 1000000,
                  .sUnidad_UM = kCLP,
                  .sMoneda_MC = kCLP,
                  .sNemotecnico = "FWD-19",
                  .sTransaccion_Omd = "FWDC",
                  .iFolio_Omd = 719,
                  .iItem = 1,
                  .iCupon = 1,
                  .sUnidad_Fila = kCLP}},
       .liquidacion = TListado::Nunca},
      {.sNombre = "compromiso",
       .patas = {{.sTransaccion = "COMP",
                  .sFolio = "C720",
                  .sTipo = "E",
                  .fUM = 500000,
                  .sUnidad_UM = kCLP,
                  .sMoneda_MC = kCLP,
                  .sUnidad_Fila = kCLP}},
       .liquidacion = TListado::Nunca},
      {.sNombre = "distribucion de fondo",
       .patas = {{.sTransaccion = "MOVNAV",
                  .sFolio = "N721",
                  .sTipo = "I",
                  .fUM = 700000,
                  .sUnidad_UM = kCLP,
                  .sMoneda_MC = kCLP,
                  .sNemotecnico = "FONDO-A",
                  .sUnidad_Fila = kCLP}},
       .liquidacion = TListado::Nunca},
      {.sNombre = "movimiento de tesoreria",
       .patas = {{.sTransaccion = "MOVTES",
                  .sFolio = "722",
                  .sTipo = "ING",
                  .fUM = 300000,
                  .sUnidad_UM = kCLP,
                  .sMoneda_MC = kCLP,
                  .sUnidad_Fila = kCLP}},
       .bPagos = false,
       .liquidacion = TListado::Nunca},
  };
  return f;
}

// ---------------------------------------------------------------------------------------------
// The dimensions of a case and the pairwise generator.

enum TDim { kForma, kCodigo, kCarteras, kFecha, kFecha_Liq, kCuenta, kMovto, kParcial, kPendientes, kCamino, kDims };

// The values are cumulative and their order matters: Planta_Operacion compares with >=, so
// Con_Descriptor plants the definition as well as the descriptor.
enum TCodigo { Sin_Codigo, Con_Definicion, Con_Descriptor };
// Where the flows lie. Dos_Carteras selects "CU2" and leaves the same flow in "CUI" as a
// bystander; Otra_Empresa leaves one in company "002" under the same portfolio code; Consolidada
// selects both portfolios, and both are targets.
enum TCarteras { Una, Dos_Carteras, Consolidada, Otra_Empresa };
// Due dates relative to the selected range: 15/03/2025, its last day 31/03/2025, 10/04/2025
// outside it, and 29/02/2024 in a February range. Only Despues keeps a flow off the list because
// of its date.
enum TFechas { Antes, En_Hasta, Despues, Bisiesto };
// A settlement is dated on the due date or three days later, so that an amount converted at the
// wrong day's rate shows up.
enum TFecha_Liq { En_Vencimiento, Posterior };
// The currency of the account relative to the leg's MC: the same, or another one chosen by
// Moneda_Cuenta.
enum TCuenta { Moneda_Flujo, Otra_Moneda };
// What is done to the listed flows. The first three pay in the payments screen, those that
// Camino_Liquida accepts settle, and the three "Otro_" paths run two copies against each other.
// The values index kNombres and are counted in Tamano.
enum TCamino {
  Marca_Todo,
  Detalle_UM,
  Detalle_MC,
  Liquida_Propuesta,
  Liquida_Editada,
  Anula_Y_Liquida,
  Otro_Paga_Sin_Banco,
  Otro_Paga_Con_Banco,
  Otro_Liquida,
  // The account or the date changed after the amounts were proposed: typed, looked up, given by
  // "Cuenta Banco", or a settlement's date moved to a day without a rate.
  Cuenta_Tecleada,
  Cuenta_Buscada,
  Cuenta_Banco_Despues,
  Liquida_Cuenta_Cambiada,
  Liquida_Fecha_Sin_Tasa
};

// Names of the values, one row per dimension in the order of TDim; the shapes have none because
// Nombre writes their number. A value added to an enum needs its name here and its count in
// Tamano: entries not given are null pointers, and Nombre appends the entry to a string. Names go
// into test names, so they hold only letters and digits.
const char* const kNombres[kDims][14] = {
    {},
    {"SinCodigo", "ConDefinicion", "ConDescriptor"},
    {"UnaCartera", "DosCarteras", "Consolidada", "OtraEmpresa"},
    {"VenceAntes", "VenceHasta", "VenceDespues", "Bisiesto"},
    {"LiqAlVencimiento", "LiqPosterior"},
    {"CuentaMonedaFlujo", "CuentaOtraMoneda"},
    {"SinMovtoCaja", "MovtoCaja"},
    {"Impago", "PagadoEnParte"},
    {"Todos", "SoloPendientes"},
    {"MarcaTodo", "DetalleUM", "DetalleMC", "LiquidaPropuesta", "LiquidaEditada", "AnulaYLiquida", "OtroPagaSinBanco",
     "OtroPagaConBanco", "OtroLiquida", "CuentaTecleada", "CuentaBuscada", "CuentaBancoDespues",
     "LiquidaCuentaCambiada", "LiquidaFechaSinTasa"}};

// Number of values of each dimension, in the order of TDim. The generator draws and loops below
// these numbers, so one that is too small leaves values untested and one that is too large yields
// values without a meaning or a name.
int Tamano(int d) {
  static const int t[kDims] = {static_cast<int>(Formas().size()), 3, 4, 4, 2, 2, 2, 2, 2, 14};
  return t[d];
}

using TCaso = std::array<int, kDims>;

// Paths in which this copy saves a settlement. The races are left out although they also call
// Liquida, so callers that mean both have to test Carrera as well.
bool Camino_Liquida(int c) {
  return c == Liquida_Propuesta || c == Liquida_Editada || c == Anula_Y_Liquida || c == Liquida_Cuenta_Cambiada ||
         c == Liquida_Fecha_Sin_Tasa;
}
// Paths of the payments screen that end with another account than the first one entered.
// Liquida_Cuenta_Cambiada is their counterpart in the settlement screen and is handled inside
// Liquida.
bool Camino_Cambia_Cuenta(int c) { return c == Cuenta_Tecleada || c == Cuenta_Buscada || c == Cuenta_Banco_Despues; }
// Paths with two copies, in which one saves between the other's selection and its save.
bool Carrera(int c) { return c == Otro_Paga_Sin_Banco || c == Otro_Paga_Con_Banco || c == Otro_Liquida; }

// Cases that cannot happen as planted: another copy paying or settling needs a flow that both
// screens can take (unpaid, no account of its own, payable without "MOVTO_CAJA").
bool Valido(const TCaso& c) {
  // Any nonzero value counts, which works because both dimensions have two values with 0 as the
  // plain one.
  if (Carrera(c[kCamino]) && (c[kMovto] || c[kParcial])) return false;
  // A flow paid in part is refused by the settlement, so there would be no settlement to annul.
  if (c[kCamino] == Anula_Y_Liquida && c[kParcial]) return false;
  return true;
}

// Every pair of values of two dimensions in at least one valid case, greedily, with a fixed seed.
std::vector<TCaso> Genera_Casos() {
  // Pairs not yet covered, as {dimension, value, dimension, value} with the lower dimension first.
  // Each insert, count and erase must keep that order, or the same pair would exist under two
  // keys. The set is ordered, so the pair taken first does not depend on hashing.
  std::set<std::array<int, 4>> faltan;
  auto par = [](int d1, int v1, int d2, int v2) { return std::array<int, 4>{d1, v1, d2, v2}; };
  // The fixed seed makes runs repeat the same cases. std::shuffle may use the generator
  // differently in another standard library, so the list can differ between toolchains while the
  // coverage still holds.
  std::mt19937 azar(20261216);
  // Draws the free dimensions at random until the case is valid, up to 200 times, leaving the
  // dimensions marked in fijo alone. In the tightest valid setting, a race path, one draw in four
  // is valid on average, so 200 failures mean in practice that the fixed values exclude each
  // other.
  auto completa = [&](TCaso c, const std::vector<bool>& fijo) {
    for (int intento = 0; intento < 200; ++intento) {
      TCaso x = c;
      for (int d = 0; d < kDims; ++d)
        if (!fijo[d]) x[d] = static_cast<int>(azar() % Tamano(d));
      if (Valido(x)) return std::optional<TCaso>(x);
    }
    // Empty result: the fixed values admit no valid case. Callers use this as the test of whether
    // a pair or triple can happen.
    return std::optional<TCaso>();
  };
  // Collects the pairs to cover. The ten dimensions give 1,254 pairs of values, of which 1,247 can
  // occur in a valid case.
  for (int d1 = 0; d1 < kDims; ++d1)
    for (int d2 = d1 + 1; d2 < kDims; ++d2)
      for (int v1 = 0; v1 < Tamano(d1); ++v1)
        for (int v2 = 0; v2 < Tamano(d2); ++v2) {
          TCaso c{};
          c[d1] = v1;
          c[d2] = v2;
          std::vector<bool> fijo(kDims, false);
          fijo[d1] = fijo[d2] = true;
          // A pair that no valid case can hold, such as OtroLiquida with MovtoCaja, must stay out:
          // no case would ever erase it and the loop below would not end.
          if (completa(c, fijo)) faltan.insert(par(d1, v1, d2, v2));
        }
  // How many missing pairs a complete case would cover, at most 45: ten dimensions taken two by
  // two.
  auto nuevos = [&](const TCaso& c) {
    int n = 0;
    for (int d1 = 0; d1 < kDims; ++d1)
      for (int d2 = d1 + 1; d2 < kDims; ++d2) n += faltan.count(par(d1, c[d1], d2, c[d2])) ? 1 : 0;
    return n;
  };
  std::vector<TCaso> casos;
  // Each turn starts from one missing pair and adds a case that holds it, so the set shrinks by at
  // least that pair and the loop ends.
  while (!faltan.empty()) {
    const std::array<int, 4> p = *faltan.begin();
    std::optional<TCaso> mejor;
    int iMejor = -1;
    // Forty candidates are built around the same pair, differing in the order in which the other
    // dimensions are filled; the one that covers most missing pairs is kept, and the first of them
    // on a tie.
    for (int k = 0; k < 40; ++k) {
      TCaso c{};
      c[p[0]] = p[1];
      c[p[2]] = p[3];
      std::vector<bool> fijo(kDims, false);
      fijo[p[0]] = fijo[p[2]] = true;
      // Each free dimension takes the value that covers most missing pairs with those set so far.
      std::vector<int> orden;
      // The dimensions of the pair itself keep their values and do not enter the order.
      for (int d = 0; d < kDims; ++d)
        if (!fijo[d]) orden.push_back(d);
      // A greedy choice depends on which dimension goes first, so the order is shuffled to make
      // the forty candidates differ.
      std::shuffle(orden.begin(), orden.end(), azar);
      for (int d : orden) {
        int iValor = static_cast<int>(azar() % Tamano(d)), iCuenta = -1;
        for (int v = 0; v < Tamano(d); ++v) {
          int n = 0;
          // Compares only with dimensions that already have a value. The key needs the lower
          // dimension first: for d = 4, dimension 2 gives par(2, c[2], 4, v), but dimension 7
          // gives par(4, v, 7, c[7]).
          for (int e = 0; e < kDims; ++e)
            if (e != d && fijo[e]) n += faltan.count(e < d ? par(e, c[e], d, v) : par(d, v, e, c[e])) ? 1 : 0;
          // Only a strictly greater count replaces the choice, so on a tie the lowest value stays.
          if (n > iCuenta) iCuenta = n, iValor = v;
        }
        c[d] = iValor;
        // From here on this value counts for the dimensions still to be filled.
        fijo[d] = true;
      }
      // The greedy filling looks at pairs and not at validity, so a candidate may combine a race
      // with a paid flow; it is dropped here.
      if (!Valido(c)) continue;
      const int n = nuevos(c);
      if (n > iMejor) iMejor = n, mejor = c;
    }
    // All forty candidates were invalid. The pair entered the set only because completa found a
    // valid case for it, so a random completion is used instead, without regard to how much it
    // covers.
    if (!mejor) {
      std::vector<bool> fijo(kDims, false);
      TCaso c{};
      c[p[0]] = p[1];
      c[p[2]] = p[3];
      fijo[p[0]] = fijo[p[2]] = true;
      mejor = completa(c, fijo);
    }
    // Removes every pair the chosen case covers, not just the one it was built for; that is what
    // keeps the number of cases far below the number of pairs.
    for (int d1 = 0; d1 < kDims; ++d1)
      for (int d2 = d1 + 1; d2 < kDims; ++d2) faltan.erase(par(d1, (*mejor)[d1], d2, (*mejor)[d2]));
    casos.push_back(*mejor);
  }
  // The dimensions that decide which money moves (the kind of flow, the path, "MOVTO_CAJA") in
  // every valid triple, not only in pairs.
  // A triple counts where the case lists its flow: due inside the range, and not left out by the
  // pending filter.
  std::set<std::array<int, 3>> triples;
  // Triples the pairwise cases already exercise. A case whose flow is not listed leaves its path
  // nothing to act on, so it does not count.
  for (const TCaso& c : casos)
    if (c[kFecha] != Despues && !(c[kPendientes] && c[kParcial])) triples.insert({c[kForma], c[kCamino], c[kMovto]});
  // There are 22 * 14 * 2 = 616 triples. The 66 that join a race with "MOVTO_CAJA" are invalid,
  // completa returns nothing for them and they add no case, which leaves 550.
  for (int f = 0; f < Tamano(kForma); ++f)
    for (int p = 0; p < Tamano(kCamino); ++p)
      for (int m = 0; m < Tamano(kMovto); ++m) {
        if (triples.count({f, p, m})) continue;
        TCaso c{};
        c[kForma] = f;
        c[kCamino] = p;
        c[kMovto] = m;
        // Due inside the range and listed whatever its payment, so that the path acts on it.
        c[kFecha] = Antes;
        c[kPendientes] = 0;
        std::vector<bool> fijo(kDims, false);
        fijo[kForma] = fijo[kCamino] = fijo[kMovto] = fijo[kFecha] = fijo[kPendientes] = true;
        // The codes, portfolios, settlement date, account and part payment remain free and are
        // drawn at random within what is valid.
        if (std::optional<TCaso> x = completa(c, fijo)) casos.push_back(*x);
      }
  return casos;
}

// Generated on first use and shared, so the instantiated tests and the coverage test look at the
// same list.
const std::vector<TCaso>& Casos() {
  static const std::vector<TCaso> c = Genera_Casos();
  return c;
}

// For example "F0_SinCodigo_UnaCartera_VenceAntes_..._MarcaTodo": the number of the shape and then
// one name per dimension, so a failing case can be read from its test name.
std::string Nombre(const TCaso& c) {
  std::string s = "F" + std::to_string(c[kForma]);
  for (int d = 1; d < kDims; ++d) s += std::string("_") + kNombres[d][c[d]];
  return s;
}

// ---------------------------------------------------------------------------------------------
// A planted flow and what must become of it.

struct TPlantado {
  // A planted row together with the oracle's verdict on it. Planta_Caso fills the first part, the
  // path marks the rows it acts on and sets their expected payment, and Verifica_Libro compares
  // that with the database at the end.
  QString sEmpresa, sCartera;
  TPata pata;
  TFecha dVence;
  // The amount in the leg's own currency at the rate of the due date, not of the payment date.
  double fMC = 0;  // MONTO_MC_MOVIMIENTO
  bool bParcial = false;
  QString sBanco, sCuenta;  // its own account
  bool bListado = false;    // the screen of the case lists it
  // Acting does not mean paying: a flow whose payment is refused has bActuado true and bPagado
  // false, and must then be found unchanged.
  bool bActuado = false;    // the path acts on it
  // Expected after the path (when bActuado): the payment.
  bool bPagado = false;
  TFecha dPago;
  double fUM_Pagado = 0, fMC_Pagado = 0;
  QString sBanco_Pago, sCuenta_Pago;
  QString sMoneda_Pago;  // the currency of the paid MC (its rounding)
};

// The currency can be read back from the account: Pagos_Paga drops the four characters of "CTA-"
// to know it. A change of the prefix has to be made there too.
QString Cuenta_De(const QString& m) { return "CTA-" + m; }

// SetUp plants the flows of one case and what the oracle expects to be listed. The path helpers
// drive the screens and write the expected payment into plantados_ at the same time, from the
// planted amounts and Tasa. The checks then compare the screen rows and the ledger with
// plantados_.
class EspacioFlujos : public TPruebaPagos, public ::testing::WithParamInterface<TCaso> {
 protected:
  void SetUp() override {
    TPruebaPagos::SetUp();
    // A fatal assertion inside the base SetUp only leaves that function, so without this check the
    // planting would go on over a failed setup.
    if (HasFatalFailure()) return;
    // The same key the paths pass to the screens as this copy's; the second copy of a race gets
    // kPid_B explicitly.
    sClave_Ejecucion = kPid_A;
    const TCaso& c = GetParam();
    forma_ = &Formas()[c[kForma]];
    // The dates of the case.
    if (c[kFecha] == Bisiesto) {
      // The range is all of February 2024 and the flow falls due on its last day, the 29th.
      dDesde_ = TFecha::Desde(2024, 2, 1);
      dHasta_ = TFecha::Desde(2024, 2, 29);
      dVence_ = dHasta_;
    } else {
      dDesde_ = TFecha::Desde(2025, 3, 1);
      dHasta_ = TFecha::Desde(2025, 3, 31);
      // For VenceDespues the due date is 10/04/2025, ten days after the end of the range, so the
      // oracle expects no row.
      dVence_ = c[kFecha] == Antes      ? TFecha::Desde(2025, 3, 15)
                : c[kFecha] == En_Hasta ? dHasta_
                                        : TFecha::Desde(2025, 4, 10);
    }
    // Three days later crosses the end of the month in some cases: 29/02/2024 becomes 03/03/2024,
    // and 31/03/2025 becomes 03/04/2025.
    dLiquida_ = c[kFecha_Liq] == En_Vencimiento ? dVence_ : dVence_.Suma_Dias(3);
    // Starts a week after the due date and moves on while the day has rates: due on 15/03/2025, it
    // is 22/03/2025. It must come after the other dates, since Dias_Con_Tasa is computed from
    // them.
    dSin_Tasa_ = dVence_.Suma_Dias(7);
    const std::vector<TFecha> dias = Dias_Con_Tasa();
    while (std::find(dias.begin(), dias.end(), dSin_Tasa_) != dias.end()) dSin_Tasa_ = dSin_Tasa_.Suma_Dias(1);
    // The base rows need the dates set above, because the rates are planted for those days.
    Planta_Base();
    Planta_Caso();
    Descarga_Todas_Las_Tablas();
    // Reading the boxes clears them, so those raised while planting are not taken for the test's
    // own.
    Mensajes();
  }

  // Rows that do not depend on the kind of flow: the euro, the second portfolio, the second
  // company's portfolio, codes, rates and accounts. Company "002" uses the portfolio code "CUI" on
  // purpose, so a selection by portfolio that ignores the company would list its flow too.
  void Planta_Base() {
    Ejecuta({
        "INSERT INTO KX_SYS_MONEDAS VALUES ('EUR', 'M', 'Euro', 'EUR', 'EU', 'DIA', 'D')",
        "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion, Moneda_Cartera) VALUES ('001', 'CU2', "
        "'CARTERA DOS', 'CLP')",
        "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion, Moneda_Cartera) VALUES ('002', 'CUI', "
        "'OTRA EMPRESA', 'CLP')",
        "INSERT INTO KX_SYS_FOLIOS_DET VALUES ('001', 'LIQTES', 'I', ' ', '" + F(2000, 1, 1) + "', NULL, 1, NULL)",
        "INSERT INTO KX_FIN_NEM_RVARI (codigo_nemotecnico, fecha_desde, Codigo_Identidad, Codigo_Instrumento) "
        "VALUES ('ACC-A', '" +
            F(2000, 1, 1) + "', 'EMI3', 'ACC')",
        "INSERT INTO KX_FIN_NEM_RVARI (codigo_nemotecnico, fecha_desde, Codigo_Identidad, Codigo_Instrumento) "
        "VALUES ('ACC-U', '" +
            F(2000, 1, 1) + "', 'EMI3', 'ACC')",
        "INSERT INTO KX_FIN_NEM_RVARI (codigo_nemotecnico, fecha_desde, Codigo_Identidad, Codigo_Instrumento) "
        "VALUES ('FONDO-A', '" +
            F(2000, 1, 1) + "', 'EMI6', 'CFI')",
        // A forward of physical delivery: its result code says so.
        "INSERT INTO KX_SYS_PARAM_PROCESO (Proceso, Parametro, Valor) VALUES ('RESULT-FWD', 'ENTF', 'ENTFIS')",
    });
    // Each text is a transaction and one thing it implies. A transaction may have several:
    // CDIVSPOT is a currency deal, a spot and a purchase at once, which tests that its legs are
    // still listed once each.
    for (const QString& i : {"VPACTO:PACTO", "VPACTO:VENTA", "VDIVISA:DIVISA", "VDIVISA:VENTA", "SPOTC:SPOT",
                             "SPOTC:COMPRA", "CDIVSPOT:DIVISA", "CDIVSPOT:SPOT", "CDIVSPOT:COMPRA"}) {
      const QStringList p = i.split(QLatin1Char(':'));
      Ejecuta("INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('" + p[0] + "', '" + p[1] + "')");
    }
    // Only these days get a rate. A conversion on some other day therefore finds none, which is
    // what the path with dSin_Tasa_ depends on.
    for (const TFecha d : Dias_Con_Tasa())
      for (const QString& m : {kUF, kUSD, kEUR})
        Ejecuta("INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + d.Texto_Almacen() + "', '" + m + "', 'BC', 'CLP', " +
                QString::number(Tasa(m, d), 'f', 4) + ", NULL)");
    // The parity of the two foreign currencies, each way, as the desk keeps it.
    for (const TFecha d : Dias_Con_Tasa())
      for (const auto& [de, a] : {std::pair{kEUR, kUSD}, std::pair{kUSD, kEUR}})
        Ejecuta("INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + d.Texto_Almacen() + "', '" + de + "', 'BC', '" + a + "', " +
                QString::number(Tasa(de, d) / Tasa(a, d), 'f', 10) + ", NULL)");
    // BANCO1 needs an account in each currency Moneda_Cuenta can return, euros included, since a
    // euro leg may be paid in its own currency.
    for (const QString& m : {kCLP, kUSD, kEUR}) Planta_Cuenta("BANCO1", Cuenta_De(m), m);
    // BANCO2 holds the accounts entered first and then replaced; those are in pesos or dollars, so
    // it needs no euro account.
    for (const QString& m : {kCLP, kUSD}) Planta_Cuenta("BANCO2", Cuenta_De(m), m);
  }

  // The due date, the end of the range, the settlement date and three days after the range, each
  // once. With a flow due and settled on 31/03/2025 the first three coincide and only that day and
  // 03/04/2025 remain; repeats would plant the same rate twice.
  std::vector<TFecha> Dias_Con_Tasa() const {
    std::vector<TFecha> d;
    for (TFecha x : {dVence_, dHasta_, dLiquida_, dHasta_.Suma_Dias(3)})
      if (std::find(d.begin(), d.end(), x) == d.end()) d.push_back(x);
    return d;
  }

  // The flows of the case: the shape's legs in the target portfolio (and in the other portfolio
  // or company the case names), its operation, codes and accounts.
  void Planta_Caso() {
    const TCaso& c = GetParam();
    // Under "MOVTO_CAJA" the flows of the payments paths are planted with their own account, in
    // the currency of the case, and the paid MC must come out in that currency. Settlements bring
    // their account with them, and the races run without the switch, so those flows start with
    // none.
    const bool bPropia = c[kMovto] && !Camino_Liquida(c[kCamino]) && !Carrera(c[kCamino]);
    struct TLugar {
      QString sEmpresa, sCartera;
      bool bObjetivo;
    };
    // Places that get a copy of every leg. Those with bObjetivo false are bystanders: they must be
    // neither listed nor changed, whatever the path does.
    std::vector<TLugar> lugares;
    switch (c[kCarteras]) {
      case Una: lugares = {{"001", "CUI", true}}; break;
      case Dos_Carteras: lugares = {{"001", "CU2", true}, {"001", "CUI", false}}; break;
      case Consolidada: lugares = {{"001", "CUI", true}, {"001", "CU2", true}}; break;
      case Otra_Empresa: lugares = {{"001", "CUI", true}, {"002", "CUI", false}}; break;
    }
    // With two portfolios the one selected is "CU2", so a selection that ignored the filter and
    // used "CUI" would show the bystander.
    const QString sCartera_Seleccion = c[kCarteras] == Dos_Carteras ? "CU2" : "CUI";
    sCartera_ = sCartera_Seleccion;
    // The operation is repeated with the same folio in company "002" when that company has a flow,
    // so a join that forgets the company would give two rows for one flow.
    for (const QString& sEmpresa : {QStringLiteral("001"), QStringLiteral("002")}) {
      if (sEmpresa == QLatin1String("002") && c[kCarteras] != Otra_Empresa) continue;
      Planta_Operacion(sEmpresa);
    }
    for (const TLugar& l : lugares) {
      for (const TPata& p : forma_->patas) {
        TPlantado x;
        x.sEmpresa = l.sEmpresa;
        x.sCartera = l.sCartera;
        x.pata = p;
        x.dVence = dVence_;
        // The MC at the due date's rate, with the decimals of its currency: 120 UF due on
        // 15/03/2025 are 120 * 38,310 = 4,597,200 pesos.
        x.fMC = Redondea(Convierte(p.fUM, p.sUnidad_UM, p.sMoneda_MC, dVence_), p.sMoneda_MC == kCLP ? 0 : 2);
        // A leg due only in MC has no UM to convert and would come out as zero, so it gets a fixed
        // amount in pesos.
        if (p.fUM == 0) x.fMC = 3800000;
        x.bParcial = c[kParcial];
        if (bPropia) {
          x.sBanco = "BANCO1";
          x.sCuenta = Cuenta_De(Moneda_Cuenta(p));
        }
        // The listing the case will check. The settlement screen counts for the settling paths and
        // for the two races in which this copy settles; in OtroLiquida this copy is the one in the
        // payments screen, so bPagos decides.
        const bool bEn_Pantalla =
            Camino_Liquida(c[kCamino]) || c[kCamino] == Otro_Paga_Sin_Banco || c[kCamino] == Otro_Paga_Con_Banco
                ? Listada_En_Liquidaciones()
                : forma_->bPagos;
        // Pending: unpaid, or, under "MOVTO_CAJA", paid without its bank and account.
        const bool bPendiente = !x.bParcial || (c[kMovto] && x.sBanco.isEmpty());
        // Listed needs all four: a target place, a kind the screen shows, a due date inside the
        // range and, with the pending filter, a pending flow. For example, a flow paid in part
        // without a bank passes that filter under "MOVTO_CAJA" and fails it otherwise.
        x.bListado = l.bObjetivo && bEn_Pantalla && c[kFecha] != Despues && (!c[kPendientes] || bPendiente);
        Planta_Flujo_De(x);
        // The order is place and then leg, and it matters: Liquida settles the first listed flow
        // of this list.
        plantados_.push_back(x);
      }
      // A dividend flow also needs its dividend row, which links by the flow's folio as
      // Nro_Dividendo and carries the currency. The front leg is enough because the dividend
      // shapes have a single one.
      if (forma_->patas.front().sTransaccion == QLatin1String("DIVIDENDO"))
        Ejecuta(QStringLiteral("INSERT INTO KX_RES_DIVIDENDOS_RV (Empresa, Cartera, Nemotecnico, Nro_Dividendo, "
                               "Moneda) VALUES ('%1', '%2', '%3', '%4', '%5')")
                    .arg(l.sEmpresa, l.sCartera, forma_->patas.front().sNemotecnico, forma_->patas.front().sFolio,
                         forma_->patas.front().sMoneda_MC));
      if (forma_->patas.front().sTransaccion == QLatin1String("MOVNAV"))
        Ejecuta(QStringLiteral("INSERT INTO KX_RES_DISTRIBUCION_NAV (Empresa, Cartera, Transaccion, Folio_Interno, "
                               "Nemotecnico, Moneda) VALUES ('%1', '%2', 'MOVNAV', '%3', 'FONDO-A', 'CLP')")
                    .arg(l.sEmpresa, l.sCartera, forma_->patas.front().sFolio));
    }
    // The portfolios of a consolidated selection are stored per run, so they are planted under
    // this copy's key.
    if (c[kCarteras] == Consolidada)
      for (const char* s : {"CUI", "CU2"})
        Ejecuta(QStringLiteral("INSERT INTO KX_SYS_PARAM_EMPRESA (pid, Empresa, cartera) VALUES (%1, '001', '%2')")
                    .arg(kPid_A.toLongLong())
                    .arg(QLatin1String(s)));
    // The second copy of a race makes its own consolidated selection and needs the same two
    // portfolios under its own key.
    if (c[kCarteras] == Consolidada)
      for (const char* s : {"CUI", "CU2"})
        Ejecuta(QStringLiteral("INSERT INTO KX_SYS_PARAM_EMPRESA (pid, Empresa, cartera) VALUES (%1, '001', '%2')")
                    .arg(kPid_B.toLongLong())
                    .arg(QLatin1String(s)));
  }

  // Tells only whether the kind of flow and its codes allow the listing. The coupon of a serial
  // bond is the one shape that depends on the case: it needs the descriptor planted.
  bool Listada_En_Liquidaciones() const {
    return forma_->liquidacion == TListado::Siempre ||
           (forma_->liquidacion == TListado::Con_Descriptor && GetParam()[kCodigo] == Con_Descriptor);
  }

  // The account's currency of the case for the leg.
  QString Moneda_Cuenta(const TPata& p) const {
    // The other currency is dollars for a leg in pesos or euros, and pesos for a leg in dollars,
    // so it differs from the leg's and has an account in both banks.
    if (GetParam()[kCuenta] == Moneda_Flujo) return p.sMoneda_MC;
    return p.sMoneda_MC == kUSD ? kCLP : kUSD;
  }

  // The deal behind the flows, once per company; shapes without a table plant nothing. Its
  // portfolio is "CUI" even when the flow lies in "CU2", and the oracle still expects that flow
  // listed by its own portfolio.
  void Planta_Operacion(const QString& sEmpresa) {
    const TForma& f = *forma_;
    const int iCodigo = GetParam()[kCodigo];
    if (f.sTabla == QLatin1String("OMD")) {
      // The operation carries an account of its own, BANCO2 in pesos. A payment marked without an
      // account is expected to keep its bank empty, so an account copied from the operation would
      // show.
      Ejecuta(QStringLiteral("INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Contraparte, "
                             "Moneda_Operacion, Moneda_Pacto, Banco_Origen, Cta_Banco_Origen, Banco_Destino, "
                             "Cta_Banco_Destino) VALUES ('%1', '%2', %3, 'CUI', 'CPARTE', '%4', 'CLP', 'BANCO2', "
                             "'CTA-CLP', 'BANCO2', 'CTA-CLP')")
                  .arg(sEmpresa, f.sTransaccion_Operacion)
                  .arg(f.iFolio_Operacion)
                  .arg(f.sMoneda_Operacion));
      for (const TLinea& l : f.lineas) {
        // The line's rate: its unit in pesos, the portfolio's currency, on the due date.
        const double fTasa = Tasa(l.sUnidad, dVence_);
        // Each arg call fills the lowest placeholders still open, so the calls must keep this
        // order: %1 and %2, then the folio, the item, five texts and last the rate as %10. %5 is
        // used twice, because the code is also the series.
        Ejecuta(QStringLiteral("INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, "
                               "Cartera, Nemotecnico, Tipo_Instrum, Emisor, Instrumento, Serie, Moneda_Instrum, "
                               "Tipo_Cambio) VALUES ('%1', '%2', %3, %4, 'CUI', '%5', '%6', '%7', '%8', '%5', '%9', "
                               "%10)")
                    .arg(sEmpresa, f.sTransaccion_Operacion)
                    .arg(f.iFolio_Operacion)
                    .arg(l.iItem)
                    .arg(l.sNemotecnico, l.sTipo, l.sEmisor, l.sInstrumento, l.sUnidad)
                    .arg(QString::number(fTasa, 'f', 8)));
        // Codes are not kept per company, so they are planted in the pass of company "001" only,
        // and only when the code is not there yet.
        if (sEmpresa == QLatin1String("001") && iCodigo >= Con_Definicion &&
            Valor("SELECT COUNT(*) FROM KX_FIN_NEM_RFIJA WHERE Codigo_Nemotecnico = '" + l.sNemotecnico + "'") == "0") {
          Ejecuta(QStringLiteral("INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico, Codigo_Identidad, "
                                 "Codigo_Instrumento, Serie) VALUES ('%1', '%2', '%3', '%1')")
                      .arg(l.sNemotecnico, l.sEmisor, l.sInstrumento));
          // The descriptor is found by issuer, instrument and series, where the series is the
          // code, as in the detail line. It also holds the unit of the instrument.
          if (iCodigo >= Con_Descriptor)
            Ejecuta(QStringLiteral("INSERT INTO KX_FIN_DESCRIPTOR (CODIGO_EMISOR, CODIGO_INSTRUMENTO, SERIE, "
                                   "FECHA_VIG, UNIDAD_MON) VALUES ('%1', '%2', '%3', '%4', '%5')")
                        .arg(l.sEmisor, l.sInstrumento, l.sNemotecnico, F(2000, 1, 1), l.sUnidad));
        }
      }
    } else if (f.sTabla == QLatin1String("FWD") || f.sTabla == QLatin1String("CURVA")) {
      // The curve table is filled without the bank and result columns, so both their names and
      // their values collapse to empty text. The two parts must be changed together or the INSERT
      // would have unequal lists.
      const bool bCurva = f.sTabla == QLatin1String("CURVA");
      Ejecuta(
          QStringLiteral("INSERT INTO %1 (Empresa, Transaccion, Folio_Interno, Cartera, Contraparte, "
                         "Moneda_Origen, Moneda_Conversion%2) VALUES ('%3', '%4', %5, 'CUI', 'BCO1', 'USD', 'CLP'%6)")
              .arg(bCurva ? "KX_TRA_FWD_CURVA" : "KX_TRA_FWD",
                   bCurva ? "" : ", Banco_Abono, Cta_Banco_Abono, Banco_Cargo, Cta_Banco_Cargo, Motivo_Omd", sEmpresa,
                   f.sTransaccion_Operacion)
              .arg(f.iFolio_Operacion)
              .arg(bCurva ? QString() : QStringLiteral(", 'BANCO2', 'CTA-CLP', 'BANCO2', 'CTA-CLP', 'ENTF'")));
    }
  }

  // Writes one planted flow as its row of KX_TES_EGRING, exactly as x describes it; the oracle
  // later compares against the same x.
  void Planta_Flujo_De(const TPlantado& x) {
    const TPata& p = x.pata;
    // An empty text becomes an unquoted NULL rather than an empty string; anything else is quoted.
    auto txt = [](const QString& s) { return s.isEmpty() ? QStringLiteral("NULL") : "'" + s + "'"; };
    // A flow paid in part was paid on its due date at 15:30 (15.5 / 24 of a day), so the stored
    // date has a time of day. Half of each amount is written as paid.
    const QString sPago = x.bParcial ? "'" + x.dVence.Suma_Dias(15.5 / 24).Texto_Almacen() + "'" : "NULL";
    // An arg call with several texts takes at most nine, hence the split: %1 to %9 in the first,
    // %10 to %18 in the second and %19 in the last.
    Ejecuta(QStringLiteral(
                "INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, FECHA_MOV, "
                "MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, FECHA_PAGO, "
                "TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, NEMOTECNICO, MONEDA_CARTERA, CODIGO_BANCO, "
                "CUENTA_BANCO, INTERESES_UM, AMORTIZACION_UM, SALDO_INSOLUTO, VALOR_NOMINAL) VALUES ('%1', '%2', '%3', "
                "'%4', '%5', '%6', %7, %8, %9, %10, %11, %12, %13, %14, %15, %16, '%17', %18, %19, 0, 0, 0, 0)")
                .arg(x.sEmpresa, p.sTransaccion, p.sFolio, p.sTipo, x.sCartera, x.dVence.Texto_Almacen(),
                     QString::number(p.fUM, 'f', 4), QString::number(x.fMC, 'f', 4),
                     QString::number(x.bParcial ? p.fUM / 2 : 0, 'f', 4))
                .arg(QString::number(x.bParcial ? x.fMC / 2 : 0, 'f', 4), sPago, txt(p.sTransaccion_Omd),
                     p.iFolio_Omd ? QString::number(p.iFolio_Omd) : QStringLiteral("NULL"),
                     p.iItem ? QString::number(p.iItem) : QStringLiteral("NULL"),
                     p.iCupon ? QString::number(p.iCupon) : QStringLiteral("NULL"), txt(p.sNemotecnico), p.sMoneda_MC,
                     txt(x.sBanco))
                .arg(txt(x.sCuenta)));
  }

  // ---- What the screens list.

  TFiltros_Pagos Filtros() const {
    // The same filters serve both screens and both copies, so differences between listings come
    // from the screens and not from what was asked.
    const TCaso& c = GetParam();
    TFiltros_Pagos f;
    f.sCartera = sCartera_;
    f.bConsolida = c[kCarteras] == Consolidada;
    // Replaces the portfolio by the word for all; which ones are meant comes from the rows planted
    // in KX_SYS_PARAM_EMPRESA for the run.
    if (f.bConsolida) f.sCartera = QStringLiteral("CONSOLIDA");
    f.bCompras_Ventas = true;
    f.bPendientes = c[kPendientes];
    f.dDesde = dDesde_;
    f.dHasta = dHasta_;
    return f;
  }

  // The row of a planted flow among the screen's rows: by what the screen shows of it.
  template <class TFila>
  static std::vector<int> Filas_De(const std::vector<TFila>& filas, const TPlantado& x) {
    // Returns positions in the screen's list: none when not listed, one when right, more when
    // listed twice. The unit is part of the match because the two legs of the spot share
    // transaction, folio and movement type and differ only in USD and EUR.
    std::vector<int> v;
    for (size_t i = 0; i < filas.size(); ++i) {
      const TFila& f = filas[i];
      if (f.sEmpresa.trimmed() == x.sEmpresa && f.sCartera.trimmed() == x.sCartera &&
          f.sTransaccion.trimmed() == x.pata.sTransaccion && f.sFolio_Interno.trimmed() == x.pata.sFolio &&
          f.sTipo_Movimiento.trimmed() == x.pata.sTipo && f.sMoneda_Instrum.trimmed() == x.pata.sUnidad_Fila)
        v.push_back(static_cast<int>(i));
    }
    return v;
  }
  // Rows of the flow's folio and movement type in a unit no leg of it shows: a flow listed in the
  // wrong money.
  template <class TFila>
  int Filas_En_Otra_Unidad(const std::vector<TFila>& filas, const TPlantado& x) const {
    int n = 0;
    for (const TFila& f : filas) {
      if (f.sEmpresa.trimmed() != x.sEmpresa || f.sCartera.trimmed() != x.sCartera ||
          f.sTransaccion.trimmed() != x.pata.sTransaccion || f.sFolio_Interno.trimmed() != x.pata.sFolio ||
          f.sTipo_Movimiento.trimmed() != x.pata.sTipo)
        continue;
      // For the dollar leg of the spot, the euro row has the same folio and type but belongs to
      // the sibling leg and is not counted. A third row in pesos would match no leg and would
      // count.
      bool bDe_Una_Pata = false;
      for (const TPlantado& y : plantados_)
        if (y.sEmpresa == x.sEmpresa && y.sCartera == x.sCartera && y.pata.sFolio == x.pata.sFolio &&
            y.pata.sTipo == x.pata.sTipo && y.pata.sTransaccion == x.pata.sTransaccion &&
            f.sMoneda_Instrum.trimmed() == y.pata.sUnidad_Fila)
          bDe_Una_Pata = true;
      if (!bDe_Una_Pata) ++n;
    }
    return n;
  }

  // The amount the screen shows for the row, which is also the amount the paths enter as paid: 100
  // for a coupon in UF, but 3,831,000 for the pacto purchase of 100 UF due on 15/03/2025.
  double UM_Fila(const TPlantado& x) const { return x.pata.bFila_En_MC ? x.fMC : x.pata.fUM; }

  template <class TFila>
  void Verifica_Listado(const std::vector<TFila>& filas, const char* sPantalla) {
    // Goes over all planted flows, not only the targets, so bystanders are checked to be absent.
    for (const TPlantado& x : plantados_) {
      SCOPED_TRACE(std::string(sPantalla) + " " + x.sEmpresa.toStdString() + "/" + x.sCartera.toStdString() + " " +
                   x.pata.sTransaccion.toStdString() + " " + x.pata.sTipo.toStdString() + " " +
                   x.pata.sMoneda_MC.toStdString());
      const std::vector<int> v = Filas_De(filas, x);
      EXPECT_EQ(v.size(), x.bListado ? 1u : 0u);
      EXPECT_EQ(Filas_En_Otra_Unidad(filas, x), 0);
      // The amount is compared only when the row is unique; with none or two there is no single
      // row to read, and the count has already failed.
      if (v.size() == 1) EXPECT_NEAR(filas[v[0]].fMonto_UM_Movimiento, UM_Fila(x), 0.005);
    }
  }

  // ---- What the flows hold.

  // Every column of every flow, one text a flow, in a fixed order.
  QStringList Libro() {
    // NULL columns are replaced before joining, because in SQL a text joined with NULL is NULL and
    // group_concat would drop that flow. Sorting by the whole text puts the key first; a payment
    // does not change the key, so a flow keeps its position and before and after can be compared
    // by index.
    const QString t = Valor(
        "SELECT group_concat(x, '\n') FROM (SELECT EMPRESA || '|' || CARTERA || '|' || TRANSACCION || '|' || "
        "FOLIO_INTERNO || '|' || TIPO_MOVIMIENTO || '|' || COALESCE(MONEDA_CARTERA, '') || '|' || "
        "COALESCE(FECHA_PAGO, 'NULL') || '|' || printf('%.6f', MONTO_UM_PAGADO) || '|' || printf('%.6f', "
        "MONTO_MC_PAGADO) || '|' || COALESCE(CODIGO_BANCO, '') || '|' || COALESCE(CUENTA_BANCO, '') || '|' || "
        "printf('%.4f', MONTO_UM_MOVIMIENTO) || '|' || printf('%.4f', MONTO_MC_MOVIMIENTO) || '|' || FECHA_MOV AS x "
        "FROM KX_TES_EGRING ORDER BY 1)");
    return t.split('\n');
  }
  // Must repeat the first six columns of Libro in their order. The bar at the end closes the
  // currency, so the key matches as a whole prefix.
  static QString Clave_Libro(const TPlantado& x) {
    return x.sEmpresa + "|" + x.sCartera + "|" + x.pata.sTransaccion + "|" + x.pata.sFolio + "|" + x.pata.sTipo + "|" +
           x.pata.sMoneda_MC + "|";
  }

  struct TPago_Leido {
    bool bHay = false;
    QString sFecha;
    double fUM = 0, fMC = 0;
    QString sBanco, sCuenta;
  };
  // Reads the payment of one flow, found by the same six columns as the key. They identify a
  // single row since legs that share a folio differ in type or currency.
  TPago_Leido Pago_De(const TPlantado& x) {
    const QString t =
        Valor(QStringLiteral("SELECT COALESCE(FECHA_PAGO, 'NULL') || '|' || printf('%.6f', "
                             "MONTO_UM_PAGADO) || '|' || printf('%.6f', MONTO_MC_PAGADO) || '|' || "
                             "COALESCE(CODIGO_BANCO, '') || '|' || COALESCE(CUENTA_BANCO, '') FROM "
                             "KX_TES_EGRING WHERE EMPRESA = '%1' AND CARTERA = '%2' AND TRANSACCION = "
                             "'%3' AND FOLIO_INTERNO = '%4' AND TIPO_MOVIMIENTO = '%5' AND "
                             "MONEDA_CARTERA = '%6'")
                  .arg(x.sEmpresa, x.sCartera, x.pata.sTransaccion, x.pata.sFolio, x.pata.sTipo, x.pata.sMoneda_MC));
    TPago_Leido p;
    const QStringList c = t.split('|');
    // Without the five expected fields there is no row to read and bHay stays false, which the
    // caller asserts on.
    if (c.size() < 5) return p;
    p.bHay = true;
    p.sFecha = c[0];
    p.fUM = c[1].toDouble();
    p.fMC = c[2].toDouble();
    p.sBanco = c[3].trimmed();
    p.sCuenta = c[4].trimmed();
    return p;
  }

  // Pesos have no decimals, so a rounding of half a peso is accepted; other currencies get half a
  // cent. For large amounts the second term takes over, from about 5.1 million units, to allow for
  // floating-point error.
  static double Tolerancia(const QString& sMoneda, double v) {
    return sMoneda == kCLP ? 0.51 : std::max(0.0051, std::abs(v) * 1e-9);
  }

  // The flows the path acted on hold their expected payment; every other flow is as it was.
  void Verifica_Libro(const QStringList& antes) {
    const QStringList despues = Libro();
    // The paths must neither add nor delete flows; with another count the comparison by index
    // would mean nothing.
    ASSERT_EQ(despues.size(), antes.size());
    for (qsizetype i = 0; i < antes.size(); ++i) {
      // Stays null for bystanders and for listed flows the path left alone; those rows must be
      // identical in every column.
      const TPlantado* x = nullptr;
      for (const TPlantado& p : plantados_)
        if (antes[i].startsWith(Clave_Libro(p)) && p.bActuado) x = &p;
      if (!x) {
        EXPECT_EQ(despues[i].toStdString(), antes[i].toStdString()) << "un flujo que el camino no toca cambió";
        continue;
      }
      SCOPED_TRACE(Clave_Libro(*x).toStdString());
      const TPago_Leido p = Pago_De(*x);
      ASSERT_TRUE(p.bHay);
      // The path tried this flow and was refused, so the whole row has to be as before, its
      // account included.
      if (!x->bPagado) {
        EXPECT_EQ(despues[i].toStdString(), antes[i].toStdString()) << "el flujo debía quedar como estaba";
        continue;
      }
      // Only the first ten characters of the stored date are compared, so a time of day after them
      // makes no difference.
      EXPECT_EQ(p.sFecha.left(10).toStdString(), x->dPago.Texto_Almacen().left(10).toStdString());
      // A millionth of the amount is allowed because an UM worked back from a rounded MC does not
      // return exactly.
      EXPECT_NEAR(p.fUM, x->fUM_Pagado, std::max(0.0051, std::abs(x->fUM_Pagado) * 1e-6));
      EXPECT_NEAR(p.fMC, x->fMC_Pagado, Tolerancia(x->sMoneda_Pago, x->fMC_Pagado));
      EXPECT_EQ(p.sBanco.toStdString(), x->sBanco_Pago.toStdString());
      EXPECT_EQ(p.sCuenta.toStdString(), x->sCuenta_Pago.toStdString());
    }
  }

  // The expected payment of a flow paid in full (or of the UM given) in the currency on the day.
  static void Espera_Pago(TPlantado& x, TFecha dPago, double fUM, const QString& sDe, const QString& sMoneda,
                          double fUM_Pagado, const QString& sBanco, const QString& sCuenta) {
    // fUM in sDe is what gets converted into the paid MC, while fUM_Pagado is what the row must
    // store as UM. They differ when everything is marked paid without "MOVTO_CAJA", where the MC
    // is passed in its own currency and so stays as it was.
    x.bPagado = true;
    x.dPago = dPago;
    x.fUM_Pagado = fUM_Pagado;
    // Uses the rate of the payment day: 100 UF due on 15/03/2025 and paid on 31/03/2025 must give
    // 3,847,000 pesos, not the 3,831,000 of the due date.
    x.fMC_Pagado = Convierte(fUM, sDe, sMoneda, dPago);
    x.sMoneda_Pago = sMoneda;
    x.sBanco_Pago = sBanco;
    x.sCuenta_Pago = sCuenta;
  }

  // ---- The paths.

  void Pagos_Paga(TPagos_Tesoreria& pagos, int iCamino, bool bMovto) {
    // Drives the payments screen for the listed flows and records what each must hold; nothing is
    // saved here, the caller does that with Graba.
    if (iCamino == Marca_Todo) {
      pagos.Marca_Todo_Pagado(dHasta_);
      for (TPlantado& x : plantados_) {
        if (!x.bListado) continue;
        x.bActuado = true;
        if (x.bParcial) continue;  // a paid row is not paid again
        // With the switch the shown amount is converted to the account's currency on the last day
        // of the range. Without it the row's MC is taken as it stands: 100 UF due on 15/03/2025
        // marked paid on the 31st keep 3,831,000 pesos, while the detail paths below expect
        // 3,847,000.
        if (bMovto)
          Espera_Pago(x, dHasta_, UM_Fila(x), x.pata.sUnidad_Fila, Moneda_Cuenta(x.pata), UM_Fila(x), x.sBanco,
                      x.sCuenta);
        else
          Espera_Pago(x, dHasta_, x.fMC, x.pata.sMoneda_MC, x.pata.sMoneda_MC, UM_Fila(x), x.sBanco, x.sCuenta);
      }
      return;
    }
    for (TPlantado& x : plantados_) {
      if (!x.bListado) continue;
      // The rows are read again for each flow because the previous payment may have changed the
      // grid. A flow found no times or twice has already failed in Verifica_Listado and is passed
      // over.
      const std::vector<int> v = Filas_De(Filas_Pagos(pagos), x);
      if (v.size() != 1) continue;
      x.bActuado = true;
      // Pago and Cuenta_Banco work on the current row, so it has to be set first.
      pagos.Filas.Actual(v[0]);
      // The paid MC is in the currency of the account only under "MOVTO_CAJA"; otherwise it stays
      // in the flow's own.
      const QString sMoneda = bMovto ? Moneda_Cuenta(x.pata) : x.pata.sMoneda_MC;
      // The full amount of the row, also for a flow already paid in part: paying it in the detail
      // replaces the half payment.
      const double fUM = UM_Fila(x);
      // Rounded as a person would type it: 100 UF on 31/03/2025 into a dollar account are
      // 3,847,000 / 947, typed as 4,062.30.
      const double fMC = Redondea(Convierte(fUM, x.pata.sUnidad_Fila, sMoneda, dHasta_), sMoneda == kCLP ? 0 : 2);
      // The account the amounts are first proposed for, in another currency than the case's, and
      // the case's account the row ends with.
      const QString sCaso = Moneda_Cuenta(x.pata), sOtra = sCaso == kUSD ? kCLP : kUSD;
      pagos.Pago(
          [&](TEditor_Pago& e) {
            e.Abre();
            // The amounts are first worked out for BANCO2 in the other currency, so a later change
            // of account that failed to convert again would leave an MC of the wrong currency.
            if (Camino_Cambia_Cuenta(iCamino)) {
              e.Sale_Banco("BANCO2");
              e.Sale_Cuenta(Cuenta_De(sOtra));
            }
            // The date goes in before the amounts, because the conversion needs the rate of that
            // day.
            e.Sale_Fecha(dHasta_);
            // The MC is entered after the UM, so it is the last word and the oracle must follow it
            // rather than the conversion.
            if (iCamino == Detalle_MC) {
              e.Sale_Monto_UM(fUM);
              e.Sale_Monto_MC(fMC);
            } else {
              e.Sale_Monto_UM(fUM);
            }
            if (iCamino == Cuenta_Tecleada) {
              e.Sale_Banco("BANCO1");
              e.Sale_Cuenta(Cuenta_De(sCaso));
            } else if (iCamino == Cuenta_Buscada) {
              // The bank is put straight into the row and only the account comes from the search.
              e.Fila.sCodigo_Banco = "BANCO1";
              const QString sBuscada = Cuenta_De(sCaso);
              // The answer to the search dialog has to be queued before Busca_Cuenta opens it. The
              // account is captured by value, so the script does not depend on when it runs.
              dialogos->Guion<TBusqueda>([sBuscada](TBusqueda& b) {
                b.Posiciona("Nro_Cuenta", sBuscada);
                return int(mrOk);
              });
              // The fixture's holders are identities: the search finds the account.
              EXPECT_TRUE(e.Busca_Cuenta()) << "la búsqueda no halló " << sBuscada.toStdString();
            }
            return mrOk;
          },
          dHasta_);
      // The two legs of a currency deal share the row key the screen returns to: the row again.
      pagos.Filas.Actual(v[0]);
      if (iCamino == Cuenta_Banco_Despues)
        pagos.Cuenta_Banco([&](TBanco_Cuenta_Pago& b) {
          b.sBanco = "BANCO1";
          b.sCuenta = Cuenta_De(sCaso);
          return int(mrOk);
        });
      if (Camino_Cambia_Cuenta(iCamino)) {
        // Whatever account the row ends with (a search restricted to the operation's currency
        // may offer another), its paid MC is in that account's currency under "MOVTO_CAJA", and in
        // the flow's own otherwise.
        const TFila_Pago& f = pagos.Filas.Fila(v[0]);
        const QString sCuenta = f.sCuenta_Banco.trimmed();
        // "CTA-USD" gives "USD". The account is read from the row and not assumed, so the check is
        // that currency and amount agree with each other.
        const QString sMoneda_Final = bMovto ? sCuenta.mid(4) : x.pata.sMoneda_MC;
        Espera_Pago(x, dHasta_, fUM, x.pata.sUnidad_Fila, sMoneda_Final, fUM, f.sCodigo_Banco.trimmed(), sCuenta);
      } else if (iCamino == Detalle_MC) {
        // Written by hand instead of through Espera_Pago, since the typed MC is itself the
        // expected value and must not be converted again.
        x.bPagado = true;
        x.dPago = dHasta_;
        x.fMC_Pagado = fMC;
        x.sMoneda_Pago = sMoneda;
        // The typed MC gives the UM back in its unit (under "MOVTO_CAJA" the UM stays).
        x.fUM_Pagado = bMovto ? fUM : Convierte(fMC, sMoneda, x.pata.sUnidad_Fila, dHasta_);
        x.sBanco_Pago = x.sBanco;
        x.sCuenta_Pago = x.sCuenta;
      } else {
        Espera_Pago(x, dHasta_, fUM, x.pata.sUnidad_Fila, sMoneda, fUM, x.sBanco, x.sCuenta);
      }
    }
  }

  // Copies the grid into a vector, so that Filas_De can search the rows of either screen in the
  // same way.
  static std::vector<TFila_Pago> Filas_Pagos(const TPagos_Tesoreria& pagos) {
    std::vector<TFila_Pago> v;
    for (int i = 0; i < pagos.Filas.Filas(); ++i) v.push_back(pagos.Filas.Fila(i));
    return v;
  }

  // The settlement of the first listed flow through BANCO1 in the case's account currency; its
  // proposal (or half its UM, edited) is checked against the oracle. False when not settled.
  bool Liquida(const QString& sPid, int iCamino, bool bGraba, TPlantado** liquidado = nullptr) {
    // Goes through selection, opening, amounts, acceptance and, if asked, saving. Each early
    // return leaves bPagado false, so a refused settlement is expected to change nothing.
    const bool bEditada = iCamino == Liquida_Editada;
    bSin_Tasa_Rechaza_ = false;
    TSeleccion_Liquidaciones s(sPid);
    EXPECT_TRUE(s.Selecciona(Filtros(), true, dHasta_));
    const std::vector<TFila_Liquidacion> filas = s.Filas(true);
    TPlantado* x = nullptr;
    // One flow is settled per call, the first listed. In a consolidated case or a deal of two legs
    // the others stay unmarked and must remain untouched.
    for (TPlantado& p : plantados_)
      if (p.bListado && !x) x = &p;
    if (!x) return false;
    const std::vector<int> v = Filas_De(filas, *x);
    if (v.size() != 1) return false;
    // Set before the settlement is opened, so that the caller can find the flow even if it is
    // refused.
    x->bActuado = true;
    if (liquidado) *liquidado = x;
    const QList<int> marcas{v[0]};
    // A flow already paid does not open as a new settlement; the caller then looks for the box
    // that says why.
    if (Abre_Liquidacion(filas, marcas, v[0]) != TApertura_Liquidacion::Nueva) return false;
    TLiquidacion_Det det(sPid, dHasta_);
    det.Carga_Nueva(filas, marcas);
    const QString sMoneda = Moneda_Cuenta(x->pata);
    // Proposed first for an account in another currency, then the case's account typed.
    const bool bCambia = iCamino == Liquida_Cuenta_Cambiada;
    // The account is in place before the date is entered, since the proposed amounts are in its
    // currency.
    det.sBanco = bCambia ? "BANCO2" : "BANCO1";
    det.sCuenta = Cuenta_De(bCambia ? (sMoneda == kUSD ? kCLP : kUSD) : sMoneda);
    EXPECT_TRUE(det.Sale_Fecha(dLiquida_)) << Mensajes().join(" / ").toStdString();
    if (bCambia) {
      // Entered field by field with the Sale_ calls, unlike the first account, because the change
      // has to convert the amounts already proposed.
      det.sBanco = "BANCO1";
      det.Sale_Banco();
      det.sCuenta = Cuenta_De(sMoneda);
      det.Sale_Cuenta();
    }
    TFecha dPago = dLiquida_;
    if (iCamino == Liquida_Fecha_Sin_Tasa) {
      // Moved to a day without a rate: refused unless the flow is already in the account's currency.
      dPago = dSin_Tasa_;
      // The result is not checked here: what matters is that Acepta refuses later, and the test
      // looks at that.
      det.Sale_Fecha(dPago);
      // A flow in UF needs a rate to reach an account in pesos and is refused; a dividend in pesos
      // paid into a peso account needs none and goes through on the new date.
      bSin_Tasa_Rechaza_ = x->pata.sUnidad_Fila != sMoneda;
    }
    double fUM = UM_Fila(*x);
    if (bEditada && !det.Detalle.empty()) {
      // Works on a copy of the detail line and hands it back with Fija_Pago, so the settlement
      // changes only at that call.
      TDetalle_Liquidacion d = det.Detalle.front();
      TPago_Liquidacion pago(d, det);
      pago.Abre();
      // A coupon of 100 UF is settled for 50; on 15/03/2025 in pesos that must store 50 UF and
      // 1,915,500.
      fUM = fUM / 2;
      pago.Sale_Monto_UM(fUM);
      det.Fija_Pago(0, d);
    }
    if (!det.Acepta()) return false;
    Espera_Pago(*x, dPago, fUM, x->pata.sUnidad_Fila, sMoneda, fUM, "BANCO1", Cuenta_De(sMoneda));
    // The oracle's amount is rounded to the decimals of the account's currency, as a settled
    // amount is a sum of real money.
    x->fMC_Pagado = Redondea(x->fMC_Pagado, sMoneda == kCLP ? 0 : 2);
    // For the races: the settlement is accepted but not yet saved, so that the other copy can
    // write in between.
    if (!bGraba) return true;
    return Graba_Liquidaciones(sPid, sPid.toDouble(), QStringLiteral("Mantenedor de Liquidaciones")).Completa();
  }

  // Queues the reason for the annulment; it must be called before Anula_Liquidacion, which asks
  // for it.
  void Responde_Anulacion() {
    dialogos->Guion<TPedido_Motivo_Anulacion>([](TPedido_Motivo_Anulacion& p) {
      p.sCodigo_Motivo = "ERR";
      p.sObservacion = "PRUEBA";
      return mrOk;
    });
  }

  // Keys of two runs, standing for two copies of the program working on the same database.
  const QString kPid_A = QStringLiteral("6161"), kPid_B = QStringLiteral("6262");
  const TForma* forma_ = nullptr;
  TFecha dSin_Tasa_;  // a day after the due date without any rate
  // Set by each call of Liquida and read by the test to know whether a refusal was due.
  bool bSin_Tasa_Rechaza_ = false;
  TFecha dDesde_, dHasta_, dVence_, dLiquida_;
  QString sCartera_;
  std::vector<TPlantado> plantados_;
};

// One case from listing to ledger. The flows are copied as text before the path runs, the branch
// of the path checks the screen and its messages, and Verifica_Libro at the end compares every
// flow.
TEST_P(EspacioFlujos, ListaPagaYLiquidaSegunElOraculo) {
  const TCaso& c = GetParam();
  SCOPED_TRACE(forma_->sNombre);
  const bool bMovto = c[kMovto];
  // Planted here and not in SetUp, so the tables are unloaded once more before anything reads the
  // switch.
  if (bMovto) Planta_Bandera("MOVTO_CAJA");
  Descarga_Todas_Las_Tablas();
  // Taken after all planting and before the path, so any difference later is the path's doing.
  const QStringList antes = Libro();
  const int iCamino = c[kCamino];
  const QString sTitulo = QStringLiteral("Mantenedor de Liquidaciones");

  if (iCamino == Marca_Todo || iCamino == Detalle_UM || iCamino == Detalle_MC || Camino_Cambia_Cuenta(iCamino)) {
    TPagos_Tesoreria pagos{kPid_A};
    // The screen object gets the switch by hand, besides the row planted in the database.
    pagos.bMovto_Caja = bMovto;
    pagos.Filtros = Filtros();
    pagos.dApertura = dHasta_;
    ASSERT_TRUE(pagos.Seleccion()) << Mensajes().join(" / ").toStdString();
    // The listing is checked before paying, since a payment changes the rows it would compare.
    Verifica_Listado(Filas_Pagos(pagos), "pagos");
    Pagos_Paga(pagos, iCamino, bMovto);
    const TResultado_Grabacion r = pagos.Graba();
    // Mensajes empties the list of boxes, so it is read once and kept for both checks.
    const QStringList m = Mensajes();
    EXPECT_TRUE(r.Completa()) << m.join(" / ").toStdString();
    EXPECT_FALSE(m.join(" ").contains("No se encontro Cuenta")) << m.join(" / ").toStdString();
  } else if (Camino_Liquida(iCamino)) {
    {
      // A selection of its own, closed before Liquida makes another under the same key.
      TSeleccion_Liquidaciones s(kPid_A);
      ASSERT_TRUE(s.Selecciona(Filtros(), true, dHasta_));
      Verifica_Listado(s.Filas(true), "liquidaciones");
    }
    const bool bLiquida = Liquida(kPid_A, iCamino, true);
    const QStringList m = Mensajes();
    // Liquida marks at most one flow, so this finds it, or stays null when nothing was listed.
    TPlantado* x = nullptr;
    for (TPlantado& p : plantados_)
      if (p.bActuado) x = &p;
    if (x && x->bParcial) {
      // A flow paid in part is refused, untouched.
      EXPECT_FALSE(bLiquida);
      EXPECT_TRUE(m.contains("No se pueden liquidar registros que estan pagados")) << m.join(" / ").toStdString();
      x->bPagado = false;
    } else if (x && iCamino == Liquida_Fecha_Sin_Tasa && bSin_Tasa_Rechaza_) {
      // No rate on the new date: "Aceptar" refuses with the conversion's box; nothing is settled.
      EXPECT_FALSE(bLiquida);
      EXPECT_TRUE(m.join(" ").contains("No se registra")) << m.join(" / ").toStdString();
      x->bPagado = false;
    } else if (x) {
      EXPECT_TRUE(bLiquida) << m.join(" / ").toStdString();
    }
    if (iCamino == Anula_Y_Liquida && x && bLiquida) {
      // Annulled from its summary row (listed without the pending filter, which leaves a settled
      // flow out), the flow is unpaid and payable again.
      TSeleccion_Liquidaciones s(kPid_A);
      TFiltros_Pagos f = Filtros();
      f.bPendientes = false;
      ASSERT_TRUE(s.Selecciona(f, false, dHasta_));
      const std::vector<TFila_Liquidacion> vista = s.Filas(false);
      int iResumen = -1;
      for (size_t i = 0; i < vista.size(); ++i)
        if (vista[i].Resumen()) iResumen = static_cast<int>(i);
      ASSERT_GE(iResumen, 0);
      // The answer is queued ahead of the call that opens the dialog.
      Responde_Anulacion();
      ASSERT_TRUE(Anula_Liquidacion(vista[iResumen], sTitulo)) << Mensajes().join(" / ").toStdString();
      // Read from the database right after the annulment. The bank must be empty because flows of
      // the settling paths are planted without an account.
      const TPago_Leido p = Pago_De(*x);
      EXPECT_EQ(p.sFecha, "NULL");
      EXPECT_EQ(p.fUM, 0);
      EXPECT_EQ(p.fMC, 0);
      EXPECT_EQ(p.sBanco, "");
      // Clears the mark of the first round. The second Liquida picks the first listed flow again,
      // the same one, and its expectations are what the final check uses.
      for (TPlantado& y : plantados_) y.bActuado = false;
      EXPECT_TRUE(Liquida(kPid_A, Liquida_Propuesta, true)) << Mensajes().join(" / ").toStdString();
    }
  } else if (iCamino == Otro_Paga_Sin_Banco || iCamino == Otro_Paga_Con_Banco) {
    // This copy builds its settlement; another pays the flow and saves; this copy's save is told.
    TPlantado* x = nullptr;
    // Built but not saved; x is set only if a flow was found to settle.
    const bool bLista = Liquida(kPid_A, Liquida_Propuesta, false, &x);
    if (!x) {
      EXPECT_FALSE(bLista);
    } else {
      ASSERT_TRUE(bLista) << Mensajes().join(" / ").toStdString();
      TPagos_Tesoreria otra{kPid_B};
      otra.Filtros = Filtros();
      otra.dApertura = dHasta_;
      ASSERT_TRUE(otra.Seleccion());
      const std::vector<int> v = Filas_De(Filas_Pagos(otra), *x);
      // Every kind the settlement screen lists is also listed by the payments screen, so the other
      // copy must see this flow once.
      ASSERT_EQ(v.size(), 1u);
      otra.Filas.Actual(v[0]);
      const bool bBanco = iCamino == Otro_Paga_Con_Banco;
      const double fUM = UM_Fila(*x);
      otra.Pago(
          [&](TEditor_Pago& e) {
            e.Abre();
            e.Sale_Fecha(dHasta_);
            e.Sale_Monto_UM(fUM);
            if (bBanco) {
              e.Sale_Banco("BANCO2");
              e.Sale_Cuenta(Cuenta_De(kCLP));
            }
            return mrOk;
          },
          dHasta_);
      EXPECT_TRUE(otra.Graba().Completa()) << Mensajes().join(" / ").toStdString();
      // Replaces the expectation left by Liquida: the other copy saved first, so its payment is
      // the one that stands. The MC is in the flow's own currency even with a peso account, as
      // "MOVTO_CAJA" is off in a race.
      Espera_Pago(*x, dHasta_, fUM, x->pata.sUnidad_Fila, x->pata.sMoneda_MC, fUM, bBanco ? "BANCO2" : "",
                  bBanco ? Cuenta_De(kCLP) : "");
      // Drops the other copy's boxes, so what is read next belongs to the save that must be
      // refused.
      Mensajes();
      const TResultado_Liquidaciones r = Graba_Liquidaciones(kPid_A, 6161, sTitulo);
      const QStringList m = Mensajes();
      EXPECT_FALSE(r.Completa());
      EXPECT_TRUE(m.join(" ").contains("Seleccione nuevamente")) << m.join(" / ").toStdString();
      // The refused save must not leave a settlement behind without its flow.
      EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_EGRING_LIQUIDACION"), "0");
    }
  } else if (iCamino == Otro_Liquida) {
    // This copy marks every row paid; another settles the first flow and saves; this copy's save
    // writes the others and is told about that one.
    TPagos_Tesoreria pagos{kPid_A};
    pagos.Filtros = Filtros();
    pagos.dApertura = dHasta_;
    ASSERT_TRUE(pagos.Seleccion());
    Verifica_Listado(Filas_Pagos(pagos), "pagos");
    // The rows are marked in memory and their expectations written to plantados_; the save comes
    // after the other copy's.
    Pagos_Paga(pagos, Marca_Todo, false);
    // Keeps those expectations, because Liquida overwrites the ones of the flow it settles.
    std::vector<TPlantado> pagados = plantados_;
    for (TPlantado& y : plantados_) y.bActuado = false;
    TPlantado* x = nullptr;
    // bListado speaks of the payments screen in this path, so whether the settlement screen shows
    // the flow has to be asked apart. If not, nothing is settled and this copy meets no conflict.
    const bool bLiquida = Listada_En_Liquidaciones() && Liquida(kPid_B, Liquida_Propuesta, true, &x);
    Mensajes();
    const TResultado_Grabacion r = pagos.Graba();
    const QStringList m = Mensajes();
    // Flows the other copy did not settle get back the expectation of the marked payment; the
    // settled one keeps that of the settlement, since it was saved first.
    for (size_t i = 0; i < plantados_.size(); ++i)
      if (!plantados_[i].bActuado) plantados_[i] = pagados[i];
    if (bLiquida) {
      // Exactly one row was changed by the other copy; the rest are saved, which the ledger check
      // confirms.
      EXPECT_EQ(r.iCambiadas, 1);
      EXPECT_TRUE(m.join(" ").contains("Seleccione nuevamente")) << m.join(" / ").toStdString();
    } else {
      // Without a settlement in between, the save must go through whole.
      EXPECT_TRUE(r.Completa()) << m.join(" / ").toStdString();
    }
  }
  Verifica_Libro(antes);
}

INSTANTIATE_TEST_SUITE_P(Casos, EspacioFlujos, ::testing::ValuesIn(Casos()),
                         [](const ::testing::TestParamInfo<TCaso>& i) {
                           // The index comes first because googletest requires unique names, and
                           // two cases could share all their values.
                           return std::to_string(i.index) + "_" + Nombre(i.param);
                         });

// How many cases the generator made, and that they cover every pair of values.
TEST(EspacioFlujosGenerador, CubreCadaParDeValores) {
  // Checks the generator itself: a fault there would quietly leave combinations untested while the
  // cases above still pass.
  const std::vector<TCaso>& casos = Casos();
  std::set<std::array<int, 4>> cubiertos;
  for (const TCaso& c : casos) {
    EXPECT_TRUE(Valido(c));
    for (int d1 = 0; d1 < kDims; ++d1)
      for (int d2 = d1 + 1; d2 < kDims; ++d2) cubiertos.insert({d1, c[d1], d2, c[d2]});
  }
  // iPares counts every pair of values, 1,254 in all, whether or not a valid case can hold it;
  // iFactibles counts those found in some case.
  int iPares = 0, iFactibles = 0;
  for (int d1 = 0; d1 < kDims; ++d1)
    for (int d2 = d1 + 1; d2 < kDims; ++d2)
      for (int v1 = 0; v1 < Tamano(d1); ++v1)
        for (int v2 = 0; v2 < Tamano(d2); ++v2) {
          ++iPares;
          // Seven pairs have no valid case: each of the three races with MovtoCaja and with
          // PagadoEnParte, and AnulaYLiquida with PagadoEnParte.
          if (cubiertos.count({d1, v1, d2, v2})) ++iFactibles;
        }
  // Counted with the same condition as in Genera_Casos, so the figure printed is of triples whose
  // flow was really listed.
  std::set<std::array<int, 3>> triples;
  for (const TCaso& c : casos)
    if (c[kFecha] != Despues && !(c[kPendientes] && c[kParcial])) triples.insert({c[kForma], c[kCamino], c[kMovto]});
  std::cout << "Casos generados: " << casos.size() << " (pares cubiertos " << iFactibles << " de " << iPares
            << "; forma, camino y MOVTO_CAJA: " << triples.size() << " de " << Tamano(kForma) * Tamano(kCamino) * 2
            << ")\n";
  // The pairs left out are those no valid case can hold (a race with "MOVTO_CAJA" or a paid flow).
  EXPECT_GE(iFactibles, iPares - 2 * 9 - 2);
}

}  // namespace
