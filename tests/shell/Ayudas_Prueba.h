#pragma once
// Fixture of the lookup tests: the test database with the lookup modules created, the tables
// of other subsystems that the readers touch, and a scripted search dialog that records what
// it was asked to show and answers from a script.
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

#include "Base_Datos_Prueba.h"
#include "Busqueda.h"

// What one search dialog was given.
struct TBusqueda_Vista {
  QString nombre;
  QString caption;
  QStringList titulos;
  QList<QStringList> filas;  // texts of every field, per row
  int fila_inicial = -1;
};

class TPruebaAyudas : public TPruebaBaseDatos {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The scripted dialog: without an answer, it cancels.
  std::function<int(TBusqueda&)> al_buscar;
  QList<TBusqueda_Vista> busquedas;
  // Accepts the row whose field holds the value.
  void Elige(const QString& campo, const QString& valor);
  void Cancela();

  static QString F(int anio, int mes, int dia);  // stored date text

 private:
  struct TModulos;
  std::shared_ptr<TModulos> modulos_;
};
