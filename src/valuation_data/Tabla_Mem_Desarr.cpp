#include "Tabla_Mem_Desarr.h"

#include <cmath>

int iUltimo_Cupon = 0;

void Cupon_Vigente_Tabla_Desarrollo(const TArray_Mem_Desarr& Array_Mem_Desarr, const TReg_descriptor& RegDes,
                                    bool bCon_Cupon, bool& bOk, QString& sMensaje, QString& sTitulo, qint32& iCupon,
                                    TFecha dFecha) {
  const TArray_Mem_Desarr& t = Array_Mem_Desarr;
  iCupon = 1;
  bOk = true;
  const int ultimo = static_cast<int>(std::trunc(RegDes.NRO_CUPONES));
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
  int k = 1;
  while (k <= filas && (t[static_cast<size_t>(k)].Cupon_Cortado || t[static_cast<size_t>(k)].Fecha_Vcto < dFecha)) ++k;
  if (k > filas) k = iUltimo_Cupon + 1;
  if (!bCon_Cupon && RegDes.NRO_CUPONES > k && k <= filas && dFecha == t[static_cast<size_t>(k)].Fecha_Vcto) ++k;
  iCupon = k;
}

void Inicializa_Tabla_Desarrollo(TArray_Mem_Desarr& Array_Mem_Desarr) {
  const int filas = std::min(iUltimo_Cupon, static_cast<int>(Array_Mem_Desarr.size()) - 1);
  for (int k = 1; k <= filas; ++k) {
    TRegArrayMemDesarr& r = Array_Mem_Desarr[static_cast<size_t>(k)];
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
    n.Valoriza_Con_TDesc = QStringLiteral("N");
    n.Cupon_Cortado = false;
    n.Factor_Varcam = 1;
    r = std::move(n);
  }
}
