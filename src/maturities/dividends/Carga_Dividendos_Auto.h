#pragma once
// The automatic dividend load without its window: the read of a payment file into the memory
// table (each line matched with its holding and converted to the operation's currency) and the
// save of the payments onto the coupons' "VCTO" rows in one transaction, each row through the one
// payment writer: a coupon a live settlement pays is refused, the paid MC is stored in the
// currency the money rule requires, and a line without payment unpays only a dividend load's. Messages go through the
// dialog seam; the message loop runs only during the read, never inside the save's transaction.
#include <QList>
#include <QString>
#include <functional>

#include "Archivos_Dividendos.h"
#include "Consulta.h"
#include "Fecha.h"
#include "Sentencia_Lote.h"

inline const QString kCaption_Carga_Dividendos = QStringLiteral("Carga Automatica de Dividendos");
inline const QString kModulo_Grabar_Archivo = QStringLiteral(" Grabar Archivo ");
inline const QString kModulo_Reg_Ya_Pagados = QStringLiteral(" Validación Reg. Ya Pagados ");

// One row of T_Dividendos.
struct TFila_Dividendo {
  QString Empresa, Cartera, Transaccion;
  double Folio_Interno = 0;
  double Item_omd = 0;
  QString Emisor, Instrumento, Serie, Moneda_Instrum, Moneda_Operacion, Nemotecnico;
  double Numero_Cupon = 0;
  TFecha Fecha_Pago;  // the zero date: not paid
  double Valor_Nominal = 0;
  double Monto_Pagado_UM = 0;
  double Monto_Pagado_MC = 0;
  TFecha Fecha_Operacion;
  TFecha Fecha_Emision;
};

// One row of the error list, shaped as the error report's (Nemotecnico 30).
struct TFila_Error_Dividendo {
  QString Error, Nemotecnico, Emisor, Instrumento, Serie, Modulo, Modulo_Error;
};

// The fields of the screen.
struct TParametros_Carga_Dividendos {
  QString sArchivo;                            // FilenameEdit1
  TCarga_Por carga = TCarga_Por::Nemotecnico;  // RG_CargaPor
  bool bSolo_Stock = false;                    // Chk_SoloStock
  bool bReg_Existentes = false;                // Chk_RegExistentes
  QChar cSeparador = QLatin1Char(';');         // first character of the Excel Separador setting
};

// Whether each control is enabled.
struct TControles_Carga_Dividendos {
  bool FilenameEdit1 = true, Btn_Leer = true, Btn_Cancelar = false, BTN_Imprimir = false, BTN_Grabar = false,
       Btn_ImpResumen = false;
  bool operator==(const TControles_Carga_Dividendos&) const = default;
};

enum class TResultado_Carga_Dividendos {
  Rechazado,      // a file check refused the read (its box shown)
  Cancelado,      // "Lectura Cancelada"
  Leido,          // "Lectura Finalizada"
  Interrumpido,   // a failure of the database stopped the read (its one box shown)
  Bloqueado,      // the company is valuing: nothing written
  Sin_Registros,  // nothing to save
  Fallido,        // the save rolled back (its box shown)
  Grabado,        // "Proceso Finalizado"
};

class TCarga_Dividendos_Auto {
 public:
  // The progress text (Lbl_Reg).
  std::function<void(const QString&)> Muestra_Registro;
  // The message loop, run after each line of the read (so that "&Cancelar" can act).
  std::function<void()> Procesa_Eventos;

  // Rebuilds both tables empty (FormShow); "Chequea Reg. Ya Pagados" starts ticked when this
  // answers true (the company implies "DIVIMPAGOS").
  bool Inicia();
  TResultado_Carga_Dividendos Leer(const TParametros_Carga_Dividendos& p);
  void Cancela() { bCancela_ = true; }
  TResultado_Carga_Dividendos Grabar(const TParametros_Carga_Dividendos& p);

  const QList<TFila_Dividendo>& Dividendos() const { return dividendos_; }
  const QList<TFila_Error_Dividendo>& Errores() const { return errores_; }
  const TControles_Carga_Dividendos& Controles() const { return controles_; }
  int Reg_Leidos() const { return iLeidos_; }
  int Reg_Cargados() const { return iCargados_; }
  const QString& Registro() const { return registro_; }
  // The control that takes the focus after a refusal (empty when none).
  const QString& Foco() const { return foco_; }

  // Appends at the top of the error list, with the line's issuer and holding reference.
  void Registra_Error(const QString& sModulo, const QString& sMensaje);

 private:
  struct TTenencia_Leida;
  bool Busca_Tenencia(const TParametros_Carga_Dividendos& p, const TLinea_Dividendo& l, TTenencia_Leida& t);
  void Lee_Linea(const TParametros_Carga_Dividendos& p, const QString& sLinea, int iLinea);
  void Registro(const QString& s);

  QList<TFila_Dividendo> dividendos_;
  QList<TFila_Error_Dividendo> errores_;
  TControles_Carga_Dividendos controles_;
  bool bCancela_ = false;
  int iLeidos_ = 0;
  int iCargados_ = 0;
  QString sEmisor_, sNemotecnico_;
  QString registro_, foco_;

  TQuery Qry_Nemotecnico;
  TQuery Qry_Codigo_Externo;
  TQuery Qry_Folio_Item;
  TSentencia_Lote Sen_Vencimiento;
};
