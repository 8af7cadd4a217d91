#include "Diferencia_Dividendo.h"

#include "Consulta.h"
#include "DM_Global_Var.h"
#include "Rutinas_Texto.h"

namespace {
QStringList Bloque(const TFiltro_Control& f, bool bCon_Monto) {
  QStringList s;
  s << QStringLiteral("SELECT a.Cartera AS Cartera, b.Codigo_Identidad AS Emisor, b.Serie AS Serie,");
  s << QStringLiteral("  b.Codigo_Instrumento AS Codigo_Instrumento, a.Nemotecnico AS Nemotecnico,");
  s << QStringLiteral("  a.Nro_cupon AS Nro_cupon, a.Fecha_Mov AS Fecha_Mov, a.Fecha_Pago AS Fecha_Pago,");
  s << QStringLiteral("  a.Monto_UM_Movimiento AS Monto_UM_Movimiento, a.Monto_UM_Pagado AS Monto_UM_Pagado,");
  s << QStringLiteral("  a.Monto_UM_Movimiento - a.Monto_UM_Pagado AS Diferencia_Pago_UM,");
  s << QStringLiteral("  a.Monto_MC_Movimiento - a.Monto_MC_Pagado AS Diferencia_Pago_MC");
  s << QStringLiteral("FROM KX_TES_EGRING a");
  s << QStringLiteral("JOIN KX_FIN_NEM_RFIJA b ON a.Nemotecnico = b.Codigo_nemotecnico");
  s << QStringLiteral("WHERE a.Empresa = :Empresa AND a.TRANSACCION = 'VCTO'");
  s << QStringLiteral("  AND a.Fecha_Mov BETWEEN :Fecha_Desde AND :Fecha_Hasta");
  s << QStringLiteral("  AND a.FECHA_PAGO IS NOT NULL AND a.FECHA_PAGO <> :Fecha_Nula AND a.TIPO_MOVIMIENTO = 'I'");
  s << Condiciones_Filtro(f);
  // The difference as a percentage of the amount due, without dividing.
  if (bCon_Monto)
    s << QStringLiteral("  AND a.Monto_UM_Movimiento > 0 AND ABS(a.Monto_UM_Movimiento - a.Monto_UM_Pagado) * 100 >= ")
      << QStringLiteral("    :Tolerancia * a.Monto_UM_Movimiento");
  else
    s << QStringLiteral("  AND a.Monto_UM_Movimiento <= 0");
  return s;
}
}  // namespace

double Tolerancia_Diferencia(const TFiltro_Control& f) {
  return Texto_A_Numero(f.sPorcentaje.trimmed().isEmpty() ? QStringLiteral("0") : f.sPorcentaje);
}

void Abre_Diferencia_Dividendo(TQuery& q, const TFiltro_Control& f, double fTolerancia) {
  q.Close();
  q.SQL.Clear();
  for (const QString& l : Bloque(f, true)) q.SQL.Add(l);
  // The blocks are disjoint: equal rows of two holdings both count.
  q.SQL.Add(QStringLiteral("UNION ALL"));
  for (const QString& l : Bloque(f, false)) q.SQL.Add(l);
  q.SQL.Add(QStringLiteral("ORDER BY Codigo_Instrumento, Cartera, Emisor, Nemotecnico, Diferencia_Pago_UM DESC"));
  q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
  q.ParamByName(QStringLiteral("Fecha_Desde")).AsDateTime(f.dDesde);
  q.ParamByName(QStringLiteral("Fecha_Hasta")).AsDateTime(f.dHasta);
  q.ParamByName(QStringLiteral("Fecha_Nula")).AsDateTime(Fecha_Nula);
  q.ParamByName(QStringLiteral("Tolerancia")).AsFloat(fTolerancia);
  Liga_Filtro(q, f);
  q.Open();
}
