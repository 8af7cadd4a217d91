#include "Libro_Xlsx.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cmath>
#include <cstdio>

#include "Genera_Archivos.h"

void Falla_Libro(lxw_error error) {
  throw EErrorExporta(QStringLiteral("Error al generar el libro Excel: ") + QString::fromUtf8(lxw_strerror(error)));
}

void Verifica_Libro(lxw_error error) {
  if (error != LXW_NO_ERROR) Falla_Libro(error);
}

double Serial_Excel(double dias) { return dias < 61 ? dias - 1 : dias; }

int Ancho_Numero(double valor) {
  if (!std::isfinite(valor)) return 1;
  const double a = std::fabs(valor);
  const int digitos = a < 1 ? 1 : static_cast<int>(std::floor(std::log10(a))) + 1;
  return digitos + (digitos - 1) / 3 + 3 + (valor < 0 ? 1 : 0);
}

TLibro::TLibro(const QString& destino, bool bMemoria_Constante) : destino_(destino) {
  const QFileInfo info(destino);
  QTemporaryFile reserva(info.absolutePath() + QStringLiteral("/.~") + info.completeBaseName() +
                         QStringLiteral("XXXXXX.xlsx"));
  reserva.setAutoRemove(false);
  if (!reserva.open())
    throw EErrorExporta(QStringLiteral("No se pudo escribir el archivo ") + destino + QStringLiteral(": ") +
                        reserva.errorString());
  temporal_ = reserva.fileName();
  reserva.close();
  lxw_workbook_options opciones{};
  opciones.constant_memory = bMemoria_Constante ? LXW_TRUE : LXW_FALSE;
  libro_ = workbook_new_opt(QFile::encodeName(temporal_).constData(), &opciones);
  if (!libro_) {
    QFile::remove(temporal_);
    throw EErrorExporta(QStringLiteral("No se pudo crear el libro ") + destino);
  }
}

TLibro::~TLibro() {
  if (libro_) workbook_close(libro_);
  if (!temporal_.isEmpty()) QFile::remove(temporal_);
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
  libro_ = nullptr;
  Verifica_Libro(workbook_close(libro));
  if (std::rename(QFile::encodeName(temporal_).constData(), QFile::encodeName(destino_).constData()) != 0)
    throw EErrorExporta(QStringLiteral("No se pudo escribir el archivo ") + destino_);
  temporal_.clear();
}
