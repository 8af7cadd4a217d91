#pragma once
// The screen "Mantención Cuenta Banco por Defecto": tool bar and "&Archivo" menu, ten look-ups
// and two date pickers over the rule its TCuenta_Banco_Default keeps; every check, save,
// delete and find is the logic's.
#include <QWidget>

#include "Controles_Libro.h"
#include "Cuentas_Default.h"

class QAction;
class QComboBox;
class QMenuBar;
class QPushButton;
class QToolBar;
class QToolButton;
class TEditFecha;

class TfrmCuentaBancoDefault : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmCuentaBancoDefault(QWidget* parent = nullptr);

  TCuenta_Banco_Default Cuenta;

  QMenuBar* MainMenu1;
  QAction* Agregar1;
  QAction* Eliminar1;
  QAction* Modificar1;
  QAction* Confirmar1;
  QAction* Cancelar1;
  QAction* Salir1;
  QToolBar* ToolBar1;
  QToolButton* BTN_Insertar;
  QToolButton* BTN_Eliminar;
  QToolButton* BTN_Modificar;
  QToolButton* BTN_Confirmar;
  QToolButton* BTN_Cancelar;
  QToolButton* btnCC;
  QPushButton* BTN_Busca_TipoFlujo;

  TCombo_Busqueda_Libro* Ed_Empresa;
  QComboBox* Ed_Cartera;
  QComboBox* Ed_Tipo_Movimiento;
  QComboBox* Ed_Emisor;
  QComboBox* Ed_Instrumento;
  QComboBox* Ed_Moneda_Instrum;
  TCombo_Busqueda_Libro* Ed_Contraparte;
  TCombo_Busqueda_Libro* Ed_Custodio;
  TEditFecha* Ed_fecha_Desde;
  TEditFecha* Ed_Fecha_Hasta;
  TCombo_Busqueda_Libro* Ed_Banco;
  TCombo_Busqueda_Libro* Ed_Cuenta;

  // The fields as a rule.
  TRegla_Cuenta_Default Regla() const;
  void Nuevo();
  void Modifica();
  void Confirma();
  void Cancela();
  void Elimina();
  void Busca();

 protected:
  void showEvent(QShowEvent* evento) override;
  void changeEvent(QEvent* evento) override;

 private:
  void Muestra();
  void Habilita_Campos(bool bTodos, bool bCambio);
  void Habilita_Botones();
  bool mostrando_ = false;
};

void Registra_Pantalla_Cuenta_Banco_Default();
