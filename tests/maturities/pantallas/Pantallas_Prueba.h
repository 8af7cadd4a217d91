#pragma once
// Helpers of the screen tests of the maturities folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QWidget>

#include "Registro_Pantallas.h"

// The screen that registra() installs under its component name, built by that factory, kept by
// the test rather than freed on close, and shown; the component is unregistered again.
template <class F>
F* Abre_Pantalla_Registrada(void (*registra)(), const QString& sComponente) {
  registra();
  QWidget* w = Fabrica_Pantalla(sComponente)();
  Registra_Pantalla(sComponente, {});
  auto* f = qobject_cast<F*>(w);
  f->setAttribute(Qt::WA_DeleteOnClose, false);
  f->show();
  QApplication::processEvents();
  return f;
}

// Writes the lines to the file, CR LF between them, in Latin-1.
inline void Escribe_Lineas(const QString& archivo, const QStringList& lineas) {
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(lineas.join("\r\n").toLatin1());
}
