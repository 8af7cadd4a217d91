#pragma once
// The payments screen without a window: the filter panel, the run's list and the state of the
// screen's buttons, and every action of the screen (selection, sorting, marking, the payment of
// one row, the bank and account of many, the automatic payment, the save and the exit). The
// screen binds its widgets to this state; the dialogs are asked through the callbacks given to
// each action, so that the tests drive them without a window.
#include <QString>
#include <functional>

#include "Editor_Pago.h"
#include "Filas_Pagos.h"
#include "Graba_Pagos.h"
#include "Listas_Cartera.h"
#include "Seleccion_Pagos.h"
#include "Tabla_Memoria.h"

class TPagos_Tesoreria {
 public:
  explicit TPagos_Tesoreria(QString sPid = {});
  TPagos_Tesoreria(const TPagos_Tesoreria&) = delete;
  TPagos_Tesoreria& operator=(const TPagos_Tesoreria&) = delete;

  static const QString kCaption;  // "Mantenedor de Pagos de Tesorería "

  TFiltros_Pagos Filtros;
  TListas_Cartera Listas;
  TTablaMemoria Lista_Monedas{nullptr, QStringLiteral("T_Moneda")};             // Cod_Moneda, Descripcion_Moneda
  TTablaMemoria Lista_Transacciones{nullptr, QStringLiteral("T_Transaccion")};  // Codigo_Transaccion, Descripcion
  TFilas_Pagos Filas;

  // State of the screen.
  QString sCampo_Orden;
  TFecha dApertura;
  bool bDatos_Cargados = false;
  bool bGrabar = false;
  bool bMarca_Impago = false;
  bool bMarca_Pagado = false;
  bool bCompras_Ventas_Visible = false;
  bool bMovto_Caja = false;

  // Set-up; false, after its box, when the portfolio list cannot be built.
  bool Prepara();
  // A non-empty code not in its list: its box, and the code is cleared.
  bool Verifica_Moneda(QString& sMoneda) const;
  bool Verifica_Transaccion(QString& sTransaccion) const;
  // "Consolida" ticked or unticked.
  void Cambia_Consolida(bool bMarcado);

  // "&Selección"; false when it did not load (a refused check, a No, a database error). The
  // focus goes to sCampo_Foco after a refused field.
  bool Seleccion();
  QString sCampo_Foco;
  // A column title: the order, then the selection again.
  void Ordena(const QString& sCampo);
  void Seleccionar_Todo(bool bMarcado);
  // Enables "Marca Todo Pagado" by the marks and the filters.
  void Actualiza_Marca_Pagado();
  // "Detalle Operacion" on the current row.
  bool Detalle_Operacion_Habilitado() const;
  // The detail lines of the current row's operation (for the grid display); false on an error.
  bool Lee_Detalle_Operacion(class TQuery& q) const;
  QString Caption_Detalle_Operacion() const;

  // "&Marca Todo Impago": a row whose flow a settlement pays stays as it is.
  void Marca_Todo_Impago();
  // Double click or "Pago" on the current row; the dialog gets the editor and answers mrOk or
  // mrCancel. dHasta: the to-date on the screen (the default account's date).
  void Pago(const std::function<int(TEditor_Pago&)>& dialogo, TFecha dHasta);
  // "Cuenta Banco"; false when nothing changed (the dialog cancelled, or every row refused after
  // its box): the marks and "&Grabar" then stay as they were.
  bool Cuenta_Banco(const std::function<int(TBanco_Cuenta_Pago&)>& dialogo);
  // "Marca Todo Pagado" ticked: the payments take the to-date on the screen (dHasta), which
  // may differ from the last selection's; an empty one is refused with its box. "&Grabar" is
  // enabled only when a row changed.
  void Marca_Todo_Pagado(TFecha dHasta);
  // "&Grabar".
  TResultado_Grabacion Graba();
  // The exit button: the question about unsaved edits, the save when chosen, the purge. False
  // when the screen must stay open (a chosen save left rows unsaved).
  bool Sale();

 private:
  void Vuelve_A(const TClave_Fila& clave);

  TSeleccion_Pagos seleccion_;
};
