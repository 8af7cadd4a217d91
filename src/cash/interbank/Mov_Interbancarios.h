#pragma once
// "Movimientos Intebancarios": transfers of funds between bank accounts of the user's company,
// grouped under a folio ("INTER"), an origin portfolio and a date, stored line by line in
// KX_TES_TRAN_INTERBANC. The screen's logic, on the header-and-lines editor.
#include <QString>

#include "Cabecera_Lineas.h"
#include "Dialogos.h"
#include "Fecha.h"

class TQuery;

// One transfer line as the line dialog edits it.
struct TLinea_Interban {
  QString sBanco_Origen;
  QString sCta_Cte_Origen;
  QString sMoneda_Origen;
  double fMonto_Origen = 0;
  QString sBanco_Destino;
  QString sCta_Cte_Destino;
  QString sMoneda_Destino;
  double fMonto_Destino = 0;
  QString sCartera_Destino;
  QString sNro_Carta;
  QString sNota;
};

// The line dialog "Ingreso Movimientos Interbancarios": the line and the header's date (the
// look-ups' date). After an accepted OK the line holds what was typed.
struct TPedido_Mov_Interban final : TPedido_Formulario {
  static constexpr const char* kTipo = "Mov_Interban";
  QString Tipo() const override { return QLatin1String(kTipo); }
  TLinea_Interban Linea;
  int iLinea = 1;  // the line's number (from 1), for its boxes
  TFecha dFecha;
  bool bResult = false;
};

// The caption of the line dialog and of its boxes.
extern const QString kCaption_Mov_Interban;

// "&Aceptar": the nine checks in order; the first failing one shows its box (false).
bool Valida_Mov_Interban(const TLinea_Interban& l);
// The box for a line whose origin amount (the destination's too) has more decimals than the
// origin currency's rule on the date (an amount typed before the account, or reopened
// untouched), naming the line; empty when the currency holds it or has no rule.
QString Motivo_Monto_Interban(int iLinea, const TLinea_Interban& l, TFecha dFecha);
// The dialog's look-ups; true when a value was chosen (the line then holds it).
bool Busca_Banco_Origen(TLinea_Interban& l, TFecha dFecha);
bool Busca_Cuenta_Origen(TLinea_Interban& l, TFecha dFecha);
bool Busca_Banco_Destino(TLinea_Interban& l, TFecha dFecha);
// Restricted to the origin currency; an account of another currency is refused with its box.
bool Busca_Cuenta_Destino(TLinea_Interban& l, TFecha dFecha);
// A bank text changed: the account and currency of its side are cleared.
void Cambia_Banco_Origen(TLinea_Interban& l, const QString& sBanco);
void Cambia_Banco_Destino(TLinea_Interban& l, const QString& sBanco);
// Leaving the origin amount: the destination amount follows it.
void Sale_Monto_Origen(TLinea_Interban& l, double fMonto);
// The destination-portfolio list of the dialog: the portfolios of the user's company.
void Lee_Carteras_Empresa(TTablaMemoria& lista);

class TMov_Interbancarios final : public TCabecera_Lineas {
 public:
  static const QString kCaption;  // "Movimientos Intebancarios"
  // The picture of the line's amounts; the origin currency takes its own decimals from it.
  static const QString kMascara_Monto;
  TMov_Interbancarios();

  // The portfolio list of the header: every portfolio of every company.
  TTablaMemoria Lista_Carteras{nullptr, QStringLiteral("Lista_Carteras")};
  void Abre_Listas();
  // A portfolio typed that is not in the list: its box, and the field is cleared.
  bool Verifica_Cartera();

  // "Buscar Registros": the search list, then the chosen movement loaded.
  void Busca();
  // Loads the movement of exactly that key, in browse state.
  void Carga(const QString& sTransaccion_Carga, const QString& sFolio, const QString& sCartera, TFecha dFecha);
  // The voucher's query of a line: the stored rows of the header's key with the line's origin.
  void Abre_Papeleta(TQuery& q, int iFila);
  // The kinds of the voucher query's columns (every column of the table), for its data export.
  static std::vector<TDefCampo> Columnas_Papeleta();

  TLinea_Interban Linea(int iFila) const;
  void Escribe_Linea(int iFila, const TLinea_Interban& l);

 protected:
  void Define_Tablas() override;
  QString Campo_Fecha() const override { return QStringLiteral("Fecha_Cierre"); }
  QString Cartera_Cierre() const override { return Texto(QStringLiteral("Cartera")).trimmed(); }
  QString Foco_Inicial() const override { return QStringLiteral("Combo_Cartera"); }
  QString Foco_Cancela() const override { return QStringLiteral("Combo_Cartera"); }
  bool Valida_Cabecera() override;
  // Each line's amount has at most its currency's decimals on the header's date.
  bool Valida_Lineas() override;
  bool Edita_Linea(int iFila, bool bNueva) override;
  bool Borra_Movimiento(TFallas_Grabacion& fallas) override;
  bool Inserta_Lineas(TFallas_Grabacion& fallas) override;
};
