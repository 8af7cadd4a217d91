#pragma once
// The entry panel that the payment-difference and coupon-gap screens share: the due-date range,
// issuer, instrument, series and instrument code with their boxes, and the tolerance on the
// difference screen. The boxes of the issuer and instrument open the run's selection through
// the dialog seam and leave "SELECCION" in their field.
#include <QMetaObject>
#include <QWidget>

#include "Filtro_Control.h"
#include "Tabla_Memoria.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TCampo_Numero;
class TEditFecha;

class TPanel_Filtro_Control : public QWidget {
  Q_OBJECT
 public:
  // sTipo_Instrumentos: the run selection kind of the instruments ('DIF_DIV', 'LAGUNA').
  TPanel_Filtro_Control(const QString& sTipo_Instrumentos, bool bPorcentaje, QWidget* parent = nullptr);
  ~TPanel_Filtro_Control() override;

  TEditFecha* Edfecha_Desde;
  TEditFecha* Edfecha_Hasta;
  QComboBox* edEmisor;
  QCheckBox* edEmisorCHK;
  QComboBox* edInstrumento;
  QCheckBox* edInstrumentoCHK;
  QLineEdit* edSerie;
  QCheckBox* edSerieCHK;
  QComboBox* edNemotecnico;
  QCheckBox* edNemotecnicoCHK;
  TCampo_Numero* ed_Porcentaje = nullptr;  // the difference screen only

  TTablaMemoria Lista_Instrumentos{nullptr, QStringLiteral("T_Instrumento")};

  // Loads the instrument list (the screen's activation).
  void Activa();
  // The fields as they stand.
  TFiltro_Control Filtro() const;
  // The entry check; its defaults are written back into the fields and boxes.
  bool Valida(TFiltro_Control& f, bool bRecorta);
  // The tolerance as its field reads it (0 without the field); false after the field's box,
  // with the focus back in it.
  bool Lee_Tolerancia(double& fTolerancia, const QString& sCaption);

 private:
  void Muestra(const TFiltro_Control& f);
  QString sTipo_Instrumentos_;
  QMetaObject::Connection verifica_instrumento_;
};

// A control screen's layout: the panel, an optional widget under it and the row of its report
// button and "&Salir" (which closes the screen or its MDI frame).
void Arma_Pantalla_Control(QWidget* w, TPanel_Filtro_Control* panel, QPushButton*& informe, const QString& sInforme,
                           QPushButton*& salir, QWidget* extra = nullptr);
