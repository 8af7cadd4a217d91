#pragma once
// The screen "Dividendos Impagos": the unpaid instalments of the mortgage positions in a grid,
// printed by folio or by debtor. Its filters are a TFiltros_Cartera over its TListas_Cartera; the
// checks and the selection are its TDividendos_Impagos'.
#include <QWidget>

#include "Dividendos_Impagos.h"
#include "Filtros_Cartera.h"
#include "Listas_Cartera.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class TEditFecha;

class TFrmDividendosImpagos : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmDividendosImpagos(QWidget* parent = nullptr);
  ~TFrmDividendosImpagos() override;

  TListas_Cartera Listas;
  TDividendos_Impagos Impagos;
  TFiltros_Cartera Filtros_Cartera{this, Listas, false};

  QComboBox* Cbo_Cartera;
  QCheckBox* CheckBoxConsolida;
  TEditFecha* Ed_fecha_Desde;
  TEditFecha* Ed_fecha_Hasta;
  QComboBox* Cbo_Emisor;
  QCheckBox* Chk_Emisor;
  QLineEdit* edFolio;
  QSpinBox* edItem;
  QCheckBox* Chk_Folio;
  QComboBox* Cbo_Instrumento;
  QCheckBox* Chk_Instrumento;
  QCheckBox* Chk_SoloStock;
  QTableView* Grid_Detalle;
  QLabel* Panel_Busqueda;  // "Buscando Información ......"
  QPushButton* BTN_Seleccion;
  QPushButton* BTN_Imprimir;
  QPushButton* BTN_Imprimir2;
  QPushButton* BTN_Salir;

  TParametros_DivImp Parametros() const;
  void Seleccion();
  void Informe_Folio();
  void Informe_Deudor();

 protected:
  void showEvent(QShowEvent* evento) override;

 private:
  bool preparada_ = false;
};

// Registers the screen for the menu option that opens it.
void Registra_Pantalla_Dividendos_Impagos();
