/*
 * Keeps the register of annulled operations: looks an operation up, resolves and checks the
 * reason, and inserts the row. Registra_Anulacion is the whole path for a caller without a
 * transaction: it asks through the dialog and then calls Graba_Anulacion. A caller with its own
 * transaction asks first, then uses Existe_Anulacion with the lock and Graba_Anulacion inside it.
 * Nothing here commits or rolls back.
 */
#include "Anulacion.h"

#include "Consulta.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"
#include "Mensajes.h"

namespace {
// Blank means empty or exactly one space. A reason of two spaces passes this test, but
// Resuelve_Motivo_Anulacion trims it and finds no code, so the user gets the message for a wrong
// code.
bool En_Blanco(const QString& texto) { return texto.isEmpty() || texto == QLatin1String(" "); }

const QString kTitulo = QStringLiteral("Anulación de Transacciones");
}  // namespace

// The dialect can place its lock at two points, around the table name and at the end of the
// statement. Without bBloquea both are left out and a plain SELECT remains. The parameters are the
// same either way, so callers bind them alike.
QString Sentencia_Existe_Anulacion(const TDialectoSQL& d, bool bBloquea) {
  const QString tabla = QStringLiteral("KX_CTR_ANULACION");
  return QStringLiteral("SELECT Folio FROM ") + (bBloquea ? d.Tabla_Verificada(tabla) : tabla) +
         QStringLiteral(
             " WHERE Empresa = :Empresa AND Transaccion = :Transaccion AND Folio = :Folio"
             " AND Tipo_Folio = :Tipo_Folio") +
         (bBloquea ? d.Bloqueo_Verificada() : QString());
}

bool Existe_Anulacion(const QString& sEmpresa, const QString& sTransaccion, const QString& sFolio,
                      const QString& sTipo_Folio, bool bBloquea) {
  if (sFolio.isEmpty()) return false;
  TQuery q;
  q.SQL.Clear();
  q.SQL.Add(Sentencia_Existe_Anulacion(Dialecto(sDriver), bBloquea));
  q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa);
  q.ParamByName(QStringLiteral("Transaccion")).AsString(sTransaccion);
  q.ParamByName(QStringLiteral("Folio")).AsString(sFolio);
  q.ParamByName(QStringLiteral("Tipo_Folio")).AsString(sTipo_Folio);
  q.Open();
  // A database may compare texts without regard to letter case or trailing spaces, depending on
  // its collation. The second test accepts only the exact folio.
  const bool existe = !q.Eof() && q.FieldByName(QStringLiteral("Folio")).AsString() == sFolio;
  q.Close();
  return existe;
}

QString Descripcion_Transaccion(const QString& sTransaccion) {
  TQuery q;
  q.SQL.Clear();
  q.SQL.Add(
      QStringLiteral("SELECT Descripcion FROM KX_SYS_TRANSACCION WHERE Codigo_Transaccion = :Codigo_Transaccion"));
  // Trimmed here because Registra_Anulacion passes the code on as it received it.
  q.ParamByName(QStringLiteral("Codigo_Transaccion")).AsString(sTransaccion.trimmed());
  q.Open();
  const QString descripcion = q.FieldByName(QStringLiteral("Descripcion")).AsString();
  q.Close();
  return descripcion;
}

QList<TMotivo_Anulacion> Motivos_Anulacion() {
  TQuery q;
  q.SQL.Clear();
  q.SQL.Add(QStringLiteral("SELECT COD_DETAIL, DESC_DETAIL FROM KX_SYS_COD_DET"));
  q.SQL.Add(QStringLiteral("WHERE COD_GENERAL = 'MOTANULA' ORDER BY DESC_DETAIL"));
  q.Open();
  QList<TMotivo_Anulacion> motivos;
  // Both texts are trimmed because Resuelve_Motivo_Anulacion compares them whole with a trimmed
  // input; padding from the database would prevent a match.
  for (; !q.Eof(); q.Next())
    motivos << TMotivo_Anulacion{q.FieldByName(QStringLiteral("COD_DETAIL")).AsString().trimmed(),
                                 q.FieldByName(QStringLiteral("DESC_DETAIL")).AsString().trimmed()};
  q.Close();
  return motivos;
}

// Searches the list twice, first by description and then by code. Given code 01 described as "02"
// and code 02 described as "Error", typing "02" yields 01. If two reasons share a description, the
// first in the list wins. On failure sCodigo is left empty, never with an earlier value.
bool Resuelve_Motivo_Anulacion(const QString& sTexto, QString& sCodigo) {
  sCodigo.clear();
  const QString buscado = sTexto.trimmed();
  if (buscado.isEmpty()) return false;
  const QList<TMotivo_Anulacion> motivos = Motivos_Anulacion();
  // The list shows descriptions: a description wins over a code that reads the same.
  for (const TMotivo_Anulacion& m : motivos)
    if (m.Descripcion.compare(buscado, Qt::CaseInsensitive) == 0) {
      sCodigo = m.Codigo;
      return true;
    }
  for (const TMotivo_Anulacion& m : motivos)
    if (m.Codigo.compare(buscado, Qt::CaseInsensitive) == 0) {
      // Returns the code as stored, not as typed, so letter case in the register follows the
      // table.
      sCodigo = m.Codigo;
      return true;
    }
  return false;
}

// Reason and remark are checked independently, so one call can show two boxes. When only the
// remark is missing, sCodigo_Motivo is already filled although the result is false; callers must
// go by the result.
bool Valida_Anulacion(const QString& sMotivo, const QString& sObservacion, QString& sCodigo_Motivo) {
  bool ok = true;
  sCodigo_Motivo.clear();
  if (En_Blanco(sMotivo)) {
    Mensaje_Opciones(QStringLiteral("No se ha ingresado motivo de anulación"), kTitulo, TTipoDialogo::Advertencia,
                     {TBoton::Aceptar});
    ok = false;
  } else if (!Resuelve_Motivo_Anulacion(sMotivo, sCodigo_Motivo)) {
    Mensaje_Opciones(QStringLiteral("¡Código Motivo Incorrecto!"), kTitulo, TTipoDialogo::Advertencia,
                     {TBoton::Aceptar});
    ok = false;
  }
  if (En_Blanco(sObservacion)) {
    Mensaje_Opciones(QStringLiteral("No se ha ingresado observación"), kTitulo, TTipoDialogo::Advertencia,
                     {TBoton::Aceptar});
    ok = false;
  }
  return ok;
}

// Tries the insert and lets the register's key decide, instead of looking first. The texts are
// written as given, with no check of reason or remark, so those must be validated before. The flag
// is cleared at the start and can turn true only after a failed insert.
bool Graba_Anulacion(const QString& sEmpresa, const QString& sTransaccion, const QString& sFolio,
                     const QString& sTipo_Folio, const QString& sLogin, const QString& sEntidad,
                     const QString& sIdentidad, const QString& sCodigo_Motivo, const QString& sObservacion,
                     bool* bYa_Anulada) {
  if (bYa_Anulada) *bYa_Anulada = false;
  TQuery q;
  try {
    // Read inside the try, so a database error while asking for the time also ends in false.
    const TFecha dAhora = Obtiene_Fecha_Servidor();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio, Fecha_hora,"));
    q.SQL.Add(QStringLiteral("  Identidad_Usuario, Codigo_Entidad, Login_Sistema, Codigo_Motivo, Observacion)"));
    q.SQL.Add(QStringLiteral("VALUES (:Empresa, :Transaccion, :Folio, :Tipo_Folio, :Fecha_hora,"));
    q.SQL.Add(QStringLiteral("  :Identidad_Usuario, :Codigo_Entidad, :Login_Sistema, :Codigo_Motivo, :Observacion)"));
    q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa);
    q.ParamByName(QStringLiteral("Transaccion")).AsString(sTransaccion);
    q.ParamByName(QStringLiteral("Folio")).AsString(sFolio);
    q.ParamByName(QStringLiteral("Tipo_Folio")).AsString(sTipo_Folio);
    q.ParamByName(QStringLiteral("Fecha_hora")).AsDateTime(dAhora);
    q.ParamByName(QStringLiteral("Identidad_Usuario")).AsString(sIdentidad);
    q.ParamByName(QStringLiteral("Codigo_Entidad")).AsString(sEntidad);
    q.ParamByName(QStringLiteral("Login_Sistema")).AsString(sLogin);
    q.ParamByName(QStringLiteral("Codigo_Motivo")).AsString(sCodigo_Motivo);
    q.ParamByName(QStringLiteral("Observacion")).AsString(sObservacion);
    q.ExecSQL();
    q.Close();
    return true;
  } catch (const EErrorBaseDatos&) {
    // The register's key refuses a second row of the folio: another copy annulled it meanwhile
    // (on an engine whose lock does not hold an absent row, the insert waited for its commit).
    if (bYa_Anulada) {
      // Looks for the row without a lock, just to tell a repeated annulment from other failures.
      // If this query fails too, its error is swallowed and the caller still gets false from the
      // function.
      try {
        TQuery c;
        c.SQL.Add(Sentencia_Existe_Anulacion(Dialecto(sDriver), false));
        c.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa);
        c.ParamByName(QStringLiteral("Transaccion")).AsString(sTransaccion);
        c.ParamByName(QStringLiteral("Folio")).AsString(sFolio);
        c.ParamByName(QStringLiteral("Tipo_Folio")).AsString(sTipo_Folio);
        c.Open();
        *bYa_Anulada = !c.Eof();
        c.Close();
      } catch (const EErrorBaseDatos&) {
      }
    }
    return false;
  }
}

// False covers three cases alike: the dialog was cancelled, it returned no reason code, or the
// insert failed. No flag is passed to Graba_Anulacion, so a folio already listed is not told
// apart.
bool Registra_Anulacion(const QString& sEmpresa, const QString& sTransaccion, const QString& sFolio,
                        const QString& sLogin_Sistema, const QString& sCodigo_Entidad,
                        const QString& sIdentidad_Usuario, const QString& sTipo_Folio) {
  TPedido_Motivo_Anulacion p;
  // The trimmed texts are only for display; the row below receives transaction and folio
  // untrimmed.
  p.sTransaccion = sTransaccion.trimmed() + QStringLiteral(" - ") + Descripcion_Transaccion(sTransaccion);
  p.sFolio = sFolio.trimmed();
  if (Dialogos().Ejecutar_Formulario(p) != mrOk) return false;
  // Only a reason checked by OK is written.
  if (p.sCodigo_Motivo.isEmpty()) return false;
  // The folio kind comes last in this function but fourth in Graba_Anulacion. All these arguments
  // are QString, so a swapped pair would compile and fill the wrong columns.
  return Graba_Anulacion(sEmpresa, sTransaccion, sFolio, sTipo_Folio, sLogin_Sistema, sCodigo_Entidad,
                         sIdentidad_Usuario, p.sCodigo_Motivo, p.sObservacion);
}
