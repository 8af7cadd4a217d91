#pragma once
// The list of a payments run: the run's work rows as the grid shows them, with their edits.
// Edits are posted to the list; Aplica writes the edited and removed rows to the work table
// KX_TES_EGRING_PAGOS (the totals read the table, so they follow only applied edits). The marks
// of the grid are kept in the order the user made them, which decides the order in which the
// bank-and-account and the automatic payment touch them.
#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <set>
#include <vector>

#include "Clave_Flujo.h"
#include "Fecha.h"
#include "Lectura_Pagado.h"
#include "Pago_Flujo.h"

struct TFila_Pago {
  QString sEmpresa, sCartera, sFolio_Interno, sTransaccion, sTipo_Movimiento;
  TFecha dFecha_Mov;
  QString sTransaccion_Omd, sFolio_Interno_Omd;
  int iNro_Cupon = 0;
  int iItem_Omd = 0;
  QString sNemotecnico;
  TFecha dFecha_Pago;  // the zero date while unpaid (stored NULL)
  double fMonto_UM_Movimiento = 0, fMonto_MC_Movimiento = 0, fMonto_UM_Pagado = 0, fMonto_MC_Pagado = 0;
  QString sNombre_Deudor, sMoneda_Instrum;
  QString sModificado = QStringLiteral("N");
  QString sCodigo_Banco, sCuenta_Banco;
  double fIntereses_UM = 0, fAmortizacion_UM = 0;
  QString sEmisor, sInstrumento, sSerie, sContraparte, sPid;
  TFecha dFecha_Creacion;
  // The flow's payment columns as the selection read them (or as the last save wrote them):
  // the save writes the flow only while it still holds them.
  TFecha dFecha_Pago_Leida;
  double fMonto_UM_Pagado_Leido = 0, fMonto_MC_Pagado_Leido = 0;
  QString sCodigo_Banco_Leido, sCuenta_Banco_Leida;
  bool bLiquidado = false;  // a settlement not annulled pays the flow
  // The flow's identity where the shown columns differ from KX_TES_EGRING: its portfolio currency
  // (the currency of its MC) and its originating operation and coupon.
  QString sMoneda_Cartera;
  QString sFlujo_Transaccion_Omd;
  double fFlujo_Folio_Interno_Omd = 0;
  int iFlujo_Item_Omd = 0, iFlujo_Nro_Cupon = 0;
  // What the paid MC was made for (its currency, date, bank and account): a row read from the flow
  // holds the flow's own; every edit of the amounts, the date or the account makes it again.
  TBase_Pagado Base_MC;

  bool Modificada() const { return sModificado == QLatin1String("S"); }
  // The flow of KX_TES_EGRING the row is.
  TClave_Flujo Clave_Flujo() const;
  // The columns Columnas_Leidas() and Columnas_Flujo() of row i of a result (or of the current row
  // of a statement), from its column c on.
  void Lee_Leidos_Y_Flujo(const class TQuery& q, int i, int c);
  void Lee_Leidos_Y_Flujo(class TSentencia_Lote& s, int c);
  // The columns Columnas_Base() of row i of a result (or of the current row of a statement), from
  // its column c on: the base of the paid MC as a screen wrote it, or the flow's values as read
  // when none did.
  void Lee_Base(const class TQuery& q, int i, int c);
  void Lee_Base(class TSentencia_Lote& s, int c);
  // The row's payment as the money rule sees it (bCuenta_Manda: the account decides the MC's
  // currency), and the payment taken back after it was made again.
  TPago_Flujo Pago(bool bCuenta_Manda, TMonedas_Pago& monedas) const;
  void Toma_Pago(const TPago_Flujo& p);
  // The flow as a box names it.
  QString Texto_Flujo() const;
  // The currency the paid MC is in, as its base says (the flow's as read, or what it was made for);
  // empty when nothing is paid or the base is not the amounts' (stale).
  QString Moneda_MC_Pagado() const;
  // MONTO_MC_PAGADO - MONTO_MC_MOVIMIENTO.
  double Diferencia_MC() const { return fMonto_MC_Pagado - fMonto_MC_Movimiento; }
  // The value of a column by its name (letter case ignored), as the grid and the sort read it.
  QVariant Valor(const QString& sColumna) const;
};

// Binds :Moneda_MC_Pagado, :Origen_MC_Pagado, :Fecha_MC_Pagado, :Banco_MC_Pagado and
// :Cuenta_MC_Pagado: the base of paid amounts as a work row keeps it ("X" when it is not theirs).
void Liga_Base(class TQuery& q, const TBase_Pagado& b, double fUM, double fMC);

// The key by which a row is found again after the list is re-read: the sort field's value (when
// a sort field is set), FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, FOLIO_INTERNO.
struct TClave_Fila {
  QVariant orden;
  QString sFolio_Interno_Omd;
  int iItem_Omd = 0;
  int iNro_Cupon = 0;
  QString sFolio_Interno;
  bool operator==(const TClave_Fila&) const = default;
};

class TFilas_Pagos : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TFilas_Pagos(QObject* padre = nullptr);

  static const QString kOrden_Base;  // "FOLIO_INTERNO_OMD;ITEM_OMD;NRO_CUPON;FOLIO_INTERNO"
  // The grid's 24 columns and their titles ("~" splits a title over two lines).
  static const QStringList& Columnas_Grilla();
  static const QStringList& Titulos_Grilla();

  // The order of the list for a sort field: the field, then those of the base order that differ
  // from it (letter case ignored). An empty field gives the base order.
  static QString Orden_Para(const QString& sCampo);
  // The sort field as the title click writes it.
  static QString Campo_Orden(const QString& sCampo);

  // Re-reads the run's rows from the work table in the order given (fields of Columnas_Pagos
  // separated by ";"); clears the marks and makes the first row current.
  void Carga(const QString& sPid, const QString& sOrden = kOrden_Base);
  void Vacia();
  const QString& Pid() const { return sPid_; }

  int Filas() const { return static_cast<int>(filas_.size()); }
  TFila_Pago& Fila(int i) { return filas_[i]; }
  const TFila_Pago& Fila(int i) const { return filas_[i]; }
  // Posts an edited copy of a row to the list (it is written by the next Aplica).
  void Asigna(int i, const TFila_Pago& fila);
  // The rows marked modified (MODIFICADO = "S") as read or posted, in the list's order.
  const std::set<int>& Editadas() const { return editadas_; }
  // Ctrl+Delete: the row leaves the list (and the table at the next Aplica); never saved.
  void Elimina(int i);

  int Actual() const { return actual_; }
  void Actual(int i) { actual_ = (i >= 0 && i < Filas()) ? i : (Filas() > 0 ? 0 : -1); }
  TClave_Fila Clave(int i, const QString& sCampo_Orden) const;
  // The row with the key; -1 when none.
  int Busca(const TClave_Fila& clave, const QString& sCampo_Orden) const;

  // Marks, in the order made.
  const QList<int>& Marcas() const { return marcas_; }
  bool Marcada(int i) const { return marcas_.contains(i); }
  void Marca(int i, bool bMarca);
  void Marca_Todo();
  void Desmarca_Todo() { marcas_.clear(); }

  // Writes the posted edits and the removals to the work table in one transaction; false after
  // the "Error SQL" box and "ERROR al grabar en Tabla KX_TES_EGRING_PAGOS (POST)" when the
  // database refuses (the list keeps the edits to apply).
  bool Aplica();
  bool Pendientes() const;  // posted edits or removals not yet applied

  // Sums of MONTO_MC_MOVIMIENTO and MONTO_MC_PAGADO over the run's rows of the work table, each per
  // its currency (Totales_Trabajo).
  void Totales(TTotales_Moneda& vcto, TTotales_Moneda& pagado) const;

  // The display mask of the MC columns (the UM ones show "###,###,###,###,##0.0000").
  QString sMascara_MC = QStringLiteral("###,###,###,###,##0");

  int rowCount(const QModelIndex& padre = {}) const override;
  int columnCount(const QModelIndex& padre = {}) const override;
  QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
  QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;

 private:
  QString sPid_;
  std::vector<TFila_Pago> filas_;
  std::vector<bool> por_aplicar_;
  std::set<int> editadas_;
  std::vector<TFila_Pago> eliminadas_;
  QList<int> marcas_;
  int actual_ = -1;
};
