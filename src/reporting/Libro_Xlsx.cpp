/*
 * Writes a workbook to a temporary file and gives it the target's name as the last step. The
 * TLibro constructor makes the temporary and the library's workbook, callers add and fill sheets,
 * and Cierra closes, syncs and renames. If Cierra is not reached or fails, Descarta removes the
 * temporary.
 */
#include "Libro_Xlsx.h"

#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "Escritura_Archivo.h"
#include "Genera_Archivos.h"
#include "Memoria_Proceso.h"

void Falla_Libro(lxw_error error) {
  throw EErrorExporta(QStringLiteral("Error al generar el libro Excel: ") + QString::fromUtf8(lxw_strerror(error)));
}

void Verifica_Libro(lxw_error error) {
  if (error != LXW_NO_ERROR) Falla_Libro(error);
}

// Day 2 (1900-01-01) gives serial 1 and day 60 (1900-02-28) gives 59; day 61 (1900-03-01) is kept
// as 61.
double Serial_Excel(double dias) { return dias < 61 ? dias - 1 : dias; }

int Ancho_Numero(double valor) {
  if (!std::isfinite(valor)) return 1;
  const double a = std::fabs(valor);
  const int digitos = a < 1 ? 1 : static_cast<int>(std::floor(std::log10(a))) + 1;
  // For -1234567: 7 digits, 2 separators, 3 for the point and decimals and 1 for the sign make 13.
  return digitos + (digitos - 1) / 3 + 3 + (valor < 0 ? 1 : 0);
}

TLibro::TLibro(const QString& destino, bool bMemoria_Constante) : destino_(destino), real_(Archivo_Real(destino)) {
  QString causa;
  fd_ = Crea_Temporal(real_, temporal_, causa);
  if (fd_ < 0) throw EErrorExporta(Mensaje_Escritura_Fallida(destino_, causa));
  lxw_workbook_options opciones{};
  opciones.constant_memory = bMemoria_Constante ? LXW_TRUE : LXW_FALSE;
  libro_ = workbook_new_opt(QFile::encodeName(temporal_).constData(), &opciones);
  if (!libro_) {
    Descarta();
    throw EErrorExporta(QStringLiteral("No se pudo crear el libro ") + destino);
  }
}

TLibro::~TLibro() {
  // An unfinished workbook is closed first, which frees it and may write the temporary; Descarta
  // then removes that file. After a successful Cierra both steps find nothing to do.
  if (libro_) workbook_close(libro_);
  Descarta();
  // What the workbook's library held goes back to the system once the export's event ends.
  Pide_Devolver_Memoria();
}

void TLibro::Descarta() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporal_.isEmpty()) QFile::remove(temporal_);
  temporal_.clear();
}

lxw_worksheet* TLibro::Agrega_Hoja(const QString& nombre) {
  const QByteArray n = nombre.toUtf8();
  lxw_worksheet* hoja = workbook_add_worksheet(libro_, n.isEmpty() ? nullptr : n.constData());
  if (!hoja)
    throw EErrorExporta(QStringLiteral("Error al generar el libro Excel: nombre de hoja no válido: ") + nombre);
  return hoja;
}

void TLibro::Cierra() {
  lxw_workbook* libro = libro_;
  // Cleared before closing, since workbook_close frees the workbook even when it fails and the
  // destructor must not close it again.
  libro_ = nullptr;
  errno = 0;
  const lxw_error error = workbook_close(libro);
  const int error_sistema = errno;
  if (error != LXW_NO_ERROR) {
    Descarta();
    // A file that could not be written names the system's cause, not the zip library's.
    if (error_sistema != 0 && error >= LXW_ERROR_CREATING_XLSX_FILE && error <= LXW_ERROR_ZIP_CLOSE)
      throw EErrorExporta(Mensaje_Escritura_Fallida(destino_, QString::fromLocal8Bit(std::strerror(error_sistema))));
    Falla_Libro(error);
  }
  // The library wrote the file by its name; the descriptor opened on it syncs the same file.
  const int fd = fd_;
  // The descriptor is handed over here, so a later Descarta does not close it.
  fd_ = -1;
  QString causa;
  if (!Sincroniza_Y_Renombra(fd, temporal_, real_, causa)) {
    Descarta();
    throw EErrorExporta(Mensaje_Escritura_Fallida(destino_, causa));
  }
  temporal_.clear();
}
