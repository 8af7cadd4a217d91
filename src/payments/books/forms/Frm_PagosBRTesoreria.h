#pragma once
// The screen "Mantenedor de Pagos de Bonos de Reconocimiento", its detail dialog "Detalle Pago
// (BR)" and its report "INFORME PAGOS (BR) DE TESORERIA". Its filters are a TFiltros_Cartera over
// the lists of its TPagos_BR; every selection, rule and save is the TPagos_BR's.
#include <QDialog>
#include <QWidget>

#include "Controles_Libro.h"
#include "Filtros_Cartera.h"
#include "Pagos_BR.h"
#include "Reporte.h"

class QCheckBox;
class QLabel;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class TCampo_Numero;
class TEditFecha;

class TFrmPagosBRTesoreria : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmPagosBRTesoreria(QWidget* parent = nullptr);

  TPagos_BR Pagos;
  TFiltros_Cartera Filtros_Cartera{this, Pagos.Listas, true};

  QComboBox* Cbo_Cartera;
  QCheckBox* CheckBoxConsolida;
  TEditFecha* Ed_Fecha_Desde;
  TEditFecha* Ed_Fecha_Hasta;
  QCheckBox* Chk_Pendientes;
  QComboBox* Cbo_Instrumento;
  QCheckBox* Chk_Instrumento;
  TCombo_Busqueda_Libro* Cbo_Emisor;
  QCheckBox* Chk_Emisor;
  QLineEdit* Ed_Folio;
  QLineEdit* Ed_Item;
  QCheckBox* Chk_Folio;
  TCombo_Busqueda_Libro* edNemotecnico;
  QCheckBox* edNemotecnicoCHK;
  QTableView* Grid_Detalle;
  QLineEdit* Ed_Nombre_Deudor;
  QLabel* Panel_Busqueda;  // "Buscando Información ......" while a selection runs
  QPushButton* BTN_Seleccion;
  QPushButton* BTN_Marca;
  QPushButton* BTN_Grabar;
  QPushButton* BTN_Imprimir;
  QPushButton* BTN_Salir;

  TParametros_BR Parametros() const;
  void Seleccion();
  void Detalle(int fila);
  void Marca();
  void Grabar();
  void Imprimir();
  void Ordena(int columna);

 protected:
  void showEvent(QShowEvent* evento) override;

 private:
  void Refresca();
  bool preparada_ = false;
};

class TFrmDetalleBRPago : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmDetalleBRPago(TPedido_Detalle_BR_Pago& pedido, QWidget* parent = nullptr);
  TEditFecha* DBDateEdit1;
  TCampo_Numero* edValor_cobrado;
  TCombo_Busqueda_Libro* edEstado;
  QPushButton* BTN_Grabar;
  QPushButton* BTN_Cancelar;

 private:
  void Sale_Fecha();
  void Sale_Valor();
  void Muestra();
  // The amount as read and the state, as one text.
  QString Clave_Valor() const;
  TPedido_Detalle_BR_Pago& p_;
  // What the fields held when last checked: "&Grabar" checks only what changed since, so that
  // leaving a field for the button does not warn twice.
  QString fecha_revisada_, valor_revisado_;
};

// The report of the listed rows.
class TFrmInformePagosBR : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmInformePagosBR(QWidget* owner = nullptr);
  TTablaMemoria T_Informe;
  TReporte frxReport1;
  // Copies the rows, fills the filter memos and shows the preview (name " ").
  int Muestra(const TTablaMemoria& filas, const QStringList& filtros, QWidget* owner = nullptr);
};

void Registra_Pantalla_Pagos_BR();
