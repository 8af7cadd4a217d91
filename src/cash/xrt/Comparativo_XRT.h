#pragma once
// The ZEV / XRT comparison: day by day over a range, each movement sent (with a budget code) on
// its operation day and on every later day until XRT returns it with an earlier value date,
// beside the movement returned with that day as value date. The rows sent of one operation
// number (a transfer and the reversal of its annulment) make one line with their sum.
#include <QString>
#include <functional>

#include "Consulta.h"
#include "Fecha.h"
#include "Tabla_Memoria.h"

inline const QString kCaption_Compara_XRT = QStringLiteral("Compara ZEV / XRT");

enum class TCampo_Compara_XRT { Ninguno, Desde, Hasta };

class TComparativo_XRT {
 public:
  TComparativo_XRT();

  // Fecha_Analisis, Numero_Operacion, Contraparte, Fecha_ZEV, Importe_ZEV, Fecha_XRT, Importe_XRT.
  TTablaMemoria Comparacion;

  // The progress bar and "Procesando día : ", and the window messages, once per day.
  std::function<void(int iDia, int iDias, const QString& sTexto)> Progreso;
  std::function<void()> Procesa_Eventos;

  // False (box shown, focus on Campo()) when a date is missing.
  bool Compara(TFecha dDesde, TFecha dHasta);
  TCampo_Compara_XRT Campo() const { return campo_; }

 private:
  TCampo_Compara_XRT campo_ = TCampo_Compara_XRT::Ninguno;
  TQuery Qry_Enviados;
  TQuery Qry_Devuelto;
};
