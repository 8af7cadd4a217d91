/*
 * Declares the screen that gathers the report's filters, hands them over in Informe, and watches
 * its bank combo through an event filter to refresh the bank list.
 */
#pragma once
// "Libro de Operaciones de Compromisos": dates, portfolio and bank filters, "Opciones" and
// "&Informe", which exports the book's rows directly.
#include <QWidget>

#include "Libro_Operac_Compromiso.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class TEditFecha;

class TFrm_LibroOperacCompromiso : public QWidget {
  Q_OBJECT
 public:
  explicit TFrm_LibroOperacCompromiso(QWidget* parent = nullptr);

  TEditFecha* Ed_Fecha_Desde;
  TEditFecha* Ed_Fecha_Hasta;
  QComboBox* Combo_Cartera_Origen;
  QCheckBox* CheckBoxCarteraOrigen;
  QComboBox* Combo_Banco_Origen;
  QCheckBox* CheckBoxBancoOrigen;
  QGroupBox* RG_Opciones;
  QRadioButton* Rb_Todos;
  QRadioButton* Rb_No_Pagados;
  QRadioButton* Rb_Pagados;
  QPushButton* BTN_Gestion;
  QPushButton* BTN_Salir;
  // This table and the next are the models behind the two combos. The combos do not own them, so
  // they live here as members, one pair for each screen.
  TTablaMemoria Lista_Carteras{nullptr, QStringLiteral("Lista_Carteras")};
  TTablaMemoria Lista_Bancos{nullptr, QStringLiteral("Lista_Bancos")};

  void Informe();

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
};

void Registra_Libro_Operac_Compromiso();
