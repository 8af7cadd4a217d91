/*
 * Builds the functions that print report amounts with their currency. Each captures its arguments
 * by value, so it can outlive the call that made it, and reads the columns from the context it is
 * given when it runs.
 */
#include "Calculos_Moneda.h"

#include "Formato.h"
#include "Lectura_Pagado.h"

TCalculo Monto_Con_Moneda(const QString& sMonto, const QString& sMoneda, const QString& sMascara) {
  return [sMonto, sMoneda, sMascara](const TContexto_Reporte& x) -> QVariant {
    const QString m = x.Campo(sMoneda).toString().trimmed();
    return Formatea_Numero(x.Campo(sMonto).toDouble(), sMascara) + (m.isEmpty() ? QString() : " " + m);
  };
}

TCalculo Total_Por_Moneda(const QString& sMonto, const QString& sMoneda, const QString& sMascara) {
  return [sMonto, sMoneda, sMascara](const TContexto_Reporte& x) -> QVariant {
    const TFuente_Datos& d = *x.Fuente;
    const int iMonto = d.Indice_Campo(sMonto), iMoneda = d.Indice_Campo(sMoneda);
    TTotales_Moneda t;
    // Hasta is excluded. Zero amounts are skipped, so a currency with nothing but zeros adds no
    // line.
    for (int i = x.Desde; i < x.Hasta; ++i) {
      const double f = d.Valor(i, iMonto).toDouble();
      if (f != 0) t.Suma(d.Valor(i, iMoneda).toString(), f);
    }
    return t.Texto(sMascara, QStringLiteral("\n"));
  };
}
