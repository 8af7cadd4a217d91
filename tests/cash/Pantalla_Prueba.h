#pragma once
// Fixture of a screen test over a database fixture TBase: the screen built from its registered
// component, shown headless, its controls found by their names; the company's address data module
// in place for the report headers.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "DM_Identidad_Direccion.h"
#include "Registro_Pantallas.h"

template <class TPantalla, class TBase>
class TPruebaPantalla : public TBase {
 protected:
  void SetUp() override {
    TBase::SetUp();
    if (this->HasFatalFailure()) return;
    dmIdentidad_Direccion = &identidad;
  }
  void TearDown() override {
    pantalla.reset();
    dmIdentidad_Direccion = nullptr;
    TBase::TearDown();
  }
  // A new screen of the component that registra registers, shown; it is not freed on close.
  TPantalla* Abre(const char* componente, void (*registra)()) {
    pantalla.reset();
    registra();
    pantalla.reset(qobject_cast<TPantalla*>(Fabrica_Pantalla(componente)()));
    Registra_Pantalla(componente, {});
    pantalla->setAttribute(Qt::WA_DeleteOnClose, false);
    pantalla->show();
    QApplication::processEvents();
    return pantalla.get();
  }
  template <class T>
  T* Hijo(const char* nombre) {
    T* w = pantalla->template findChild<T*>(QLatin1String(nombre));
    EXPECT_NE(w, nullptr) << nombre;
    return w;
  }
  TdmIdentidad_Direccion identidad;
  std::unique_ptr<TPantalla> pantalla;
};
