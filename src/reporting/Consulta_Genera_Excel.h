#pragma once
// The question before a large export: straight to the spreadsheet, or a text file.
#include "Dialogos.h"

// Answered by the form TfrmConsultaGeneraExcel: modal result Yes for the spreadsheet, No for the
// text file, Cancel for the close box. bConsultar leaves with the state of its check box.
struct TPedido_Genera_Excel final : TPedido_Formulario {
  static constexpr const char* kTipo = "Consulta_Genera_Excel";
  QString Tipo() const override { return QLatin1String(kTipo); }
  int iMax_Rows = 0;
  bool bOculta_Consulta = false;  // the user's company has the "EXCEL" implication
  bool bConsultar = true;
};

// True for the spreadsheet. bConsultar: ask again next time; bCancelado: closed without an answer
// (the result is then false).
bool Consulta_Genera_Excel(int iMax_Rows, bool& bConsultar, bool& bCancelado);
