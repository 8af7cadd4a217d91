#pragma once
// Settlements by counterparty without a window: the selection of the settlement screen into the
// work table KX_TES_EGRING_PAGOS (with the settlement folio of each row and one summary row per
// current settlement), the dialog that builds a provisional settlement from the marked rows, the
// save that turns provisional settlements into "LIQTES" folios with their links in
// KX_TES_EGRING_LIQUIDACION, and the annulment. Every box goes through the dialog seam.
#include <QList>
#include <QMap>
#include <QString>
#include <vector>

#include "Fecha.h"
#include "Filas_Pagos.h"
#include "Lectura_Pagado.h"
#include "Seleccion_Pagos.h"

// The four options of the screen, stored under process "LIQTES".
struct TOpciones_Liquidacion {
  bool bFechas_Pago = false;     // "SELFPAGO"
  bool bPendientes = false;      // "PENDPAGO"
  bool bCompras_Ventas = false;  // "COMPVTA"
  bool bDetalladas = false;      // "LIQDET"
  static TOpciones_Liquidacion Lee();
  void Graba() const;
};

// A work row of the settlement screen.
struct TFila_Liquidacion : TFila_Pago {
  QString sFolio_Liquidacion;  // " " while unsettled
  bool bActivo_En_Garantia = false;
  // A settlement folio: neither empty nor a single blank.
  bool Con_Folio() const { return !sFolio_Liquidacion.trimmed().isEmpty(); }
  // A summary row: a settlement folio and a blank flow folio.
  bool Resumen() const { return Con_Folio() && sFolio_Interno.trimmed().isEmpty(); }
};

class TSeleccion_Liquidaciones {
 public:
  explicit TSeleccion_Liquidaciones(QString sPid = {});
  const QString& Pid() const { return base_.Pid(); }

  // The options the selection itself ticks: "Incluir Transacciones de Compra y Venta" for a
  // transaction other than "VCTO", "Liquidaciones Detalladas" for a filter that summary rows
  // cannot answer.
  static void Ajusta_Filtros(TFiltros_Pagos& f, bool& bDetalladas);
  QString Sentencia(const TFiltros_Pagos& f, bool bDetalladas, const TBanderas_Seleccion& banderas) const;
  // Purges, inserts, blanks the unsettled rows' folio and applies the paying-issuer filter in
  // one transaction; false after the "Error SQL" box.
  bool Selecciona(const TFiltros_Pagos& f, bool bDetalladas, TFecha dApertura);
  void Borra_Pagos_Temporales(TFecha fecha) { base_.Borra_Pagos_Temporales(fecha); }

  // The run's rows in the list's order; without bDetalladas only summary and unsettled rows.
  // The collateral column comes from one statement over the run's rows.
  std::vector<TFila_Liquidacion> Filas(bool bDetalladas) const;
  // Ctrl+Delete on the grid: the run's work row goes (the cash flow is untouched).
  void Elimina_Fila(const TFila_Liquidacion& f) const;
  // Sums of due and paid MC over the run's summary and unsettled rows, each per its currency.
  void Totales(TTotales_Moneda& vcto, TTotales_Moneda& pagado) const;

 private:
  TSeleccion_Pagos base_;
};

// One row of the settlement dialog's list.
struct TDetalle_Liquidacion {
  QString sCartera, sTransaccion, sFolio_Interno, sFolio_Interno_Omd;
  int iItem_Omd = 0;
  QString sNemotecnico, sTipo_Movimiento;
  int iNro_Cupon = 0;
  TFecha dFecha_Mov;
  double fMonto_Um_Movimiento = 0, fMonto_Mc_Movimiento = 0;
  QString sMoneda_Cartera;
  double fMonto_Um_Pagado = 0, fTC_Pagado = 0, fMonto_Mc_Pagado = 0;
  QString sMoneda_Pagado;  // the currency the paid MC is in, as read (view mode)
  TClave_Flujo clave;      // the flow the row settles (new mode)
  // What the paid MC was made for: the settlement's date and account (a row is stale, and cannot
  // be accepted, while they are not those on the dialog).
  TBase_Pagado base;
};

// The flows of a saved settlement: the union of its maturity flows (joined to their operation),
// operation flows and dividend flows, by :Folio, :Transaccion ("LIQTES"), :Empresa and
// :Tipo_Movimiento. bPapeleta: the slip's eleven columns, else those of the dialog's list.
QString Sentencia_Liquidacion_Guardada(bool bPapeleta);

enum class TApertura_Liquidacion { Ninguna, Vista, Nueva };

// "Liquidacion" on the grid: view mode on a row with a settlement folio, otherwise the checks of
// a new settlement (each refusal after its box).
TApertura_Liquidacion Abre_Liquidacion(const std::vector<TFila_Liquidacion>& filas, const QList<int>& marcas,
                                       int iActual);

// The dialog "Liquidacion Por Contraparte (Detalle)".
class TLiquidacion_Det {
 public:
  static const QString kCaption;  // "Liquidacion Por Contraparte (Detalle)"
  TLiquidacion_Det(QString sPid, TFecha dApertura);

  std::vector<TDetalle_Liquidacion> Detalle;
  TFecha dFecha;  // the zero date while empty
  QString sBanco, sCuenta;
  QString sMoneda_Cuenta;
  TFecha dFecha_Minima;
  bool bVista = false;
  int iActual = 0;
  QString sCampo_Foco;

  // New mode: the marked rows in marking order.
  void Carga_Nueva(const std::vector<TFila_Liquidacion>& filas, const QList<int>& marcas);
  // View mode: the saved settlement of the row's folio and movement type; a provisional one
  // (not saved yet) from this run's work rows.
  void Carga_Vista(const TFila_Liquidacion& fila);
  void Suma_Totales(double& fUM, TTotales_Moneda& mc) const;
  void Elimina(int i);

  // Leaving the date field; false with the focus back in it.
  bool Sale_Fecha(TFecha d);
  // Leaving the bank or the account: on a date the dialog refuses (its box shown by the date's
  // exit, and again by "Pago" and "Aceptar") neither is checked and nothing is made again.
  bool Sale_Banco();
  bool Sale_Cuenta();
  // The date before the earliest allowed date, or inside a treasury close: false after its box
  // (a close also empties it), the focus named. An empty date passes.
  bool Valida_Fecha();
  // The paid amounts in the account's currency: the operation's own rate when the row falls due
  // on the settlement date in that currency, else the "BC" conversion. False when a conversion
  // failed (its box shown): that row and those after it are left without amounts (stale) until a
  // date and account with rates. bSolo_Vencidas: only the rows whose amounts are not made for the
  // dialog's date and account.
  bool Recalcula(bool bSolo_Vencidas = false);
  // The row's paid amounts are made (or typed) for the dialog's date and account.
  bool Vigente(const TDetalle_Liquidacion& d, QString* sMotivo = nullptr) const;
  // The payment of a row as the money rule sees it.
  TPago_Flujo Pago(const TDetalle_Liquidacion& d) const;
  // "Pago" on the list: a settlement date that is not refused, a valid bank and account and no
  // stock generation, each refusal after its box (sCampo_Foco names the field to focus).
  bool Valida_Pago();
  // A row's amounts as the amount dialog left them.
  void Fija_Pago(int i, const TDetalle_Liquidacion& d);
  // "Aceptar": the checks, then the rows' updates and the summary row in one transaction. False
  // when refused (box shown, sCampo_Foco set) or when the database refused ("Error SQL").
  bool Acepta();
  // The provisional number the next settlement takes: one above the greatest of the work table.
  static qint64 Siguiente_Provisional();

 private:
  // Valida_Fecha would refuse the date (no box).
  bool Fecha_Rechazada() const;
  // Bank and account present and found; else the box and the field to focus.
  bool Valida_Banco_Cuenta();
  // A date, bank and account valid together: the stale rows are made again for them.
  void Repropone();
  mutable TMonedas_Pago monedas_;
  QString sPid_;
  TFecha dApertura_;
};

// The dialog "Detalle Pago Liquidacion" over one row of the list.
class TPago_Liquidacion {
 public:
  TPago_Liquidacion(TDetalle_Liquidacion& fila, const TLiquidacion_Det& det) : fila_(fila), det_(det) {}
  void Abre();
  // Field exits: each makes the others from the value typed. A field left with the value it
  // holds (untouched) changes nothing: accepting the dialog so stores what it shows.
  void Sale_Monto_UM(double f);
  void Sale_Tipo_Cambio(double f);
  void Sale_Monto_MC(double f);
  // The currency of the paid UM (the row's), of the paid MC (the settlement account's), and the
  // day the amounts are converted and rounded on.
  QString Moneda_UM() const { return fila_.sMoneda_Cartera; }
  QString Moneda_Cuenta() const;
  TFecha Fecha() const { return det_.dFecha; }

 private:
  // The rate a row without one takes: 1 in the account's own currency, else the "BC" conversion
  // at the settlement date (0 when it cannot be had).
  double Tasa_Propuesta(const QString& sMoneda) const;
  TDetalle_Liquidacion& fila_;
  const TLiquidacion_Det& det_;
};

struct TResultado_Liquidaciones {
  bool bValorizando = false;
  bool bRevertida = false;  // the whole save rolled back (folio definition, audit, commit)
  int iLiquidaciones = 0;   // provisional settlements in the run
  int iGrabadas = 0;
  int iCierre = 0;                // rows refused by a close
  int iCambiadas = 0;             // settlements left unsaved: a flow changed since the selection
  int iVencidas = 0;              // settlements refused by the money rule (a row's MC not made for it)
  int iPerdidas = 0;              // settlements made on the screen whose work rows are gone
  QMap<QString, QString> folios;  // provisional number -> "LIQTES" folio written
  bool Completa() const {
    return !bValorizando && !bRevertida && iCierre == 0 && iPerdidas == 0 && iGrabadas == iLiquidaciones;
  }
};

// "&Grabar" of the settlement screen. fPid_Log keys the audit event; sTitulo captions the boxes.
// iEsperadas: the provisional settlements the screen made since its last save (-1: not known);
// fewer found in the work table are reported, never saved as if complete.
TResultado_Liquidaciones Graba_Liquidaciones(const QString& sPid, double fPid_Log, const QString& sTitulo,
                                             int iEsperadas = -1);

// "Anula Liquidacion" on a row with a settlement folio; true when annulled ("Registro Anulado").
bool Anula_Liquidacion(const TFila_Liquidacion& fila, const QString& sTitulo);
