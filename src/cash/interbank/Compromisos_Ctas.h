#pragma once
// "Compromiso Cuentas por Pagar / Cobrar": an amount moved from one portfolio's bank account to
// another's on the commitment date and back on the next day, stored in
// KX_TES_COMP_CTAS_PAGAR_COBRAR ("COMP" folios, exactly one line) with its four cash flows in
// KX_TES_EGRING. The screen's logic, on the header-and-lines editor.
#include <QString>

#include "Cabecera_Lineas.h"
#include "Dialogos.h"
#include "Fecha.h"

struct TLinea_Compromiso {
  double fMonto = 0;
  QString sCartera_Origen;
  QString sBanco_Origen;
  QString sCta_Cte_Origen;
  QString sCartera_Destino;
  QString sBanco_Destino;
  QString sCta_Cte_Destino;
  QString sObservacion;
};

// The line dialog: the line, and the header's date and currency (the look-ups').
struct TPedido_Compromiso final : TPedido_Formulario {
  static constexpr const char* kTipo = "Compromiso_Ctas";
  QString Tipo() const override { return QLatin1String(kTipo); }
  TLinea_Compromiso Linea;
  int iLinea = 1;  // the line's number (from 1), for its boxes
  TFecha dFecha;
  QString sMoneda;
  bool bResult = false;
};

// "&Aceptar": the six checks in order; the first failing one shows its box (false).
bool Valida_Compromiso(const TLinea_Compromiso& l);
// The box for a line whose amount has more decimals than the currency's rule on the date (a line
// typed before the currency, or under another one), naming the line and the currency's decimals;
// empty when the currency holds it or has no rule.
QString Motivo_Monto_Compromiso(int iLinea, double fMonto, const QString& sMoneda, TFecha dFecha);
// The bank and account look-ups of either side, in the header's currency and date.
bool Busca_Banco_Compromiso(const TPedido_Compromiso& p, QString& sBanco);
bool Busca_Cuenta_Compromiso(const TPedido_Compromiso& p, const QString& sBanco, QString& sCta_Cte);

class TCompromisos_Ctas final : public TCabecera_Lineas {
 public:
  static const QString kCaption;  // "Compromiso Cuentas por Pagar / Cobrar"
  // The picture of the line's amount; the header's currency takes its own decimals from it.
  static const QString kMascara_Monto;
  TCompromisos_Ctas();

  // The currency list of the header: every row of KX_SYS_MONEDAS.
  TTablaMemoria Lista_Monedas{nullptr, QStringLiteral("Lista_Monedas")};
  void Abre_Listas();
  // A currency typed that is not in the list: its box, and the field is cleared.
  bool Verifica_Moneda();

  void Busca();
  // Loads the commitment of exactly that key, in browse state.
  void Carga(const QString& sTransaccion_Carga, const QString& sFolio, TFecha dFecha, const QString& sMoneda);
  // "Excel": the line table under its title.
  void Exporta();

  TLinea_Compromiso Linea(int iFila) const;
  void Escribe_Linea(int iFila, const TLinea_Compromiso& l);

  // The four flows of the commitment (inside the save's transaction); false with the boxes.
  bool Graba_Flujos_Compromiso(const QString& sTransaccion_Flujos, TFallas_Grabacion& fallas);
  // Whether a flow of the commitment is paid.
  bool Flujo_Pagado(const QString& sTransaccion_Flujos);

 protected:
  void Define_Tablas() override;
  QString Campo_Fecha() const override { return QStringLiteral("Fecha"); }
  QString Cartera_Cierre() const override { return QString(); }
  QString Foco_Inicial() const override { return QStringLiteral("Ed_Fecha_Cierre"); }
  QString Foco_Cancela() const override { return QStringLiteral("Ed_Moneda"); }
  bool Valida_Cabecera() override;
  // The amount of a line typed before the currency was chosen, or under another one, has at most
  // the currency's decimals.
  bool Valida_Lineas() override;
  bool Permite_Linea_Nueva() const override { return T_Detalle.IsEmpty(); }
  bool Edita_Linea(int iFila, bool bNueva) override;
  bool Borra_Movimiento(TFallas_Grabacion& fallas) override;
  bool Inserta_Lineas(TFallas_Grabacion& fallas) override;
  bool Puede_Eliminar() override;
  bool Borra_Dependientes(TFallas_Grabacion& fallas) override;
};
