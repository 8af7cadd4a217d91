#pragma once
// What the workbook writers share over libxlsxwriter: a workbook written to a temporary file
// beside its target (with the old file's mode, owner and group) and given the target's name only
// once whole and synced to disk, as the checked writer does; the library's errors raised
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
  // Closes the workbook and gives it the target's name (through links, the file they lead to).
  // A file that cannot be written raises "No se pudo escribir el archivo ...: <cause>".
  void Cierra();

 private:
  void Descarta();

  QString destino_;
  QString real_;  // the file written: destino_ through its links
  QString temporal_;
  int fd_ = -1;  // open on the temporary, to sync what the library wrote by its name
  lxw_workbook* libro_ = nullptr;
};
