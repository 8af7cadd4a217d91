#pragma once
// The sample layout file a load screen writes for the user ("&Estructura"): the save dialog,
// the replace question, the file in the system's code page with CR LF line ends, then the file
// is opened on the desktop. Every question and message goes through the dialog seam.
#include <QString>
#include <QStringList>

struct TArchivo_Estructura {
  QString sCaption;           // the screen's caption: the replace question and the warning
  QString sTitulo_Dialogo;    // the save dialog's title
  QString sNombre_Propuesto;  // the file name the dialog proposes (its extension is the default)
  QString sFiltro;            // "Texto|patrón|…"; empty for none
  QStringList lineas;
  bool bSalto_Final = true;            // false: no line break after the last line
  bool bPregunta_Sin_Carpeta = false;  // the replace question names the file without its folder
};

enum class TResultado_Estructura { Cancelado, Conservado, Sin_Acceso, Generado };

// Cancelado: no file chosen; Conservado: the user kept the existing file; Sin_Acceso: the file
// could not be written ("No se Puede accesar el archivo"); Generado: written and opened.
TResultado_Estructura Genera_Archivo_Estructura(const TArchivo_Estructura& estructura);

// The bytes of the file: each line in Windows-1252 followed by CR LF (the last one only with
// bSalto_Final).
QByteArray Bytes_Archivo_Estructura(const QStringList& lineas, bool bSalto_Final = true);
