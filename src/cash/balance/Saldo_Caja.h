#pragma once
// The daily cash-balance run of "Saldo de Caja por Cuenta Corriente": for each day of the range
// and each bank account of the selected companies and portfolios, the account's opening, the
// day's movement lines (KX_TEMP_SALDO_CAJA) and the end-of-day balance (KX_RES_SALDO_CAJA);
// after the last day the detail lines of the range (KX_RES_SALDO_CAJA_DET). No widgets: the
// screen gives the progress callbacks and answers the boxes through the dialog seam.
//
// Each day is written in its own transaction, and the message loop runs only between days (a
// screen's save must never join the run's transaction): a stop request, or a database error,
// rolls back the day under way and ends the run without the final stage.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "Dialogos.h"
#include "Errores_Proceso.h"
#include "Fecha.h"

class TTablaMemoria;
class TSentencias_Dia;
class TCuentas_Flujos;

struct TParametros_Saldo_Caja {
  TFecha dFecha_Desde;  // the zero date: empty
  TFecha dFecha_Hasta;
  bool bConsolida = false;  // "Cartera" ticked
};

// The field the focus goes to after a refused check.
enum class TCampo_Saldo_Caja { Ninguno, Fecha_Desde, Fecha_Hasta, Consolida };

enum class TResultado_Saldo_Caja { Rechazado, Terminado, Detenido, Fallido };

// One row of the error list: Nemotecnico is shown as "Transaccion", Emisor as "Folio".
using TError_Saldo_Caja = TError_Proceso;

inline const QString kModulo_Saldo_Caja = QStringLiteral("Proceso Calculo Saldo de Caja");

class TProceso_Saldo_Caja {
 public:
  // The screen's caption, for the boxes of the checks.
  QString sCaption = QStringLiteral("Saldo de Caja por Cuenta Corriente");
  // Progress: the status label, the days bar (value, maximum), the rows bar (value, maximum).
  std::function<void(const QString&)> Etiqueta;
  std::function<void(int, int)> Avance_Dias;
  std::function<void(int, int)> Avance_Filas;
  // Lets the message loop run once; called only while no transaction is open.
  std::function<void()> Bombea;
  // Every day reads the database whole, as where the engine gives no mark of its changes: nothing
  // a day saw is kept for the next one.
  bool bSin_Arrastre = false;

  // BTN_ProcesoClick for the range, over the run key's selected companies and portfolios.
  TResultado_Saldo_Caja Procesar(const TParametros_Saldo_Caja& p);
  // The stop request (closing the screen): honoured after the line being written, or before
  // the next day starts.
  void Detener() { bDetener_Proceso = true; }
  bool En_Proceso() const { return en_proceso_; }

  TCampo_Saldo_Caja Foco() const { return foco_; }
  // The errors of the last day computed, newest first.
  const QList<TError_Saldo_Caja>& Errores() const { return errores_; }
  void Agrega_Error_Proceso(const QString& sTransaccion, const QString& sFolio, const QString& sMensaje,
                            const QString& sModulo);
  // The run's work rows and those created more than a day before now; false after a database
  // error, which it shows. Outside a transaction only: inside one, Purga_Tablas_Trabajo.
  bool Limpia_Tablas_Trabajo();

  // Showing the screen: the profile's consolidation level; false after its box ("HOLDING"
  // without a holding, or an undefined level), when the screen's preparation is skipped.
  static bool Verifica_Consolidacion();
  // The display mask of the balances: "SALDOCAJA"/"DECIMALES" as a whole number of decimals;
  // four when it is not one; sDefecto when the parameter is missing.
  static QString Mascara_Saldo(const QString& sDefecto);
  // "&Selección": the checks, then per currency, bank and account the sums of the balances
  // stored for "Fecha Hasta" of the selected companies and portfolios, into Qry_Saldo (MONEDA,
  // BANCO, CTA_CTE, SALDO and the six receivable and payable columns). False after a refused
  // check (Foco() says where).
  bool Selecciona_Saldos(const TParametros_Saldo_Caja& p, TTablaMemoria& Qry_Saldo);
  // The error list as the error report takes it.
  void Llena_Errores(TTablaMemoria& T) const;
  // The statements' opening lines of "Fecha Hasta" into KX_TEMP_APERTURA_SALDO_CAJA, unless
  // bCartola_Generada says they are there; false when the generation failed.
  bool Genera_Aperturas_Cartola(const TParametros_Saldo_Caja& p);
  // The statements' checks, as the selection's: the dates, then the run's portfolios. False
  // after a refused check (Foco() says where).
  bool Verifica_Cartola(const TParametros_Saldo_Caja& p);

  bool bDetener_Proceso = false;
  bool bCartola_Generada = false;

 private:
  struct TEjecucion;
  // Limpia_Tablas_Trabajo without its box: raises EErrorBaseDatos, for the caller to show after
  // its rollback. A run passes its statements, prepared once for all its days.
  static void Purga_Tablas_Trabajo(TSentencias_Dia* sentencias = nullptr);
  bool Verifica(const TParametros_Saldo_Caja& p);
  bool Verifica_Fechas(const TParametros_Saldo_Caja& p);
  bool Refusa(const QString& sMensaje, TCampo_Saldo_Caja campo, TTipoDialogo tipo);
  // A line's account with no currency on the day: its error row.
  void Error_Sin_Moneda(const QString& sBanco, const QString& sCuenta);
  // The "BC" factor from one currency to another on a date (the day, or a payment's date); false
  // after the conversion's error row (with the line's transaction and folio).
  bool Factor_BC(const QString& sDesde, const QString& sHacia, TFecha dDia, const QString& sTransaccion,
                 const QString& sFolio, double& fFactor);
  // A line's six amounts (montos, as read) in its account's currency: converted from the currency
  // they are in (sMoneda; empty for a paid MC whose currency is not known) at the "BC" factor of
  // the payment date (bPagado: the line's date) or else of the day; the identity where the
  // currencies agree. False after the line's error row.
  bool En_Moneda_Cuenta(const QString& sMoneda, const QString& sMoneda_Cuenta, bool bPagado, TFecha dFecha, TFecha dDia,
                        const QString& sTransaccion, const QString& sFolio, double (&montos)[6]);
  void Calcula_Dia(TEjecucion& e, TFecha dDia);
  // tmp_banco, tmp_apertura and tmp_apertura_fecha of the day: shared by the run and the
  // statements' openings. A run passes the accounts of the window's flows it keeps from day to
  // day (cuentas), and the day reads only those of its own flows.
  static void Aperturas_Cuentas(TFecha dDia, TFecha dDesde, TFecha dVentana, TFecha dCreacion,
                                TSentencias_Dia* sentencias = nullptr, TCuentas_Flujos* cuentas = nullptr);
  // The account window's start: the greatest "SALDO"/"FECINICIO" not after dHasta, else 1900.
  static TFecha Inicio_Ventana(TFecha dHasta);
  void Primera_Seleccion(TEjecucion& e, TFecha dDia);
  void Segunda_Seleccion(TEjecucion& e, TFecha dDia);
  void Etiqueta_Texto(const QString& s) {
    if (Etiqueta) Etiqueta(s);
  }

  // The "BC" factors by currency pair and date, as Factor_BC found them in the day of a run.
  struct TFactor_Dia {
    bool bOk = false;
    double fFactor = 0;
    QString sModulo, sMensaje;
  };
  QHash<QString, TFactor_Dia> factores_;

  TCampo_Saldo_Caja foco_ = TCampo_Saldo_Caja::Ninguno;
  QList<TError_Saldo_Caja> errores_;
  bool en_proceso_ = false;
};

// The condition that a row's company and portfolio are among the run key's selection (binds
// :Pid), for the run and its reports.
QString Condicion_Seleccionada(const QString& empresa, const QString& cartera);

// A day's selections as the run sends them: the movements with and without an opened account,
// then the flows of both, due and settled (the plan check reads them from here).
QStringList Selecciones_Dia_Saldo_Caja();

// The condition that "c" is the account of company, bank and account expressions in force on :Dia,
// for a statement that fixes the join order itself.
QString Condicion_Cuenta_Vigente(const QString& empresa, const QString& banco, const QString& cuenta);

// The join of the account (alias c) of company, bank and account expressions in force on :Dia:
// its latest version starting before :Dia_Sig that has not ended. bExterna: an outer join.
QString Cuenta_Vigente(const QString& empresa, const QString& banco, const QString& cuenta, bool bExterna = false);

// The four descriptive texts of a movement line, each cut to 99 characters.
struct TTextos_Movimiento {
  QString Movimiento, Movimiento_Det, Movimiento_Scart, Movimiento_Scart_Det;
};
TTextos_Movimiento Textos_Movimiento(const QString& sEtiqueta, const QString& sTransaccion, const QString& sFolio,
                                     const QString& sNota, qint64 iItem, const QString& sNemotecnico,
                                     const QString& sCartera);
