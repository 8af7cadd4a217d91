#pragma once
// The annulment of a loaded remittance of the screen "Anulacion Remesas", without its window:
// the choice of the remittance and its instalments, then, in one transaction, the register row,
// the unpaying of the instalments that still hold the remittance's own payment (and that no later
// valid remittance paid) and the deletion of its concepts; the box names the instalments left with
// another payment. Every message goes through the dialog seam; the reason is asked before the
// transaction starts.
#include <QString>
#include <QStringList>

#include "Consulta.h"
#include "Remesas.h"
#include "Tabla_Memoria.h"

inline const QString kCaption_Anulacion_Remesas = QStringLiteral("Anulacion Remesas");

// The remittance chosen on the annulment screen, kept for the rest of the run.
extern TRemesa Remesa_Anulacion;

class TAnulacion_Remesas {
 public:
  TAnulacion_Remesas();

  TQuery Qry_Remesas;
  // Qry_Detalle's rows: Empresa, Transaccion_OMD, Folio_Interno_OMD, Item_OMD, Numero_Cupon.
  TTablaMemoria Qry_Detalle;

  void Abre();    // FormShow
  void Cierra();  // FormClose
  // "BTN_Buscar_Remesa": the search; then, with the kept remittance, the caption and the grid.
  // True when a remittance was chosen (its folio goes to edFolio).
  bool Busca();
  // "&Anular" with edFolio's text; true when the remittance was annulled.
  bool Anula(const QString& sFolio);

  const QString& Caption() const { return caption_; }
  bool Buscar_Habilitado() const { return buscar_; }

 private:
  void Mensaje(const QString& sTexto);
  void Abre_Detalle();
  // The earlier valid remittance of the company that also holds one of this one's instalments.
  bool Remesa_Anterior(const TRemesa& r, QString& sMensaje);
  // Unpays, through the payment writer, each instalment the remittance paid that still holds the
  // remittance's own payment and that no later valid remittance paid; names in dejados those left
  // with another payment. False, naming it in sRepetido, when a flow's identity finds several rows.
  bool Despaga_Cuotas(const TRemesa& r, QStringList& dejados, QString& sRepetido);

  QString caption_ = kCaption_Anulacion_Remesas;
  bool buscar_ = true;
};
