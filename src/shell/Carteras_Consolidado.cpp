/*
 * Lets the user choose the portfolios of a consolidated report and answers queries about that
 * choice. Selecciona_Carteras_Consolidado gathers the candidates by the profile's level, compares
 * them with the pairs of the settings file, runs the dialog and passes the result to
 * Graba_Carteras_Consolidado. That stores it in KX_SYS_PARAM_EMPRESA under the key of this run and
 * then in the settings file as the next proposal. The functions that take a pid read those rows
 * back, so they depend on an earlier save. Portfolios travel as "company - portfolio" texts, which
 * must come from Texto_Par_Cartera to compare equal.
 */
#include "Carteras_Consolidado.h"

#include <algorithm>

#include "Archivo_Ini.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Mensajes.h"
#include "Transaccion.h"

namespace {
const QString kCaption_Consolidado = QStringLiteral(" Informe Consolidado");
const QString kSeccion = QStringLiteral("Parametros Empresa");

// The company code is part of the section name, so each company keeps its own saved selection.
QString Seccion_Empresa() { return kSeccion + QLatin1Char(' ') + sempresa_usuario; }

void Avisa(const QString& sTexto) {
  Mensaje_Opciones(sTexto, kCaption_Consolidado, TTipoDialogo::Advertencia, {TBoton::Aceptar});
}

QString Texto_Sin_Holding(const QString& sEmpresa) {
  return QStringLiteral("Empresa ") + sEmpresa + QStringLiteral(" no pertenece a ningun holding");
}
const QString kSin_Nivel = QStringLiteral("No se ha definido nivel de consolidación para este perfil de usuario ");

// The profile's consolidation level; found false when the profile has no row.
QString Nivel_Consolidacion(const QString& sPerfil, bool& bEncontrado) {
  // The flag tells a profile without a row from one whose level is blank: callers treat the first
  // as company level and refuse the second with a message.
  bEncontrado = false;
  if (sPerfil.trimmed().isEmpty()) return {};
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT CONSOLIDA FROM KX_SYS_PERFIL WHERE COD_PERFIL = :Perfil"));
  q.ParamByName(QStringLiteral("Perfil")).AsString(sPerfil);
  q.Open();
  bEncontrado = !q.Eof();
  return bEncontrado ? q.FieldByName(QStringLiteral("CONSOLIDA")).AsString().trimmed() : QString();
}

// The company's holding; empty when it belongs to none.
QString Holding_Empresa(const QString& sEmpresa) {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT CODIGO_HOLDING FROM KX_SYS_DEF_HOLDING WHERE CODIGO_EMPRESA = :Empresa"));
  q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa);
  q.Open();
  // If the company is in several holdings, the first row returned counts, and the statement sets
  // no order.
  return q.Eof() ? QString() : q.FieldByName(QStringLiteral("CODIGO_HOLDING")).AsString();
}

// Expects the company in the first column and the portfolio in the second, as both queries below
// select them.
QStringList Pares(TQuery& q) {
  QStringList pares;
  for (q.First(); !q.Eof(); q.Next()) pares << Texto_Par_Cartera(q.Fields(0).AsString(), q.Fields(1).AsString());
  return pares;
}

QStringList Carteras_De_Empresa(const QString& sEmpresa) {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT COD_EMPRESA, COD_CARTERA FROM KX_FIN_CARTERAS WHERE COD_EMPRESA = :Empresa"));
  q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa);
  q.Open();
  return Pares(q);
}

QStringList Carteras_De_Holding(const QString& sHolding) {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT h.CODIGO_EMPRESA, c.COD_CARTERA"));
  // The inner join leaves out companies of the holding that have no portfolios.
  q.SQL.Add(
      QStringLiteral("FROM KX_SYS_DEF_HOLDING h INNER JOIN KX_FIN_CARTERAS c ON c.COD_EMPRESA = h.CODIGO_EMPRESA"));
  q.SQL.Add(QStringLiteral("WHERE h.CODIGO_HOLDING = :Holding"));
  q.ParamByName(QStringLiteral("Holding")).AsString(sHolding);
  q.Open();
  return Pares(q);
}

// The pair texts of the settings file's section (the fallback section when it is empty).
QStringList Pares_Archivo_Ini() {
  const TArchivoIni ini(sArchivo_Ini);
  QString seccion = Seccion_Empresa();
  QStringList claves = ini.Claves_Seccion(seccion);
  if (claves.isEmpty()) {
    seccion = kSeccion;
    claves = ini.Claves_Seccion(seccion);
  }
  QStringList pares;
  for (const QString& clave : claves) {
    QString sEmpresa, sCartera;
    // Splitting and joining again evens out the blanks, so that "01-A" in the file becomes "01 -
    // A" and matches the candidate built from the database.
    Separa_Par_Cartera(ini.Lee_Texto(seccion, clave), sEmpresa, sCartera);
    pares << Texto_Par_Cartera(sEmpresa, sCartera);
  }
  return pares;
}

QString Empresa_Del_Par(const QString& sPar) {
  QString sEmpresa, sCartera;
  Separa_Par_Cartera(sPar, sEmpresa, sCartera);
  return sEmpresa;
}

QString Cartera_Del_Par(const QString& sPar) {
  QString sEmpresa, sCartera;
  Separa_Par_Cartera(sPar, sEmpresa, sCartera);
  return sCartera;
}

// Writes the codes as quoted SQL text, doubling any quote inside: O'X becomes 'O''X'. With
// bBlanco_Inicial the list starts with a blank code, so no codes give (' ') and not an empty pair
// of brackets, which SQL does not accept. Codes A and B give (' ','A','B').
QString Lista_In(const QStringList& codigos, bool bBlanco_Inicial) {
  QStringList partes;
  if (bBlanco_Inicial) partes << QStringLiteral("' '");
  // The code is taken by value because replace changes it in place.
  for (QString c : codigos)
    partes << QLatin1Char('\'') + c.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
  return QLatin1Char('(') + partes.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Reads the first column of an open query and keeps the texts as they come, without trimming.
QStringList Columna(TQuery& q) {
  QStringList valores;
  for (q.First(); !q.Eof(); q.Next()) valores << q.Fields(0).AsString();
  return valores;
}
}  // namespace

QString Texto_Par_Cartera(const QString& sEmpresa, const QString& sCartera) {
  return sEmpresa.trimmed() + QStringLiteral(" - ") + sCartera.trimmed();
}

void Separa_Par_Cartera(const QString& sPar, QString& sEmpresa, QString& sCartera) {
  // The first hyphen separates, so "01 - A-B" gives "01" and "A-B"; a company code must therefore
  // contain none. A text without a hyphen is all company.
  const qsizetype guion = sPar.indexOf(QLatin1Char('-'));
  if (guion < 0) {
    sEmpresa = sPar.trimmed();
    sCartera.clear();
    return;
  }
  sEmpresa = sPar.left(guion).trimmed();
  // The trim before the cut keeps leading blanks out of the 20 characters, and the one after it
  // removes a blank left at the cut.
  sCartera = sPar.mid(guion + 1).trimmed().left(20).trimmed();
}

// True means there is a stored selection to report on. Refused levels, a cancelled dialog and a
// failed save give false, and so does an empty selection, although that one is saved first and
// clears the earlier rows of this run.
bool Selecciona_Carteras_Consolidado(const QString& sPerfil, const QString& sEmpresa) {
  TPedido_Consolida_Empresa pedido;
  pedido.sEmpresa = sEmpresa;
  pedido.sPerfil = sPerfil;
  bool bPerfil = false;
  pedido.sConsolida = Nivel_Consolidacion(sPerfil, bPerfil);
  QStringList candidatos;
  // A profile without a row works at company level.
  if (!bPerfil || pedido.sConsolida == QLatin1String("EMPRESA")) {
    candidatos = Carteras_De_Empresa(sEmpresa);
  } else if (pedido.sConsolida == QLatin1String("HOLDING")) {
    const QString sHolding = Holding_Empresa(sEmpresa);
    if (sHolding.isEmpty()) {
      Avisa(Texto_Sin_Holding(sEmpresa));
      return false;
    }
    candidatos = Carteras_De_Holding(sHolding);
  } else {
    Avisa(kSin_Nivel);
    return false;
  }

  // Saved pairs are proposed only for companies among the candidates, because the fallback section
  // is not tied to one company.
  QStringList empresas;
  for (const QString& c : candidatos) empresas << Empresa_Del_Par(c);
  const QStringList guardados = Pares_Archivo_Ini();
  for (const QString& par : guardados)
    if (empresas.contains(Empresa_Del_Par(par))) pedido.lSeleccionados << par;
  // Candidates already in the saved list are left out, so that a pair does not appear on both
  // sides of the dialog.
  for (const QString& c : candidatos)
    if (!guardados.contains(c)) pedido.lDisponibles << c;
  // Both lists go out sorted; Marca_Carteras_Clasificadas relies on the order of the selected one
  // to find its insertion point.
  pedido.lDisponibles.sort();
  pedido.lSeleccionados.sort();

  if (Dialogos().Ejecutar_Formulario(pedido) != mrOk) return false;
  if (!Graba_Carteras_Consolidado(pedido.lSeleccionados, pedido.bClasificacion, pedido.sTipo_Clasificacion,
                                  pedido.sNodo))
    return false;
  return !pedido.lSeleccionados.isEmpty();
}

bool Graba_Carteras_Consolidado(const QStringList& lPares, bool bClasificacion, const QString& sTipo_Clasificacion,
                                const QString& sNodo) {
  try {
    TTransaccion transaccion;
    TQuery q;
    // The rows are replaced as a whole, and by run key, so the selections stored by other runs are
    // not touched.
    q.SQL.Add(QStringLiteral("DELETE FROM KX_SYS_PARAM_EMPRESA WHERE pid = :pid"));
    q.ParamByName(QStringLiteral("pid")).AsInteger(iClave_Ejecucion);
    q.ExecSQL();
    TQuery inserta;
    inserta.SQL.Add(QStringLiteral("INSERT INTO KX_SYS_PARAM_EMPRESA (pid, empresa, cartera)"));
    inserta.SQL.Add(QStringLiteral("VALUES (:pid, :empresa, :cartera)"));
    // One prepared insert serves all the rows; each call binds the three parameters anew.
    auto agrega = [&inserta](const QString& sEmpresa, const QString& sCartera) {
      inserta.ParamByName(QStringLiteral("pid")).AsInteger(iClave_Ejecucion);
      inserta.ParamByName(QStringLiteral("empresa")).AsString(sEmpresa);
      inserta.ParamByName(QStringLiteral("cartera")).AsString(sCartera);
      inserta.ExecSQL();
    };
    for (const QString& par : lPares) agrega(Empresa_Del_Par(par), Cartera_Del_Par(par));
    // The classification shares the table with the portfolios: its type goes in the company column
    // and its node, cut to 10 characters, in the portfolio column. The queries that list selected
    // companies or portfolios therefore have to tell such rows apart.
    if (bClasificacion) agrega(sTipo_Clasificacion, sNodo.left(10));
    if (!transaccion.Confirmar()) throw Error_Confirmacion_Fallida();
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    return false;
  }
  // Reached only after the commit, so a database failure leaves the previous proposal in the file.
  // The keys are numbered from zero: Empresa0, Empresa1 and so on.
  QList<QPair<QString, QString>> claves;
  for (qsizetype i = 0; i < lPares.size(); ++i)
    claves.append({QStringLiteral("Empresa") + QString::number(i),
                   Texto_Par_Cartera(Empresa_Del_Par(lPares[i]), Cartera_Del_Par(lPares[i]))});
  TArchivoIni ini(sArchivo_Ini);
  // The selection holds for this run; only the next run's proposal is lost.
  if (!ini.Reemplaza_Seccion(Seccion_Empresa(), claves))
    Avisa(QStringLiteral("La selección de carteras no quedó guardada para la próxima vez.\n") + ini.Error_Escritura());
  return true;
}

QString Determina_Cartera_Pid(const QString& sEmpresa, int iPid) {
  // With several portfolios the first one returned is taken, and the query sets no order; with
  // none the result is empty.
  const QStringList carteras = Carteras_Empresa_Pid(sEmpresa, iPid);
  return carteras.isEmpty() ? QString() : carteras.front();
}

QStringList Carteras_Empresa_Pid(const QString& sEmpresa, int iPid) {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT cartera FROM KX_SYS_PARAM_EMPRESA WHERE pid = :pid AND empresa = :empresa"));
  q.ParamByName(QStringLiteral("pid")).AsInteger(iPid);
  q.ParamByName(QStringLiteral("empresa")).AsString(sEmpresa);
  q.Open();
  return Columna(q);
}

namespace {
// The companies as the query gives them (one per portfolio under "MULTIEMP").
QStringList Filas_Empresas_Consolidado(const QString& sEmpresa, const QString& sPerfil, bool& bOk) {
  // Stays false on the paths that refuse with a message, so callers can tell a refusal from a
  // result.
  bOk = false;
  bool bPerfil = false;
  const QString sConsolida = Nivel_Consolidacion(sPerfil, bPerfil);
  TQuery q;
  if (!bPerfil || sConsolida == QLatin1String("EMPRESA")) {
    // DISTINCT reduces the portfolios to one row, or to none when the company has no portfolio;
    // the fallback further down covers that case.
    q.SQL.Add(QStringLiteral("SELECT DISTINCT COD_EMPRESA FROM KX_FIN_CARTERAS WHERE COD_EMPRESA = :Empresa"));
    q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa);
  } else if (sConsolida == QLatin1String("HOLDING")) {
    const QString sHolding = Holding_Empresa(sEmpresa);
    if (sHolding.isEmpty()) {
      Avisa(Texto_Sin_Holding(sEmpresa));
      return {};
    }
    q.SQL.Add(QStringLiteral("SELECT DISTINCT h.CODIGO_EMPRESA FROM KX_SYS_DEF_HOLDING h"));
    // EXISTS keeps the companies of the holding that own a portfolio without repeating them for
    // each one.
    q.SQL.Add(QStringLiteral("WHERE h.CODIGO_HOLDING = :Holding AND EXISTS"));
    q.SQL.Add(QStringLiteral("  (SELECT 1 FROM KX_FIN_CARTERAS c WHERE c.COD_EMPRESA = h.CODIGO_EMPRESA)"));
    q.SQL.Add(QStringLiteral("ORDER BY h.CODIGO_EMPRESA"));
    q.ParamByName(QStringLiteral("Holding")).AsString(sHolding);
  } else if (sConsolida == QLatin1String("MULTIEMP")) {
    // This level takes all companies with portfolios, whatever sEmpresa says, and repeats a
    // company for each portfolio it has.
    q.SQL.Add(QStringLiteral("SELECT COD_EMPRESA FROM KX_FIN_CARTERAS"));
  } else {
    Avisa(kSin_Nivel);
    return {};
  }
  q.Open();
  QStringList empresas;
  for (const QString& e : Columna(q)) empresas << e.trimmed();
  // Without rows the company itself stands in, so a successful result has at least one code.
  if (empresas.isEmpty()) empresas << sEmpresa.trimmed();
  bOk = true;
  return empresas;
}
}  // namespace

QStringList Empresas_Consolidado(const QString& sEmpresa, const QString& sPerfil, bool& bOk) {
  QStringList empresas = Filas_Empresas_Consolidado(sEmpresa, sPerfil, bOk);
  // Removes the repeats of "MULTIEMP" and keeps the first appearance of each company, so the order
  // of the query is preserved.
  empresas.removeDuplicates();
  return empresas;
}

QString Empresas_Consolidado_Perfil(const QString& sEmpresa, const QString& sPerfil) {
  bool bOk = false;
  const QStringList empresas = Filas_Empresas_Consolidado(sEmpresa, sPerfil, bOk);
  // No leading blank is needed, because a successful list is not empty. Repeated codes stay in the
  // text and do not change what an IN list matches.
  return bOk ? Lista_In(empresas, false) : QString();
}

QString Lista_Empresas_Seleccionadas(int iPid) {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT DISTINCT p.empresa FROM KX_SYS_PARAM_EMPRESA p"));
  q.SQL.Add(QStringLiteral("WHERE p.pid = :pid"));
  // The company must exist as an identity and must not be a classification type; the second
  // condition drops the row that Graba_Carteras_Consolidado adds for the classification.
  q.SQL.Add(QStringLiteral("AND EXISTS (SELECT 1 FROM KX_SYS_IDENTIDAD i WHERE i.Codigo_Identidad = p.empresa)"));
  q.SQL.Add(QStringLiteral("AND NOT EXISTS (SELECT 1 FROM KX_SYS_EST_CLA e WHERE e.CODIGO_OBJETO = p.empresa)"));
  q.SQL.Add(QStringLiteral("ORDER BY p.empresa"));
  q.ParamByName(QStringLiteral("pid")).AsInteger(iPid);
  q.Open();
  return Lista_In(Columna(q), true);
}

QStringList Carteras_Seleccionadas(int iPid) {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT DISTINCT p.cartera FROM KX_SYS_PARAM_EMPRESA p"));
  q.SQL.Add(QStringLiteral("WHERE p.pid = :pid"));
  // Only codes that exist as portfolios pass, since the same column may also hold a classification
  // node.
  q.SQL.Add(QStringLiteral("AND EXISTS (SELECT 1 FROM KX_FIN_CARTERAS c WHERE c.Cod_Cartera = p.cartera)"));
  q.SQL.Add(QStringLiteral("ORDER BY p.cartera"));
  q.ParamByName(QStringLiteral("pid")).AsInteger(iPid);
  q.Open();
  return Columna(q);
}

QString Lista_Carteras_Seleccionadas(int iPid) { return Lista_In(Carteras_Seleccionadas(iPid), true); }

QList<TCodigo_Descripcion> Tipos_Clasificacion_Cartera() {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT CODIGO_OBJETO, DESCRIPCION_OBJETO FROM KX_SYS_CLASIFICA k"));
  // Offers the classifications that have at least one portfolio assigned; the others would give an
  // empty choice.
  q.SQL.Add(QStringLiteral("WHERE EXISTS (SELECT 1 FROM KX_SYS_CLASIF_OBJ o"));
  q.SQL.Add(QStringLiteral("  WHERE o.OBJETO = 'CARTERA' AND o.CODIGO_CLASIF = k.CODIGO_OBJETO)"));
  q.SQL.Add(QStringLiteral("ORDER BY CODIGO_OBJETO"));
  q.Open();
  QList<TCodigo_Descripcion> tipos;
  for (q.First(); !q.Eof(); q.Next()) tipos.append({q.Fields(0).AsString(), q.Fields(1).AsString()});
  return tipos;
}

QList<TNodo_Clasificacion> Nodos_Clasificacion(const QString& sTipo, bool bOrdenados) {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT NODO, DESCRIPCION_NODO, KX_NODO FROM KX_SYS_EST_CLA WHERE CODIGO_OBJETO = :Tipo"));
  // Without bOrdenados the nodes come in whatever order the database returns them.
  if (bOrdenados) q.SQL.Add(QStringLiteral("ORDER BY DESCRIPCION_NODO"));
  q.ParamByName(QStringLiteral("Tipo")).AsString(sTipo);
  q.Open();
  QList<TNodo_Clasificacion> nodos;
  for (q.First(); !q.Eof(); q.Next())
    nodos.append({q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString()});
  return nodos;
}

QStringList Carteras_Clasificadas(const QString& sTipo, const QString& sNodo, const QString& sEmpresa,
                                  const QString& sConsolida) {
  const bool holding = sConsolida == QLatin1String("HOLDING");
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT c.COD_CARTERA FROM KX_FIN_CARTERAS c"));
  q.SQL.Add(QStringLiteral("INNER JOIN KX_SYS_CLASIF_OBJ o ON o.OBJETO = 'CARTERA' AND o.CODIGO_CLASIF = :Tipo"));
  q.SQL.Add(QStringLiteral("  AND o.ELEMENTO = c.COD_CARTERA"));
  q.SQL.Add(QStringLiteral("INNER JOIN KX_SYS_EST_CLA e ON e.CODIGO_OBJETO = o.CODIGO_CLASIF AND e.NODO = o.NODO"));
  // The node is matched by its description, not its code, so sNodo must be the text of
  // DESCRIPCION_NODO.
  q.SQL.Add(QStringLiteral("WHERE e.DESCRIPCION_NODO = :Nodo"));
  if (holding)
    q.SQL.Add(QStringLiteral("AND EXISTS (SELECT 1 FROM KX_SYS_DEF_HOLDING h WHERE h.CODIGO_EMPRESA = c.COD_EMPRESA)"));
  else
    q.SQL.Add(QStringLiteral("AND c.COD_EMPRESA = :Empresa"));
  q.SQL.Add(QStringLiteral("ORDER BY c.COD_CARTERA"));
  q.ParamByName(QStringLiteral("Tipo")).AsString(sTipo);
  q.ParamByName(QStringLiteral("Nodo")).AsString(sNodo);
  // The parameter is in the statement only outside the holding case, so it is bound under the same
  // condition.
  if (!holding) q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa);
  q.Open();
  return Columna(q);
}

void Marca_Carteras_Clasificadas(const QStringList& lCarteras, QStringList& lDisponibles, QStringList& lSeleccionados) {
  for (const QString& codigo : lCarteras) {
    const QString sCodigo = codigo.trimmed();
    for (qsizetype i = 0; i < lDisponibles.size(); ++i) {
      if (i < lSeleccionados.size() && Cartera_Del_Par(lSeleccionados[i]) == sCodigo) break;
      if (Cartera_Del_Par(lDisponibles[i]) == sCodigo) {
        // Taking the pair out shifts the positions after it, so the scan ends here and starts
        // again for the next code.
        const QString par = lDisponibles.takeAt(i);
        // lower_bound needs lSeleccionados sorted and keeps it so: "01 - B" goes in between "01 -
        // A" and "01 - C".
        lSeleccionados.insert(std::lower_bound(lSeleccionados.begin(), lSeleccionados.end(), par), par);
        break;
      }
    }
  }
}
