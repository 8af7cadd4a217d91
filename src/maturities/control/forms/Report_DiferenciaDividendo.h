#pragma once
// The payment-difference control report: the rows of T_Diferencia in the report "Informe de
// Diferencias de Cupones", grouped by instrument, portfolio and issuer with the differences summed
// (the MC ones per currency). The page header of the coupon-gap report is built by the same routine.
#include <QWidget>

#include "Consulta.h"
#include "Filtro_Control.h"
#include "Reporte.h"
#include "Tabla_Memoria.h"

// The page header of the control reports: company lines, title, the date line, the tolerance
// line (bPorcentaje) and the four filter lines; the column titles in two lines follow from
// `columnas` (x, width, first line, second line; amounts right-aligned when bDerecha).
struct TColumna_Control {
  double x, ancho;
  QString sLinea_1, sLinea_2;
  bool bDerecha = false;
};
void Arma_Encabezado_Control(TReporte& r, const QString& sTitulo, bool bPorcentaje,
                             const std::vector<TColumna_Control>& columnas);
// Fills the header memos from the panel's fields.
void Llena_Encabezado_Control(TReporte& r, const TFiltro_Control& f, bool bPorcentaje);
// "Cartera: " + code + " - " + description of the portfolio of the row (FrxEmpresa_Usuario).
QString Titulo_Cartera(const TContexto_Reporte& ctx);

class TqrDiferenciaDividendo : public QWidget {
  Q_OBJECT
 public:
  explicit TqrDiferenciaDividendo(QWidget* owner = nullptr);

  TTablaMemoria T_Diferencia;
  TReporte frxReport1;

  // Fills the rows for the fields and shows the report in the preview (export mode 1).
  int Muestra(const TFiltro_Control& f, double fTolerancia, QWidget* owner = nullptr);
};
