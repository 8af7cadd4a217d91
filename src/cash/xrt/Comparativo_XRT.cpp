/*
 * Fills an in-memory table in two passes over the same movements table. The first runs one query
 * per day of the range and adds a line for each operation number still to be shown that day. The
 * second walks the finished lines and looks up what XRT returned for that number and day. The
 * constructor must have defined the columns first, since both passes find them by name. A later
 * run starts by emptying the table.
 */
#include "Comparativo_XRT.h"

#include <QHash>

#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Mensajes.h"

// The column names are repeated as text in Compara, so a renamed column has to change in both
// places.
TComparativo_XRT::TComparativo_XRT() {
  Comparacion.setObjectName(QStringLiteral("Tabla_Comparacion"));
  Comparacion.Agrega_Campo(QStringLiteral("Fecha_Analisis"), TTipoCampo::Fecha);
  Comparacion.Agrega_Campo(QStringLiteral("Numero_Operacion"), TTipoCampo::Texto, 10);
  Comparacion.Agrega_Campo(QStringLiteral("Contraparte"), TTipoCampo::Texto, 10);
  Comparacion.Agrega_Campo(QStringLiteral("Fecha_ZEV"), TTipoCampo::Fecha);
  Comparacion.Agrega_Campo(QStringLiteral("Importe_ZEV"), TTipoCampo::Flotante).Mascara =
      QStringLiteral("##,###,###,##0.0000");
  Comparacion.Agrega_Campo(QStringLiteral("Fecha_XRT"), TTipoCampo::Fecha);
  Comparacion.Agrega_Campo(QStringLiteral("Importe_XRT"), TTipoCampo::Flotante).Mascara =
      QStringLiteral("##,###,###,##0.0000");
}

// A database error also gives false, but leaves Campo() at Ninguno and the lines built so far in
// the table. When both dates are missing, Desde is the one reported.
bool TComparativo_XRT::Compara(TFecha dDesde, TFecha dHasta) {
  campo_ = TCampo_Compara_XRT::Ninguno;
  if (dDesde.Es_Nula() || dHasta.Es_Nula()) {
    campo_ = dDesde.Es_Nula() ? TCampo_Compara_XRT::Desde : TCampo_Compara_XRT::Hasta;
    Mensaje_Opciones(
        dDesde.Es_Nula() ? QStringLiteral("Seleccione Fecha Desde") : QStringLiteral("Seleccione Fecha Hasta"),
        kCaption_Compara_XRT, TTipoDialogo::Error, {TBoton::Aceptar});
    return false;
  }
  // Emptied only after the date checks, so a refused call keeps the previous result.
  Comparacion.EmptyTable();
  const TFecha dPrimero = dDesde.Solo_Fecha(), dUltimo = dHasta.Solo_Fecha();
  // Both ends count: the 3rd to the 5th gives 5 - 3 + 1 = 3 days. A range that ends before it
  // starts gives zero or less, so no day is read and the run ends normally with an empty table.
  const int iDias = static_cast<int>(dUltimo.Dias() - dPrimero.Dias()) + 1;
  try {
    TQuery& q = Qry_Enviados;
    // The text is added once and kept for later runs; adding it again would append a second
    // statement to the first.
    if (q.SQL.Vacio()) {
      q.SQL.Add(QStringLiteral(
          "SELECT z.Numero_Operacion, z.Contraparte, z.fecha_Valor, z.Importe FROM KX_XRT_MOVIMIENTOS z"));
      q.SQL.Add(QStringLiteral("WHERE z.Empresa = :Empresa AND z.origen = 'ZEV' AND z.cod_presup <> ' '"));
      // A movement sent on the 1st and returned with value date the 3rd is listed on the 1st, 2nd
      // and 3rd; on the 4th the return is earlier than :Dia and drops it.
      q.SQL.Add(QStringLiteral(
          "AND ((z.fecha_operacion >= :Dia AND z.fecha_operacion < :Siguiente) OR (z.fecha_operacion < :Dia AND NOT"
          " EXISTS (SELECT 1 FROM KX_XRT_MOVIMIENTOS x WHERE x.Empresa = z.Empresa AND x.origen = 'XRT' AND"
          " x.Numero_Operacion = z.Numero_Operacion AND x.fecha_Valor < :Dia)))"));
      // Rows of one number must arrive oldest first, because the merge below lets the last row
      // read overwrite date and counterparty.
      q.SQL.Add(QStringLiteral("ORDER BY z.fecha_operacion, z.Numero_Operacion, z.Fecha, z.FECHA_HORA"));
    }
    const int iContraparte = Comparacion.Indice_Campo(QStringLiteral("Contraparte"));
    const int iFecha_ZEV = Comparacion.Indice_Campo(QStringLiteral("Fecha_ZEV"));
    const int iImporte_ZEV = Comparacion.Indice_Campo(QStringLiteral("Importe_ZEV"));
    for (int i = 0; i < iDias; ++i) {
      const TFecha d = dPrimero.Suma_Dias(i);
      if (Progreso) Progreso(i + 1, iDias, QStringLiteral("Procesando día : ") + d.Texto());
      // Runs while neither query is open, as each day's query is closed before the next day
      // starts.
      if (Procesa_Eventos) Procesa_Eventos();
      q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
      q.ParamByName(QStringLiteral("Dia")).AsDateTime(d);
      q.ParamByName(QStringLiteral("Siguiente")).AsDateTime(d.Suma_Dias(1));
      q.Open();
      // One line per number and day: an operation's transfer and the reversal sent beside it
      // (which brings the rows' sum to what its line carried) are one movement for XRT, whose
      // latest row gives the date and counterparty.
      QHash<QString, int> lineas;
      for (q.First(); !q.Eof(); q.Next()) {
        const QString sNumero = q.Fields(0).AsString();
        const auto h = lineas.constFind(sNumero);
        if (h != lineas.constEnd()) {
          const int iFila = *h;
          Comparacion.Celda(iFila, iContraparte).AsString(q.Fields(1).AsString());
          Comparacion.Celda(iFila, iFecha_ZEV).AsDateTime(q.Fields(2).AsDateTime());
          // Amounts add up instead of being replaced: rows of 1,500 and -500 leave 1,000.
          Comparacion.Celda(iFila, iImporte_ZEV)
              .AsFloat(Comparacion.Valor(iFila, iImporte_ZEV).toDouble() + q.Fields(3).AsFloat());
          continue;
        }
        // Taken before Append, the count is the index the new line will have.
        lineas.insert(sNumero, Comparacion.RecordCount());
        Comparacion.Append();
        Comparacion.FieldByName(QStringLiteral("Fecha_Analisis")).AsDateTime(d);
        Comparacion.FieldByName(QStringLiteral("Numero_Operacion")).AsString(sNumero);
        Comparacion.FieldByName(QStringLiteral("Contraparte")).AsString(q.Fields(1).AsString());
        Comparacion.FieldByName(QStringLiteral("Fecha_ZEV")).AsDateTime(q.Fields(2).AsDateTime());
        Comparacion.FieldByName(QStringLiteral("Importe_ZEV")).AsFloat(q.Fields(3).AsFloat());
      }
      q.Close();
    }
    TQuery& x = Qry_Devuelto;
    if (x.SQL.Vacio()) {
      x.SQL.Add(QStringLiteral("SELECT fecha_Valor, Importe FROM KX_XRT_MOVIMIENTOS"));
      x.SQL.Add(QStringLiteral(
          "WHERE Empresa = :Empresa AND origen = 'XRT' AND fecha_Valor >= :Dia AND fecha_Valor < :Siguiente AND"
          " Numero_Operacion = :Numero ORDER BY FECHA_HORA"));
    }
    const int iDia = Comparacion.Indice_Campo(QStringLiteral("Fecha_Analisis"));
    const int iNumero = Comparacion.Indice_Campo(QStringLiteral("Numero_Operacion"));
    for (int i = 0; i < Comparacion.RecordCount(); ++i) {
      const TFecha d = TFecha::Desde(Comparacion.Valor(i, iDia).toDateTime());
      x.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
      x.ParamByName(QStringLiteral("Dia")).AsDateTime(d);
      x.ParamByName(QStringLiteral("Siguiente")).AsDateTime(d.Suma_Dias(1));
      x.ParamByName(QStringLiteral("Numero")).AsString(Comparacion.Valor(i, iNumero).toString());
      x.Open();
      // Only the earliest return of that day is used, and further ones are not summed. With none,
      // both XRT columns stay unfilled.
      if (!x.IsEmpty()) {
        x.First();
        Comparacion.Celda(i, Comparacion.Indice_Campo(QStringLiteral("Fecha_XRT")))
            .AsDateTime(x.Fields(0).AsDateTime());
        Comparacion.Celda(i, Comparacion.Indice_Campo(QStringLiteral("Importe_XRT"))).AsFloat(x.Fields(1).AsFloat());
      }
      x.Close();
    }
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    return false;
  }
  Mensaje_Opciones(QStringLiteral("Proceso Terminado..."), QStringLiteral("Generación de Informe"),
                   TTipoDialogo::Informacion, {TBoton::Aceptar});
  return true;
}
