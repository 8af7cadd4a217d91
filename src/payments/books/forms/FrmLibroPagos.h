#pragma once
// The payments book viewer "Reportes de Pagos": filters, the grouped lines of the period with
// their remarks, the remark dialog on a double click and the export " Libro Pagos".
#include <QWidget>

#include "Controles_Libro.h"
#include "Libro_Tesoreria.h"
#include "Listas_Cartera.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

class TFrm_LibroPagos : public QWidget {
  Q_OBJECT
 public:
  explicit TFrm_LibroPagos(QWidget* parent = nullptr);

  TLibro_Pagos Libro;
  TTablaMemoria T_Carteras;  // every company's portfolios
  TListas_Cartera Listas;    // instruments, the issuer search and the consolidated selection

  QComboBox* Cbo_Cartera;
  QCheckBox* CheckBoxConsolida;
  TCombo_Busqueda_Libro* Cbo_Emisor;
  QCheckBox* Chk_Emisor;
  QComboBox* Cbo_Instrumento;
  QCheckBox* Chk_Instrumento;
  QTableView* Grid_Detalle;
  QLabel* Panel_Busqueda;  // "Buscando Información ......!" while a selection runs
  QPushButton* BTN_Seleccion;
  QPushButton* BTN_Imprimir;
  QPushButton* BTN_Salir;

  // The period of the parameters form (at its creation and at each "&Informe").
  void Periodo(TFecha dDesde, TFecha dHasta);
  void Seleccion();
  void Observacion(int fila);
  void Exporta();

 protected:
  void showEvent(QShowEvent* evento) override;

 private:
  bool preparada_ = false;
};
