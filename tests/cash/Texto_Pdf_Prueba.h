#pragma once
// A prepared report as text: exported to PDF and read back by pdftotext with its layout.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

#include "Reporte.h"
#include "Reporte_Preparado.h"

inline QString Texto_Pdf(const TReportePreparado& p, const QString& archivo) {
  QString error;
  EXPECT_TRUE(p.Exporta_PDF(archivo, &error)) << error.toStdString();
  QProcess proceso;
  proceso.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), archivo, QStringLiteral("-")});
  if (!proceso.waitForFinished(30000) || proceso.exitCode() != 0) return {};
  return QString::fromUtf8(proceso.readAllStandardOutput());
}

inline QString Texto_Pdf(TReporte& r, const QString& archivo) { return Texto_Pdf(r.Prepara(), archivo); }
