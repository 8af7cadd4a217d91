#pragma once
// The work table KX_TES_EGRING_PAGOS of the payments and settlement screens: one row per
// selected cash flow of one run, keyed by the run key in PID and stamped with the screen's
// opening time in FECHA_CREACION. The selection fills it with one INSERT whose source is a
// UNION of one SELECT per kind of cash flow (an origin): six of the maturity group (1 to 6) and
// seven of the purchase-and-sale group (7 to 13), each built from its description. A flow that
// two origins find gives one row: the earlier origin's among those the filters keep. Each row
// also keeps the flow's payment columns as read, which the save requires unchanged, and whether
// a settlement pays the flow.
#include <QString>
#include <QStringList>

#include "Fecha.h"

// The filter panel as the selection reads it: each optional filter takes part only while its
// box is ticked. The text filters go into LIKE comparisons as typed.
struct TFiltros_Pagos {
  QString sCartera;         // the portfolio, or "CONSOLIDA" with bConsolida
  bool bConsolida = false;  // the portfolios stored under the run key
  TFecha dDesde;
  TFecha dHasta;
  bool bTransaccion = false;
  QString sTransaccion;
  bool bEmisor = false;
  QString sEmisor;
  bool bInstrumento = false;
  QString sInstrumento;
  bool bNemotecnico = false;
  QString sNemotecnico;
  bool bMoneda = false;
  QString sMoneda;
  bool bFolio = false;
  QString sFolio;
  int iItem = 0;
  bool bContraparte = false;
  QString sContraparte;
  bool bDeudor = false;
  QString sDeudor;
  bool bFechas_Pago = false;     // "Seleccionar por Fecha de Pago"
  bool bPendientes = false;      // "Sólo Pendientes de Pago a Fecha Hasta"
  bool bCompras_Ventas = false;  // "Incluir Transacciones de Compra y Venta"

  // The transaction filter with a code other than "VCTO" asks for the purchase-and-sale group.
  bool Transaccion_No_Vcto() const { return bTransaccion && sTransaccion.trimmed() != QLatin1String("VCTO"); }
  bool Grupo_Vencimientos() const { return !Transaccion_No_Vcto(); }
  bool Grupo_Compras_Ventas() const { return bCompras_Ventas || Transaccion_No_Vcto(); }
  // Filters that enable "Marca Todo Pagado".
  bool Filtra_Pagables() const {
    return bEmisor || bInstrumento || bNemotecnico || bMoneda || bFolio || bDeudor || bPendientes;
  }
};

// The company switches the statement depends on.
struct TBanderas_Seleccion {
  bool bMovto_Caja = false;  // "MOVTO_CAJA"
  bool bCaja = false;        // "CAJA"
  bool bVcttesfmov = false;  // "VCTTESFMOV": maturities by due date even by payment date
  // Read for sempresa_usuario from the in-memory implications.
  static TBanderas_Seleccion Empresa();
};

// The 29 columns of a selected row, in the insert's order.
const QStringList& Columnas_Pagos();
// The columns the insert adds after them: FECHA_PAGO_LEIDO, MONTO_UM_PAGADO_LEIDO,
// MONTO_MC_PAGADO_LEIDO, CODIGO_BANCO_LEIDO, CUENTA_BANCO_LEIDO (the flow's payment columns as
// read, the paid MC unrounded as the row's own) and LIQUIDADO ("S" when a live settlement link
// names the flow).
const QStringList& Columnas_Leidas();
// The flow's identity where the shown columns differ from KX_TES_EGRING (MONEDA_CARTERA and the
// FLUJO_ columns of its originating operation and coupon), last in the insert; and what each
// origin takes for them from its flow "a".
const QStringList& Columnas_Flujo();
const QStringList& Valores_Flujo();
// What the paid MC of a work row was made for (MONEDA_MC_PAGADO, ORIGEN_MC_PAGADO, FECHA_MC_PAGADO,
// BANCO_MC_PAGADO, CUENTA_MC_PAGADO): written with the amounts by every screen. A selection inserts
// only MONEDA_MC_PAGADO, the currency the flow's paid MC is in (Valor_Moneda_Leida, last in its
// insert), and leaves the rest NULL: its amounts are the flow's as read.
const QStringList& Columnas_Base();
QString Valor_Moneda_Leida();
// The sums of the run's work rows (sCondicion: more terms, " AND ..."): the amounts due in MC per
// the currency of each flow's MC, and the paid MC per the currency it is in.
class TTotales_Moneda;
void Totales_Trabajo(const QString& sPid, const QString& sCondicion, TTotales_Moneda& vcto, TTotales_Moneda& pagado);
// The end of the to-date's day, as the selections bind :Fecha_Final: a flow paid at 15:30 of that
// day is paid by it (a few milliseconds short of midnight, which SQL Server keeps in 1/300 s).
TFecha Fin_Del_Dia(TFecha d);

// A purchase flow's UM as both selections give it (flow "a", operation line "b", first line "c"):
// in the unit of its own detail line ("lp", joined by sLinea), or of the operation's one line; a
// flow due only in MC, or whose unit no line gives, is due in MC in the portfolio's currency.
struct TUM_Flujo_Compra {
  QString sLinea;   // the LEFT JOIN of the flow's own line
  QString sUM;      // the UM shown
  QString sMoneda;  // its currency
};
const TUM_Flujo_Compra& UM_Flujo_Compra();

class TSeleccion_Pagos {
 public:
  // The run key of the screen's rows (the program's run key unless a caller sets another).
  explicit TSeleccion_Pagos(QString sPid = {});

  const QString& Pid() const { return sPid_; }

  // The INSERT of the selection for the filters (the groups they choose) and switches; its
  // parameters are named as Selecciona binds them.
  QString Sentencia(const TFiltros_Pagos& f, const TBanderas_Seleccion& banderas) const;

  // Purges, inserts the selection and applies the paying-issuer post-filter in one
  // transaction, stamping the rows with dApertura. A database error rolls the three back, shows
  // the "Error SQL" box and answers false: the table keeps the run's previous rows. The caller
  // loads the paying-issuer rules (Carga_Emisor_Pagador_Mem) before.
  bool Selecciona(const TFiltros_Pagos& f, TFecha dApertura);

  // Deletes the run's rows and every row created more than one day before fecha. A database
  // error of either statement is ignored: the other one still runs.
  void Borra_Pagos_Temporales(TFecha fecha);

  // The paying-issuer post-filter: deletes the run's rows whose paying issuer is not sEmisor.
  void Filtra_Emisor_Pagador(const QString& sEmisor);

  // While the selection runs, MODIFICADO holds the origin of each row (Marca_Origen): after the
  // filters, a flow that several origins found keeps the earliest one's row, and every row is
  // "N" again. So a flow that any of its rows lists is listed once.
  static QString Marca_Origen(int iOrigen);
  void Deja_Una_Fila_Por_Flujo();
  // Its DELETE of the later origins' rows (parameter :Pid).
  static QString Sentencia_Una_Fila_Por_Flujo();

 private:
  void Inserta(const TFiltros_Pagos& f, TFecha dApertura);

  QString sPid_;
};
