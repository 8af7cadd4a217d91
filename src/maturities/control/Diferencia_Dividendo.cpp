/*
 * Selects the coupons already paid whose payment strays from the amount due and turns them into
 * the rows of the control report. Bloque writes the SELECT twice, once for positive amounts due
 * and once for the rest, and Abre_Diferencia_Dividendo joins both, binds the values and opens the
 * query. Llena_Diferencia_Dividendo copies the result into a memory table, then walks the same
 * query again to work out the currency difference, which needs a conversion that the SQL does not
 * make.
 */
#include "Diferencia_Dividendo.h"

#include "Consulta.h"
#include "DM_Global_Var.h"
#include "Lectura_Pagado.h"
#include "Rutinas_Texto.h"
#include "Tabla_Memoria.h"

namespace {
// The two variants differ only in the last condition. With bCon_Monto the percentage test is
// multiplied out: for 1000 due and a tolerance of 5, a payment of 940 gives 60 * 100 = 6000 >=
// 5000 and is listed, while 960 gives 4000 and is not. Without it the amount due is 0 or less,
// where a percentage means nothing, so no tolerance applies.
QStringList Bloque(const TFiltro_Control& f, bool bCon_Monto) {
  QStringList s;
  s << QStringLiteral("SELECT a.Cartera AS Cartera, b.Codigo_Identidad AS Emisor, b.Serie AS Serie,");
  s << QStringLiteral("  b.Codigo_Instrumento AS Codigo_Instrumento, a.Nemotecnico AS Nemotecnico,");
  s << QStringLiteral("  a.Nro_cupon AS Nro_cupon, a.Fecha_Mov AS Fecha_Mov, a.Fecha_Pago AS Fecha_Pago,");
  s << QStringLiteral("  a.Monto_UM_Movimiento AS Monto_UM_Movimiento, a.Monto_UM_Pagado AS Monto_UM_Pagado,");
  s << QStringLiteral("  a.Monto_UM_Movimiento - a.Monto_UM_Pagado AS Diferencia_Pago_UM,");
  s << "  a.Monto_MC_Movimiento AS Monto_MC_Movimiento, " + Moneda_Flujo(QStringLiteral("a")) + " AS Moneda_MC,";
  s << "  a.Monto_MC_Pagado AS Monto_MC_Pagado, " + Moneda_Pagado_Flujo(QStringLiteral("a")) + " AS Moneda_MC_Pagado";
  s << QStringLiteral("FROM KX_TES_EGRING a");
  s << QStringLiteral("JOIN KX_FIN_NEM_RFIJA b ON a.Nemotecnico = b.Codigo_nemotecnico");
  s << QStringLiteral("WHERE a.Empresa = :Empresa AND a.TRANSACCION = 'VCTO'");
  s << QStringLiteral("  AND a.Fecha_Mov BETWEEN :Fecha_Desde AND :Fecha_Hasta");
  // A coupon counts as unpaid when its payment date is NULL or holds Fecha_Nula, so both are
  // excluded.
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
  // At 0 the test becomes "difference >= 0", so coupons paid exactly are listed too.
  return Texto_A_Numero(f.sPorcentaje.trimmed().isEmpty() ? QStringLiteral("0") : f.sPorcentaje);
}

void Abre_Diferencia_Dividendo(TQuery& q, const TFiltro_Control& f, double fTolerancia) {
  q.Close();
  q.SQL.Clear();
  for (const QString& l : Bloque(f, true)) q.SQL.Add(l);
  // The blocks are disjoint: equal rows of two holdings both count.
  q.SQL.Add(QStringLiteral("UNION ALL"));
  for (const QString& l : Bloque(f, false)) q.SQL.Add(l);
  // The order applies to the whole union, so it names the output columns and not the a. or b.
  // fields. Both blocks must keep the same columns in the same order.
  q.SQL.Add(QStringLiteral("ORDER BY Codigo_Instrumento, Cartera, Emisor, Nemotecnico, Diferencia_Pago_UM DESC"));
  q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
  q.ParamByName(QStringLiteral("Fecha_Desde")).AsDateTime(f.dDesde);
  q.ParamByName(QStringLiteral("Fecha_Hasta")).AsDateTime(f.dHasta);
  q.ParamByName(QStringLiteral("Fecha_Nula")).AsDateTime(Fecha_Nula);
  q.ParamByName(QStringLiteral("Tolerancia")).AsFloat(fTolerancia);
  // Binds the values of the conditions that Condiciones_Filtro put into both blocks, so it must
  // get the same filter that built the text.
  Liga_Filtro(q, f);
  q.Open();
}

void Llena_Diferencia_Dividendo(TTablaMemoria& t, const TFiltro_Control& f, double fTolerancia) {
  t.Limpia_Definicion();
  for (const char* c : {"Cartera", "Emisor", "Serie", "Codigo_Instrumento", "Nemotecnico"})
    t.Agrega_Campo(QLatin1String(c), TTipoCampo::Texto);
  t.Agrega_Campo(QStringLiteral("Nro_cupon"), TTipoCampo::Flotante);
  t.Agrega_Campo(QStringLiteral("Fecha_Mov"), TTipoCampo::Fecha);
  t.Agrega_Campo(QStringLiteral("Fecha_Pago"), TTipoCampo::Fecha);
  for (const char* c : {"Monto_UM_Movimiento", "Monto_UM_Pagado", "Diferencia_Pago_UM", "Diferencia_Pago_MC"})
    t.Agrega_Campo(QLatin1String(c), TTipoCampo::Flotante);
  t.Agrega_Campo(QStringLiteral("Moneda_MC"), TTipoCampo::Texto);
  t.Agrega_Campo(QStringLiteral("Monto_MC_Pagado"), TTipoCampo::Flotante);
  t.Agrega_Campo(QStringLiteral("Moneda_MC_Pagado"), TTipoCampo::Texto);
  t.Agrega_Campo(QStringLiteral("Sin_Conversion"), TTipoCampo::Texto);
  TQuery q;
  Abre_Diferencia_Dividendo(q, f, fTolerancia);
  t.Reserva(q.RecordCount());
  t.Llena_Desde(q);
  // The first two positions belong to the table and the next five to the query. They are not
  // interchangeable, as the two have different columns: Monto_MC_Movimiento, for one, exists only
  // in the query.
  const int iDiferencia = t.Indice_Campo(QStringLiteral("Diferencia_Pago_MC"));
  const int iMotivo = t.Indice_Campo(QStringLiteral("Sin_Conversion"));
  const int iPagado = q.Indice_Campo(QStringLiteral("Monto_MC_Pagado"));
  const int iMoneda_Pagado = q.Indice_Campo(QStringLiteral("Moneda_MC_Pagado"));
  const int iDebido = q.Indice_Campo(QStringLiteral("Monto_MC_Movimiento"));
  const int iMoneda = q.Indice_Campo(QStringLiteral("Moneda_MC"));
  const int iFecha_Pago = q.Indice_Campo(QStringLiteral("Fecha_Pago"));
  for (int i = 0; i < q.RecordCount(); ++i) {
    // Query records count from 1 and table rows from 0; row i must stay paired with record i + 1,
    // so neither side may be sorted or filtered before this loop ends.
    q.RecNo(i + 1);
    const double fPagado = q.Fields(iPagado).AsFloat();
    double fConvertido = 0;
    QString sMotivo;
    // A payment of 0 skips the conversion and needs no currency or rate: fConvertido stays 0 and
    // the difference is the full amount due. Otherwise 500 due and 520 after conversion give -20,
    // an overpayment. When the conversion fails only the reason is written.
    if (fPagado == 0 || Convierte_Leido(q.Fields(iMoneda_Pagado).AsString(), q.Fields(iMoneda).AsString(),
                                        q.Fields(iFecha_Pago).AsDateTime(), fPagado, fConvertido, sMotivo))
      t.Asigna(i, iDiferencia, q.Fields(iDebido).AsFloat() - fConvertido);
    else
      t.Asigna(i, iMotivo, sMotivo);
  }
  q.Close();
  t.First();
}
