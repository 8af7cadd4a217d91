#pragma once
// Text and spreadsheet-readable HTML files of an export's rows. Both are written in the ANSI
// code page (Windows-1252) with CR LF line ends, to a temporary file beside the target that
// takes the target's name only when the whole file is written: on any failure nothing is at the
// target name and an older file there stays as it was. Failures raise EErrorExporta.
#include <QString>
#include <stdexcept>

class TDatos_Exporta;

class EErrorExporta : public std::runtime_error {
 public:
  explicit EErrorExporta(const QString& mensaje) : std::runtime_error(mensaje.toStdString()) {}
  QString Mensaje() const { return QString::fromStdString(what()); }
};

// A header line of field names and one line per row, each value followed by the separator.
// The query writer writes the empty date "30/12/1899" as "0"; the table writer writes every
// text unchanged; the memory-table writer writes numbers in general form.
void Genera_Texto_Query(const QString& sArchivo, const QString& sSeparador, const TDatos_Exporta& datos);
void Genera_Texto_Tabla(const QString& sArchivo, const QString& sSeparador, const TDatos_Exporta& datos);
void Genera_Texto_MemTable(const QString& sArchivo, const QString& sSeparador, const TDatos_Exporta& datos);

// An HTML page with the spreadsheet program's office markup: the company header, a title
// cell, the display labels and one typed cell per value. The query writer writes only the
// visible fields unless bExporta_Todos_Campos, splits a footer off a title "A|B" and honours
// bMuestra_Ceros; the other two write every field and show zeros.
void Genera_Html_Excel_Query(const QString& sArchivo, const TDatos_Exporta& datos, const QString& sTitulo,
                             bool bMuestra_Ceros);
// The query's numbers as its printed report shows them, as Genera_Excel_Query_Como_Informe
// writes them: a null one blank, every other its value, zeros too.
void Genera_Html_Excel_Query_Como_Informe(const QString& sArchivo, const TDatos_Exporta& datos, const QString& sTitulo);
void Genera_Html_Excel_Tabla(const QString& sArchivo, const TDatos_Exporta& datos, const QString& sTitulo,
                             bool bMuestra_Ceros);
void Genera_Html_Excel_MemTable(const QString& sArchivo, const TDatos_Exporta& datos, const QString& sTitulo,
                                bool bMuestra_Ceros);

// The file a save dialog answered, with the extension added when it has none (sExtension,
// empty for none; a name ending in "." + sCompletar gets sCompletar's last letter, as "xls"
// becomes "xlsx"). When that adds to the name chosen and a file of the final name exists, the
// user is asked whether to replace it: "No" asks for the name again. Empty when cancelled.
QString Elige_Archivo_Guardar(const QString& sTitulo, const QString& sCarpeta, const QString& sFiltro,
                              const QString& sExtension, const QString& sCompletar = {});
