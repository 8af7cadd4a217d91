/*
 * Checks, stores and deletes one flow-code mapping at a time. The count and the delete statements
 * share one key clause and one routine that binds it, so the duplicate check and the deletion
 * match the same rows. Nothing here updates a row in place: a confirmation removes the row of the
 * key and writes a new one. Database errors end in a box here, except in Existe_Tipo_Flujo, which
 * lets them through to its caller.
 */
#include "Tipo_Flujos.h"

#include <optional>

#include "Consulta.h"
#include "DM_Comun.h"
#include "Dialecto_SQL.h"
#include "Interfaz_XRT.h"
#include "Mensajes.h"
#include "Transaccion.h"

namespace {

bool Blanco(const QString& s) { return s.trimmed().isEmpty(); }

void Aviso(const QString& s) { Mensaje_Opciones(s, kCaption_Tipo_Flujo, TTipoDialogo::Advertencia, {TBoton::Aceptar}); }

// A missing node is compared as -1, because in SQL a comparison with NULL is never true. It
// follows that -1 cannot serve as a real node number. The optional texts go through the dialect's
// Igual_Clave, which works together with Texto_Clave in Liga_Clave.
QString Clave() {
  const TDialectoSQL& d = Dialecto();
  return QStringLiteral(
             "WHERE Transaccion = :Transaccion AND Movimiento = :Movimiento AND COALESCE(Clasificacion_Instrum, -1) = "
             ":Nodo AND ") +
         d.Igual_Clave(QStringLiteral("Tipo_Clasificacion"), QStringLiteral(":Tipo")) + QStringLiteral(" AND ") +
         d.Igual_Clave(QStringLiteral("Instrumento"), QStringLiteral(":Instrumento")) + QStringLiteral(" AND ") +
         d.Igual_Clave(QStringLiteral("Componente"), QStringLiteral(":Componente"));
}

// The statement must already be in q.SQL when this runs. The values are trimmed as the insert
// trims them, so a mapping typed with outer blanks still finds the row stored from it.
void Liga_Clave(TQuery& q, const TMapeo_Flujo& m) {
  q.ParamByName(QStringLiteral("Transaccion")).AsString(m.sTransaccion.trimmed());
  q.ParamByName(QStringLiteral("Movimiento")).AsString(m.sMovimiento.trimmed());
  q.ParamByName(QStringLiteral("Nodo")).AsInteger(m.bNodo ? m.iNodo : -1);
  q.ParamByName(QStringLiteral("Tipo")).AsString(Texto_Clave(m.sTipo_Clasificacion.trimmed()));
  q.ParamByName(QStringLiteral("Instrumento")).AsString(Texto_Clave(m.sInstrumento.trimmed()));
  q.ParamByName(QStringLiteral("Componente")).AsString(Texto_Clave(m.sComponente.trimmed()));
}

// A part that is empty or holds only blanks is stored as NULL, so the table does not mix NULL with
// blank text for the same meaning.
void Opcional(TQuery& q, const char* sNombre, const QString& sValor) {
  if (Blanco(sValor))
    q.ParamByName(QLatin1String(sNombre)).Clear();
  else
    q.ParamByName(QLatin1String(sNombre)).AsString(sValor.trimmed());
}

void Borra(const TMapeo_Flujo& m) {
  TQuery q;
  q.SQL.Add(Sentencia_Borra_Tipo_Flujo());
  Liga_Clave(q, m);
  q.ExecSQL();
}

}  // namespace

QString Sentencia_Existe_Tipo_Flujo() {
  return QStringLiteral("SELECT COUNT(*) AS Cuenta FROM KX_XRT_COD_FLUJOS ") + Clave();
}

QString Sentencia_Borra_Tipo_Flujo() { return QStringLiteral("DELETE FROM KX_XRT_COD_FLUJOS ") + Clave(); }

bool Existe_Tipo_Flujo(const TMapeo_Flujo& m) {
  TQuery q;
  q.SQL.Add(Sentencia_Existe_Tipo_Flujo());
  Liga_Clave(q, m);
  q.Open();
  const bool bHay = q.FieldByName(QStringLiteral("Cuenta")).AsInteger() > 0;
  q.Close();
  return bHay;
}

// Stops at the first failure, so the user gets one box at a time. The duplicate lookup comes
// before the remaining fields: a key already stored is reported even while the flow code is still
// empty.
bool Valida_Tipo_Flujo(const TMapeo_Flujo& m, const QString& sArbol, bool bInsertando) {
  if (Blanco(m.sTransaccion)) {
    Aviso(QStringLiteral("¡No se ha ingresado Código de transacción!"));
    return false;
  }
  // A change skips the lookup, since it would find the mapping's own stored row and report it as a
  // duplicate.
  if (bInsertando) {
    bool bExiste = false;
    try {
      bExiste = Existe_Tipo_Flujo(m);
    } catch (const EErrorBaseDatos& e) {
      Muestra_Error_SQL(e);
      return false;
    }
    if (bExiste) {
      Aviso(QStringLiteral("¡Registro ya existe!"));
      return false;
    }
  }
  // The order of the entries is the order of the messages. Either an instrument or a
  // classification is enough: with a tree text and no instrument the second entry passes.
  const struct {
    bool falta;
    const char* mensaje;
  } revisiones[] = {
      {Blanco(m.sMovimiento), "¡No se ha ingresado Codigo Movimiento!"},
      {Blanco(sArbol) && Blanco(m.sInstrumento), "¡No se ha ingresado Instrumento ni Clasificación!"},
      {Blanco(m.sCodigo_Flujo), "¡No se ha ingresado Codigo Flujo!"},
      {Blanco(m.sTipo_Flujo), "¡No se ha ingresado Tipo Flujo!"},
      {Blanco(m.sCodigo_Presup), "¡No se ha ingresado Codigo Presupuesto!"},
  };
  for (const auto& r : revisiones)
    if (r.falta) {
      // The messages are narrow literals with accented letters, so they have to be read as UTF-8.
      Aviso(QString::fromUtf8(r.mensaje));
      return false;
    }
  return true;
}

// Replaces only the row under m's own key; a row stored under another key stays.
bool Confirma_Tipo_Flujo(const TMapeo_Flujo& m) {
  // The error is copied out and shown after the try block, when t is already destroyed, so the box
  // does not wait for the user with the transaction still open.
  std::optional<EErrorBaseDatos> error;
  try {
    TTransaccion t;
    // Deleting first lets one path serve both a new mapping and a changed one.
    Borra(m);
    TQuery q;
    q.SQL.Add(QStringLiteral(
        "INSERT INTO KX_XRT_COD_FLUJOS (Transaccion, Movimiento, Componente, Tipo_Clasificacion, Clasificacion_Instrum,"
        " Instrumento, Codigo_Flujo, Tipo_Flujo, Codigo_Presup) VALUES (:Transaccion, :Movimiento, :Componente, :Tipo,"
        " :Nodo, :Instrumento, :Codigo_Flujo, :Tipo_Flujo, :Codigo_Presup)"));
    q.ParamByName(QStringLiteral("Transaccion")).AsString(m.sTransaccion.trimmed());
    q.ParamByName(QStringLiteral("Movimiento")).AsString(m.sMovimiento.trimmed());
    Opcional(q, "Componente", m.sComponente);
    Opcional(q, "Tipo", m.sTipo_Clasificacion);
    if (m.bNodo)
      q.ParamByName(QStringLiteral("Nodo")).AsInteger(m.iNodo);
    else
      q.ParamByName(QStringLiteral("Nodo")).Clear();
    Opcional(q, "Instrumento", m.sInstrumento);
    q.ParamByName(QStringLiteral("Codigo_Flujo")).AsString(m.sCodigo_Flujo.trimmed());
    q.ParamByName(QStringLiteral("Tipo_Flujo")).AsString(m.sTipo_Flujo);
    q.ParamByName(QStringLiteral("Codigo_Presup")).AsString(m.sCodigo_Presup.trimmed());
    q.ExecSQL();
    // Confirmar reports failure by its result, so it is turned into an exception here and ends
    // like a failed statement.
    if (!t.Confirmar()) throw Error_Confirmacion_Fallida();
  } catch (const EErrorBaseDatos& e) {
    error = e;
  }
  if (error) {
    Muestra_Error_SQL(*error);
    return false;
  }
  return true;
}

// A key with no stored row also gives true, because the number of rows deleted is not looked at.
bool Elimina_Tipo_Flujo(const TMapeo_Flujo& m) {
  std::optional<EErrorBaseDatos> error;
  try {
    TTransaccion t;
    Borra(m);
    if (!t.Confirmar()) throw Error_Confirmacion_Fallida();
  } catch (const EErrorBaseDatos& e) {
    error = e;
  }
  if (error) {
    Muestra_Error_SQL(*error);
    return false;
  }
  return true;
}
