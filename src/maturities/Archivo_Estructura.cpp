/*
 * Asks where to save, builds the bytes, writes the file and opens it, stopping at the first step
 * that fails or is refused. The result tells the caller which step that was.
 */
#include "Archivo_Estructura.h"

#include <QFileInfo>

#include "Abre_Archivo.h"
#include "DM_Comun.h"
#include "Dialogos.h"
#include "Escritura_Archivo.h"
#include "Mensajes.h"
#include "Texto_Ansi.h"

QByteArray Bytes_Archivo_Estructura(const QStringList& lineas, bool bSalto_Final) {
  QByteArray bytes;
  for (const QString& l : lineas) bytes += A_Texto_Ansi(l) + "\r\n";
  // Removes the final CR LF: "a" and "b" give "a\r\nb". An empty list has nothing to cut.
  if (!bSalto_Final && !bytes.isEmpty()) bytes.chop(2);
  return bytes;
}

TResultado_Estructura Genera_Archivo_Estructura(const TArchivo_Estructura& e) {
  QString archivo = Dialogos().Elegir_Archivo_Guardar(e.sTitulo_Dialogo, e.sNombre_Propuesto, e.sFiltro);
  if (archivo.isEmpty()) return TResultado_Estructura::Cancelado;
  const QString extension = QFileInfo(e.sNombre_Propuesto).suffix();
  // Added before the existence check, so the question is about the file really written: "datos"
  // with "modelo.txt" proposed becomes "datos.txt", while "datos.csv" stays.
  if (!extension.isEmpty() && QFileInfo(archivo).suffix().isEmpty()) archivo += QLatin1Char('.') + extension;

  // The old file is replaced only when the new one is complete.
  if (QFileInfo::exists(archivo) &&
      !Pregunta_Si_No(e.sCaption, QStringLiteral("El archivo : ") +
                                      (e.bPregunta_Sin_Carpeta ? QFileInfo(archivo).fileName() : archivo) +
                                      QStringLiteral(" ya existe.") + QLatin1Char('\n') +
                                      QStringLiteral("¿Desea Reemplazarlo?")))
    return TResultado_Estructura::Conservado;

  if (!Escribe_Archivo(archivo, Bytes_Archivo_Estructura(e.lineas, e.bSalto_Final))) {
    Mensaje_Opciones(QStringLiteral("No se Puede accesar el archivo"), e.sCaption, TTipoDialogo::Advertencia,
                     {TBoton::Aceptar});
    return TResultado_Estructura::Sin_Acceso;
  }
  Plataforma::Abre_Archivo(archivo);
  Mensaje_Informacion(QStringLiteral("Generación de Archivo"), QStringLiteral("El Archivo se Genero exitosamente"));
  return TResultado_Estructura::Generado;
}
