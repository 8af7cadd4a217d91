#pragma once
// The selection of the screen "Dividendos Impagos", without a window: the coupon maturities
// ("VCTO" rows) of the mortgage positions due in a date range and not collected by its end,
// with the debtor, the loan's external code, the appraisal valid at the end of the range and
// the insurance withheld, into the work table T_Tmp_DivImp. Every box goes through the dialog
// seam; the typed filters are bound.
#include <QHash>
#include <QString>
#include <functional>

#include "Fecha.h"
#include "Tabla_Memoria.h"

struct TParametros_DivImp {
  QString sCartera;
  bool bConsolida = false;
  TFecha dFecha_Desde, dFecha_Hasta;
  QString sFecha_Hasta;  // the to date as typed, for the stock message
  bool bEmisor = false;
  QString sEmisor;
  bool bFolio = false;
  QString sFolio;
  int iItem = 0;
  bool bInstrumento = false;
  QString sInstrumento;
  bool bSolo_Stock = true;
};

// The field that a refusal focuses.
enum class TCampo_DivImp { Ninguno, Cartera, Fecha_Desde, Fecha_Hasta, Folio };

class TDividendos_Impagos {
 public:
  TDividendos_Impagos();
  TDividendos_Impagos(const TDividendos_Impagos&) = delete;
  TDividendos_Impagos& operator=(const TDividendos_Impagos&) = delete;

  static const QString kCaption;    // "Dividendos Impagos"
  static const QString kSin_Stock;  // "**********"

  // Registro, Empresa (hidden), Folio_Interno ... Seguro_Descontado_MC.
  TTablaMemoria T_Tmp_DivImp{nullptr, QStringLiteral("T_Tmp_DivImp")};

  // The refusals before the query: portfolio, dates and, with "Solo con Stock", the stock on
  // the to date; a folio that is no number is refused too.
  TCampo_DivImp Verifica(const TParametros_DivImp& p);
  // Opens the main query and refills the work table; false after "No Existe Información para
  // Datos Ingresados". tras_fila runs after each row appended.
  bool Selecciona(const TParametros_DivImp& p, const std::function<void()>& tras_fila = {});
  // Rows read and appended by the last selection.
  int Filas() const { return T_Tmp_DivImp.RecordCount(); }

  // "12345678-9" as "12,345,678-9"; a number without "-" or with a non-numeric part before it
  // as stored.
  static QString Formatea_Credencial(const QString& sCredencial);
  // The appraisal value of two appraisals: the lower when both are positive, the positive one
  // when only one is, the first otherwise.
  static double Valor_Tasacion(double fTasacion_1, double fTasacion_2);
  // The main query's text for the run's flags (tests and benchmark read it).
  static QString Texto_Consulta(const TParametros_DivImp& p, bool bDatuniadm, bool bMovto_Caja);

 private:
  struct TDatos_Posicion {
    QString sNombre_Deudor, sCredencial, sCodigo_MH;
    double fTasacion = 0;  // before conversion; 0 when none
    QString sMoneda_Tas;
    TFecha dFecha_Tas;
  };
  const TDatos_Posicion& Datos_Posicion(const QString& sTransaccion, double fFolio, qint64 iItem, TFecha dHasta);
  QHash<QString, TDatos_Posicion> posiciones_;
};
