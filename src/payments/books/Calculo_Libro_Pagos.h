#pragma once
// The payments book computation ("Calcula Pagos") without a window: the nine sub-selects of
// the period's purchases, sales and repos, and for each row its "CPA", "VTA", repo-maturity
// and coupon rows of KX_TES_PAGOS, written through one prepared insert in batches. Progress
// and the abort flag go through a callback that runs only between batches, with no transaction
// open. The coupon table of each row comes from a replaceable loader (the valuation engine
// unless a test replaces it). Failures of rows are kept in the error list.
#include <QElapsedTimer>
#include <QSet>
#include <QString>
#include <QVector>
#include <deque>
#include <functional>

#include "Errores_Proceso.h"
#include "Fecha.h"
#include "Registros_Valorizacion.h"
#include "Sentencia_Lote.h"
#include "Tabla_Memoria.h"

// The run's choices, given when the computation is created.
struct TParametros_Libro {
  TFecha dFecha_Inicial, dFecha_Final;
  QString sCartera;
  bool bConsolida = false;     // "Carteras": the run's consolidated selection
  bool bInstrumentos = false;  // the instruments of "VCTOS_INST"
  bool bCompras = false, bVentas = false, bVencimientos = false;
};

// One row of the selection, with the selection's names.
struct TFila_Libro {
  TFecha Fecha_de_pago;
  QString Contraparte, Cartera, Moneda_Operacion;
  TFecha Fecha_Vcto_Pacto;
  double Valor_Pactado_UM = 0, Valor_Pactado_MC = 0;
  QString Motivo, observacion, tipo_documento;
  QString Empresa, Transaccion, Folio_Interno;
  double Item_Omd = 0;
  QString Nemotecnico, Tipo_Instrum;
  double Valor_Nominal = 0, Tasa_Mercado = 0;
  QString Moneda_Instrum, Tipo_Nominales;
  double Porcen_valor_PAR = 0, Tasa_Estimada = 0, Valor_Invertido_UM = 0, Valor_Invertido_MC = 0;
  QString Emisor, Instrumento, Serie;
  TFecha Fecha_Emision, Fecha_Vencimiento;
  double Tasa_Emision = 0;
  QString Tasa_Base_Par, Tasa_Base_Pte, Emision_Implicita;
};

// One row of KX_TES_PAGOS, in the columns' order.
struct TPago_Libro {
  QString Tipo_Transaccion, Empresa;
  TFecha Fecha_desde, Fecha_hasta;
  QString Transaccion, Folio_Interno;
  double Item_Omd = 0;
  QString Cartera, Nemotecnico, Emisor, Instrumento, Serie;
  TFecha Fecha_pago;
  QString contraparte, tipo_operacion, Tipo_Movimiento, Glosa_1, Moneda_instrum;
  double valor_um = 0;
  QString Moneda_conver;
  double valor_mc = 0;
  QString marca, respado_fisico, cuenta, Observacion;
};

using TError_Libro = TError_Proceso;

// What the callback hears between batches.
struct TAvance_Libro {
  int iFila = 0;  // rows done
  int iTotal = 0;
  QString sMensaje_Status;       // "Vencimiento :  Emisor : ..." of the next row
  QString sMensaje_Valorizados;  // "Valorizados: n de m"
  bool bSin_Transaccion = false;
};
// Answers true to stop the run.
using TFuncion_Avance_Libro = std::function<bool(const TAvance_Libro&)>;

enum class TResultado_Libro { Sin_Datos, Error, Abortado, Finalizado };

// The descriptor and the development table of a row for its coupons in the period; false with
// a title and message. True with iUltimo 0 leaves the row without coupons.
using TCarga_Cupones_Libro =
    std::function<bool(const TFila_Libro& f, TFecha dFecha_Inicial, TFecha dFecha_Final, TReg_descriptor& RegDes,
                       TArray_Mem_Desarr& Array_Mem_Desarr, int& iUltimo, QString& sTitulo, QString& sMensaje)>;
// The valuation engine's: the descriptor (or the implicit issue), the formulas and the table
// for a valuation on the earlier of the period's end and the maturity.
bool Carga_Cupones_Libro_Valorizacion(const TFila_Libro& f, TFecha dFecha_Inicial, TFecha dFecha_Final,
                                      TReg_descriptor& RegDes, TArray_Mem_Desarr& Array_Mem_Desarr, int& iUltimo,
                                      QString& sTitulo, QString& sMensaje);

class TCalculo_Libro_Pagos {
 public:
  explicit TCalculo_Libro_Pagos(const TParametros_Libro& p);
  TCalculo_Libro_Pagos(const TCalculo_Libro_Pagos&) = delete;
  TCalculo_Libro_Pagos& operator=(const TCalculo_Libro_Pagos&) = delete;

  static const QString kCaption;  // "Libro de Vencimientos"
  static constexpr int kFilas_Por_Confirmacion = 50000;
  static constexpr int kMilisegundos_Por_Confirmacion = 100;
  static constexpr int kPaginas_WAL_Por_Copia = 16384;
  int iFilas_Por_Confirmacion = kFilas_Por_Confirmacion;

  const TParametros_Libro& Parametros() const { return p_; }
  TCarga_Cupones_Libro Carga_Cupones = Carga_Cupones_Libro_Valorizacion;

  // The whole run; the end box "Proceso de Vencimientos Finalizado" unless it was stopped.
  TResultado_Libro Calcula_Pagos(const TFuncion_Avance_Libro& avance = {});
  bool En_Proceso() const { return en_proceso_; }
  bool Abortar = false;
  bool Flag_Errores() const { return !errores_.empty(); }
  int Filas_Leidas() const { return filas_leidas_; }
  int Filas_Escritas() const { return filas_escritas_; }

  // Writes one book row; false with the title and message of a failed insert.
  bool Graba_Pago(const TPago_Libro& r, QString& sMensaje, QString& sTitulo);

  // The error list, and the same as the report's T_Paradox.
  void Agrega_Error(const QString& sModulo, const QString& sMensaje);
  const std::deque<TError_Libro>& Errores() const { return errores_; }
  void Llena_Errores(TTablaMemoria& T_Paradox) const;

  // The glosa of an operation: motive and remark joined by a blank, "SIN GLOSA" when both are
  // empty.
  static QString Glosa(const QString& sMotivo, const QString& sObservacion);
  // |nominal - sold - pledged| to five decimals.
  static double Nominal_Efectivo(double fNominal, double fVendido, double fPactado);

 private:
  bool Selecciona(QVector<TFila_Libro>& filas);
  void Calcula_Fila(const TFila_Libro& f);
  void Coupons(const TFila_Libro& f, double fPactado);
  TPago_Libro Base(const TFila_Libro& f, const QString& sTipo, bool bCon_Instrumento) const;
  bool Escribe(const TPago_Libro& r);

  TParametros_Libro p_;
  TSentencia_Lote QRY_Inserta;
  std::deque<TError_Libro> errores_;
  const TFila_Libro* fila_ = nullptr;  // the row under way, for the error list
  QString glosa_;                      // its glosa
  QString cartera_previa_, empresa_previa_;
  bool cartera_leida_ = false;
  QString moneda_cartera_;
  // The folios written once per kind.
  QSet<QString> folios_crvnc_, folios_vrcnc_, folios_pacto_compra_, folios_pacto_venta_;
  bool en_proceso_ = false;
  int filas_leidas_ = 0;
  int filas_escritas_ = 0;
};
