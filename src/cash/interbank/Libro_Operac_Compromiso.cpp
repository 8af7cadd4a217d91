/*
 * Builds the book of commitment cash flows as one SQL union and exports it to a spreadsheet, and
 * supplies the bank list and bank selection that narrow it. Informe_Libro_Compromiso turns the
 * date texts into filter dates, Abre_Libro_Compromiso joins an origin half and a destination half
 * from Lado and binds the parameters, and Columnas_Libro_Compromiso describes the result for the
 * export. The filter choices are tested twice, when the SQL text is written and when its
 * parameters are bound, and the two must agree.
 */
#include "Libro_Operac_Compromiso.h"

#include "Consulta.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"
#include "Exporta_Datos.h"
#include "Lectura_Pagado.h"
#include "Mensajes.h"
#include "Seleccion_Datos.h"

const QString kCaption_Libro_Compromiso = QStringLiteral("Libro de Operaciones de Compromisos");

namespace {
// One side of the union: the flows whose portfolio, bank and account are that side's.
QString Lado(const TFiltros_Libro_Compromiso& f, bool bOrigen) {
  // The side completes the commitment's column names in the join below: with "origen" it reads
  // a.cartera_origen, a.banco_origen and a.cta_cte_origen.
  const QString s = bOrigen ? QStringLiteral("origen") : QStringLiteral("destino");
  const QString vacio = QStringLiteral("''");
  const QString flujo_cartera = QStringLiteral("b.cartera"), flujo_banco = QStringLiteral("b.codigo_banco"),
                flujo_cuenta = QStringLiteral("b.cuenta_banco");
  QStringList l;
  l << QStringLiteral("SELECT a.fecha, a.folio_interno, a.moneda, a.monto,");
  // The flow's portfolio, bank and account go in the columns of its own side and the other side's
  // three hold empty text, so both halves have the same fifteen columns in the same order, as
  // UNION requires.
  l << QStringLiteral("  %1 AS cartera_origen, %2 AS banco_origen, %3 AS cta_cte_origen,")
           .arg(bOrigen ? flujo_cartera : vacio, bOrigen ? flujo_banco : vacio, bOrigen ? flujo_cuenta : vacio);
  l << QStringLiteral("  %1 AS cartera_destino, %2 AS banco_destino, %3 AS cta_cte_destino,")
           .arg(bOrigen ? vacio : flujo_cartera, bOrigen ? vacio : flujo_banco, bOrigen ? vacio : flujo_cuenta);
  // The payment date comes out as text, and only beside a paid amount other than zero; otherwise
  // it is NULL whatever b.fecha_pago holds.
  l << QStringLiteral("  b.tipo_movimiento, CASE WHEN b.monto_mc_pagado <> 0 THEN ") +
           Dialecto().Fecha_Texto(QStringLiteral("b.fecha_pago")) + QStringLiteral(" ELSE NULL END AS fecha_pago,");
  // The paid MC with the currency it is in beside it.
  l << "  b.monto_mc_pagado, " + Moneda_Pagado_Flujo(QStringLiteral("b")) + " AS moneda_mc_pagado, a.observacion";
  l << QStringLiteral("FROM KX_TES_COMP_CTAS_PAGAR_COBRAR a INNER JOIN KX_TES_EGRING b");
  l << QStringLiteral("  ON b.folio_interno = a.folio_interno AND b.transaccion = a.transaccion");
  l << QStringLiteral("  AND b.empresa = a.empresa AND b.moneda_cartera = a.moneda");
  l << QStringLiteral(
           "  AND b.cartera = a.cartera_%1 AND b.codigo_banco = a.banco_%1 AND b.cuenta_banco = a.cta_cte_%1")
           .arg(s);
  l << QStringLiteral("WHERE a.fecha BETWEEN :Fecha_Desde AND :Fecha_Hasta AND a.empresa = :Empresa");
  if (f.Opcion == TOpcion_Libro_Compromiso::No_Pagados) l << QStringLiteral(" and b.monto_mc_pagado = 0 ");
  if (f.Opcion == TOpcion_Libro_Compromiso::Pagados) l << QStringLiteral(" and b.monto_mc_pagado > 0 ");
  // The portfolio and bank filters test the flow, not the commitment: for a commitment from
  // portfolio P1 to portfolio P2, filtering on P1 leaves only the flows on P1's side. A
  // consolidated selection wins over a typed portfolio.
  if (f.bCarteras)
    l << QStringLiteral("AND b.cartera IN (SELECT z.cartera FROM KX_SYS_PARAM_EMPRESA z WHERE z.pid = :Pid)");
  else if (!f.sCartera.trimmed().isEmpty())
    l << QStringLiteral("AND b.Cartera = :Cartera");
  if (f.bBancos)
    l << QStringLiteral(
        "AND b.codigo_banco IN (SELECT y.Valor FROM KX_SYS_PARAM_PROCESO y WHERE y.Parametro = 'LIBOPECOMP'"
        " AND y.Proceso = :Proceso)");
  else if (!f.sBanco.trimmed().isEmpty())
    l << QStringLiteral("AND b.codigo_banco = :Banco");
  return l.join(QLatin1Char('\n'));
}

// The date restriction of the bank list, when both texts are dates.
bool Fechas_Lista(const QString& sDesde, const QString& sHasta, TFecha& dDesde, TFecha& dHasta) {
  // One flag per text, so that a good second date cannot hide a bad first one. With only one valid
  // date the callers apply no date restriction at all.
  bool b1 = false, b2 = false;
  dDesde = TFecha::Desde_Texto(sDesde.trimmed(), &b1);
  dHasta = TFecha::Desde_Texto(sHasta.trimmed(), &b2);
  return b1 && b2 && !dDesde.Es_Nula() && !dHasta.Es_Nula();
}
}  // namespace

void Abre_Libro_Compromiso(TQuery& q, const TFiltros_Libro_Compromiso& f) {
  q.SQL.Clear();
  q.SQL.Add(Lado(f, true));
  q.SQL.Add(QStringLiteral("UNION"));
  q.SQL.Add(Lado(f, false));
  // The numbers are positions in Lado's select list: date, folio, then payment date (12) and
  // movement type (11). Adding or moving a column there means recounting them.
  q.SQL.Add(QStringLiteral("ORDER BY 1, 2, 12, 11"));
  q.ParamByName(QStringLiteral("Fecha_Desde")).AsDateTime(f.dDesde);
  q.ParamByName(QStringLiteral("Fecha_Hasta")).AsDateTime(f.dHasta);
  q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
  // These tests repeat those in Lado in the same order, because a parameter exists in the SQL only
  // when its condition was written.
  if (f.bCarteras)
    q.ParamByName(QStringLiteral("Pid")).AsInteger(iClave_Ejecucion);
  else if (!f.sCartera.trimmed().isEmpty())
    q.ParamByName(QStringLiteral("Cartera")).AsString(f.sCartera.trimmed());
  if (f.bBancos)
    q.ParamByName(QStringLiteral("Proceso")).AsString(sClave_Ejecucion);
  else if (!f.sBanco.trimmed().isEmpty())
    q.ParamByName(QStringLiteral("Banco")).AsString(f.sBanco.trimmed());
  q.Open();
}

// The names must stay equal to the column names and aliases selected in Lado. fecha_pago is
// declared as text because the query has already formatted it.
std::vector<TDefCampo> Columnas_Libro_Compromiso() {
  const auto c = [](const char* n, TTipoCampo t) {
    return TDefCampo{QLatin1String(n), t, 0, QLatin1String(n), true, QString()};
  };
  return {c("fecha", TTipoCampo::Fecha),
          c("folio_interno", TTipoCampo::Texto),
          c("moneda", TTipoCampo::Texto),
          c("monto", TTipoCampo::Flotante),
          c("cartera_origen", TTipoCampo::Texto),
          c("banco_origen", TTipoCampo::Texto),
          c("cta_cte_origen", TTipoCampo::Texto),
          c("cartera_destino", TTipoCampo::Texto),
          c("banco_destino", TTipoCampo::Texto),
          c("cta_cte_destino", TTipoCampo::Texto),
          c("tipo_movimiento", TTipoCampo::Texto),
          c("fecha_pago", TTipoCampo::Texto),
          c("monto_mc_pagado", TTipoCampo::Flotante),
          c("moneda_mc_pagado", TTipoCampo::Texto),
          c("observacion", TTipoCampo::Texto)};
}

// The filters arrive by value, so the dates parsed here replace those in this copy only and the
// caller's structure keeps its own. Either bad date ends the run before a query is opened.
bool Informe_Libro_Compromiso(const QString& sDesde, const QString& sHasta, TFiltros_Libro_Compromiso f) {
  bool bOk = false;
  f.dDesde = TFecha::Desde_Texto(sDesde.trimmed(), &bOk);
  if (!bOk) {
    Mensaje_Opciones(QStringLiteral("Fecha Desde no valida"), kCaption_Libro_Compromiso, TTipoDialogo::Advertencia,
                     {TBoton::Aceptar});
    return false;
  }
  f.dHasta = TFecha::Desde_Texto(sHasta.trimmed(), &bOk);
  if (!bOk) {
    Mensaje_Opciones(QStringLiteral("Fecha Hasta no valida"), kCaption_Libro_Compromiso, TTipoDialogo::Advertencia,
                     {TBoton::Aceptar});
    return false;
  }
  TQuery q;
  Abre_Libro_Compromiso(q, f);
  // The title repeats the dates as the user typed them, trimmed, not as reformatted from the
  // parsed values.
  Exporta_Query_Excel(q, Columnas_Libro_Compromiso(),
                      QStringLiteral("LIBRO DE OPERACIONES DE COMPROMISO DEL ") + sDesde.trimmed() +
                          QStringLiteral(" AL ") + sHasta.trimmed());
  q.Close();
  return true;
}

void Lee_Bancos_Compromiso(TTablaMemoria& lista, const QString& sDesde, const QString& sHasta) {
  lista.Limpia_Definicion();
  lista.Agrega_Campo(QStringLiteral("banco_origen"), TTipoCampo::Texto, 10, QStringLiteral("Banco Origen"));
  TFecha dDesde, dHasta;
  const bool fechas = Fechas_Lista(sDesde, sHasta, dDesde, dHasta);
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT DISTINCT banco_origen FROM KX_TES_COMP_CTAS_PAGAR_COBRAR"));
  // The condition is written under the same flag that later guards the binding; the two must
  // change together.
  if (fechas) q.SQL.Add(QStringLiteral("WHERE fecha BETWEEN :Fecha_Desde AND :Fecha_Hasta"));
  q.SQL.Add(QStringLiteral("ORDER BY banco_origen"));
  if (fechas) {
    q.ParamByName(QStringLiteral("Fecha_Desde")).AsDateTime(dDesde);
    q.ParamByName(QStringLiteral("Fecha_Hasta")).AsDateTime(dHasta);
  }
  q.Open();
  lista.Llena_Desde(q);
  q.Close();
}

void Selecciona_Bancos_Compromiso(const QString& sDesde, const QString& sHasta) {
  TFecha dDesde, dHasta;
  // The same date restriction as the bank list, its dates bound.
  const bool fechas = Fechas_Lista(sDesde, sHasta, dDesde, dHasta);
  // The kind "LIBOPECOMP" is the same text that Lado looks for in KX_SYS_PARAM_PROCESO.Parametro;
  // a change in one place needs the other. The condition carries parameters, which the callback
  // binds.
  Seleccion_Datos(QStringLiteral("KX_TES_COMP_CTAS_PAGAR_COBRAR"), QStringLiteral("banco_origen"),
                  fechas ? QStringLiteral("fecha BETWEEN :Fecha_Desde AND :Fecha_Hasta") : QString(),
                  QStringLiteral("LIBOPECOMP"), [&](TQuery& q) {
                    // Without dates the condition passed is empty and has no parameters to bind.
                    if (!fechas) return;
                    q.ParamByName(QStringLiteral("Fecha_Desde")).AsDateTime(dDesde);
                    q.ParamByName(QStringLiteral("Fecha_Hasta")).AsDateTime(dHasta);
                  });
}
