/*
 * Answers whether a dated write falls under a process close, by querying the rows of KX_CON_CIERRE
 * in state VIGENTE. Existe_Cierre walks the chain one process at a time, using Nivel_Proceso for
 * the start, Busca_Cierre for each search and Proceso_Cadena for the next step. Ultimo_Cierre
 * collects the same walk into a single MAX query, and Existe_Cierre_Procesos asks for the whole
 * tail of the chain at once with exact filters. The two yes-or-no functions turn a database error
 * into "closed", while Ultimo_Cierre lets it reach the caller.
 */
#include "Cierres.h"

#include "DM_Comun.h"
#include "Dialecto_SQL.h"
#include "Parametros_Proceso.h"

namespace {
bool En_Blanco(const QString& texto) { return texto.trimmed().isEmpty(); }

// Level in the chain of the process asked for, and the suffix that names it.
int Nivel_Proceso(const QString& sProceso, QString& sMensaje) {
  // Higher numbers stand earlier in the chain, and the walk goes down: OPERAC starts at 4 and goes
  // on to CIERVAL, TESORE and CONTAB.
  if (sProceso == QLatin1String("PARAME")) {
    sMensaje = QStringLiteral(" con Cierre de Parametros ");
    return 5;
  }
  if (sProceso == QLatin1String("OPERAC")) {
    sMensaje = QStringLiteral(" con Cierre Operacional ");
    return 4;
  }
  if (sProceso == QLatin1String("CIERVAL")) {
    sMensaje = QStringLiteral(" con Cierre de Valorización ");
    return 3;
  }
  if (sProceso == QLatin1String("TESORE")) {
    sMensaje = QStringLiteral(" con Cierre de Tesoreria ");
    return 2;
  }
  if (sProceso == QLatin1String("CONTAB")) {
    sMensaje = QStringLiteral(" con Cierre Contable ");
    return 1;
  }
  // A process outside the chain gets level 1, so only its own closes are searched and no other
  // process follows it.
  sMensaje = QStringLiteral(" con Cierre Proceso ");
  return 1;
}

// The process of a level reached through the chain, and its suffix.
QString Proceso_Cadena(int iNivel, QString& sMensaje) {
  switch (iNivel) {
    case 4: sMensaje = QStringLiteral(" con Cierre Operacional "); return QStringLiteral("OPERAC");
    case 3: sMensaje = QStringLiteral(" con Cierre Valorización "); return QStringLiteral("CIERVAL");
    case 2: sMensaje = QStringLiteral(" con Cierre de Tesoreria "); return QStringLiteral("TESORE");
    default: sMensaje = QStringLiteral(" con Cierre Contable "); return QStringLiteral("CONTAB");
  }
}

// NULL, an empty text and a single blank all count as "no portfolio". Ultimo_Cierre cuts the first
// five characters off this text, so its opening "AND (" must stay as it is.
const QString kSin_Cartera = QStringLiteral("AND (Cartera IS NULL OR Cartera = '' OR Cartera = ' ')");
const QString kSin_Tipo =
    QStringLiteral("AND (Tipo_Contabilidad IS NULL OR Tipo_Contabilidad = '' OR Tipo_Contabilidad = ' ')");

// How far a search is widened: the filters as given, closes without a portfolio, or closes without
// an accounting type.
enum class TIntento { Exacto, Sin_Cartera, Sin_Tipo };

// The latest "VIGENTE" close of one process on or after the date, narrowed as the try says.
bool Busca_Cierre(TQuery& q, TIntento intento, const QString& sProceso, const QString& sEmpresa,
                  const QString& sCartera, const QString& sTipo, TFecha dFecha, TFecha& dCierre) {
  // A blank filter adds no condition, so an exact search without a portfolio accepts the closes of
  // every portfolio.
  const bool cartera = !En_Blanco(sCartera);
  const bool tipo = !En_Blanco(sTipo);
  // The caller passes the same query for each try, so the text of the previous one must go first.
  q.SQL.Clear();
  q.SQL.Add(QStringLiteral("SELECT Fecha_Cierre FROM KX_CON_CIERRE"));
  q.SQL.Add(QStringLiteral("WHERE Empresa = :Empresa AND Proceso = :Proceso AND Estado = 'VIGENTE'"));
  q.SQL.Add(QStringLiteral("AND Fecha_Cierre >= :Fecha"));
  switch (intento) {
    case TIntento::Exacto:
      if (cartera) q.SQL.Add(QStringLiteral("AND Cartera = :Cartera"));
      if (tipo) q.SQL.Add(QStringLiteral("AND Tipo_Contabilidad = :Tipo_Contabilidad"));
      break;
    case TIntento::Sin_Cartera:
      // Dropping the portfolio still keeps the accounting type that was asked for.
      if (tipo) q.SQL.Add(QStringLiteral("AND Tipo_Contabilidad = :Tipo_Contabilidad"));
      q.SQL.Add(kSin_Cartera);
      break;
    case TIntento::Sin_Tipo: q.SQL.Add(kSin_Tipo); break;
  }
  // The latest close comes first, so reading one row is enough.
  q.SQL.Add(QStringLiteral("ORDER BY Fecha_Cierre DESC"));
  q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa);
  q.ParamByName(QStringLiteral("Proceso")).AsString(sProceso);
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha.Solo_Fecha());
  // These parameters exist only if their condition was added above, hence FindParam with a null
  // test instead of ParamByName.
  if (TParametro* p = q.FindParam(QStringLiteral("Cartera"))) p->AsString(sCartera.trimmed());
  if (TParametro* p = q.FindParam(QStringLiteral("Tipo_Contabilidad"))) p->AsString(sTipo.trimmed());
  q.Open();
  const bool hay = !q.Eof();
  // dCierre is written only on a hit; otherwise the caller's value stays.
  if (hay) dCierre = q.FieldByName(QStringLiteral("Fecha_Cierre")).AsDateTime();
  q.Close();
  return hay;
}
}  // namespace

bool Existe_Cierre(const QString& sProceso_Pedido, const QString& sEmpresa, const QString& sCartera,
                   const QString& sTipo_Contabilidad, TFecha& dFecha, QString& sMensaje) {
  QString sProceso = sProceso_Pedido.trimmed();
  int iNivel = Nivel_Proceso(sProceso, sMensaje);
  const bool cartera = !En_Blanco(sCartera);
  const bool tipo = !En_Blanco(sTipo_Contabilidad);
  TQuery q;
  try {
    // The close table must be readable: when it is not, nothing may be written.
    TQuery prueba;
    // One row is enough, because only a failure of this query matters, not what it returns.
    prueba.SQL.Add(
        Dialecto().Primeras_Filas(QStringLiteral("SELECT Empresa FROM KX_CON_CIERRE WHERE Empresa = :Empresa"), 1));
    prueba.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa);
    prueba.Open();
    prueba.Close();

    while (iNivel >= 1) {
      TFecha dCierre;
      bool hay = Busca_Cierre(q, TIntento::Exacto, sProceso, sEmpresa, sCartera, sTipo_Contabilidad, dFecha, dCierre);
      // One wider try at most per process. With a portfolio given, the search without accounting
      // type is not made, even if a type was given too.
      if (!hay && cartera)
        hay = Busca_Cierre(q, TIntento::Sin_Cartera, sProceso, sEmpresa, sCartera, sTipo_Contabilidad, dFecha, dCierre);
      else if (!hay && tipo)
        hay = Busca_Cierre(q, TIntento::Sin_Tipo, sProceso, sEmpresa, sCartera, sTipo_Contabilidad, dFecha, dCierre);
      if (hay) {
        // The date changes only here, so each earlier search used the date asked for. For example,
        // a write of 15 March under a close of 31 March returns with 31 March.
        dFecha = dCierre;
        return true;
      }
      const bool desde_parametros = iNivel == 5;
      --iNivel;
      // Must come before Proceso_Cadena, whose default would turn level 0 into CONTAB again.
      if (iNivel < 1) break;
      // With PARAMNBLOC the walk from PARAME skips OPERAC: 5 goes to 4 and is then set to 3,
      // CIERVAL.
      if (desde_parametros && Empresa_Tiene_Implicancia(QStringLiteral("PARAMNBLOC"))) iNivel = 3;
      sProceso = Proceso_Cadena(iNivel, sMensaje);
    }
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    // dFecha still holds the caller's date here, and sMensaje the suffix of the process being
    // tried.
    return true;
  }
  return false;
}

TFecha Ultimo_Cierre(const QString& sProceso_Pedido, const QString& sEmpresa, const QString& sCartera) {
  // The processes that Existe_Cierre walks from the one asked for.
  QString sMensaje;
  QString sProceso = sProceso_Pedido.trimmed();
  int iNivel = Nivel_Proceso(sProceso, sMensaje);
  QStringList procesos{sProceso};
  // Must step exactly as Existe_Cierre does, PARAMNBLOC included, or the two would disagree about
  // which dates are closed.
  while (iNivel > 1) {
    const bool desde_parametros = iNivel == 5;
    --iNivel;
    if (desde_parametros && Empresa_Tiene_Implicancia(QStringLiteral("PARAMNBLOC"))) iNivel = 3;
    procesos << Proceso_Cadena(iNivel, sMensaje);
  }
  QStringList marcas;
  // One named parameter per process, :Proceso0, :Proceso1 and so on; mid(1) later removes the
  // colon to get the name for binding.
  for (qsizetype i = 0; i < procesos.size(); ++i) marcas << QStringLiteral(":Proceso") + QString::number(i);
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT MAX(Fecha_Cierre) AS Fecha_Cierre FROM KX_CON_CIERRE"));
  q.SQL.Add(QStringLiteral("WHERE Empresa = :Empresa AND Proceso IN (") + marcas.join(QStringLiteral(", ")) +
            QStringLiteral(") AND Estado = 'VIGENTE'"));
  // mid(5) drops "AND (" from kSin_Cartera but keeps its closing parenthesis, which gives "AND
  // (Cartera = :Cartera OR Cartera IS NULL OR ... )".
  if (!En_Blanco(sCartera)) q.SQL.Add(QStringLiteral("AND (Cartera = :Cartera OR ") + kSin_Cartera.mid(5));
  q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa);
  for (qsizetype i = 0; i < procesos.size(); ++i) q.ParamByName(marcas[i].mid(1)).AsString(procesos[i]);
  if (TParametro* p = q.FindParam(QStringLiteral("Cartera"))) p->AsString(sCartera.trimmed());
  q.Open();
  // MAX without GROUP BY returns one row even when nothing matches, with a null date in that case.
  const TFecha dCierre = q.FieldByName(QStringLiteral("Fecha_Cierre")).AsDateTime();
  q.Close();
  return dCierre;
}

bool Existe_Cierre_Procesos(const QString& sProceso_Pedido, const QString& sEmpresa, const QString& sCartera,
                            const QString& sTipo_Contabilidad, TFecha dFecha) {
  static const QStringList cadena{QStringLiteral("PARAME"), QStringLiteral("OPERAC"), QStringLiteral("CIERVAL"),
                                  QStringLiteral("TESORE"), QStringLiteral("CONTAB")};
  // The list order is the chain order, so mid(desde) is the process and its successors: TESORE
  // gives TESORE and CONTAB. PARAMNBLOC is not consulted here.
  const qsizetype desde = cadena.indexOf(sProceso_Pedido.trimmed());
  // A process outside the chain leaves one empty name, so that the IN list still has a marker.
  const QStringList procesos = desde < 0 ? QStringList{QString()} : cadena.mid(desde);

  TQuery q;
  QStringList marcas;
  for (qsizetype i = 0; i < procesos.size(); ++i) marcas << QStringLiteral(":Proceso") + QString::number(i);
  try {
    q.SQL.Add(QStringLiteral("SELECT Fecha_Cierre FROM KX_CON_CIERRE"));
    q.SQL.Add(QStringLiteral("WHERE Empresa = :Empresa AND Proceso IN (") + marcas.join(QStringLiteral(", ")) +
              QStringLiteral(")"));
    q.SQL.Add(QStringLiteral("AND Estado = 'VIGENTE' AND Fecha_Cierre >= :Fecha"));
    // No wider try follows: a close without a portfolio does not match when a portfolio is given.
    if (!En_Blanco(sCartera)) q.SQL.Add(QStringLiteral("AND Cartera = :Cartera"));
    if (!En_Blanco(sTipo_Contabilidad)) q.SQL.Add(QStringLiteral("AND Tipo_Contabilidad = :Tipo_Contabilidad"));
    q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa);
    for (qsizetype i = 0; i < procesos.size(); ++i) q.ParamByName(marcas[i].mid(1)).AsString(procesos[i]);
    q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha.Solo_Fecha());
    if (TParametro* p = q.FindParam(QStringLiteral("Cartera"))) p->AsString(sCartera.trimmed());
    if (TParametro* p = q.FindParam(QStringLiteral("Tipo_Contabilidad"))) p->AsString(sTipo_Contabilidad.trimmed());
    q.Open();
    return !q.Eof();
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    return true;
  }
}
