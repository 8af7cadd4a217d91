#pragma once
// The financing letter "Papeleta Financiamiento": Letter paper, portrait, the date line, the
// counterparty, the body, the instruments with their nominal, the closing with the contact
// and the signature. The caller gives the letter's texts and shows it in the preview window.
#include <QWidget>

#include "Cartas_Financiamiento.h"
#include "Reporte.h"
#include "Tabla_Memoria.h"

class TFrmPapeleta_Fininciamiento : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmPapeleta_Fininciamiento(QWidget* owner = nullptr);

  QString sTipo_Papeleta;
  TFecha dFecha_Papeleta;
  TTablaMemoria QRY_DetallePacto;  // Nemotecnico, valor_nominal
  TReporte frxReport1;

  // Fills the texts and the instruments of the letter.
  void Prepara(const TCarta_Financiamiento& carta);
  // The preview, modally, with the report's name cleared; its modal result.
  int Muestra(QWidget* owner = nullptr);
};
