#pragma once
// The financing letters of the screen "Emision Carta Financiamiento", without a window: the
// selection of repo operations into T_Paradox, the ticks, and the texts of the two letters of
// each ticked operation (the operation date's and the maturity's), with the instruments the
// operation moves. The screen prints each letter; every box goes through the dialog seam.
#include <QList>
#include <QString>
#include <QStringList>

#include "Fecha.h"
#include "Listas_Cartera.h"
#include "Tabla_Memoria.h"

struct TParametros_Carta {
  QString sCartera;
  bool bConsolida = false;
  TFecha dFecha_Desde, dFecha_Hasta;
  bool bPor_Operacion = false;  // "Buscar por": "Fecha Operacion" instead of "Fecha Vencimiento"
};

enum class TCampo_Carta { Ninguno, Cartera, Fecha_Desde, Fecha_Hasta };

struct TInstrumento_Carta {
  QString Nemotecnico;
  double valor_nominal = 0;
};

// One letter as the report prints it.
struct TCarta_Financiamiento {
  QString sTipo_Papeleta;  // "1" the operation date's, "2" the maturity's
  TFecha dFecha_Papeleta;
  QString Label_Fecha, Label_Banco, QRMemo2, Label_Firma;
  QStringList QRMemo1;
  QList<TInstrumento_Carta> Instrumentos;
};

class TCarta_Financiamiento_Logica {
 public:
  TCarta_Financiamiento_Logica();
  TCarta_Financiamiento_Logica(const TCarta_Financiamiento_Logica&) = delete;
  TCarta_Financiamiento_Logica& operator=(const TCarta_Financiamiento_Logica&) = delete;

  static const QString kCaption;  // "Emision Carta Financiamiento"
  // The portfolio list by the user's profile.
  TListas_Cartera Listas;

  // Checked ("S"/"N"), Empresa, Cartera, Transaccion, Folio_Interno, Fecha_Operacion,
  // Fecha_Vencimiento, Valor_Invertido_MC, Valor_Pactado_MC.
  TTablaMemoria T_Paradox{nullptr, QStringLiteral("T_Paradox")};

  // Portfolio and dates, in order; the failing one's box and the field to focus.
  TCampo_Carta Verifica(const TParametros_Carta& p);
  // The repo operations of the dates; false when the selection did not run or found nothing
  // (with its box).
  bool Selecciona(const TParametros_Carta& p);
  // "Chk": every row ticked or cleared.
  void Marca_Todo(bool bMarca);
  // The two letters of every ticked row, in order.
  QList<TCarta_Financiamiento> Cartas();
  // One letter of an operation, dated dFecha.
  static TCarta_Financiamiento Prepara_Carta(const QString& sEmpresa, const QString& sTransaccion,
                                             const QString& sFolio, const QString& sTipo, TFecha dFecha);
};
