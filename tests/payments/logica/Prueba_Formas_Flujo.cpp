// Every shape of due flow, on the payments screen and on the settlement screen: listed once
// (with and without each filter that should list it), in its own currency and UM, and paid in
// full ("Marca Todo Pagado" and the save, with and without "MOVTO_CAJA", or one settlement of
// all its rows) it ends with its payment date, bank, account and a paid MC equal to its MC.
// Each shape runs with its code unknown, with the code's fixed-income definition, and with that
// definition and its series descriptor too. A change that keeps, drops or converts rows of
// these selections must pass this table.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Liquidaciones.h"
#include "Pagos_Prueba.h"
#include "Pagos_Tesoreria.h"

namespace {

// The order of the values matters, because each state adds to the one before it. Planta_Formas
// tests with >=, so Con_Descriptor also plants the definition. The int values travel as the test
// parameter.
enum TCodigo { Sin_Codigo = 0, Con_Definicion = 1, Con_Descriptor = 2 };

// A detail line of an operation.
struct TLinea {
  // The item number that TForma::iItem points to. In folio 630 the flow has item 2, so its own
  // line is the LH-2 one in UF, not the first line.
  int iItem;
  // sNemotecnico also serves as the series in the detail line, the definition and the descriptor,
  // which ties the three together. sUnidad is the currency of the line and the unit of the
  // descriptor.
  QString sTipo, sEmisor, sInstrumento, sNemotecnico, sUnidad;
};

// One flow of a shape, and what each screen must show of it.
struct TForma {
  // Labels the failures of this shape through SCOPED_TRACE. The table below sets the fields with
  // designated initializers, which C++ accepts only in declaration order, so moving a field here
  // breaks its entries.
  const char* sNombre;
  // The flow.
  QString sTransaccion, sFolio, sTipo = QStringLiteral("I");
  // Empty for the commitment, which has no instrument; for that reason its codigos list is empty
  // too.
  QString sNemotecnico = {};
  // The amounts as planted in the flow. They can differ from what the row shows: folio 604 has a
  // UM of 0 and an MC of 3,800,000, and its row must show 3,800,000 CLP.
  double fUM = 0, fMC = 0;
  QString sMoneda_Cartera = QStringLiteral("CLP");  // the currency of its MC
  // A flow without an operation passes the text NULL as its folio, not an empty string; the
  // dividend, the commitment and the fund distribution keep this default.
  QString sTransaccion_Omd = {}, sFolio_Omd = QStringLiteral("NULL");
  // An item of 0 means the flow names no detail line. With a single line (folio 616) the row still
  // takes that line's UF; with two (folio 617) it is due in its MC.
  int iItem = 0, iCupon = 0;
  // Its operation: "OMD" (KX_TRA_OMD with its lines), "FWD", "CURVA" or none.
  QString sOperacion = {};
  QString sTransaccion_Operacion = {};
  // Must be unique among the OMD shapes whatever their transaction, because Planta_Formas looks
  // for an existing operation by folio alone and skips both the header and the lines when it finds
  // one.
  int iFolio_Operacion = 0;
  // Planted only together with an OMD operation. A shape that shares another's operation, like the
  // peso leg of folio 611, leaves this and sOperacion empty.
  std::vector<TLinea> lineas = {};
  // The account it is paid through: its operation's (with "MOVTO_CAJA"), or its own when the
  // operation names none.
  bool bCuenta_Propia = false;
  // What the screens show: currency and UM of its row; whether the settlement screen lists it
  // (origins 1 to 9), with the descriptor only, or never.
  QString sMoneda;
  // Goes with sMoneda. When the row is in UF this is the flow's UM, such as 100; when the row
  // falls back to CLP it equals the MC, such as 3,800,000.
  double fUM_Fila;
  // En_Liquidaciones turns this into a yes or no for each code state. Shapes marked Nunca must
  // also stay unpaid after the settlement test.
  enum { Siempre, Con_Descriptor_Solo, Nunca } liquidacion = Siempre;
  // Filters that list it: issuers and instrument codes of all its rows, and those of a row that
  // only the code's definition (payments) or its descriptor (settlements) brings.
  QStringList emisores = {}, emisores_codigo = {};
  // Filtros_De builds its filters from these lists, so an issuer that no shape names is never
  // tried. The pacts leave their issuers empty although their lines carry EMI7, hence there is no
  // EMI7 filter.
  QStringList codigos = {}, codigos_codigo = {};
};

const QString kUF = QStringLiteral("UF"), kCLP = QStringLiteral("CLP"), kUSD = QStringLiteral("USD");

// The shapes each origin of the two selections exists for, and those that broke: the UM in UF
// is 38,000 CLP on the 31st, the USD 950 CLP.
const std::vector<TForma>& Formas() {
  // Built on the first call, when the currency constants above already exist, and shared by
  // reference afterwards. The amounts follow the two rates: 100 UF by 38,000 is 3,800,000, 50 UF
  // is 1,900,000, and 1,000 USD by 950 is 950,000. A change of rate in the fixture therefore has
  // to be carried into these figures. The dollar leg of folio 611 must come before the peso leg,
  // since it is the one that plants their common operation.
  static const std::vector<TForma> f = {
      {.sNombre = "cupon de bono seriado (pagos 1, liquidaciones 1)",
       .sTransaccion = "VCTO",
       .sFolio = "V601",
       .sNemotecnico = "BONO-S",
       .fUM = 100,
       .fMC = 3800000,
       .sTransaccion_Omd = "COMPRA",
       .sFolio_Omd = "601",
       .iItem = 1,
       .iCupon = 1,
       .sOperacion = "OMD",
       .sTransaccion_Operacion = "COMPRA",
       .iFolio_Operacion = 601,
       .lineas = {{1, "S", "EMI1", "BONO", "BONO-S", kUF}},
       .sMoneda = kUF,
       .fUM_Fila = 100,
       .liquidacion = TForma::Con_Descriptor_Solo,
       .emisores = {"EMI1"},
       .codigos = {"BONO-S"}},
      {.sNombre = "cupon de deposito (pagos 2, liquidaciones 1 o 2)",
       .sTransaccion = "VCTO",
       .sFolio = "V602",
       .sNemotecnico = "DPF-D",
       .fUM = 100,
       .fMC = 3800000,
       .sTransaccion_Omd = "COMPRA",
       .sFolio_Omd = "602",
       .iItem = 1,
       .iCupon = 1,
       .sOperacion = "OMD",
       .sTransaccion_Operacion = "COMPRA",
       .iFolio_Operacion = 602,
       .lineas = {{1, "D", "EMI2", "DPF", "DPF-D", kUF}},
       .sMoneda = kUF,
       .fUM_Fila = 100,
       .emisores = {"EMI2"},
       .codigos = {"DPF-D"}},
      {.sNombre = "compra con linea de detalle (pagos 3 y 7, liquidaciones 3 y 6)",
       .sTransaccion = "COMPRA",
       .sFolio = "603",
       .sTipo = "E",
       .sNemotecnico = "LH-C",
       .fUM = 100,
       .fMC = 3800000,
       .sTransaccion_Omd = "COMPRA",
       .sFolio_Omd = "603",
       .iItem = 1,
       .sOperacion = "OMD",
       .sTransaccion_Operacion = "COMPRA",
       .iFolio_Operacion = 603,
       .lineas = {{1, "S", "EMI1", "LH", "LH-C", kUF}},
       .sMoneda = kUF,
       .fUM_Fila = 100,
       .emisores = {"EMI1"},
       .codigos = {"LH-C"}},
      {.sNombre = "compra debida solo en MC (pagos 3 y 7, liquidaciones 3 y 6)",
       .sTransaccion = "COMPRA",
       .sFolio = "604",
       .sTipo = "E",
       .sNemotecnico = "LH-M",
       .fUM = 0,
       .fMC = 3800000,
       .sTransaccion_Omd = "COMPRA",
       .sFolio_Omd = "604",
       .iItem = 1,
       .sOperacion = "OMD",
       .sTransaccion_Operacion = "COMPRA",
       .iFolio_Operacion = 604,
       .lineas = {{1, "S", "EMI1", "LH", "LH-M", kUF}},
       .sMoneda = kCLP,
       .fUM_Fila = 3800000,
       .emisores = {"EMI1"},
       .codigos = {"LH-M"}},
      {.sNombre = "compra de dos lineas con el flujo en la segunda (pagos 3 y 7, liquidaciones 3 y 6)",
       .sTransaccion = "COMPRA",
       .sFolio = "630",
       .sTipo = "E",
       .sNemotecnico = "LH-2",
       .fUM = 100,
       .fMC = 3800000,
       .sTransaccion_Omd = "COMPRA",
       .sFolio_Omd = "630",
       .iItem = 2,
       .sOperacion = "OMD",
       .sTransaccion_Operacion = "COMPRA",
       .iFolio_Operacion = 630,
       .lineas = {{1, "D", "EMI9", "DPF", "DPF-9", kCLP}, {2, "S", "EMI1", "LH", "LH-2", kUF}},
       .sMoneda = kUF,
       .fUM_Fila = 100,
       .emisores = {"EMI9"},
       .emisores_codigo = {"EMI1"},
       .codigos = {"DPF-9"},
       .codigos_codigo = {"LH-2"}},
      {.sNombre = "compra sin item de una sola linea (pagos 7, liquidaciones 6)",
       .sTransaccion = "COMPRA",
       .sFolio = "616",
       .sTipo = "E",
       .sNemotecnico = "LH-U",
       .fUM = 100,
       .fMC = 3800000,
       .sTransaccion_Omd = "COMPRA",
       .sFolio_Omd = "616",
       .sOperacion = "OMD",
       .sTransaccion_Operacion = "COMPRA",
       .iFolio_Operacion = 616,
       .lineas = {{1, "S", "EMI1", "LH", "LH-U", kUF}},
       .sMoneda = kUF,
       .fUM_Fila = 100,
       .emisores = {"EMI1"},
       .codigos = {"LH-U"}},
      {.sNombre = "compra sin item de dos lineas: debida en MC (pagos 7, liquidaciones 6)",
       .sTransaccion = "COMPRA",
       .sFolio = "617",
       .sTipo = "E",
       .sNemotecnico = "LH-X",
       .fUM = 100,
       .fMC = 3800000,
       .sTransaccion_Omd = "COMPRA",
       .sFolio_Omd = "617",
       .sOperacion = "OMD",
       .sTransaccion_Operacion = "COMPRA",
       .iFolio_Operacion = 617,
       .lineas = {{1, "D", "EMI2", "DPF", "DPF-X", kCLP}, {2, "S", "EMI1", "LH", "LH-X", kUF}},
       .sMoneda = kCLP,
       .fUM_Fila = 3800000,
       .emisores = {"EMI2"},
       .codigos = {"DPF-X"}},
      {.sNombre = "venta (pagos 7, liquidaciones 6)",
       .sTransaccion = "VENTA",
       .sFolio = "605",
       .sNemotecnico = "BONO-V",
       .fUM = 50,
       .fMC = 1900000,
       .sTransaccion_Omd = "VENTA",
       .sFolio_Omd = "605",
       .iItem = 1,
       .sOperacion = "OMD",
       .sTransaccion_Operacion = "VENTA",
       .iFolio_Operacion = 605,
       .lineas = {{1, "S", "EMI1", "BONO", "BONO-V", kUF}},
       .sMoneda = kUF,
       .fUM_Fila = 50,
       .emisores = {"EMI1"},
       .codigos = {"BONO-V"}},
      {.sNombre = "vencimiento de forward (pagos 4, liquidaciones 4)",
       .sTransaccion = "VCTO",
       .sFolio = "V607",
       .sNemotecnico = "FWD-7",
       .fUM = 1000000,
       .fMC = 1000000,
       .sTransaccion_Omd = "FWDC",
       .sFolio_Omd = "607",
       .iItem = 1,
       .iCupon = 1,
       .sOperacion = "FWD",
       .sTransaccion_Operacion = "FWDC",
       .iFolio_Operacion = 607,
       .sMoneda = kCLP,
       .fUM_Fila = 1000000,
       .emisores = {"BCO1"},
       .codigos = {"FWD-7"}},
      {.sNombre = "vencimiento de forward de curva (pagos 5)",
       .sTransaccion = "VCTO",
       .sFolio = "V608",
       .sNemotecnico = "FWD-8",
       .fUM = 1000000,
       .fMC = 1000000,
       .sTransaccion_Omd = "FWDC",
       .sFolio_Omd = "608",
       .iItem = 1,
       .iCupon = 1,
       .sOperacion = "CURVA",
       .sTransaccion_Operacion = "FWDC",
       .iFolio_Operacion = 608,
       .bCuenta_Propia = true,
       .sMoneda = kCLP,
       .fUM_Fila = 1000000,
       .liquidacion = TForma::Nunca,
       .emisores = {"BCO1"},
       .codigos = {"FWD-8"}},
      {.sNombre = "vencimiento de pacto con linea de detalle en UF (pagos 6, liquidaciones 5)",
       .sTransaccion = "VCTO",
       .sFolio = "V609",
       .sNemotecnico = "PDBC",
       .fUM = 1000000,
       .fMC = 1000000,
       .sTransaccion_Omd = "CPACTO",
       .sFolio_Omd = "609",
       .iItem = 1,
       .iCupon = 1,
       .sOperacion = "OMD",
       .sTransaccion_Operacion = "CPACTO",
       .iFolio_Operacion = 609,
       .lineas = {{1, "D", "EMI7", "PDBC", "PDBC", kUF}},
       .sMoneda = kCLP,
       .fUM_Fila = 1000000,
       .codigos = {"PDBC"}},
      {.sNombre = "compra de pacto con linea de detalle (pagos 8, liquidaciones 7)",
       .sTransaccion = "CPACTO",
       .sFolio = "610",
       .sTipo = "E",
       .sNemotecnico = "PDBC-P",
       .fUM = 100,
       .fMC = 3800000,
       .sTransaccion_Omd = "CPACTO",
       .sFolio_Omd = "610",
       .iItem = 1,
       .sOperacion = "OMD",
       .sTransaccion_Operacion = "CPACTO",
       .iFolio_Operacion = 610,
       .lineas = {{1, "D", "EMI7", "PDBC", "PDBC-P", kUF}},
       .sMoneda = kCLP,
       .fUM_Fila = 3800000,
       .codigos = {"PDBC-P"}},
      {.sNombre = "compra de divisas, pata en dolares (pagos 9, liquidaciones 8)",
       .sTransaccion = "CDIVISA",
       .sFolio = "611",
       .sNemotecnico = "USD",
       .fUM = 1000,
       .fMC = 1000,
       .sMoneda_Cartera = kUSD,
       .sTransaccion_Omd = "CDIVISA",
       .sFolio_Omd = "611",
       .sOperacion = "OMD",
       .sTransaccion_Operacion = "CDIVISA",
       .iFolio_Operacion = 611,
       .lineas = {{1, "N", "EMI4", "USD", "USD", kUSD}},
       .bCuenta_Propia = true,
       .sMoneda = kUSD,
       .fUM_Fila = 1000,
       .emisores = {"EMI4"},
       .codigos = {"USD"}},
      {.sNombre = "compra de divisas, pata en pesos (pagos 9, liquidaciones 8)",
       .sTransaccion = "CDIVISA",
       .sFolio = "611",
       .sTipo = "E",
       .sNemotecnico = "USD",
       .fUM = 950000,
       .fMC = 950000,
       .sTransaccion_Omd = "CDIVISA",
       .sFolio_Omd = "611",
       .bCuenta_Propia = true,
       .sMoneda = kCLP,
       .fUM_Fila = 950000,
       .emisores = {"EMI4"},
       .codigos = {"USD"}},
      {.sNombre = "dividendo (pagos 10, liquidaciones 9)",
       .sTransaccion = "DIVIDENDO",
       .sFolio = "D612",
       .sNemotecnico = "ACC-A",
       .fUM = 1250000,
       .fMC = 1250000,
       .bCuenta_Propia = true,
       .sMoneda = kCLP,
       .fUM_Fila = 1250000,
       .emisores = {"EMI3"},
       .codigos = {"ACC-A"}},
      {.sNombre = "compromiso (pagos 11)",
       .sTransaccion = "COMP",
       .sFolio = "C613",
       .fUM = 500000,
       .fMC = 500000,
       .bCuenta_Propia = true,
       .sMoneda = kCLP,
       .fUM_Fila = 500000,
       .liquidacion = TForma::Nunca},
      {.sNombre = "spot (pagos 12)",
       .sTransaccion = "SPOT",
       .sFolio = "614",
       .sNemotecnico = "SPOT-14",
       .fUM = 1000,
       .fMC = 950000,
       .sTransaccion_Omd = "SPOT",
       .sFolio_Omd = "614",
       .sOperacion = "OMD",
       .sTransaccion_Operacion = "SPOT",
       .iFolio_Operacion = 614,
       .sMoneda = kCLP,
       .fUM_Fila = 950000,
       .liquidacion = TForma::Nunca,
       .codigos = {"SPOT-14"}},
      {.sNombre = "distribucion de fondo (pagos 13)",
       .sTransaccion = "MOVNAV",
       .sFolio = "N615",
       .sNemotecnico = "FONDO-A",
       .fUM = 700000,
       .fMC = 700000,
       .bCuenta_Propia = true,
       .sMoneda = kCLP,
       .fUM_Fila = 700000,
       .liquidacion = TForma::Nunca,
       .emisores = {"EMI6"},
       .codigos = {"FONDO-A"}},
  };
  return f;
}

// Keyed by the currency of the MC, not by that of the row: a coupon shown in UF is paid through
// CTA-CLP. The accounts named here are the two that SetUp plants, so a third currency needs a
// branch here and an account there.
QString Cuenta_De(const QString& sMoneda) { return sMoneda == kUSD ? QStringLiteral("CTA-USD") : "CTA-CLP"; }

// A filter of the panel and the shapes it must list on a screen.
struct TFiltro {
  QString sNombre;
  // Sets only its own fields, on a copy of the fixture's base filters, so the portfolio and the
  // date range stay in force.
  std::function<void(TFiltros_Pagos&)> aplica;
  // bCon_Codigo tells whether the code's data is enough for the screen to find the row by it: the
  // definition for payments, the descriptor for settlements.
  std::function<bool(const TForma&, bool bCon_Codigo)> lista;
};

// Builds one filter per distinct value found in the shapes, each applied alone and never combined,
// so a new shape brings its own filters with it. The lambdas capture their strings by value
// because they outlive the local lists they come from.
std::vector<TFiltro> Filtros_De(const std::vector<TForma>& formas) {
  std::vector<TFiltro> v{{"sin filtro", [](TFiltros_Pagos&) {}, [](const TForma&, bool) { return true; }}};
  QStringList monedas, emisores, codigos;
  for (const TForma& f : formas) {
    if (!monedas.contains(f.sMoneda)) monedas << f.sMoneda;
    // The codigo lists are included so that their filters also run while the code is unknown,
    // where the row must be missing. For folio 630 the issuer EMI9 lists the row in every state,
    // and EMI1 does so only once the code's data is there.
    for (const QString& e : f.emisores + f.emisores_codigo)
      if (!emisores.contains(e)) emisores << e;
    for (const QString& c : f.codigos + f.codigos_codigo)
      if (!codigos.contains(c)) codigos << c;
  }
  // Compares the currency of the row, not that of its MC: folio 603 has its MC in CLP but must
  // appear under UF only.
  for (const QString& m : monedas)
    v.push_back({"moneda " + m,
                 [m](TFiltros_Pagos& x) {
                   x.bMoneda = true;
                   x.sMoneda = m;
                 },
                 [m](const TForma& f, bool) { return f.sMoneda == m; }});
  for (const QString& e : emisores)
    v.push_back(
        {"emisor " + e,
         [e](TFiltros_Pagos& x) {
           x.bEmisor = true;
           x.sEmisor = e;
         },
         [e](const TForma& f, bool b) { return f.emisores.contains(e) || (b && f.emisores_codigo.contains(e)); }});
  // USD is a code here as well as a currency. As a code it lists both legs of folio 611; as a
  // currency it lists the dollar leg alone.
  for (const QString& c : codigos)
    v.push_back(
        {"nemotecnico " + c,
         [c](TFiltros_Pagos& x) {
           x.bNemotecnico = true;
           x.sNemotecnico = c;
         },
         [c](const TForma& f, bool b) { return f.codigos.contains(c) || (b && f.codigos_codigo.contains(c)); }});
  // The counterparty of each row: the operation's, the forward's, the dividend's or fund's
  // issuer; a commitment's origin has no counterparty filter.
  auto contraparte = [](const TForma& f) {
    // The asterisk is a local mark that the predicate below accepts for each counterparty, so the
    // commitment is expected under all three on the payments screen.
    if (f.sTransaccion == QLatin1String("COMP")) return QStringLiteral("*");
    if (f.sTransaccion == QLatin1String("DIVIDENDO")) return QStringLiteral("EMI3");
    // No filter below uses EMI6, so the fund distribution must be missing under each counterparty
    // tried.
    if (f.sTransaccion == QLatin1String("MOVNAV")) return QStringLiteral("EMI6");
    // Covers both the ordinary forward and the curve one, as Planta_Formas writes BCO1 in both of
    // their tables.
    if (f.sTransaccion_Omd.startsWith(QLatin1String("FWD"))) return QStringLiteral("BCO1");
    return QStringLiteral("CPARTE");
  };
  // BCO1, for example, must list V607, V608 and the commitment C613 on the payments screen, but
  // V607 alone on the settlement screen, where the other two never appear.
  for (const QString& c : {QStringLiteral("CPARTE"), QStringLiteral("BCO1"), QStringLiteral("EMI3")})
    v.push_back({"contraparte " + c,
                 [c](TFiltros_Pagos& x) {
                   x.bContraparte = true;
                   x.sContraparte = c;
                 },
                 [c, contraparte](const TForma& f, bool) { return contraparte(f) == c || contraparte(f) == "*"; }});
  // Every flow of the book is unpaid.
  v.push_back(
      {"solo pendientes", [](TFiltros_Pagos& x) { x.bPendientes = true; }, [](const TForma&, bool) { return true; }});
  return v;
}

// Runs each test once per code state. SetUp plants the data common to all states, then each test
// plants the book once with Planta_Formas, runs a selection and compares its rows or the saved
// payments with the table. Both screens write their rows to the same table under the same PID, so
// Filas reads the result of whichever selection ran last.
class PruebaFormasFlujo : public TPruebaPagos, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    TPruebaPagos::SetUp();
    // A fatal assertion in the base SetUp returns only from that function. Without this check the
    // inserts below would run on a fixture that is not ready.
    if (HasFatalFailure()) return;
    // Must equal kPid, because Filas looks for the rows of the run under that key.
    sClave_Ejecucion = kPid;
    Planta_Cambios_Y_Folios_Liquidacion();
    // The dividend and the fund distribution have no operation to take currency and issuer from,
    // so these rows supply them. D612, N615 and their codes must match the shapes, and EMI3 and
    // EMI6 the issuers expected there. They are planted in each code state, as the parameter
    // concerns fixed-income codes only.
    Ejecuta({
        "INSERT INTO KX_RES_DIVIDENDOS_RV (Empresa, Cartera, Nemotecnico, Nro_Dividendo, Moneda) VALUES ('001', "
        "'CUI', 'ACC-A', 'D612', 'CLP')",
        "INSERT INTO KX_FIN_NEM_RVARI (codigo_nemotecnico, fecha_desde, Codigo_Identidad, Codigo_Instrumento) "
        "VALUES ('ACC-A', '" +
            F(2000, 1, 1) + "', 'EMI3', 'ACC')",
        "INSERT INTO KX_RES_DISTRIBUCION_NAV (Empresa, Cartera, Transaccion, Folio_Interno, Nemotecnico, Moneda) "
        "VALUES ('001', 'CUI', 'MOVNAV', 'N615', 'FONDO-A', 'CLP')",
        "INSERT INTO KX_FIN_NEM_RVARI (codigo_nemotecnico, fecha_desde, Codigo_Identidad, Codigo_Instrumento) "
        "VALUES ('FONDO-A', '" +
            F(2000, 1, 1) + "', 'EMI6', 'CFI')",
    });
    // The bank and both accounts must match Cuenta_De and the BANCO1 expected by Pago_Esperado.
    Planta_Cuenta("BANCO1", "CTA-CLP", kCLP);
    Planta_Cuenta("BANCO1", "CTA-USD", kUSD);
    // The portfolio of each planted operation; the filters under test are added to a copy of these
    // base values.
    filtros.sCartera = "CUI";
    filtros.bCompras_Ventas = true;
    filtros.dDesde = TFecha::Desde(2025, 3, 1);
    filtros.dHasta = dHasta;
  }

  // The book of every shape; bCuentas: each flow that cannot take its operation's account
  // carries its own (the payments with "MOVTO_CAJA").
  void Planta_Formas(bool bCuentas) {
    // Plants operation, lines and code data first and the flow last for each shape, in table
    // order. Call it once per test: a second call would insert the flows again, and the listing
    // would then no longer find each of them once.
    const int iCodigo = GetParam();
    // Codes already defined in this call, so that a code used by two lines gets one definition and
    // one descriptor.
    QStringList codigos;
    for (const TForma& f : Formas()) {
      // The count keeps two shapes with the same folio from inserting the operation twice. Valor
      // returns text, hence the comparison with "0".
      if (f.sOperacion == QLatin1String("OMD") &&
          Valor(QStringLiteral("SELECT COUNT(*) FROM KX_TRA_OMD WHERE Folio_Interno = %1").arg(f.iFolio_Operacion)) ==
              "0") {
        // The operation's accounts are in CLP whatever its currency. That is why the dollar leg of
        // folio 611, whose MC is in USD, has to carry CTA-USD itself.
        Ejecuta(QStringLiteral("INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Contraparte, "
                               "Moneda_Operacion, Moneda_Pacto, Banco_Origen, Cta_Banco_Origen, Banco_Destino, "
                               "Cta_Banco_Destino) VALUES ('001', '%1', %2, 'CUI', 'CPARTE', '%3', 'CLP', 'BANCO1', "
                               "'CTA-CLP', 'BANCO1', 'CTA-CLP')")
                    .arg(f.sTransaccion_Operacion)
                    .arg(f.iFolio_Operacion)
                    .arg(f.sMoneda_Cartera));
        for (const TLinea& l : f.lineas) {
          // The three single arg calls fill %1 to %3, and the last one fills %4 to %8 in a single
          // pass, in the order of its arguments. %4 appears twice, as code and as series.
          Ejecuta(QStringLiteral("INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, "
                                 "Cartera, Nemotecnico, Tipo_Instrum, Emisor, Instrumento, Serie, Moneda_Instrum) "
                                 "VALUES ('001', '%1', %2, %3, 'CUI', '%4', '%5', '%6', '%7', '%4', '%8')")
                      .arg(f.sTransaccion_Operacion)
                      .arg(f.iFolio_Operacion)
                      .arg(l.iItem)
                      .arg(l.sNemotecnico, l.sTipo, l.sEmisor, l.sInstrumento, l.sUnidad));
          // Runs only when the operation is new, so the code data always belongs to lines that
          // were planted.
          if (iCodigo >= Con_Definicion && !codigos.contains(l.sNemotecnico)) {
            codigos << l.sNemotecnico;
            Ejecuta(QStringLiteral("INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico, Codigo_Identidad, "
                                   "Codigo_Instrumento, Serie) VALUES ('%1', '%2', '%3', '%1')")
                        .arg(l.sNemotecnico, l.sEmisor, l.sInstrumento));
            // Nested in the definition, so a descriptor never exists without one. Issuer,
            // instrument and series repeat those of the definition. The series is %5 although it
            // stands third in the statement, so keep the argument order when editing it.
            if (iCodigo >= Con_Descriptor)
              Ejecuta(QStringLiteral("INSERT INTO KX_FIN_DESCRIPTOR (CODIGO_EMISOR, CODIGO_INSTRUMENTO, SERIE, "
                                     "FECHA_VIG, UNIDAD_MON) VALUES ('%1', '%2', '%5', '%3', '%4')")
                          .arg(l.sEmisor, l.sInstrumento, F(2000, 1, 1), l.sUnidad, l.sNemotecnico));
          }
        }
      } else if (f.sOperacion == QLatin1String("FWD")) {
        // Names accounts for both directions, so V607 needs none of its own when paying with
        // "MOVTO_CAJA".
        Ejecuta(QStringLiteral("INSERT INTO KX_TRA_FWD (Empresa, Transaccion, Folio_Interno, Cartera, Contraparte, "
                               "Moneda_Origen, Moneda_Conversion, Banco_Abono, Cta_Banco_Abono, Banco_Cargo, "
                               "Cta_Banco_Cargo) VALUES ('001', '%1', %2, 'CUI', 'BCO1', 'USD', 'CLP', 'BANCO1', "
                               "'CTA-CLP', 'BANCO1', 'CTA-CLP')")
                    .arg(f.sTransaccion_Operacion)
                    .arg(f.iFolio_Operacion));
      } else if (f.sOperacion == QLatin1String("CURVA")) {
        // Names no bank or account, which is why the curve shape sets bCuenta_Propia.
        Ejecuta(QStringLiteral("INSERT INTO KX_TRA_FWD_CURVA (Empresa, Transaccion, Folio_Interno, Cartera, "
                               "Contraparte, Moneda_Origen, Moneda_Conversion) VALUES ('001', '%1', %2, 'CUI', 'BCO1', "
                               "'USD', 'CLP')")
                    .arg(f.sTransaccion_Operacion)
                    .arg(f.iFolio_Operacion));
      }
      // Both conditions are needed: the plain payment expects an empty bank and account, so no
      // flow may bring its own there.
      const bool bCuenta = bCuentas && f.bCuenta_Propia;
      Planta_Flujo({.sTransaccion = f.sTransaccion,
                    .sFolio = f.sFolio,
                    .fMonto_UM = f.fUM,
                    .fMonto_MC = f.fMC,
                    .sTransaccion_Omd = f.sTransaccion_Omd,
                    .sFolio_Omd = f.sFolio_Omd,
                    .iItem = f.iItem,
                    .iCupon = f.iCupon,
                    .sNemotecnico = f.sNemotecnico,
                    .sMoneda_Cartera = f.sMoneda_Cartera,
                    .sBanco = bCuenta ? QStringLiteral("BANCO1") : QString(),
                    .sCuenta = bCuenta ? Cuenta_De(f.sMoneda_Cartera) : QString(),
                    .sTipo = f.sTipo});
    }
    Descarga_Todas_Las_Tablas();
  }

  // For V601 this is false with the code unknown or merely defined and true with the descriptor;
  // V602 is true in all three states.
  static bool En_Liquidaciones(const TForma& f, int iCodigo) {
    return f.liquidacion == TForma::Siempre ||
           (f.liquidacion == TForma::Con_Descriptor_Solo && iCodigo == Con_Descriptor);
  }
  // Starts with a space because callers append it straight after AND or WHERE. The movement type
  // is what separates the two legs of folio 611, which share transaction and folio.
  static QString Clave(const TForma& f) {
    QString s = " TRANSACCION = '" + f.sTransaccion + "' AND FOLIO_INTERNO = '" + f.sFolio +
                "' AND TIPO_MOVIMIENTO = '" + f.sTipo + "'";
    if (f.sTransaccion == QLatin1String("DIVIDENDO")) s += " AND NEMOTECNICO = '" + f.sNemotecnico + "'";
    return s;
  }
  // The run's rows of the flow: MONEDA_INSTRUM|UM|MC.
  QStringList Filas(const TForma& f) {
    // Joins all matching rows into one text, so a flow listed twice gives two entries and fails
    // the comparison with a single expected row.
    const QString t = Valor(
        "SELECT group_concat(x, ';') FROM (SELECT MONEDA_INSTRUM || '|' || printf('%.2f', MONTO_UM_MOVIMIENTO) || "
        "'|' || printf('%.2f', MONTO_MC_MOVIMIENTO) AS x FROM KX_TES_EGRING_PAGOS WHERE PID = '" +
        kPid + "' AND" + Clave(f) + ")");
    // Splitting an empty text would give a list holding one empty string, not an empty list, and a
    // flow that is rightly missing would look listed.
    return t.isEmpty() ? QStringList{} : t.split(';');
  }
  // Two decimals, as in the printf of Filas. V601 gives UF|100.00|3800000.00 and folio 604 gives
  // CLP|3800000.00|3800000.00.
  static QString Fila_Esperada(const TForma& f) {
    return f.sMoneda + "|" + QString::number(f.fUM_Fila, 'f', 2) + "|" + QString::number(f.fMC, 'f', 2);
  }
  // What KX_TES_EGRING holds of the flow's payment: date|bank|account|paid MC.
  QString Pago(const TForma& f) {
    // Cuts the time off the date and turns nulls into fixed text, so a flow that was never paid
    // reads NULL|||0.00.
    return Valor(
        "SELECT COALESCE(substr(FECHA_PAGO, 1, 10), 'NULL') || '|' || COALESCE(CODIGO_BANCO, '') || '|' || "
        "COALESCE(CUENTA_BANCO, '') || '|' || printf('%.2f', MONTO_MC_PAGADO) FROM KX_TES_EGRING WHERE" +
        Clave(f));
  }
  // The date is dHasta written out, so both must change together. V601 gives
  // 2025-03-31|BANCO1|CTA-CLP|3800000.00 with an account and 2025-03-31|||3800000.00 without one.
  static QString Pago_Esperado(const TForma& f, bool bCon_Cuenta) {
    return "2025-03-31|" + (bCon_Cuenta ? "BANCO1|" + Cuenta_De(f.sMoneda_Cartera) : QStringLiteral("|")) + "|" +
           QString::number(f.fMC, 'f', 2);
  }

  bool Selecciona_Pagos(TPagos_Tesoreria& pagos, const TFiltros_Pagos& f) {
    // Replaces all the filters of the object, so nothing from an earlier selection remains in
    // them.
    pagos.Filtros = f;
    pagos.dApertura = dHasta;
    return pagos.Seleccion();
  }
  bool Selecciona_Liquidaciones(const TFiltros_Pagos& f) {
    TSeleccion_Liquidaciones s(kPid);
    return s.Selecciona(f, true, dHasta);
  }

  // "Marca Todo Pagado" on every row and the save: every flow paid as it is due.
  void Paga_Todo(bool bMovto_Caja) {
    // The planted flag, the accounts of the flows and the member of pagos all follow the same
    // argument. If one of them differed, the expected accounts below would not hold.
    if (bMovto_Caja) Planta_Bandera("MOVTO_CAJA");
    Planta_Formas(bMovto_Caja);
    TPagos_Tesoreria pagos{kPid};
    pagos.bMovto_Caja = bMovto_Caja;
    // A fatal failure leaves this helper only, which is enough because the tests that call it do
    // nothing afterwards.
    ASSERT_TRUE(Selecciona_Pagos(pagos, filtros));
    pagos.Marca_Todo_Pagado(dHasta);
    // Not fatal, so that after an incomplete save the loop still shows which shapes were left
    // wrong.
    EXPECT_TRUE(pagos.Graba().Completa()) << Mensajes().join(" / ").toStdString();
    for (const TForma& f : Formas()) {
      SCOPED_TRACE(f.sNombre);
      // Without "MOVTO_CAJA" bank and account must stay empty even for shapes whose operation
      // names them, such as V601.
      EXPECT_EQ(Pago(f), Pago_Esperado(f, bMovto_Caja));
    }
  }

  // The save of the settlements takes the same key as a number, 5757, so change both together.
  const QString kPid = QStringLiteral("5757");
  // Serves as end of the date range, opening date of both selections and payment date, so the
  // rates quoted above the table are those of this day.
  const TFecha dHasta = TFecha::Desde(2025, 3, 31);
  TFiltros_Pagos filtros;
};

// Each shape once, in its currency and UM, on both screens, under every filter that lists it
// and under no other.
TEST_P(PruebaFormasFlujo, ListadaUnaVezEnSuMonedaConCadaFiltro) {
  const int iCodigo = GetParam();
  // The book is planted once and only the selections repeat, so each filter works on the same
  // flows.
  Planta_Formas(false);
  for (const TFiltro& x : Filtros_De(Formas())) {
    SCOPED_TRACE(x.sNombre.toStdString());
    // A fresh copy for each filter; otherwise one filter would stay set under the next.
    TFiltros_Pagos f = filtros;
    x.aplica(f);
    TPagos_Tesoreria pagos{kPid};
    ASSERT_TRUE(Selecciona_Pagos(pagos, f));
    for (const TForma& forma : Formas()) {
      SCOPED_TRACE(std::string("pagos: ") + forma.sNombre);
      const bool bLista = x.lista(forma, iCodigo >= Con_Definicion);
      // Compares the whole list, so a missing row, a duplicate, and a wrong currency or amount all
      // fail here.
      EXPECT_EQ(Filas(forma), bLista ? QStringList{Fila_Esperada(forma)} : QStringList{});
    }
    // Runs under the same PID right after the payments. V608 was listed there and is expected to
    // be missing here, so this selection has to replace the earlier rows and not add to them.
    ASSERT_TRUE(Selecciona_Liquidaciones(f));
    for (const TForma& forma : Formas()) {
      SCOPED_TRACE(std::string("liquidaciones: ") + forma.sNombre);
      // Two separate conditions: the screen must know the shape in this code state, and the filter
      // must match. Folio 630 under EMI1 passes the first in every state but the second only with
      // the descriptor.
      const bool bLista = En_Liquidaciones(forma, iCodigo) && x.lista(forma, iCodigo == Con_Descriptor);
      EXPECT_EQ(Filas(forma), bLista ? QStringList{Fila_Esperada(forma)} : QStringList{});
    }
  }
  // Checked once after all filters, so a message left by any of the selections fails the test even
  // when the rows are right.
  EXPECT_EQ(Mensajes(), QStringList{});
}

// The flows carry no account of their own here, and each must end with the date and its full MC
// but no bank or account.
TEST_P(PruebaFormasFlujo, MarcaTodoPagadoPagaCadaFlujoComoVence) { Paga_Todo(false); }

// Here the account comes from the operation or, for shapes with bCuenta_Propia, from the flow
// itself.
TEST_P(PruebaFormasFlujo, MarcaTodoPagadoConMovtoCajaPagaCadaFlujoEnSuCuenta) { Paga_Todo(true); }

// One settlement of all the rows of each movement type and currency, on the 31st, through an
// account in that currency: every flow listed ends paid as it is due.
TEST_P(PruebaFormasFlujo, LiquidacionDeTodasLasFilasPagaCadaFlujo) {
  const int iCodigo = GetParam();
  Planta_Formas(false);
  TSeleccion_Liquidaciones s(kPid);
  ASSERT_TRUE(s.Selecciona(filtros, true, dHasta));
  // The marks gathered below are positions in this vector, so it must stay unchanged until the
  // last group is accepted.
  const std::vector<TFila_Liquidacion> filas = s.Filas(true);
  std::map<std::pair<QString, QString>, QList<int>> grupos;  // (type, MC currency) -> rows
  // Matches rows to shapes by transaction, folio and movement type, and groups them by the MC
  // currency of the shape, not the currency shown. A UF row and a CLP row therefore share one
  // settlement, while the two legs of folio 611 fall into different groups.
  for (size_t i = 0; i < filas.size(); ++i)
    for (const TForma& f : Formas())
      if (filas[i].sTransaccion == f.sTransaccion && filas[i].sFolio_Interno == f.sFolio &&
          filas[i].sTipo_Movimiento == f.sTipo)
        grupos[{f.sTipo, f.sMoneda_Cartera}] << static_cast<int>(i);
  for (const auto& [clave, marcas] : grupos) {
    SCOPED_TRACE((clave.first + " " + clave.second).toStdString());
    // A group exists only once a row has been added to it, so front() always has an element.
    ASSERT_EQ(Abre_Liquidacion(filas, marcas, marcas.front()), TApertura_Liquidacion::Nueva)
        << Mensajes().join(" / ").toStdString();
    // A new object per group, so the bank, account and marks of one settlement cannot pass into
    // the next.
    TLiquidacion_Det det(kPid, dHasta);
    det.Carga_Nueva(filas, marcas);
    det.sBanco = "BANCO1";
    // The group's second key is the MC currency, so the dollar leg goes through CTA-USD and the
    // other groups through CTA-CLP.
    det.sCuenta = Cuenta_De(clave.second);
    ASSERT_TRUE(det.Sale_Fecha(dHasta)) << Mensajes().join(" / ").toStdString();
    ASSERT_TRUE(det.Acepta()) << Mensajes().join(" / ").toStdString();
  }
  // One save after all groups are accepted, so it has to write every settlement of the run and not
  // just the last.
  EXPECT_TRUE(Graba_Liquidaciones(kPid, 5757, QStringLiteral("Mantenedor de Liquidaciones")).Completa())
      << Mensajes().join(" / ").toStdString();
  for (const TForma& f : Formas()) {
    SCOPED_TRACE(f.sNombre);
    // Listed flows are expected with an account in every case, since the settlement supplies it.
    // The others, such as V608, or V601 without the descriptor, must be left untouched.
    if (En_Liquidaciones(f, iCodigo))
      EXPECT_EQ(Pago(f), Pago_Esperado(f, true));
    else
      EXPECT_EQ(Pago(f), "NULL|||0.00");
  }
}

// The enumerators become int, the parameter type of the fixture. A new code state has to be added
// here as well as in the enum.
INSTANTIATE_TEST_SUITE_P(Codigos, PruebaFormasFlujo, ::testing::Values(Sin_Codigo, Con_Definicion, Con_Descriptor),
                         [](const ::testing::TestParamInfo<int>& i) {
                           // GoogleTest needs unique names made of letters, digits or underscores.
                           // Any value other than the first two gets the last name, so a fourth
                           // state needs its own branch to avoid a duplicate.
                           return std::string(i.param == Sin_Codigo       ? "SinCodigo"
                                              : i.param == Con_Definicion ? "ConDefinicion"
                                                                          : "ConDescriptor");
                         });

}  // namespace
