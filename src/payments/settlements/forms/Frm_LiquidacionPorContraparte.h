#pragma once
// The settlement screen "Mantenedor de Liquidaciones": the filter panel, the run's rows (summary
// rows of the settlements and unsettled flows, or every row with "Liquidaciones Detalladas"), and
// the actions over them: a new settlement or the view of a saved one, the save, the annulment.
// Every check and write is done by the window-free logic of Liquidaciones.h.
#include <QAbstractTableModel>
#include <QWidget>
#include <vector>

#include "Liquidaciones.h"
#include "Pagos_Tesoreria.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class TEditFecha;
class TPanel_Filtros_Pagos;

// The grid's rows.
class TModelo_Liquidaciones : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;
  static const QStringList& Columnas();
  static const QStringList& Titulos();
  void Asigna(std::vector<TFila_Liquidacion> filas);
  const std::vector<TFila_Liquidacion>& Filas() const { return filas_; }
  // The MC amounts' mask (the national currency's decimals); the UM ones show four decimals.
  QString sMascara_MC = QStringLiteral("###,###,###,###,##0");
  int rowCount(const QModelIndex& padre = {}) const override;
  int columnCount(const QModelIndex& padre = {}) const override;
  QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
  QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;

 private:
  std::vector<TFila_Liquidacion> filas_;
};

class TFrmLiquidacionPorContraparte : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmLiquidacionPorContraparte(QWidget* parent = nullptr);
  ~TFrmLiquidacionPorContraparte() override;
  static const QString kCaption;  // "Mantenedor de Liquidaciones"

  // The payments screen's filter panel, over the lists of Pagos.
  TPanel_Filtros_Pagos* Panel_Filtros;
  QComboBox* Cbo_Cartera;
  TEditFecha* Ed_fecha_Desde;
  TEditFecha* Ed_fecha_Hasta;
  QCheckBox* Chk_Fechas;
  QCheckBox* Chk_Pendientes;
  QCheckBox* Chk_ComprasVentas;
  QCheckBox* Chk_Liquidaciones;
  QCheckBox* Chk_Seleccion;
  QTableView* DBGrid1;
  QPushButton* BTN_Seleccion;
  QPushButton* BTN_Grabar;
  QPushButton* BTN_Informe;
  QPushButton* BTN_Salir;
  QMenu* PopupMenu1;
  QAction* Liquidacion1;
  QAction* AnulaLiquidacion1;
  QAction* PapeletaLiquidacion1;
  QLabel* Pnl_Buscando;  // "Buscando Información ......" while a selection runs
  QLabel* Lbl_Nombre_Deudor;
  QLabel* Lbl_Total_Vcto;
  QLabel* Lbl_Total_Pagado;

  TPagos_Tesoreria Pagos;
  TFiltros_Pagos Filtros;
  TModelo_Liquidaciones Modelo;

  void BTN_SeleccionClick();
  void Liquidacion1Click();
  void BTN_GrabarClick();
  void AnulaLiquidacion1Click();
  void BTN_SalirClick();
  void PapeletaLiquidacion1Click();
  void BTN_ImprimirClick();
  // The rows marked, in marking order.
  const QList<int>& Marcas() const { return marcas_; }

 protected:
  void showEvent(QShowEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  bool Selecciona();
  void Recarga();
  int Actual() const;

  TSeleccion_Liquidaciones seleccion_;
  TFecha dApertura_;
  double fPid_Log_ = 0;
  int iProvisionales_ = 0;  // settlements accepted since the last save: the save must find them all
  bool bPreparada_ = false;
  QList<int> marcas_;
};

// Registers the screen for the menu option that opens it.
void Registra_Pantalla_Liquidacion_Por_Contraparte();
