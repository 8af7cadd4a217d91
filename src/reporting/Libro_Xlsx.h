#pragma once
// What the workbook writers share over libxlsxwriter: a workbook written to a temporary file
// beside its target and given the target's name only once whole, the library's errors raised
// as EErrorExporta, the spreadsheet's date serials and the width of a number.
#include <xlsxwriter.h>

#include <QString>

// 1900-01-01 in days from 1899-12-30: earlier dates have no spreadsheet serial.
inline constexpr double kDia_1900_Libro = 2;

[[noreturn]] void Falla_Libro(lxw_error error);
void Verifica_Libro(lxw_error error);

// The spreadsheet's serial of a date from 1900-01-01 on: the spreadsheet counts a 29 February
// 1900, so the first two months are one day behind.
double Serial_Excel(double dias);

// Width in characters of a number shown with thousands and two decimals.
int Ancho_Numero(double valor);

class TLibro {
 public:
  // bMemoria_Constante: rows written in order, each flushed once the next starts.
  explicit TLibro(const QString& destino, bool bMemoria_Constante = true);
  ~TLibro();
  TLibro(const TLibro&) = delete;
  TLibro& operator=(const TLibro&) = delete;

  lxw_workbook* Libro() const { return libro_; }
  // A sheet of that name; an empty name takes the library's own.
  lxw_worksheet* Agrega_Hoja(const QString& nombre);
  // Closes the workbook and gives it the target's name.
  void Cierra();

 private:
  QString destino_;
  QString temporal_;
  lxw_workbook* libro_ = nullptr;
};
