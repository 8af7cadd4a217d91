#pragma once
// Spreadsheet workbooks of an export's rows (XLSX, written by libxlsxwriter with constant
// memory): the company header, a merged title, the display labels and one typed cell per
// value. The workbook is written to a temporary file beside the target and takes the target's
// name only once it is whole; on a failure nothing is at the target name, nothing is opened and
// EErrorExporta is raised.
#include <QString>
#include <functional>

class TDatos_Exporta;

// The text a cell holds: without the characters XML cannot hold (NUL and the other control
// characters but tab and line breaks, lone surrogates, U+FFFE, U+FFFF), cut at 32,767 characters.
QString Texto_Celda(const QString& texto);

// Sheet name the library accepts: at most 31 characters, []:*?/\ turned into "_", no
// apostrophe at either end.
QString Nombre_Hoja_Valido(const QString& sNombre);

// The file's extension by sExtencion: "XLS" (any case) gives "XLSX", the library writing only
// that format; any other value is kept.
QString Extension_Libro();
// The end of an export: the file written is opened when bAbrir asks and a program can open it;
// otherwise a box says where it went.
void Abre_Archivo_Generado(const QString& sArchivo, bool bAbrir = true, bool bHoja_Calculo = false);

// With sDesplegar other than "NO" the file is sDirExcel + the start of the cleaned title + the
// server's time and is opened at once; with "NO" the user chooses it and it is not opened.
// Returns the path written, empty when the user cancelled the choice.
QString Genera_Excel_Query(const TDatos_Exporta& datos, const QString& sTitulo, bool bBlanco_Ceros);
// The query's numbers as its printed report shows them: a null one blank, every other its
// value, zeros too.
QString Genera_Excel_Query_Como_Informe(const TDatos_Exporta& datos, const QString& sTitulo);
QString Genera_Excel_Tabla(const TDatos_Exporta& datos, const QString& sTitulo);
QString Genera_Excel_MemTable(const TDatos_Exporta& datos, const QString& sTitulo);

// The spreadsheet filled as the live export fills it (header in rows 1, 2, 3 and 5, labels in
// row 6, data from row 7), saved as sArchivo and opened with the desktop's program. Every field
// is written. The memory-table form writes dates before 1900-01-01 as text.
struct TProgreso_Exporta {
  std::function<void(int iMaximo)> Rango;  // range 0 to iMaximo
  std::function<void(int iPosicion)> Posicion;
};
enum class TOrigen_Exporta { Tabla_Memoria, Consulta, Tabla };
void ExportToExcel(const QString& sArchivo, const TDatos_Exporta& Table_Genera, const QString& sTituloExcel,
                   TOrigen_Exporta origen, const TProgreso_Exporta& progreso = {});
