#pragma once
// The printed consolidated cash-balance report: the rows of T_Saldo_Caja by item, read by local
// SQL, one line each, under the company's header, the title and the date line.
#include <QWidget>

#include "Consulta.h"
#include "Fecha.h"
#include "Reporte.h"

class TSaldo_Caja_Consolidado;

class TFrmInformeSaldoCaja : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmInformeSaldoCaja(QWidget* owner = nullptr);
  ~TFrmInformeSaldoCaja() override;

  TQuery Qry_Saldo_Caja;
  TReporte frxReport1;

  // The rows of the built table and the date line "al " + the date spelled out. Database
  // errors reach the caller.
  void Abre(TSaldo_Caja_Consolidado& saldos, TFecha dFecha);
  // Abre, then the preview, modal, owned by `owner`; the query is closed afterwards. Returns
  // the preview's modal result; -1 when the rows could not be read (the error shown).
  int Muestra(TSaldo_Caja_Consolidado& saldos, TFecha dFecha, QWidget* owner = nullptr);

  // "al 03 de marzo de 2025".
  static QString Linea_Fecha(TFecha dFecha);
};
