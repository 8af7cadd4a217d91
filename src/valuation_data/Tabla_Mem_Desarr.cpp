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
