#pragma once
// The payments book's parameters form "Informe de Pagos.": portfolio or consolidated
// selection, instruments, period and kinds; "&Procesa" replaces the earlier book and starts the
// computation window, "&Informe" opens (or brings forward) the viewer with the period.
#include <QPointer>
#include <QWidget>

#include "Libro_Tesoreria.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class TEditFecha;
class TFrmLibrocalculoPagos;
class TFrm_LibroPagos;

class TFrm_LibroTesoreria : public QWidget {
  Q_OBJECT
 public:
  explicit TFrm_LibroTesoreria(QWidget* parent = nullptr);

  TTablaMemoria T_Carteras;  // the user's company's portfolios
  // The period as read by the last "&Procesa" or "&Informe".
  TFecha dFecha_Inicial, dFecha_Final;

  QComboBox* Combo_Cartera;
  QCheckBox* CheckBoxConsolida;
  QCheckBox* Chk_Instrumentos;
  TEditFecha* edFecha_Desde;
  TEditFecha* edFecha_Hasta;
  QCheckBox* CheckBox1;
  QCheckBox* CheckBox2;
  QCheckBox* CheckBox3;
  QPushButton* BitBtn1;
  QPushButton* BTN_Gestion;
  QPushButton* BTN_Salir;

  TCampos_Libro Campos() const;
  void Procesa();
  void Informe();
  // The last computation window and viewer opened (null when closed).
  QPointer<TFrmLibrocalculoPagos> Calculo;
  QPointer<TFrm_LibroPagos> Visor;

 protected:
  void closeEvent(QCloseEvent* evento) override;
};

void Registra_Pantalla_Libro_Tesoreria();
