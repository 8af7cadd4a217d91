#pragma once
// The screen "Mantenedor de Pagos de Tesorería ". It builds its widgets in code with their
// component names; the filter panel is one widget, the grid shows the run's list, and every
// check, selection, payment, save and exit is the window-free TPagos_Tesoreria's. The payment
// dialogs are shown through the dialog seam.
#include <QWidget>

#include "Pagos_Tesoreria.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;
class TPanel_Filtros_Pagos;

class TFrmPagosTesoreria : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmPagosTesoreria(QWidget* parent = nullptr);
  // The filter panel goes first: its lists live in Pagos, which the widget's own children outlive.
  ~TFrmPagosTesoreria() override;

  TPagos_Tesoreria Pagos;

  TPanel_Filtros_Pagos* Panel_Filtros;
  QTableView* Grid_Detalle;
  QLabel* Lbl_Deudor;
  QLabel* Lbl_Total_Vcto;
  QLabel* Lbl_Total_Pagado;
  QPushButton* BTN_Seleccion;
  QPushButton* BTN_Grabar;
  QPushButton* BTN_Marca;
  QCheckBox* Chk_Pagado;
  QCheckBox* Chk_Seleccion;
  QPushButton* BTN_Imprimir;
  QToolButton* btnCC;
  QMenu* Menu_Grilla;
  QAction* Pago1;
  QAction* CuentaBanco1;
  QAction* DetalleOperacion1;

  // The screen's actions, as its buttons run them.
  void Seleccion();
  void Pago();
  void Cuenta_Banco();
  void Detalle_Operacion();
  void Imprimir();
  void Salir();

 protected:
  void showEvent(QShowEvent* evento) override;
  // Closed by its close box while rows are marked and unsaved: it asks before they are lost.
  void closeEvent(QCloseEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void Muestra_Estado();
  void Muestra_Totales();
  void Sigue_Actual();
  void Lee_Marcas();
  bool preparada_ = false;
  bool siguiendo_ = false;
  bool saliendo_ = false;  // the exit button already asked
};

// Registers the screen for the menu option "Movimientos de Pagos".
void Registra_Pantalla_Pagos_Tesoreria();
