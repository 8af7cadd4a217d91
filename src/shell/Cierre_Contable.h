#pragma once
// The work of the closes screen, without widgets: the list of closes of a company and process,
// adding closes (company-wide or one per selected portfolio) and annulling a close with the
// later valid ones of its restriction. Adds and annulments stay pending in memory, shown in the
// list, and are written with their audit events in one short transaction by Confirma.
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "Carteras_Consolidado.h"
#include "Dialogos.h"
#include "Fecha.h"

// One row of KX_CON_CIERRE as the list shows it.
struct TFila_Cierre {
  QString Empresa;
  QString Cartera;
  QString Proceso;
  QString Tipo_Contabilidad;
  TFecha Fecha_Cierre;
  QString Estado;
  QString Login_Usuario;
  TFecha Fecha_Hora;
  QString Motivo;
  QString Observacion;
  TFecha Fecha_Hora_Anular;
  QString Login_Anulacion;
  bool Pendiente = false;  // added or annulled here, not yet written
};

// The closes a change or the list covers: the company and process, the accounting type (blank:
// closes without type) and the portfolios (none: company-level closes, whose portfolio is
// empty, a single blank or null).
struct TRestriccion_Cierre {
  QString sEmpresa;
  QString sProceso;
  QString sTipo_Contabilidad;
  QStringList lCarteras;
  bool Cubre(const TFila_Cierre& fila) const;
};

// A pending change and its audit event.
struct TCambio_Cierre {
  enum TTipo { Agrega, Anula };
  TTipo Tipo = Agrega;
  TFila_Cierre Fila;                // Agrega: the close; Anula: date, reason, remark, login, time
  TRestriccion_Cierre Restriccion;  // Anula: the closes it annuls from Fila.Fecha_Cierre on
  QString sEvento;                  // "Ingreso Cierre" or "Anula Cierre": the field of item 1
  QString sValor;                   // the audit value
};

class TCierre_Contable {
 public:
  // The screen's state.
  QString sCaption = QStringLiteral("Cierre Contable");
  QString sEmpresa;
  QString sProceso;
  QString sTipo_Contabilidad;
  bool bCarteras = false;  // Chk_Carteras
  QString sCartera;        // the portfolio of the close the last search picked
  QStringList lCarteras;   // the portfolios the screen is restricted to (sString_Carteras)

  TRestriccion_Cierre Restriccion() const;
  // Whether the process takes no portfolio (closes of the whole company only).
  static bool Proceso_Por_Empresa(const QString& sProceso);

  // The closes of the restriction, stored and pending, newest first ("VIGENTE" before "NULO"
  // on one date, then by portfolio). Database errors reach the caller.
  QList<TFila_Cierre> Lista() const;

  // Adds the close of the date: one per selected portfolio of the run when bCarteras, else one
  // with sCartera. A duplicate valid close is refused with its warning (sFecha_Texto is the date
  // as typed); the closes added for earlier portfolios stay pending. True when all were added.
  bool Agrega(TFecha dFecha, const QString& sFecha_Texto);
  // Annuls the close of the row and every later valid close of the restriction. False after
  // "Registro Ya Esta NULO..." for an annulled row.
  bool Anula(const TFila_Cierre& fila, const QString& sMotivo, const QString& sObservacion);

  bool Pendiente() const { return !cambios_.empty(); }
  const std::vector<TCambio_Cierre>& Cambios() const { return cambios_; }
  // Position in the pending changes, to drop what came after it.
  size_t Marca() const { return cambios_.size(); }
  void Vuelve_A(size_t marca);
  void Descarta() { cambios_.clear(); }

  // Writes the pending changes and their audit events in order in one transaction. A
  // duplicate, an annulment that changes no row or a database error rolls everything back,
  // is shown, and keeps the changes pending. True when written (or nothing was pending).
  bool Confirma();

 private:
  // The stored closes of the company and process with the pending changes applied.
  QList<TFila_Cierre> Cierres_Con_Cambios(const QString& sEmpresa, const QString& sProceso) const;
  // The valid close on the date of the portfolio (or of the company) for the restriction's type,
  // stored or pending; the one with the greatest portfolio first.
  bool Busca_Duplicado(const QList<TFila_Cierre>& cierres, const QString& sCartera_Nueva, TFecha dFecha,
                       QString& sCartera_Encontrada) const;
  bool Agrega_Uno(const QString& sCartera_Nueva, TFecha dFecha, const QString& sFecha_Texto, TFecha dAhora);

  std::vector<TCambio_Cierre> cambios_;
};

// "CO - CIERRE -  " + the process: the process text of the audit events.
QString Proceso_Log_Cierre(const QString& sProceso);

// The closes report "CIERRES CONTABLES" of the company between two dates, shown in the preview.
struct TPedido_Informe_Cierres final : TPedido_Formulario {
  static constexpr const char* kTipo = "Informe_Cierres";
  QString Tipo() const override { return QLatin1String(kTipo); }
  QString sCaption;
  QString sEmpresa;
  QString sTipo_Contabilidad;  // blank: every type
  QString sProceso;            // blank: every process
  TFecha dDesde;
  TFecha dHasta;
};
// Asks the two dates (both the server's date at first) and shows the report of the user's
// company; false when the dates were not accepted.
bool Imprime_Cierres(const QString& sCaption, const QString& sTipo_Contabilidad, const QString& sProceso);

// The entries of a general code (KX_SYS_COD_DET), by code.
QList<TCodigo_Descripcion> Entradas_Codigo_General(const QString& sCod_General);
