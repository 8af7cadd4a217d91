/*
 * Queues new accounting closes and annulments in cambios_ and later writes them to KX_CON_CIERRE
 * together. Reads replay the queue over the stored rows, so the list and the duplicate check of an
 * add already see what is still unwritten. Confirma walks the queue in order inside one
 * transaction, checks each change again against the table, writes it with its audit event if it
 * has one, and empties the queue only after the commit. What an annulment covers is expressed
 * twice, in memory by Cubre and in SQL by Actualiza_Anulacion, so a change to one needs the same
 * change in the other.
 */
#include "Cierre_Contable.h"

#include <algorithm>

#include "Carteras_Consolidado.h"
#include "Consulta.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Dialogos_Entrada.h"
#include "Mensajes.h"
#include "Registro_Log.h"
#include "Transaccion.h"

namespace {
// The SQL texts below repeat these two words as literals, so a change here must be made there too.
const QString kVigente = QStringLiteral("VIGENTE");
const QString kNulo = QStringLiteral("NULO");

// Blanks at the ends do not count, so an empty text equals " ", in line with the SQL conditions
// that accept both forms as "no value". Case still matters.
bool Igual_O_Blanco(const QString& a, const QString& b) { return a.trimmed() == b.trimmed(); }

void Advierte(const QString& sTexto, const QString& sCaption = QStringLiteral("Advertencia")) {
  Mensaje_Opciones(sTexto, sCaption, TTipoDialogo::Advertencia, {TBoton::Aceptar});
}

// The callers ask for the company wording when a close meant for a portfolio collides with one
// that has no portfolio.
QString Texto_Duplicado(bool bPor_Empresa, const QString& sFecha_Texto) {
  return (bPor_Empresa ? QStringLiteral("Ya existe Cierre Contable por empresa al ")
                       : QStringLiteral("Ya existe Cierre Contable al ")) +
         sFecha_Texto + QStringLiteral(", no se grabo registro.");
}

// Needs a query standing on a row with all these columns selected. Pendiente keeps its default
// false, which marks the row as stored.
TFila_Cierre Lee_Fila(const TQuery& q) {
  TFila_Cierre f;
  f.Empresa = q.FieldByName(QStringLiteral("Empresa")).AsString();
  f.Cartera = q.FieldByName(QStringLiteral("Cartera")).AsString();
  f.Proceso = q.FieldByName(QStringLiteral("Proceso")).AsString();
  f.Tipo_Contabilidad = q.FieldByName(QStringLiteral("Tipo_Contabilidad")).AsString();
  f.Fecha_Cierre = q.FieldByName(QStringLiteral("Fecha_Cierre")).AsDateTime();
  f.Estado = q.FieldByName(QStringLiteral("Estado")).AsString();
  f.Login_Usuario = q.FieldByName(QStringLiteral("Login_Usuario")).AsString();
  f.Fecha_Hora = q.FieldByName(QStringLiteral("Fecha_Hora")).AsDateTime();
  f.Motivo = q.FieldByName(QStringLiteral("Motivo")).AsString();
  f.Observacion = q.FieldByName(QStringLiteral("Observacion")).AsString();
  f.Fecha_Hora_Anular = q.FieldByName(QStringLiteral("FECHA_HORA_ANULAR")).AsDateTime();
  f.Login_Anulacion = q.FieldByName(QStringLiteral("LOGIN_ANULACION")).AsString();
  return f;
}

// Marks as annulled the valid closes of the restriction from the change's date on.
void Aplica_Anulacion(const TCambio_Cierre& c, QList<TFila_Cierre>& filas) {
  for (TFila_Cierre& f : filas) {
    // Compares days without their time. With valid closes of 28 February, 31 March and 30 April,
    // an annulment from 31 March leaves February alone and annuls the other two. Rows already
    // "NULO" are skipped, so they keep their first reason and login.
    if (f.Estado.trimmed() != kVigente || f.Fecha_Cierre.Solo_Fecha() < c.Fila.Fecha_Cierre.Solo_Fecha() ||
        !c.Restriccion.Cubre(f))
      continue;
    f.Estado = kNulo;
    f.Motivo = c.Fila.Motivo;
    f.Observacion = c.Fila.Observacion;
    f.Fecha_Hora_Anular = c.Fila.Fecha_Hora_Anular;
    f.Login_Anulacion = c.Fila.Login_Anulacion;
    // Set on stored rows as well, since their annulment is not yet in the table.
    f.Pendiente = true;
  }
}

// The valid closes of the company and process on the date whose portfolio is sCartera (when
// given) or blank, for the type; greatest portfolio first. Read inside the transaction too.
bool Existe_Duplicado_Almacenado(const TFila_Cierre& nueva, QString& sCartera_Encontrada) {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT Cartera FROM KX_CON_CIERRE"));
  q.SQL.Add(QStringLiteral("WHERE Empresa = :Empresa AND Proceso = :Proceso AND Estado = 'VIGENTE'"));
  q.SQL.Add(QStringLiteral("AND Fecha_Cierre = :Fecha"));
  // A close without portfolio collides only with another without one. A close for C1 collides with
  // a close for C1 and also with a company-level one, which may be stored as null, empty or a
  // single blank.
  if (nueva.Cartera.trimmed().isEmpty())
    q.SQL.Add(QStringLiteral("AND (Cartera IS NULL OR Cartera = '' OR Cartera = ' ')"));
  else
    q.SQL.Add(QStringLiteral("AND (Cartera = :Cartera OR Cartera IS NULL OR Cartera = '' OR Cartera = ' ')"));
  if (nueva.Tipo_Contabilidad.trimmed().isEmpty())
    q.SQL.Add(QStringLiteral("AND (Tipo_Contabilidad IS NULL OR Tipo_Contabilidad = '' OR Tipo_Contabilidad = ' ')"));
  else
    q.SQL.Add(QStringLiteral("AND Tipo_Contabilidad = :Tipo"));
  // Only the first row is read, so this order decides which close the warning is based on when
  // both a portfolio and a company-level one exist.
  q.SQL.Add(QStringLiteral("ORDER BY Cartera DESC"));
  q.ParamByName(QStringLiteral("Empresa")).AsString(nueva.Empresa);
  q.ParamByName(QStringLiteral("Proceso")).AsString(nueva.Proceso);
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(nueva.Fecha_Cierre.Solo_Fecha());
  // These two parameters are in the text only when their value is not blank, so each is looked up
  // and bound only if found.
  if (TParametro* p = q.FindParam(QStringLiteral("Cartera"))) p->AsString(nueva.Cartera.trimmed());
  if (TParametro* p = q.FindParam(QStringLiteral("Tipo"))) p->AsString(nueva.Tipo_Contabilidad.trimmed());
  q.Open();
  if (q.Eof()) return false;
  sCartera_Encontrada = q.FieldByName(QStringLiteral("Cartera")).AsString();
  return true;
}

// Makes no check of its own: Confirma must have run Existe_Duplicado_Almacenado for the same close
// just before, in the same transaction.
void Inserta_Cierre(const TFila_Cierre& f) {
  TQuery q;
  q.SQL.Add(QStringLiteral("INSERT INTO KX_CON_CIERRE (Empresa, Cartera, Proceso, Tipo_Contabilidad, Fecha_Cierre,"));
  q.SQL.Add(QStringLiteral("  Estado, Login_Usuario, Fecha_Hora)"));
  q.SQL.Add(
      QStringLiteral("VALUES (:Empresa, :Cartera, :Proceso, :Tipo, :Fecha_Cierre, 'VIGENTE', :Login, :Fecha_Hora)"));
  q.ParamByName(QStringLiteral("Empresa")).AsString(f.Empresa);
  q.ParamByName(QStringLiteral("Cartera")).AsString(f.Cartera);
  q.ParamByName(QStringLiteral("Proceso")).AsString(f.Proceso);
  q.ParamByName(QStringLiteral("Tipo")).AsString(f.Tipo_Contabilidad);
  // Stored without time of day, because the duplicate check compares this column with a bare date
  // by equality.
  q.ParamByName(QStringLiteral("Fecha_Cierre")).AsDateTime(f.Fecha_Cierre.Solo_Fecha());
  q.ParamByName(QStringLiteral("Login")).AsString(f.Login_Usuario);
  q.ParamByName(QStringLiteral("Fecha_Hora")).AsDateTime(f.Fecha_Hora);
  q.ExecSQL();
}

// The rows changed by the annulment.
int Actualiza_Anulacion(const TCambio_Cierre& c) {
  const TRestriccion_Cierre& r = c.Restriccion;
  TQuery q;
  q.SQL.Add(QStringLiteral("UPDATE KX_CON_CIERRE SET Motivo = :Motivo, Observacion = :Observacion, Estado = 'NULO',"));
  q.SQL.Add(QStringLiteral("  FECHA_HORA_ANULAR = :Fecha_Hora, LOGIN_ANULACION = :Login"));
  q.SQL.Add(QStringLiteral("WHERE Empresa = :Empresa AND Proceso = :Proceso AND Estado = 'VIGENTE'"));
  q.SQL.Add(QStringLiteral("AND Fecha_Cierre >= :Fecha"));
  // An empty list means company-level closes only, not every portfolio.
  if (r.lCarteras.isEmpty()) {
    q.SQL.Add(QStringLiteral("AND (Cartera IS NULL OR Cartera = '' OR Cartera = ' ')"));
  } else {
    // One parameter per portfolio: two portfolios give "AND Cartera IN (:Cartera0, :Cartera1)".
    // The binding loop further down must build the same names.
    QStringList marcas;
    for (qsizetype i = 0; i < r.lCarteras.size(); ++i) marcas << QStringLiteral(":Cartera") + QString::number(i);
    q.SQL.Add(QStringLiteral("AND Cartera IN (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')'));
  }
  if (r.sTipo_Contabilidad.trimmed().isEmpty())
    q.SQL.Add(QStringLiteral("AND (Tipo_Contabilidad IS NULL OR Tipo_Contabilidad = '' OR Tipo_Contabilidad = ' ')"));
  else
    q.SQL.Add(QStringLiteral("AND Tipo_Contabilidad = :Tipo"));
  q.ParamByName(QStringLiteral("Motivo")).AsString(c.Fila.Motivo);
  q.ParamByName(QStringLiteral("Observacion")).AsString(c.Fila.Observacion);
  q.ParamByName(QStringLiteral("Fecha_Hora")).AsDateTime(c.Fila.Fecha_Hora_Anular);
  q.ParamByName(QStringLiteral("Login")).AsString(c.Fila.Login_Anulacion);
  q.ParamByName(QStringLiteral("Empresa")).AsString(r.sEmpresa);
  q.ParamByName(QStringLiteral("Proceso")).AsString(r.sProceso);
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(c.Fila.Fecha_Cierre.Solo_Fecha());
  for (qsizetype i = 0; i < r.lCarteras.size(); ++i)
    q.ParamByName(QStringLiteral("Cartera") + QString::number(i)).AsString(r.lCarteras[i].trimmed());
  if (TParametro* p = q.FindParam(QStringLiteral("Tipo"))) p->AsString(r.sTipo_Contabilidad.trimmed());
  // Confirma relies on this count: zero means no valid close matched, and the whole transaction is
  // undone.
  return q.ExecSQL();
}

// The audit event of a change, written in the open transaction (the writer joins it).
bool Graba_Evento(const TCambio_Cierre& c, TFecha dAhora) {
  // The event travels through shared log variables, so items left by an earlier event are cleared
  // before the new one is filled in.
  Limpia_RegArrayLog();
  fPid_Log = iClave_Ejecucion;
  dFecha_Hora_Log = dAhora;
  sProceso_Log = Proceso_Log_Cierre(c.Fila.Proceso);
  // The event's name goes into its first item; the event text stays empty.
  sEvento_Log.clear();
  RegArrayLog[1] = {fPid_Log, dAhora, 1, c.sEvento, c.sValor};
  return Graba_Registro_Log(false);
}
}  // namespace

// A blank type here matches only closes without type, not every type. Blank entries in lCarteras
// match nothing, so a list holding just "C1" covers the closes of C1 but no company-level close.
bool TRestriccion_Cierre::Cubre(const TFila_Cierre& f) const {
  if (!Igual_O_Blanco(f.Empresa, sEmpresa) || !Igual_O_Blanco(f.Proceso, sProceso)) return false;
  if (!Igual_O_Blanco(f.Tipo_Contabilidad, sTipo_Contabilidad)) return false;
  if (lCarteras.isEmpty()) return f.Cartera.trimmed().isEmpty();
  return std::any_of(lCarteras.begin(), lCarteras.end(),
                     [&f](const QString& c) { return !c.trimmed().isEmpty() && Igual_O_Blanco(c, f.Cartera); });
}

QString Proceso_Log_Cierre(const QString& sProceso) { return QStringLiteral("CO - CIERRE -  ") + sProceso; }

TRestriccion_Cierre TCierre_Contable::Restriccion() const {
  return {sEmpresa, sProceso, sTipo_Contabilidad, lCarteras};
}

bool TCierre_Contable::Proceso_Por_Empresa(const QString& sProceso) {
  const QString p = sProceso.trimmed();
  return p == QLatin1String("CONTAB") || p == QLatin1String("PARAME");
}

// Returns every state, type and portfolio; callers narrow the result themselves.
QList<TFila_Cierre> TCierre_Contable::Cierres_Con_Cambios(const QString& sEmpresa_Lista,
                                                          const QString& sProceso_Lista) const {
  QList<TFila_Cierre> filas;
  TQuery q;
  q.SQL.Add(
      QStringLiteral("SELECT Empresa, Cartera, Proceso, Tipo_Contabilidad, Fecha_Cierre, Estado, Login_Usuario,"));
  q.SQL.Add(QStringLiteral("  Fecha_Hora, Motivo, Observacion, FECHA_HORA_ANULAR, LOGIN_ANULACION"));
  q.SQL.Add(QStringLiteral("FROM KX_CON_CIERRE WHERE Empresa = :Empresa AND Proceso = :Proceso"));
  q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa_Lista);
  q.ParamByName(QStringLiteral("Proceso")).AsString(sProceso_Lista);
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) filas.append(Lee_Fila(q));
  // Replay order matters: an annulment also reaches a close added earlier in the queue, while a
  // close added after it stays valid.
  for (const TCambio_Cierre& c : cambios_) {
    // The screen's company and process can change between two queued changes, so the queue may
    // hold changes for others.
    if (!Igual_O_Blanco(c.Fila.Empresa, sEmpresa_Lista) || !Igual_O_Blanco(c.Fila.Proceso, sProceso_Lista)) continue;
    if (c.Tipo == TCambio_Cierre::Agrega)
      filas.append(c.Fila);
    else
      Aplica_Anulacion(c, filas);
  }
  return filas;
}

QList<TFila_Cierre> TCierre_Contable::Lista() const {
  if (sEmpresa.trimmed().isEmpty() || sProceso.trimmed().isEmpty()) return {};
  const TRestriccion_Cierre r = Restriccion();
  QList<TFila_Cierre> filas = Cierres_Con_Cambios(sEmpresa, sProceso);
  filas.removeIf([&r](const TFila_Cierre& f) { return !r.Cubre(f); });
  std::stable_sort(filas.begin(), filas.end(), [](const TFila_Cierre& a, const TFila_Cierre& b) {
    if (a.Fecha_Cierre.Solo_Fecha() != b.Fecha_Cierre.Solo_Fecha()) return a.Fecha_Cierre > b.Fecha_Cierre;
    // Descending text order is enough to put "VIGENTE" before "NULO". Rows equal in date, state
    // and portfolio keep their replay order, stored before added, thanks to the stable sort.
    if (a.Estado.trimmed() != b.Estado.trimmed()) return a.Estado.trimmed() > b.Estado.trimmed();
    return a.Cartera.trimmed() < b.Cartera.trimmed();
  });
  return filas;
}

// Does not look at company or process: the list passed in must already be limited to them, as
// Cierres_Con_Cambios does.
bool TCierre_Contable::Busca_Duplicado(const QList<TFila_Cierre>& cierres, const QString& sCartera_Nueva, TFecha dFecha,
                                       QString& sCartera_Encontrada) const {
  bool hay = false;
  for (const TFila_Cierre& f : cierres) {
    if (f.Estado.trimmed() != kVigente || f.Fecha_Cierre.Solo_Fecha() != dFecha.Solo_Fecha()) continue;
    if (!Igual_O_Blanco(f.Tipo_Contabilidad, sTipo_Contabilidad)) continue;
    const QString c = f.Cartera.trimmed();
    if (!c.isEmpty() && c != sCartera_Nueva.trimmed()) continue;
    // The first match replaces whatever the caller passed in; later ones win only if greater. As
    // an empty text is the smallest, closes "" and "C1" give "C1", and the result is empty only
    // when every match is company-level.
    if (!hay || c > sCartera_Encontrada) sCartera_Encontrada = c;
    hay = true;
  }
  return hay;
}

bool TCierre_Contable::Agrega_Uno(const QString& sCartera_Nueva, TFecha dFecha, const QString& sFecha_Texto,
                                  TFecha dAhora) {
  QString sEncontrada;
  // The closes are gathered again for each portfolio, so one queued a moment ago counts: a
  // portfolio that comes twice in the run is refused the second time.
  if (Busca_Duplicado(Cierres_Con_Cambios(sEmpresa, sProceso), sCartera_Nueva, dFecha, sEncontrada)) {
    Advierte(Texto_Duplicado(bCarteras && sEncontrada.isEmpty(), sFecha_Texto));
    return false;
  }
  TCambio_Cierre c;
  c.Tipo = TCambio_Cierre::Agrega;
  c.Fila.Empresa = sEmpresa;
  c.Fila.Cartera = sCartera_Nueva;
  c.Fila.Proceso = sProceso;
  c.Fila.Tipo_Contabilidad = sTipo_Contabilidad;
  c.Fila.Fecha_Cierre = dFecha.Solo_Fecha();
  c.Fila.Estado = kVigente;
  c.Fila.Login_Usuario = sLogin_sistema;
  c.Fila.Fecha_Hora = dAhora;
  c.Fila.Pendiente = true;
  cambios_.push_back(std::move(c));
  return true;
}

bool TCierre_Contable::Agrega(TFecha dFecha, const QString& sFecha_Texto) {
  if (sProceso.trimmed().isEmpty()) return false;
  // Read once, so all closes of one add carry the same entry time.
  const TFecha dAhora = Obtiene_Fecha_Servidor();
  if (bCarteras) {
    const QStringList carteras = Carteras_Empresa_Pid(sempresa_usuario, iClave_Ejecucion);
    if (carteras.isEmpty()) {
      Advierte(QStringLiteral("No hay Carteras seleccionadas, no se grabo registro."));
      return false;
    }
    // Stops at the first refusal: if C2 of C1, C2, C3 is a duplicate, C1 stays queued and C3 is
    // not tried. A caller that wants all or none takes Marca beforehand and goes back with
    // Vuelve_A.
    for (const QString& cartera : carteras)
      if (!Agrega_Uno(cartera, dFecha, sFecha_Texto, dAhora)) return false;
  } else if (!Agrega_Uno(sCartera, dFecha, sFecha_Texto, dAhora)) {
    return false;
  }
  // One audit event per confirmed add, on its last close.
  TCambio_Cierre& ultimo = cambios_.back();
  ultimo.sEvento = QStringLiteral("Ingreso Cierre");
  ultimo.sValor = Proceso_Log_Cierre(sProceso) + QStringLiteral(" - ") + dFecha.Solo_Fecha().Texto();
  return true;
}

// The row gives only its state and date. Which closes fall is decided by the screen's restriction,
// not by the row's portfolio.
bool TCierre_Contable::Anula(const TFila_Cierre& fila, const QString& sMotivo, const QString& sObservacion) {
  if (fila.Estado.trimmed() == kNulo) {
    Advierte(QStringLiteral("Registro Ya Esta NULO..."), QStringLiteral("Anulacion"));
    return false;
  }
  TCambio_Cierre c;
  c.Tipo = TCambio_Cierre::Anula;
  // Copied now, so later changes to the screen's fields do not alter what this annulment covers.
  c.Restriccion = Restriccion();
  c.Fila.Empresa = sEmpresa;
  c.Fila.Proceso = sProceso;
  c.Fila.Fecha_Cierre = fila.Fecha_Cierre.Solo_Fecha();
  c.Fila.Motivo = sMotivo;
  c.Fila.Observacion = sObservacion;
  c.Fila.Fecha_Hora_Anular = Obtiene_Fecha_Servidor();
  c.Fila.Login_Anulacion = sLogin_sistema;
  c.sEvento = QStringLiteral("Anula Cierre");
  c.sValor = Proceso_Log_Cierre(sProceso) + QStringLiteral(" - ") + c.Fila.Fecha_Cierre.Texto();
  cambios_.push_back(std::move(c));
  return true;
}

// Takes a value from Marca: with five changes and mark 2, the last three go. A mark at or past the
// end does nothing, so no empty change can be added.
void TCierre_Contable::Vuelve_A(size_t marca) {
  if (marca < cambios_.size()) cambios_.resize(marca);
}

bool TCierre_Contable::Confirma() {
  if (cambios_.empty()) return true;
  try {
    TTransaccion transaccion;
    const TFecha dAhora = Obtiene_Fecha_Servidor();
    // Queue order must hold: a close added and then annulled is first inserted as "VIGENTE" and
    // then updated to "NULO". Reversed, the update would not find it.
    for (const TCambio_Cierre& c : cambios_) {
      if (c.Tipo == TCambio_Cierre::Agrega) {
        QString sEncontrada;
        if (Existe_Duplicado_Almacenado(c.Fila, sEncontrada)) {
          // Undone before the box appears, so the transaction does not stay open while the user
          // reads it.
          transaccion.Deshacer();
          // Judged by the close's own portfolio rather than bCarteras, which may have changed
          // since the close was queued.
          Advierte(Texto_Duplicado(!c.Fila.Cartera.trimmed().isEmpty() && sEncontrada.trimmed().isEmpty(),
                                   c.Fila.Fecha_Cierre.Texto()));
          return false;
        }
        Inserta_Cierre(c.Fila);
      } else if (Actualiza_Anulacion(c) == 0) {
        transaccion.Deshacer();
        Advierte(QStringLiteral("No existe Cierre vigente a anular al ") + c.Fila.Fecha_Cierre.Texto() +
                     QStringLiteral(", no se grabo registro."),
                 QStringLiteral("Anulacion"));
        return false;
      }
      // A failed event raises inside the transaction: its box comes after the rollback.
      if (!c.sEvento.isEmpty() && !Graba_Evento(c, dAhora)) return false;
    }
    // Raised as an error so that a failed commit cannot reach the clearing of the queue below.
    if (!transaccion.Confirmar()) throw Error_Confirmacion_Fallida();
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    return false;
  }
  cambios_.clear();
  return true;
}

bool Imprime_Cierres(const QString& sCaption, const QString& sTipo_Contabilidad, const QString& sProceso) {
  // The time is cut off so both dates start as the same plain day.
  const TFecha dHoy = Obtiene_Fecha_Servidor().Solo_Fecha();
  TPedido_Informe_Cierres p;
  bool bAceptado = false;
  // No line above the fields: each label stands beside its date.
  Pide_Dos_Fechas(sCaption, QString(), QStringLiteral("Fecha Desde :"), dHoy, dHoy, QStringLiteral("Fecha Hasta :"),
                  p.dDesde, p.dHasta, bAceptado);
  if (!bAceptado) return false;
  p.sCaption = sCaption;
  p.sEmpresa = sempresa_usuario;
  p.sTipo_Contabilidad = sTipo_Contabilidad;
  p.sProceso = sProceso;
  Dialogos().Ejecutar_Formulario(p);
  // True tells that the dates were accepted and the report form was run, not that any close was
  // found.
  return true;
}

QList<TCodigo_Descripcion> Entradas_Codigo_General(const QString& sCod_General) {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT COD_DETAIL, DESC_DETAIL FROM KX_SYS_COD_DET WHERE COD_GENERAL = :Cod_General"));
  q.SQL.Add(QStringLiteral("ORDER BY COD_DETAIL"));
  q.ParamByName(QStringLiteral("Cod_General")).AsString(sCod_General);
  q.Open();
  QList<TCodigo_Descripcion> entradas;
  // Fields go by position in the SELECT: 0 is the code, trimmed, and 1 the description, kept as
  // read. An unknown general code gives an empty list.
  for (q.First(); !q.Eof(); q.Next()) entradas.append({q.Fields(0).AsString().trimmed(), q.Fields(1).AsString()});
  return entradas;
}
