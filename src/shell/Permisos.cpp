#include "Permisos.h"

#include "Consulta.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"

namespace {
const QString kPrefijo_Opcion = QStringLiteral("ZEV");
const QString kMovimientos_Pagos = QStringLiteral("ZEV_TE_01_02");
const QString kMovimiento_Liquidacion = QStringLiteral("ZEV_TE_09_01");
}  // namespace

void Permisos_Programa(const QString& sEmpresa, const QString& sPerfil, const QString& sNombre_Programa, bool& bEjecuta,
                       bool& bInserta, bool& bElimina, bool& bModifica) {
  Q_UNUSED(sEmpresa);
  bEjecuta = bInserta = bElimina = bModifica = false;
  TQuery& q = Comun().QRY_General;
  q.Close();
  q.SQL.Clear();
  q.SQL.Add(QStringLiteral("SELECT ejecuta_sn AS p_ejecuta, inserta_sn AS p_inserta,"));
  q.SQL.Add(QStringLiteral("       elimina_sn AS p_elimina, modifica_sn AS p_modifica"));
  q.SQL.Add(QStringLiteral("FROM KX_SYS_PERFIL_OPC"));
  q.SQL.Add(QStringLiteral("WHERE nombre_programa = :nombre_programa AND cod_perfil = :cod_perfil"));
  q.ParamByName(QStringLiteral("nombre_programa")).AsString(sNombre_Programa);
  q.ParamByName(QStringLiteral("cod_perfil")).AsString(sPerfil);
  q.Open();
  const auto concede = [&q](const char* campo) {
    return !q.Eof() && q.FieldByName(QString::fromLatin1(campo)).AsString() == QLatin1String("S");
  };
  bEjecuta = concede("p_ejecuta");
  bInserta = concede("p_inserta");
  bElimina = concede("p_elimina");
  bModifica = concede("p_modifica");
  q.Close();
  q.Unprepare();
}

QString Codigo_Opcion(const QString& sNombre, bool bEs_Item_Menu) {
  return bEs_Item_Menu ? sNombre : sNombre.left(sNombre.size() - 1);
}

bool Algun_Perfil_Ejecuta(TQuery& qry, const QString& sNombre_Programa) {
  qry.Close();
  qry.SQL.Clear();
  qry.SQL.Add(QStringLiteral("SELECT COUNT(*) AS Cuenta FROM KX_SYS_PERFIL_OPC"));
  qry.SQL.Add(QStringLiteral("WHERE NOMBRE_PROGRAMA = :NOMBRE_PROGRAMA AND EJECUTA_SN = :EJECUTA_SN"));
  qry.ParamByName(QStringLiteral("NOMBRE_PROGRAMA")).AsString(sNombre_Programa);
  qry.ParamByName(QStringLiteral("EJECUTA_SN")).AsString(QStringLiteral("S"));
  qry.Open();
  const bool existe = !qry.Eof() && qry.FieldByName(QStringLiteral("Cuenta")).AsInteger() > 0;
  qry.Close();
  return existe;
}

void Lee_Permisos_Menu(const QList<TComponente_Opcion>& componentes, TQuery& qry, QHash<QString, bool>& bConcedido) {
  bConcedido.clear();
  for (const TComponente_Opcion& c : componentes) {
    const QString sCodigo = Codigo_Opcion(c.sNombre, c.bEs_Item_Menu);
    if (!sCodigo.startsWith(kPrefijo_Opcion)) continue;
    bool bEjecuta, bInserta, bElimina, bModifica;
    Permisos_Programa(sempresa_usuario, sperfil_usuario, sCodigo, bEjecuta, bInserta, bElimina, bModifica);
    bConcedido.insert(c.sNombre, bEjecuta);
  }
  // Until the rule is known, "Movimientos de Pagos" stays denied.
  const bool bPagos = bConcedido.value(kMovimientos_Pagos, false);
  bConcedido.remove(kMovimientos_Pagos);
  if (!Algun_Perfil_Ejecuta(qry, kMovimiento_Liquidacion))
    bConcedido.insert(kMovimientos_Pagos, bPagos);
  else
    bConcedido.insert(kMovimientos_Pagos, false);
}
