#pragma once
// Export of the data behind a report: the preview window's export command and the routines
// other screens call with a dataset and a title. Each chooses its writer: a workbook when the
// library is usable and the rows are fewer than 65000, else HTML opened in the spreadsheet
// program, or a separated text file the user names; large exports ask first.
#include <QString>
#include <functional>
#include <vector>

#include "Genera_Excel.h"
#include "Tabla_Memoria.h"

class TQuery;

// Section "Excel" of the settings file, read at every export.
struct TConfiguracion_Exporta {
  bool bConsulta = true;     // ask when the rows exceed iMaxRows
  bool bGeneraExcel = true;  // the answer to use: spreadsheet, or text file
  int iMaxRows = 200;
  QString sSeparador = QStringLiteral(";");
};
TConfiguracion_Exporta Lee_Configuracion_Exporta();
// Writes GeneraExcel (only when Consulta is false), Consulta, MaxRows and Separador; the other
// keys of the file stay as they were. A file that cannot be written is said in one warning box:
// false then.
bool Graba_Configuracion_Exporta(const TConfiguracion_Exporta& configuracion);
// Reads the settings, asks when iRegistros exceeds MaxRows and Consulta holds, and writes them
// back. False when the question was cancelled: nothing is written then.
bool Decide_Genera_Excel(int iRegistros, TConfiguracion_Exporta& configuracion);

// The name itself while no file has it, else the first free "<name>-N<extension>": two exports
// in the same millisecond each keep their own file.
QString Archivo_Libre(const QString& sArchivo);

// What the preview window hands its export command. Table_Qry: 1 the memory table, 2 the query,
// 3 the table, 11, 22, 33 the same through the live spreadsheet.
struct TFuente_Exporta {
  int Table_Qry = 0;
  TTablaMemoria* Table_Excel = nullptr;
  TQuery* Qry_excel = nullptr;
  std::vector<TDefCampo> Columnas_Qry;  // kinds, labels and visibility of the query's fields
  TQuery* Table_ExcelFis = nullptr;
  std::vector<TDefCampo> Columnas_Tabla;
  QString sNombre_Reporte;  // the report's name: the export's title
  bool* bPrueba = nullptr;  // the window's "export under way" flag
  TProgreso_Exporta ProgressBar1;
};

// The export command of the preview window's Btn_Excel.
void Btn_ExcelClick(TFuente_Exporta& fuente);

// A query under a title, with download audit. True when a file was written (false when a
// choice was cancelled or the write failed, its box shown).
bool Exporta_Query_Excel(TQuery& consulta, const std::vector<TDefCampo>& columnas, const QString& sTitulo);
// A query under a title, without download audit; its numbers as its printed report shows them
// (a null one blank, a zero 0), in the workbook and in the HTML file alike.
void Exporta_Query_Libro_Excel(TQuery& consulta, const std::vector<TDefCampo>& columnas, const QString& sTitulo);
// A memory table under a title, with download audit inside the caller's transaction, if any.
void Exporta_MemTable_Excel(TTablaMemoria& tabla, const QString& sTitulo);
