#pragma once
// The filter panel of the payments and settlement screens as one widget: each optional filter
// with its check box (typing in the field ticks it), the lookups that refuse a code not in
// their list, the "Emisores", instrument-code and counterparty searches, and "Consolida"; the
// portfolio, issuer, instrument, instrument-code and folio filters are a TFiltros_Cartera.
#include <QMetaObject>
#include <QWidget>
#include <vector>

#include "Filtros_Cartera.h"
#include "Seleccion_Pagos.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class TEditFecha;
class TPagos_Tesoreria;

class TPanel_Filtros_Pagos : public QWidget {
  Q_OBJECT
 public:
  TPanel_Filtros_Pagos(TPagos_Tesoreria& pagos, QWidget* parent = nullptr);
  ~TPanel_Filtros_Pagos() override;

  TFiltros_Cartera Filtros_Cartera;  // portfolio, issuer, instrument, instrument code and folio

  QComboBox* Cbo_Cartera;
  QCheckBox* CheckBoxConsolida;
  TEditFecha* Ed_fecha_Desde;
  TEditFecha* Ed_fecha_Hasta;
  QComboBox* Cbo_Transaccion;
  QCheckBox* Chk_Transaccion;
  QComboBox* Cbo_Emisor;
  QCheckBox* Chk_Emisor;
  QComboBox* Cbo_Instrumento;
  QCheckBox* Chk_Instrumento;
  QComboBox* edNemotecnico;
  QCheckBox* edNemotecnicoCHK;
  QComboBox* edMoneda;
  QCheckBox* Chk_Moneda;
  QLineEdit* edFolio;
  QLineEdit* edItem;
  QCheckBox* Chk_Folio;
  QComboBox* Combo_Contraparte;
  QCheckBox* edContraparteCHK;
  QLineEdit* edDeudor;
  QCheckBox* Chk_Deudor;
  QCheckBox* Chk_Fechas;
  QCheckBox* Chk_Pendientes;
  QCheckBox* Chk_ComprasVentas;

  // The panel as the selection reads it.
  TFiltros_Pagos Filtros() const;
  // Shows what the selection changed (the purchase-and-sale box it may tick).
  void Muestra(const TFiltros_Pagos& f);
  // The set-up's dates, empty lookups and the option's visibility.
  void Prepara(TFecha dFecha, bool bCompras_Ventas_Visible);

 private:
  TPagos_Tesoreria& pagos_;
  std::vector<QMetaObject::Connection> verificaciones_;
};
