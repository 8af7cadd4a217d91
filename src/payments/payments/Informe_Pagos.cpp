/*
 * Builds the in-memory table of a payments report and fills it from the run's list, one record per
 * list row. The definition and the filling both walk Columnas_Pagos(), so each value finds its
 * field by name. To those columns the filling adds the currencies of the two MC amounts, a payment
 * difference and the folio queried from KX_TES_EGRING.
 */
#include "Informe_Pagos.h"

#include "Consulta.h"
#include "DMLeer_valor_Cambio.h"
#include "Dialecto_SQL.h"
#include "Seleccion_Pagos.h"

void Define_Informe_Pagos(TTablaMemoria& t) {
  t.Limpia_Definicion();
  for (const QString& c : Columnas_Pagos()) {
    // The type follows from the column's name: a FECHA prefix gives a date, a MONTO prefix or _UM
    // suffix a float, and the rest stays text unless named here.
    TTipoCampo tipo = TTipoCampo::Texto;
    if (c.startsWith(QLatin1String("FECHA"))) tipo = TTipoCampo::Fecha;
    if (c.startsWith(QLatin1String("MONTO")) || c.endsWith(QLatin1String("_UM")) || c == QLatin1String("NRO_CUPON") ||
        c == QLatin1String("ITEM_OMD"))
      tipo = TTipoCampo::Flotante;
    t.Agrega_Campo(c, tipo);
    if (c == QLatin1String("MONTO_MC_MOVIMIENTO")) t.Agrega_Campo(QStringLiteral("MONEDA_CARTERA"), TTipoCampo::Texto);
    if (c == QLatin1String("MONTO_MC_PAGADO")) t.Agrega_Campo(QStringLiteral("MONEDA_MC_PAGADO"), TTipoCampo::Texto);
  }
  t.Agrega_Campo(QStringLiteral("Diferencia_MC"), TTipoCampo::Flotante).Mascara =
      QStringLiteral("###,###,###,##0.0000");
  t.Agrega_Campo(QStringLiteral("FOLIO_MOV"), TTipoCampo::Texto, 15);
}

void Llena_Informe_Pagos(const TFilas_Pagos& filas, TTablaMemoria& t) {
  // A table that already has fields keeps its definition, and the records are appended without
  // emptying it first.
  if (t.FieldCount() == 0) Define_Informe_Pagos(t);
  TQuery folio;
  folio.SQL.Add(
      "SELECT a.FOLIO_INTERNO    FROM KX_TES_EGRING a  WHERE a.empresa = :empresa    AND a.cartera = :cartera    AND "
      "a.transaccion_omd = :transaccion_omd    AND " +
      Dialecto().Folio_Texto(QStringLiteral("a.folio_interno_omd")) +
      " = :folio_interno_omd    AND a.item_omd = :item_omd    AND a.nro_cupon = :nro_cupon ");
  const QString kQuince(15, QLatin1Char(' '));
  TMonedas_Pago monedas;
  for (int i = 0; i < filas.Filas(); ++i) {
    const TFila_Pago& f = filas.Fila(i);
    t.Append();
    for (const QString& c : Columnas_Pagos()) {
      const QVariant v = f.Valor(c);
      // Dates arrive as day numbers; the zero date of an unpaid row becomes a cleared field
      // instead of a date.
      if (c.startsWith(QLatin1String("FECHA"))) {
        const TFecha d(v.toDouble());
        if (d.Es_Nula())
          t.FieldByName(c).Clear();
        else
          t.FieldByName(c).AsDateTime(d);
      } else {
        t.FieldByName(c).Value(v);
      }
    }
    t.FieldByName(QStringLiteral("MONEDA_CARTERA"))
        .AsString(f.sMoneda_Cartera.trimmed().isEmpty() ? monedas.Cartera(f.sEmpresa, f.sCartera)
                                                        : f.sMoneda_Cartera.trimmed());
    // Empty when nothing is paid or the base is stale, which rules out the conversion below.
    const QString sMoneda = f.Moneda_MC_Pagado();
    t.FieldByName(QStringLiteral("MONEDA_MC_PAGADO")).AsString(sMoneda);
    double fDiferencia = 0;
    double fReferencia = 0;
    QString sTitulo, sMensaje;
    // The conversion comes last, so it runs only for a paid row with two known, different
    // currencies, and its failure also leads to the else branch. With 100 UM due converting to
    // 95000 and 96000 MC paid, the difference is 1000.
    if (f.sMoneda_Instrum.trimmed() != sMoneda.trimmed() && f.fMonto_UM_Pagado > 0 &&
        !f.sMoneda_Instrum.trimmed().isEmpty() && f.sMoneda_Instrum != kQuince && !sMoneda.trimmed().isEmpty() &&
        conversion_unidad_mon(f.sMoneda_Instrum, sMoneda, QStringLiteral("BC"), f.dFecha_Mov, f.fMonto_UM_Movimiento,
                              fReferencia, sTitulo, sMensaje)) {
      fDiferencia = f.fMonto_MC_Pagado - fReferencia;
    } else {
      // Here the difference is in UM: 98 paid of 100 gives -2, while a currency of exactly fifteen
      // blanks compares the paid amount with itself and gives 0.
      fReferencia = f.sMoneda_Instrum != kQuince ? f.fMonto_UM_Movimiento : f.fMonto_UM_Pagado;
      fDiferencia = f.fMonto_UM_Pagado - fReferencia;
    }
    t.FieldByName(QStringLiteral("Diferencia_MC")).AsFloat(fDiferencia);
    folio.ParamByName(QStringLiteral("empresa")).AsString(f.sEmpresa);
    folio.ParamByName(QStringLiteral("cartera")).AsString(f.sCartera);
    folio.ParamByName(QStringLiteral("transaccion_omd")).AsString(f.sTransaccion_Omd);
    folio.ParamByName(QStringLiteral("folio_interno_omd")).AsString(f.sFolio_Interno_Omd);
    folio.ParamByName(QStringLiteral("item_omd")).AsInteger(f.iItem_Omd);
    folio.ParamByName(QStringLiteral("nro_cupon")).AsInteger(f.iNro_Cupon);
    folio.Open();
    t.FieldByName(QStringLiteral("FOLIO_MOV"))
        .AsString(folio.IsEmpty() ? QString() : folio.FieldByName(QStringLiteral("FOLIO_INTERNO")).AsString());
  }
}
