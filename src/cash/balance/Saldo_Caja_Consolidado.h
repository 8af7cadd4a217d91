#pragma once
// "Informe Saldo de Caja Consolidado": for one portfolio, or the run's selected portfolios, and
// one date, the balance of each bank account stored by the daily cash-balance run beside the
// fixed-income deposits of one instrument classification that settle through it, with each
// account's available balance and the totals of each currency of a portfolio. The rows go to
// the memory table T_Saldo_Caja, read back by local SQL for the workbook and the report. No
// widgets: the screen gives the message loop and answers the boxes through the dialog seam.
#include <QString>
#include <functional>
#include <vector>

#include "Fecha.h"
#include "Tabla_Memoria.h"

class TQuery;

// The screen's fields as typed.
struct TCampos_Saldo_Consolidado {
  QString sCartera;  // "CARTERAS" while the box is ticked
  bool bConsolida = false;
  QString sFecha;  // "Fecha Saldo :"
  QString sClasificacion;
};

// The field the focus goes to after a refused check.
enum class TCampo_Saldo_Consolidado { Ninguno, Cartera, Fecha, Clasificacion };

// The sum of the balances stored for the account on the date; 0 when there is none.
double Saldo_Cuenta_Caja(const QString& sEmpresa, const QString& sCartera, const QString& sMoneda,
                         const QString& sCuenta, const QString& sBanco, TFecha dFecha);

class TSaldo_Caja_Consolidado {
 public:
  static inline const QString kCaption = QStringLiteral("Informe Saldo de Caja Consolidado");

  TSaldo_Caja_Consolidado();
  ~TSaldo_Caja_Consolidado();
  TSaldo_Caja_Consolidado(const TSaldo_Caja_Consolidado&) = delete;
  TSaldo_Caja_Consolidado& operator=(const TSaldo_Caja_Consolidado&) = delete;

  // item, descripcion, saldo, fecha_inicio, depositos, tasa, fecha_vencimiento, valor_hoy,
  // saldo_disponible.
  TTablaMemoria T_Saldo_Caja;
  // Lets the message loop run once; called between source rows.
  std::function<void()> Bombea;

  // The stored classification choice; empty when there is none.
  static QString Clasificacion_Guardada();

  // What both buttons do first: the checks, stopping at the first refusal (its box shown,
  // Foco() says where), the classification stored as the choice, and the rows built. False
  // after a refusal or a database error (shown); also while a build is under way.
  bool Prepara(const TCampos_Saldo_Consolidado& c);
  TCampo_Saldo_Consolidado Foco() const { return foco_; }
  // The date of the last accepted check.
  TFecha Fecha() const { return fecha_; }
  bool En_Proceso() const { return en_proceso_; }

  // Empties T_Saldo_Caja and fills it: the portfolio (or, with bConsolida, the run's selected
  // portfolios), the date and the classification. Database errors reach the caller.
  void Arma_Saldo_Caja_Consolidado(const QString& sCartera, bool bConsolida, TFecha dFecha,
                                   const QString& sClasificacion);

  // The nine fields of the rows by item, read by local SQL into q (a query on the local
  // connection). Database errors reach the caller.
  void Abre_Consulta(TQuery& q);
  // Kinds of the fields that Abre_Consulta reads, for the exports.
  static std::vector<TDefCampo> Columnas();

  // "&Genera Excel": Prepara, then Exporta_Excel with the date as typed. False when Prepara
  // refused or failed.
  bool Genera_Excel(const TCampos_Saldo_Consolidado& c);
  // The built rows exported under "Informe Saldo de Caja Consolidado  al " + sFecha.
  void Exporta_Excel(const QString& sFecha);

 private:
  bool Verifica(const TCampos_Saldo_Consolidado& c);
  bool Refusa(const QString& sMensaje, const QString& sCaption, TCampo_Saldo_Consolidado campo);

  QString sTabla_;  // the name under which T_Saldo_Caja is published
  bool publicada_ = false;
  bool en_proceso_ = false;
  TCampo_Saldo_Consolidado foco_ = TCampo_Saldo_Consolidado::Ninguno;
  TFecha fecha_;
};
