#pragma once
// "Datos adicionales" of a treasury movement: on whose patrimony the movement is made, its unit
// value and its number of units, edited in the movement's in-memory table. The window shows the
// fields kept here and calls the actions; nothing reaches the database until the movement is saved.
#include <QString>

#include "Busqueda.h"

class TMovimiento_Tesoreria;

class TDatos_Adicionales {
 public:
  explicit TDatos_Adicionales(TMovimiento_Tesoreria& movimiento);

  // Flags: the movement has an additional-data row in memory; the fields are open for editing.
  bool Datos = false;
  bool Edicion = false;
  // The editing buttons (insert, annul, modify): only while the movement is in an entry state.
  bool bBotones = true;
  // Fields shown.
  QString sEmpresa;
  QString sTransaccion;
  QString sFolio_Interno;
  QString sPor_Cuenta_De;
  double fValor_Cuota = 0;
  double fNro_Cuotas = 0;
  QString sInformacion;  // the information line at the bottom
  QString sPatrimonio_Defecto;
  // The patrimonies of the movement's company and portfolio ("Búsqueda").
  TBusqueda Lista_Patrimonio;

  void Muestra();
  void Inserta();
  void Modifica();
  void Cancela();
  void Anula();
  // Stores the fields shown in the movement's table; false, after its box, when the patrimony is
  // missing or not in the list (the window then focuses the field).
  bool Confirma();
  void Busca_Patrimonio();

 private:
  void Muestra_Clave();
  void Inserta_Fila();
  TMovimiento_Tesoreria& m_;
};
