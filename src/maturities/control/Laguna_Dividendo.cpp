/*
 * Finds the gaps in a position's collections: runs of uncollected instalments that have a
 * collected one after them. Ejecuta opens the uncollected rows through Abre_Seleccion, loads the
 * collected instalments of the same codes into a hash, then walks the rows once and writes a
 * work-table row for each run start with a collected instalment above it. Both queries share the
 * conditions of Condiciones and the parameters set by Liga. The walk depends on the order of the
 * selection, and its searches on the coupon order inside each hash entry.
 */
#include "Laguna_Dividendo.h"

#include <QHash>
#include <algorithm>
#include <vector>

#include "Consulta.h"
#include "DM_Global_Var.h"
#include "Tabla_Memoria.h"

namespace {
// The rows of the range that are not collected, over the cash flow a and the instrument code b.
QStringList Condiciones(const TFiltro_Control& f) {
  // Abre_Seleccion puts this list in its WHERE and Ejecuta puts it in a subquery, so both must
  // give the aliases a and b to the same tables. A parameter added here needs its value in Liga.
  QStringList s;
  s << QStringLiteral("WHERE a.Empresa = :Empresa AND a.TRANSACCION = 'VCTO'");
  s << QStringLiteral("  AND a.Fecha_Mov BETWEEN :Fecha_Desde AND :Fecha_Hasta");
  s << QStringLiteral("  AND a.TIPO_MOVIMIENTO = 'I' AND a.MONTO_MC_PAGADO = 0");
  s << Condiciones_Filtro(f);
  return s;
}

void Liga(TQuery& q, const TFiltro_Control& f) {
  q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
  q.ParamByName(QStringLiteral("Fecha_Desde")).AsDateTime(f.dDesde);
  q.ParamByName(QStringLiteral("Fecha_Hasta")).AsDateTime(f.dHasta);
  Liga_Filtro(q, f);
}

// Fixed notation without decimals, because the default format would shorten a large folio:
// 12345678 gives "12345678" here instead of "1.23457e+07".
QString Texto_Folio(double f) { return QString::number(f, 'f', 0); }

// The neighbour lookups' key: company and transaction are the run's, the rest the row's.
QString Clave(const QString& sCartera, double fFolio, qint64 iItem, const QString& sMoneda, const QString& sNemo) {
  QString s;
  s.reserve(64);
  s += sCartera.trimmed();
  // The separator keeps neighbouring values apart: without it folio 12 with item 3 and folio 1
  // with item 23 would both read "123" and share one entry.
  s += QLatin1Char('\x1f');
  s += Texto_Folio(fFolio);
  s += QLatin1Char('\x1f');
  s += QString::number(iItem);
  s += QLatin1Char('\x1f');
  s += sMoneda.trimmed();
  s += QLatin1Char('\x1f');
  s += sNemo.trimmed();
  return s;
}

struct TCobrado {
  qint64 iCupon;
  TFecha dPago;
};
}  // namespace

// The old definition is cleared first, so a second call does not double the fields. Ejecuta writes
// by position, Fields(0) to Fields(16), so a field added, removed or moved here must be followed
// there.
void TLaguna_Dividendo::Define_Tabla(TTablaMemoria& T) {
  T.Limpia_Definicion();
  T.Agrega_Campo(QStringLiteral("Cartera"), TTipoCampo::Texto, 10);
  T.Agrega_Campo(QStringLiteral("Empresa"), TTipoCampo::Texto, 10);
  T.Agrega_Campo(QStringLiteral("Emisor"), TTipoCampo::Texto, 10);
  T.Agrega_Campo(QStringLiteral("Serie"), TTipoCampo::Texto, 30);
  T.Agrega_Campo(QStringLiteral("Instrumento"), TTipoCampo::Texto, 10);
  T.Agrega_Campo(QStringLiteral("Nemotecnico"), TTipoCampo::Texto, 30);
  T.Agrega_Campo(QStringLiteral("Nro_cupon"), TTipoCampo::Flotante);
  T.Agrega_Campo(QStringLiteral("fecha_Mov"), TTipoCampo::Fecha);
  T.Agrega_Campo(QStringLiteral("Monto_UM_Movimiento"), TTipoCampo::Flotante);
  T.Agrega_Campo(QStringLiteral("Monto_MC_Movimiento"), TTipoCampo::Flotante);
  T.Agrega_Campo(QStringLiteral("cupon_anterior"), TTipoCampo::Flotante);
  T.Agrega_Campo(QStringLiteral("fecha_pago_anterior"), TTipoCampo::Fecha);
  T.Agrega_Campo(QStringLiteral("cupon_siguiente"), TTipoCampo::Flotante);
  T.Agrega_Campo(QStringLiteral("fecha_pago_siguiente"), TTipoCampo::Fecha);
  T.Agrega_Campo(QStringLiteral("Codigo_MH"), TTipoCampo::Texto, 20);
  T.Agrega_Campo(QStringLiteral("Rut_Cliente"), TTipoCampo::Texto, 20);
  T.Agrega_Campo(QStringLiteral("Nombre_Cliente"), TTipoCampo::Texto, 60);
}

void TLaguna_Dividendo::Abre_Seleccion(TQuery& q, const TFiltro_Control& f) {
  q.Close();
  q.SQL.Clear();
  q.SQL.Add(
      QStringLiteral("SELECT a.Empresa AS Empresa, a.Cartera AS Cartera, b.Codigo_Instrumento AS Codigo_Instrumento,"));
  q.SQL.Add(QStringLiteral("  b.Codigo_Identidad AS Codigo_Identidad, a.Transaccion AS Transaccion,"));
  q.SQL.Add(QStringLiteral("  a.Folio_Interno_OMD AS Folio_Interno_OMD, a.item_omd AS item_omd,"));
  q.SQL.Add(
      QStringLiteral("  a.Moneda_Cartera AS Moneda_Cartera, a.Nemotecnico AS Nemotecnico, a.Fecha_Mov AS Fecha_Mov,"));
  q.SQL.Add(
      QStringLiteral("  b.Serie AS Serie, a.Nro_cupon AS Nro_cupon, a.Monto_UM_Movimiento AS Monto_UM_Movimiento,"));
  q.SQL.Add(QStringLiteral("  a.Monto_MC_Movimiento AS Monto_MC_Movimiento, g.CODIGO_EXTERNO AS Codigo_MH,"));
  q.SQL.Add(QStringLiteral("  g.CREDENCIAL AS Rut_Cliente, g.NOMBRE_DEUDOR AS Nombre_Cliente"));
  q.SQL.Add(QStringLiteral("FROM KX_TES_EGRING a"));
  q.SQL.Add(QStringLiteral("JOIN KX_FIN_NEM_RFIJA b ON a.Nemotecnico = b.Codigo_nemotecnico"));
  // The conditions on g belong to the ON part of a left join: a movement without debtor data stays
  // in the selection, with the columns of g null.
  q.SQL.Add(QStringLiteral("LEFT JOIN KX_TRA_OMD_DAT_BRAIZ g ON g.FOLIO_INTERNO = a.FOLIO_INTERNO_OMD"));
  q.SQL.Add(
      QStringLiteral("  AND g.ITEM_OMD = a.ITEM_OMD AND g.TRANSACCION = a.TRANSACCION_OMD AND g.EMPRESA = a.EMPRESA"));
  for (const QString& l : Condiciones(f)) q.SQL.Add(l);
  // Ejecuta recognises a run by comparing each row with the one just before it, so the rows of a
  // position must lie together with their coupons rising.
  q.SQL.Add(
      QStringLiteral("ORDER BY a.Empresa, a.Cartera, b.Codigo_Instrumento, b.Codigo_Identidad, a.Folio_Interno_OMD,"));
  q.SQL.Add(QStringLiteral("  a.item_omd, a.Nemotecnico, a.Fecha_Mov, a.Nro_cupon"));
  Liga(q, f);
  q.Open();
}

int TLaguna_Dividendo::Ejecuta(const TFiltro_Control& f, TTablaMemoria& T, const TAvance_Laguna& avance) {
  // A table that already has fields keeps them, so it must come with the layout of Define_Tabla.
  if (T.FieldCount() == 0) Define_Tabla(T);
  T.EmptyTable();
  TQuery sel;
  Abre_Seleccion(sel, f);

  // The collected instalments of the positions that the selection holds, in one read: the two
  // neighbour lookups of each run start are searches in memory.
  QHash<QString, std::vector<TCobrado>> cobrados;
  {
    TQuery c;
    c.SQL.Add(QStringLiteral("SELECT c.Cartera AS Cartera, c.Folio_Interno_Omd AS Folio, c.Item_Omd AS Item,"));
    c.SQL.Add(QStringLiteral("  c.Moneda_Cartera AS Moneda, c.Nemotecnico AS Nemotecnico, c.Nro_Cupon AS Nro_Cupon,"));
    c.SQL.Add(QStringLiteral("  c.Fecha_Pago AS Fecha_Pago"));
    c.SQL.Add(QStringLiteral("FROM KX_TES_EGRING c"));
    // The payment date is read but not filtered, since the previous instalment is reported
    // whatever its date; the end of the range is checked later, in the walk.
    c.SQL.Add(QStringLiteral("WHERE c.Empresa = :Empresa AND c.TRANSACCION = 'VCTO' AND c.MONTO_UM_PAGADO > 0"));
    // The codes of the selection, read once; the other positions of a code are never looked up.
    c.SQL.Add(QStringLiteral("  AND c.Nemotecnico IN (SELECT a.Nemotecnico FROM KX_TES_EGRING a"));
    c.SQL.Add(QStringLiteral("    JOIN KX_FIN_NEM_RFIJA b ON a.Nemotecnico = b.Codigo_nemotecnico"));
    for (const QString& l : Condiciones(f)) c.SQL.Add(QStringLiteral("    ") + l);
    c.SQL.Add(QStringLiteral("  )"));
    // The push_back below keeps this order, so each vector rises by coupon number, as
    // std::lower_bound requires.
    c.SQL.Add(QStringLiteral("ORDER BY c.Nro_Cupon"));
    Liga(c, f);
    c.Open();
    const int iCartera = 0, iFolio = 1, iItem = 2, iMoneda = 3, iNemo = 4, iCupon = 5, iPago = 6;
    for (c.First(); !c.Eof(); c.Next()) {
      std::vector<TCobrado>& v =
          cobrados[Clave(c.Fields(iCartera).AsString(), c.Fields(iFolio).AsFloat(), c.Fields(iItem).AsLargeInt(),
                         c.Fields(iMoneda).AsString(), c.Fields(iNemo).AsString())];
      v.push_back({c.Fields(iCupon).AsLargeInt(), c.Fields(iPago).AsDateTime()});
    }
    c.Close();
  }

  const int iTotal = sel.RecordCount();
  if (avance) avance(0, iTotal);
  const int cEmpresa = sel.Indice_Campo(QStringLiteral("Empresa"));
  const int cCartera = sel.Indice_Campo(QStringLiteral("Cartera"));
  const int cInstrumento = sel.Indice_Campo(QStringLiteral("Codigo_Instrumento"));
  const int cEmisor = sel.Indice_Campo(QStringLiteral("Codigo_Identidad"));
  const int cFolio = sel.Indice_Campo(QStringLiteral("Folio_Interno_OMD"));
  const int cItem = sel.Indice_Campo(QStringLiteral("item_omd"));
  const int cMoneda = sel.Indice_Campo(QStringLiteral("Moneda_Cartera"));
  const int cNemo = sel.Indice_Campo(QStringLiteral("Nemotecnico"));
  const int cFecha = sel.Indice_Campo(QStringLiteral("Fecha_Mov"));
  const int cSerie = sel.Indice_Campo(QStringLiteral("Serie"));
  const int cCupon = sel.Indice_Campo(QStringLiteral("Nro_cupon"));
  const int cUM = sel.Indice_Campo(QStringLiteral("Monto_UM_Movimiento"));
  const int cMC = sel.Indice_Campo(QStringLiteral("Monto_MC_Movimiento"));
  const int cMH = sel.Indice_Campo(QStringLiteral("Codigo_MH"));
  const int cRut = sel.Indice_Campo(QStringLiteral("Rut_Cliente"));
  const int cNombre = sel.Indice_Campo(QStringLiteral("Nombre_Cliente"));

  bool bHay = false;
  double fFolio_Ant = 0;
  qint64 iItem_Ant = 0, iCupon_Ant = 0;
  QString sNemo_Ant;
  int iLagunas = 0, iFila = 0;
  const TFecha dHasta = f.dHasta.Solo_Fecha();
  for (sel.First(); !sel.Eof(); sel.Next()) {
    const double fFolio = sel.Fields(cFolio).AsFloat();
    const qint64 iItem = sel.Fields(cItem).AsLargeInt();
    const QString sNemo = sel.Fields(cNemo).AsString();
    const qint64 iCupon = sel.Fields(cCupon).AsLargeInt();
    // bHay keeps the first row from matching the zeros and the empty code that the previous values
    // start with.
    const bool bMisma = bHay && fFolio == fFolio_Ant && iItem == iItem_Ant && sNemo.trimmed() == sNemo_Ant.trimmed();
    // A run goes on only while the number rises by exactly one. Uncollected 5, 6 and 9 start runs
    // at 5 and 9; with 4, 7 and 10 collected in time, the row for 5 shows 4 before and 7 after,
    // and the row for 9 shows 7 and 10.
    const bool bContinua = bMisma && iCupon == iCupon_Ant + 1;
    bHay = true;
    fFolio_Ant = fFolio;
    iItem_Ant = iItem;
    sNemo_Ant = sNemo;
    iCupon_Ant = iCupon;
    if (!bContinua) {
      const auto it = cobrados.constFind(
          Clave(sel.Fields(cCartera).AsString(), fFolio, iItem, sel.Fields(cMoneda).AsString(), sNemo));
      qint64 iAnterior = 0, iSiguiente = 0;
      TFecha dAnterior, dSiguiente;
      if (it != cobrados.constEnd()) {
        const std::vector<TCobrado>& v = *it;
        const auto menor = [](const TCobrado& c, qint64 n) { return c.iCupon < n; };
        // p is the first collected number not below iCupon, so all before it are lower. With 3, 4,
        // 4, 7 collected and iCupon 5, p stands at 7 and std::prev(p) at the second 4; the inner
        // search then goes back to the first 4. This must be done before p moves on.
        auto p = std::lower_bound(v.begin(), v.end(), iCupon, menor);
        if (p != v.begin()) {
          // The first row of the greatest number below.
          auto q = std::lower_bound(v.begin(), p, std::prev(p)->iCupon, menor);
          iAnterior = q->iCupon;
          dAnterior = q->dPago;
        }
        while (p != v.end() && p->iCupon == iCupon) ++p;
        // Numbers equal to iCupon have been stepped over, so p is the nearest higher one, and no
        // other is tested. Both sides drop the time, so a payment at any hour of the last day
        // counts.
        if (p != v.end() && p->dPago.Solo_Fecha() <= dHasta) {
          iSiguiente = p->iCupon;
          dSiguiente = p->dPago;
        }
      }
      // Zero means that no later instalment qualified, and the run is not reported. A missing
      // earlier one does not hold the row back: it is written with coupon 0 and a default date.
      if (iSiguiente > 0) {
        T.Append();
        T.Fields(0).AsString(sel.Fields(cCartera).AsString());
        T.Fields(1).AsString(sel.Fields(cEmpresa).AsString());
        T.Fields(2).AsString(sel.Fields(cEmisor).AsString());
        T.Fields(3).AsString(sel.Fields(cSerie).AsString());
        T.Fields(4).AsString(sel.Fields(cInstrumento).AsString());
        T.Fields(5).AsString(sNemo);
        T.Fields(6).AsFloat(static_cast<double>(iCupon));
        T.Fields(7).AsDateTime(sel.Fields(cFecha).AsDateTime());
        T.Fields(8).AsFloat(sel.Fields(cUM).AsFloat());
        T.Fields(9).AsFloat(sel.Fields(cMC).AsFloat());
        T.Fields(10).AsFloat(static_cast<double>(iAnterior));
        T.Fields(11).AsDateTime(dAnterior);
        T.Fields(12).AsFloat(static_cast<double>(iSiguiente));
        T.Fields(13).AsDateTime(dSiguiente);
        T.Fields(14).AsString(sel.Fields(cMH).AsString());
        T.Fields(15).AsString(sel.Fields(cRut).AsString());
        T.Fields(16).AsString(sel.Fields(cNombre).AsString());
        ++iLagunas;
      }
    }
    // Called for each row read, whether or not it gave a gap, so the progress follows the
    // selection.
    if (avance) avance(++iFila, iTotal);
  }
  sel.Close();
  T.First();
  return iLagunas;
}
