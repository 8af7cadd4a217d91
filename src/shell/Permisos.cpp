/*
 * Turns the rows of KX_SYS_PERFIL_OPC into rights, denying whatever is not expressly granted.
 * Permisos_Programa answers for one profile and option, while Lee_Permisos_Menu answers for a
 * whole list of components in one pass. The latter first collects the codes the user's profile may
 * run, then maps each component name to its code through Codigo_Opcion and looks that code up.
 */
#include "Permisos.h"

#include "Consulta.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Valores.h"

namespace {
const QString kPrefijo_Opcion = QStringLiteral("ZEV");
// Used as a component name, the key of the result; the settlement constant below is an option
// code, compared in the SQL.
const QString kMovimientos_Pagos = QStringLiteral("ZEV_TE_01_02");
const QString kMovimiento_Liquidacion = QStringLiteral("ZEV_TE_09_01");
}  // namespace

void Permisos_Programa(const QString& sEmpresa, const QString& sPerfil, const QString& sNombre_Programa, bool& bEjecuta,
                       bool& bInserta, bool& bElimina, bool& bModifica) {
  Q_UNUSED(sEmpresa);
  // All rights are withdrawn before the query, so an error in it leaves them denied.
  bEjecuta = bInserta = bElimina = bModifica = false;
  TQuery& q = Comun().Qry_Permisos_Programa;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT ejecuta_sn AS p_ejecuta, inserta_sn AS p_inserta,"));
    q.SQL.Add(QStringLiteral("       elimina_sn AS p_elimina, modifica_sn AS p_modifica"));
    q.SQL.Add(QStringLiteral("FROM KX_SYS_PERFIL_OPC"));
    q.SQL.Add(QStringLiteral("WHERE nombre_programa = :nombre_programa AND cod_perfil = :cod_perfil"));
  }
  q.ParamByName(QStringLiteral("nombre_programa")).AsString(sNombre_Programa);
  q.ParamByName(QStringLiteral("cod_perfil")).AsString(sPerfil);
  q.Open();
  // Only an exact capital "S" grants. The end-of-data test comes first, so a missing row denies
  // without reading a field.
  const auto concede = [&q](const char* campo) {
    return !q.Eof() && q.FieldByName(QString::fromLatin1(campo)).AsString() == QLatin1String("S");
  };
  bEjecuta = concede("p_ejecuta");
  bInserta = concede("p_inserta");
  bElimina = concede("p_elimina");
  bModifica = concede("p_modifica");
  q.Close();
}

QString Codigo_Opcion(const QString& sNombre, bool bEs_Item_Menu) {
  // An empty name stays empty, as left() with a negative length returns the whole string.
  return bEs_Item_Menu ? sNombre : sNombre.left(sNombre.size() - 1);
}

namespace {
// An option code as the database compares it: trailing blanks do not count.
QString Sin_Blancos_Finales(const QString& s) {
  // Only blanks at the end go; trimmed() would also remove leading ones and make different codes
  // equal.
  qsizetype n = s.size();
  while (n > 0 && s[n - 1] == QLatin1Char(' ')) --n;
  return s.left(n);
}
}  // namespace

void Lee_Permisos_Menu(const QList<TComponente_Opcion>& componentes, TQuery& qry, QHash<QString, bool>& bConcedido) {
  bConcedido.clear();
  // One statement: the rows of the profile, and whether any profile may run the settlement
  // (Liquida). Profiles and codes are compared by the database, the right letter here, exactly.
  if (qry.SQL.Vacio()) {
    qry.SQL.Add(QStringLiteral("SELECT nombre_programa, ejecuta_sn,"));
    qry.SQL.Add(QStringLiteral("       CASE WHEN cod_perfil = :cod_perfil THEN 1 ELSE 0 END AS Del_Perfil,"));
    qry.SQL.Add(QStringLiteral(
        "       CASE WHEN nombre_programa = :liquidacion AND ejecuta_sn = 'S' THEN 1 ELSE 0 END AS Liquida"));
    qry.SQL.Add(QStringLiteral("FROM KX_SYS_PERFIL_OPC"));
    qry.SQL.Add(
        QStringLiteral("WHERE cod_perfil = :cod_perfil OR (nombre_programa = :liquidacion AND ejecuta_sn = 'S')"));
  }
  qry.ParamByName(QStringLiteral("cod_perfil")).AsString(sperfil_usuario);
  qry.ParamByName(QStringLiteral("liquidacion")).AsString(kMovimiento_Liquidacion);
  qry.Open();
  // Holds granted codes only; a code that is absent counts as denied.
  QHash<QString, bool> ejecuta;
  bool bLiquida = false;
  const int iPrograma = qry.Indice_Campo(QStringLiteral("nombre_programa"));
  const int iEjecuta = qry.Indice_Campo(QStringLiteral("ejecuta_sn"));
  const int iPerfil = qry.Indice_Campo(QStringLiteral("Del_Perfil"));
  const int iLiquida = qry.Indice_Campo(QStringLiteral("Liquida"));
  for (int fila = 0; fila < qry.RecordCount(); ++fila) {
    // Tested before the profile filter because the settlement rows of other profiles count too.
    // Those same rows are why Del_Perfil is needed: without it, another profile's right would pass
    // as the user's.
    if (Valor_Entero(qry.Valor(fila, iLiquida)) != 0) bLiquida = true;
    if (Valor_Entero(qry.Valor(fila, iPerfil)) != 0 && Valor_Texto(qry.Valor(fila, iEjecuta)) == QLatin1String("S"))
      ejecuta.insert(Sin_Blancos_Finales(Valor_Texto(qry.Valor(fila, iPrograma))), true);
  }
  qry.Close();

  for (const TComponente_Opcion& c : componentes) {
    const QString sCodigo = Codigo_Opcion(c.sNombre, c.bEs_Item_Menu);
    // Components outside the prefix get no entry at all, which differs from an entry that says
    // false.
    if (!sCodigo.startsWith(kPrefijo_Opcion)) continue;
    // Stored under the component name but looked up by code: button ZEV_TE_01_01b takes the right
    // of ZEV_TE_01_01.
    bConcedido.insert(c.sNombre, ejecuta.value(Sin_Blancos_Finales(sCodigo), false));
  }
  // When some profile may run the settlement, "Movimientos de Pagos" is hidden for everyone.
  if (bLiquida) bConcedido.insert(kMovimientos_Pagos, false);
}
