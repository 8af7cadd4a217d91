/*
 * Works on the tree of geographic divisions in KX_SYS_DESC_GEO, where each row names its parent.
 * One function climbs a single level, another repeats that step up to the root under a level
 * limit, and a third reads a division's description.
 */
#include "DM_Paises.h"

#include "Instancia.h"
#include "Mensajes.h"

TdmPaises* dmPaises = nullptr;

// sCodigo is both input and output: it becomes the parent's code when the result is true and is
// left alone when it is false.
bool Division_Geografica_Padre(QString& sCodigo) {
  TQuery& q = Instancia(dmPaises).Qry_Division_Geografica_Padre;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT IN__COD_DESC_DIVIS FROM KX_SYS_DESC_GEO"));
    q.SQL.Add(QStringLiteral("WHERE COD_DESC_DIVISION = :Codigo"));
  }
  q.ParamByName(QStringLiteral("Codigo")).AsString(sCodigo.trimmed());
  q.Open();
  const TCampo padre = q.FieldByName(QStringLiteral("IN__COD_DESC_DIVIS"));
  const QString sPadre = padre.AsString().trimmed();
  // "TOP", null, empty or a single blank: the division has no parent.
  const bool hay = !q.IsEmpty() && !sPadre.isEmpty() && sPadre != QLatin1String("TOP");
  q.Close();
  if (!hay) return false;
  sCodigo = sPadre;
  return true;
}

void Avisa_Jerarquia_Geografica_Ciclica(const QString& sCodigo) {
  Mensaje_Opciones(QStringLiteral("Se detecto un error en definición de divisiones geográficas\nPara: ") +
                       sCodigo.trimmed() + QStringLiteral("\nMás de ") + QString::number(iMaximo_Niveles_Geo) +
                       QStringLiteral(" niveles (jerarquía cíclica)\nAvise al administrador del sistema"),
                   QStringLiteral("Sistema"), TTipoDialogo::Error, {TBoton::Aceptar});
}

QString Division_Geografica_Raiz(const QString& sCodigo) {
  QString codigo = sCodigo;
  for (int nivel = 0;; ++nivel) {
    // Bounds the climb, since a cycle such as A to B to A would never end. After the warning, the
    // code reached so far is returned.
    if (nivel >= iMaximo_Niveles_Geo) {
      Avisa_Jerarquia_Geografica_Ciclica(sCodigo);
      return codigo;
    }
    const QString anterior = codigo;
    // A division that is its own parent also counts as a root; without this test it would climb to
    // the limit and raise the warning. With A under B and B under "TOP", the result is B.
    if (!Division_Geografica_Padre(codigo) || codigo.trimmed() == anterior.trimmed()) return codigo;
  }
}

void Leer_Descripcion_Geo(const QString& sCodigo, QString& sDescripcion, bool& bEncontrado) {
  TQuery& q = Instancia(dmPaises).Qry_Leer_Descripcion_Geo;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Descripcion FROM KX_SYS_DESC_GEO"));
    q.SQL.Add(QStringLiteral("WHERE COD_DESC_DIVISION = :Codigo"));
  }
  q.ParamByName(QStringLiteral("Codigo")).AsString(sCodigo.trimmed());
  q.Open();
  const TCampo d = q.FieldByName(QStringLiteral("Descripcion"));
  // A row with a null description counts as not found, and the description is then emptied.
  bEncontrado = !q.IsEmpty() && !d.IsNull();
  sDescripcion = bEncontrado ? d.AsString() : QString();
  q.Close();
}
