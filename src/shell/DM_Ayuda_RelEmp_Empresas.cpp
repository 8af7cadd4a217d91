/*
 * Finds companies related to an address item of an identity and lets the user choose one. The same
 * query is run repeatedly with a changing item and relation type until it returns rows, and those
 * rows fill the dialog. Nodo_Padre_Direccion supplies the next item to try. The query text is
 * fixed in the constructor, so each round only binds parameters.
 */
#include "DM_Ayuda_RelEmp_Empresas.h"

#include "Instancia.h"
#include "Maestros_Comun.h"
#include "Mensajes.h"

TdmAyuda_RelEmpEmp* dmAyuda_RelEmpEmp = nullptr;

TdmAyuda_RelEmpEmp::TdmAyuda_RelEmpEmp() {
  Qry_Relaciones.SQL.Add(
      QStringLiteral("SELECT r.Relacion_Empresa, i.Razon_Social_Pat, r.Relacion_Direccion, d.Descripcion"));
  Qry_Relaciones.SQL.Add(QStringLiteral("FROM KX_SYS_RELEMP_EMP r"));
  Qry_Relaciones.SQL.Add(QStringLiteral("INNER JOIN KX_SYS_IDENTIDAD i ON i.Codigo_Identidad = r.Relacion_Empresa"));
  // An address is identified by identity and item together, so both are joined; the identity alone
  // would repeat a relation for each address of the related company.
  Qry_Relaciones.SQL.Add(QStringLiteral("INNER JOIN KX_SYS_ID_DIR d ON d.Codigo_Identidad = r.Relacion_Empresa"));
  Qry_Relaciones.SQL.Add(QStringLiteral("  AND d.Item_Dir = r.Relacion_Direccion"));
  Qry_Relaciones.SQL.Add(QStringLiteral("WHERE r.Codigo_Identidad = :Identidad AND r.Item_Dir = :Item"));
  Qry_Relaciones.SQL.Add(QStringLiteral("AND r.Sistema = :Sistema AND r.Relacion = :Relacion"));
  Qry_Relaciones.SQL.Add(QStringLiteral("AND r.Tipo_Relacion = :Tipo_Relacion"));
  Qry_Relaciones.SQL.Add(QStringLiteral("ORDER BY r.Relacion_Empresa"));
  Search_RelEmpEmp.Nombre = QStringLiteral("Search_RelEmpEmp");
  Search_RelEmpEmp.Columnas = {{QStringLiteral("Relacion_Empresa"), 12, QStringLiteral("Código")},
                               {QStringLiteral("Razon_Social_Pat"), 40, QStringLiteral("Razón ")},
                               {QStringLiteral("Relacion_Direccion"), 10, QStringLiteral("Item Dir")},
                               {QStringLiteral("Descripcion"), 40, QStringLiteral("Descripción")}};
}

namespace {
TdmAyuda_RelEmpEmp& Modulo() { return Instancia(dmAyuda_RelEmpEmp); }
}  // namespace

void Ayuda_Empresas_Relacionadas(const QString& sIdentidad, const QString& sSistema, const QString& sRelacion,
                                 bool& bElegido, double& fItem_Dir_Relacion, QString& sEmpresa,
                                 const QString& sTipo_Relacion, double fItem_Dir) {
  bElegido = false;
  TdmAyuda_RelEmpEmp& m = Modulo();
  TQuery& q = m.Qry_Relaciones;
  double item = fItem_Dir;
  QString tipo = sTipo_Relacion;
  m.Search_RelEmpEmp.Limpia();
  // Each round tries one item and type. With item 7 under parent 3, type "V" and no rows anywhere,
  // the order is 7 with "V", 3 with "V", 7 with " ", 3 with " ", and then the loop ends with an
  // empty list.
  for (int nivel = 0;; ++nivel) {
    // The counter is not reset between the two passes, hence twice the level limit: rounds 0 to
    // 200 run their query and round 201 stops with the message. Without this limit a cycle among
    // parents would never end, as a parent would be found each time.
    if (nivel > 2 * iMaximo_Niveles_Direccion) {
      Mensaje_Opciones(QStringLiteral("Se detecto un error en definición de estructura jerárquica\nPara: ") +
                           sIdentidad + QStringLiteral(" Direccion : ") + QString::number(fItem_Dir, 'g', 15) +
                           QStringLiteral("\nMás de ") + QString::number(iMaximo_Niveles_Direccion) +
                           QStringLiteral(" niveles (jerarquía cíclica)\nAvise al administrador del sistema"),
                       QStringLiteral("Sistema"), TTipoDialogo::Error, {TBoton::Aceptar});
      m.Search_RelEmpEmp.Limpia();
      break;
    }
    q.ParamByName(QStringLiteral("Identidad")).AsString(sIdentidad.trimmed());
    q.ParamByName(QStringLiteral("Item")).AsFloat(item);
    q.ParamByName(QStringLiteral("Sistema")).AsString(sSistema);
    q.ParamByName(QStringLiteral("Relacion")).AsString(sRelacion);
    q.ParamByName(QStringLiteral("Tipo_Relacion")).AsString(tipo);
    q.Open();
    m.Search_RelEmpEmp.Carga(q);
    q.Close();
    if (!m.Search_RelEmpEmp.IsEmpty()) break;
    bool bOk = false;
    // The loop relies on this call moving item to its parent and on bOk being false at the top of
    // the structure.
    Nodo_Padre_Direccion(sIdentidad, item, bOk);
    if (bOk) continue;
    // A blank type here means that the last pass is done, or that the caller asked for the blank
    // type from the start and no second pass is due.
    if (tipo == QLatin1String(" ")) break;
    // The second pass starts again from the caller's item, since item now stands where the climb
    // ended.
    item = fItem_Dir;
    tipo = QStringLiteral(" ");
  }
  // Shows the item the caller asked about, even when the rows come from one of its parents.
  m.Search_RelEmpEmp.Caption = QStringLiteral("Ayuda Empresas Relacionadas para :") + sIdentidad +
                               QStringLiteral(" - ") + QString::number(fItem_Dir, 'g', 15);
  m.Search_RelEmpEmp.Posiciona(QStringLiteral("Relacion_Empresa"), sEmpresa);
  if (m.Search_RelEmpEmp.Ejecutar()) {
    sEmpresa = m.Search_RelEmpEmp.Texto(QStringLiteral("Relacion_Empresa"));
    fItem_Dir_Relacion = m.Search_RelEmpEmp.Valor(QStringLiteral("Relacion_Direccion")).toDouble();
    bElegido = true;
  }
  Cursor_Por_Defecto();
  m.Search_RelEmpEmp.Limpia();
}
