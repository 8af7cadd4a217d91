/*
 * Finds the current coupon in a loaded coupon schedule, resets the schedule's rows for a new
 * calculation, and sizes the array from the greatest coupon number in the database. Sizing comes
 * first: it sets the shared count iUltimo_Cupon, which the other two functions use as their row
 * limit. As that count belongs to the last table loaded, both also limit it by the length of the
 * array they receive. Row 0 is no coupon, so loops start at 1 and the array needs one row more
 * than there are coupons.
 */
#include "Tabla_Mem_Desarr.h"

#include <cmath>
#include <memory>

int iUltimo_Cupon = 0;

// Example with 4 coupons on a date equal to the maturity of coupon 2: with bCon_Cupon true the
// index is 2, with false it is 3. On the maturity of coupon 4 it stays 4 either way, as there is
// no later coupon.
void Cupon_Vigente_Tabla_Desarrollo(const TArray_Mem_Desarr& Array_Mem_Desarr, const TReg_descriptor& RegDes,
                                    bool bCon_Cupon, bool& bOk, QString& sMensaje, QString& sTitulo, qint32& iCupon,
                                    TFecha dFecha) {
  const TArray_Mem_Desarr& t = Array_Mem_Desarr;
  iCupon = 1;
  bOk = true;
  const int ultimo = static_cast<int>(std::trunc(RegDes.NRO_CUPONES));
  // The size test must come before the date test, which indexes the row of the last coupon. A
  // descriptor with fewer than one coupon, or more coupons than the array has rows for, ends in
  // the same error as a date past the last maturity.
  if (ultimo < 1 || ultimo >= static_cast<int>(t.size()) || dFecha > t[static_cast<size_t>(ultimo)].Fecha_Vcto) {
    bOk = false;
    sTitulo = QStringLiteral("Cupon vigente en Tabla de Desarrollo");
    sMensaje = QStringLiteral("No se encontro cupon vigente con fecha:") + dFecha.Texto() +
               QStringLiteral("\nPara Emisor      : ") + RegDes.CODIGO_EMISOR +
               QStringLiteral("\n     Instrumento : ") + RegDes.CODIGO_INSTRUMENTO +
               QStringLiteral("\n     Serie       : ") + RegDes.SERIE + QStringLiteral(".");
    return;
  }
  const int filas = std::min(iUltimo_Cupon, static_cast<int>(t.size()) - 1);
  // Cut coupons are skipped even when they mature later than the date.
  int k = 1;
  while (k <= filas && (t[static_cast<size_t>(k)].Cupon_Cortado || t[static_cast<size_t>(k)].Fecha_Vcto < dFecha)) ++k;
  // With no row left, the index becomes one past the loaded count while bOk stays true, so success
  // alone does not prove that the index is a row.
  if (k > filas) k = iUltimo_Cupon + 1;
  if (!bCon_Cupon && RegDes.NRO_CUPONES > k && k <= filas && dFecha == t[static_cast<size_t>(k)].Fecha_Vcto) ++k;
  iCupon = k;
}

void Inicializa_Tabla_Desarrollo(TArray_Mem_Desarr& Array_Mem_Desarr) {
  // An empty array gives -1 here and the loop does not run.
  const int filas = std::min(iUltimo_Cupon, static_cast<int>(Array_Mem_Desarr.size()) - 1);
  for (int k = 1; k <= filas; ++k) {
    TRegArrayMemDesarr& r = Array_Mem_Desarr[static_cast<size_t>(k)];
    // Each row is rebuilt from a fresh record, so a field added to the record is reset unless it
    // is also copied below.
    TRegArrayMemDesarr n;
    // Kept as they were.
    n.Valor_Cupon_Descontado = r.Valor_Cupon_Descontado;
    n.Fecha_Vcto_Anterior = r.Fecha_Vcto_Anterior;
    n.Fecha_Tasa = r.Fecha_Tasa;
    n.Codigo_Tratam = r.Codigo_Tratam;
    n.Cantidad = r.Cantidad;
    n.Unidad = r.Unidad;
    n.Habiles = r.Habiles;
    n.Antes_Despues = r.Antes_Despues;
    n.Referencia = r.Referencia;
    n.Codigo_Pais = r.Codigo_Pais;
    n.Valor_Ind_Inicio = r.Valor_Ind_Inicio;
    n.Valor_Ind_Termino = r.Valor_Ind_Termino;
    n.Fecha_Inicio = r.Fecha_Inicio;
    n.Fecha_Termino = r.Fecha_Termino;
    n.Fecha_Tipo_Cambio = r.Fecha_Tipo_Cambio;
    n.Fecha_Liquidacion = r.Fecha_Liquidacion;
    // These values are set by hand because the record's own defaults are an empty text and a
    // factor of 0.
    n.Valoriza_Con_TDesc = QStringLiteral("N");
    n.Cupon_Cortado = false;
    n.Factor_Varcam = 1;
    r = std::move(n);
  }
}

TConsultas_Dimensiona* Consultas_Dimensiona_Tabla = nullptr;

namespace {

void Texto_Dimensiona(TQuery& q, const QString& sTipo_Tabla) {
  // The text is built once per query object and later calls only change parameters, so one object
  // must always serve the same table kind.
  if (!q.SQL.Vacio()) return;
  if (sTipo_Tabla == QLatin1String("FLOTANTE")) {
    q.SQL.Add(QStringLiteral("SELECT MAX(CUPON_HASTA) AS Ultimo_Cupon FROM KX_FIN_DEF_DESFLOT"));
    q.SQL.Add(QStringLiteral("WHERE SERIE = :Serie AND CODIGO_INSTRUMENTO = :Codigo_Instrumento"));
    q.SQL.Add(QStringLiteral("  AND CODIGO_IDENTIDAD = :Codigo_Emisor"));
    return;
  }
  q.SQL.Add(QStringLiteral("SELECT MAX(NUMERO_DE_CUPON) AS Ultimo_Cupon FROM KX_FIN_DESARR"));
  q.SQL.Add(QStringLiteral("WHERE SERIE = :Serie AND CODIGO_INSTRUMENTO = :Codigo_Instrumento"));
  q.SQL.Add(QStringLiteral("  AND CODIGO_EMISOR = :Codigo_Emisor"));
  if (sTipo_Tabla == QLatin1String("FIJA-VIG")) q.SQL.Add(QStringLiteral("  AND FECHA_VIG <= :Fecha_Vig"));
}

}  // namespace

void Dimensiona_Tabla_Desarrollo(TArray_Mem_Desarr& Array_Mem_Desarr, const QString& sTipo_Tabla,
                                 const QString& sEmisor, const QString& sInstrumento, const QString& sSerie,
                                 TFecha dFecha_Vig, bool& bOk, QString& sMensaje, QString& sTitulo) {
  bOk = true;
  const bool vig = sTipo_Tabla == QLatin1String("FIJA-VIG");
  const bool flotante = sTipo_Tabla == QLatin1String("FLOTANTE");
  // Owns the fallback query until the function returns; q only points to it or to a published one.
  std::unique_ptr<TQuery> local;
  TQuery* q = nullptr;
  if (Consultas_Dimensiona_Tabla) {
    TConsultas_Dimensiona& c = *Consultas_Dimensiona_Tabla;
    q = flotante ? &c.Qry_Dimensiona_Flotante : vig ? &c.Qry_Dimensiona_Fija_Vig : &c.Qry_Dimensiona_Fija;
  } else {
    local = std::make_unique<TQuery>();
    q = local.get();
  }
  Texto_Dimensiona(*q, flotante ? QStringLiteral("FLOTANTE")
                       : vig    ? QStringLiteral("FIJA-VIG")
                                : QStringLiteral("FIJA"));
  q->ParamByName(QStringLiteral("Serie")).AsString(sSerie);
  q->ParamByName(QStringLiteral("Codigo_Instrumento")).AsString(sInstrumento);
  q->ParamByName(QStringLiteral("Codigo_Emisor")).AsString(sEmisor);
  // Only the FIJA-VIG statement contains this parameter.
  if (vig) q->ParamByName(QStringLiteral("Fecha_Vig")).AsDateTime(dFecha_Vig);
  q->Open();
  // MAX without grouping gives a row even when no coupon matches, so a missing table is recognised
  // by the number tested below, not just by an empty result.
  const int ultimo = q->IsEmpty() ? 0 : q->Fields(0).AsInteger();
  q->Close();
  if (ultimo <= 0) {
    bOk = false;
    sTitulo = QStringLiteral("Carga Tabla Desarrollo");
    sMensaje = QStringLiteral("No se encontro Tabla de desarrollo para:\n Emisor = ") + sEmisor +
               QStringLiteral(" Instrumento = ") + sInstrumento + QStringLiteral(" Serie = ") + sSerie;
    return;
  }
  // The array only grows: for 20 coupons a 13-row array becomes 21 rows, but for 8 coupons it
  // keeps its 13. Rows past the count can therefore hold data of an earlier instrument, and the
  // count, not the size, marks the end.
  if (Array_Mem_Desarr.size() < static_cast<size_t>(ultimo) + 1)
    Array_Mem_Desarr.resize(static_cast<size_t>(ultimo) + 1);
  iUltimo_Cupon = ultimo;
}
