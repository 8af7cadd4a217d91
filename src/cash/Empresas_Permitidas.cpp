#include "Empresas_Permitidas.h"

#include "Carteras_Consolidado.h"
#include "Consulta.h"
#include "DM_Global_Var.h"
#include "Parametros_Proceso.h"

QStringList Empresas_Permitidas() {
  if (!Transaccion_Implica(sempresa_usuario, QStringLiteral("ING_HOLDIN"))) return {sempresa_usuario.trimmed()};
  bool bOk = false;
  return Empresas_Consolidado(sempresa_usuario, sperfil_usuario, bOk);
}

QString Condicion_Empresas(const QString& sColumna, int iEmpresas) {
  if (iEmpresas <= 0) return QStringLiteral("1 = 0");
  QStringList marcas;
  for (int i = 0; i < iEmpresas; ++i) marcas << QStringLiteral(":Empresa") + QString::number(i);
  return sColumna + QStringLiteral(" IN (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
}

void Liga_Empresas(TQuery& q, const QStringList& empresas) {
  for (int i = 0; i < empresas.size(); ++i)
    q.ParamByName(QStringLiteral("Empresa") + QString::number(i)).AsString(empresas[i]);
}
