#pragma once
// The portfolio and instrument lists of the maturity, unpaid-instalment and payment screens,
// without a window: the portfolio list by the profile's consolidation level, the checks of a
// typed code against its list, the consolidated selection and the "Emisores" search. Every box
// goes through the dialog seam.
#include <QString>

#include "Tabla_Memoria.h"

class TListas_Cartera {
 public:
  TListas_Cartera();
  TListas_Cartera(const TListas_Cartera&) = delete;
  TListas_Cartera& operator=(const TListas_Cartera&) = delete;

  TTablaMemoria Lista_Carteras{nullptr, QStringLiteral("T_Cartera")};          // cod_cartera, descripcion
  TTablaMemoria Lista_Instrumentos{nullptr, QStringLiteral("T_Instrumento")};  // Cod_Instrumento, Nom_Instrumento

  // The portfolio list by the profile's consolidation level, and the instrument list; false,
  // after its box, when the level is undefined or the company belongs to no holding.
  bool Prepara_Listas();
  // A non-empty code that is not in its list: its box, and the code is cleared.
  bool Verifica_Cartera(QString& sCartera) const;
  bool Verifica_Instrumento(QString& sInstrumento) const;
  // "Consolida" ticked: the consolidated selection; true when the user chose portfolios.
  static bool Selecciona_Consolidado();
  // The "Emisores" search; true with the chosen issuer.
  static bool Busca_Emisor(QString& sEmisor);
};
