#pragma once
// The maturity calculation of the screen "Cálculo Vencimientos de Tesorería", without a window:
// the checks of the screen's fields, the selection of the
// holdings of a closing date, the in-memory preparation, the coupons of each holding from its
// development table and the writer of each coupon's "VCTO" row of KX_TES_EGRING. Progress and
// the abort flag go through a callback between holdings; every box goes through the dialog
// seam. Errors of holdings and coupons are collected in the error list.
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QVector>
#include <array>
#include <deque>
#include <functional>
#include <vector>

#include "Consulta.h"
#include "Error_Base_Datos.h"
#include "Errores_Proceso.h"
#include "Fecha.h"
#include "Folios.h"
#include "Pago_Flujo.h"
#include "Registros_Valorizacion.h"
#include "Sentencia_Lote.h"
#include "Tabla_Memoria.h"

// The screen's fields that the checks and the run read (a zero date is an empty field).
struct TParametros_Vencimientos {
  QString sCartera;
  bool bConsolida = false;
  TFecha dFecha_Cierre;
  TFecha dFecha_Desde;
  TFecha dFecha_Hasta;
  bool bInstrumentos = false;
  bool bEmisor = false;
  QString sEmisor;
  bool bInstrumento = false;
  QString sInstrumento;
  bool bNemotecnico = false;
  QString sNemotecnico;
};

// The field that a failed check focuses.
enum class TCampo_Vencimientos { Ninguno, Cartera, Fecha_Desde, Fecha_Hasta };

// One holding of the selection, with the selection's field names.
struct TTenencia {
  QString Empresa, Transaccion, Folio_Interno;
  double Item_Omd = 0;
  QString Emisor, Instrumento, Serie, Nemotecnico, Tipo_Instrum;
  double Valor_Nominal = 0, Tasa_Mercado = 0;
  QString Moneda_Pacto;
  double Tasa_Emision = 0;
  TFecha Fecha_Emision, Fecha_Vencimiento;
  QString Moneda_Instrum, Tipo_Nominales, Tasa_Base_Par, Cartera;
  TFecha Fecha_Operacion;
  QString Tipo_Instrumento, Moneda_Operacion;
};

// One row of the error list.
using TError_Vencimiento = TError_Proceso;

// What the callback hears before each holding. The message loop may only run when no
// transaction is open (bSin_Transaccion).
struct TAvance_Vencimientos {
  int iTenencia = 0;  // 1 for the first holding
  int iTotal = 0;
  QString sMensaje;  // " Emisor : ... - " as the screen shows it
  bool bSin_Transaccion = false;
};
// Answers true to abort the run before this holding.
using TFuncion_Avance = std::function<bool(const TAvance_Vencimientos&)>;

enum class TResultado_Vencimientos { Sin_Datos, Error, Abortado, Finalizado };

// Builds the descriptor and development table of a holding for the closing date and checks
// its current coupon on the first due date; false with a title and message.
using TCarga_Cupones =
    std::function<bool(const TTenencia& t, TFecha dFecha_Cierre, TFecha dFecha_Desde, TReg_descriptor& RegDes,
                       TArray_Mem_Desarr& Array_Mem_Desarr, int& iUltimo, QString& sTitulo, QString& sMensaje)>;
// The valuation engine's descriptor, development table and current coupon.
bool Carga_Cupones_Valorizacion(const TTenencia& t, TFecha dFecha_Cierre, TFecha dFecha_Desde, TReg_descriptor& RegDes,
                                TArray_Mem_Desarr& Array_Mem_Desarr, int& iUltimo, QString& sTitulo, QString& sMensaje);

class TCalculo_Vencimientos {
 public:
  TCalculo_Vencimientos();
  TCalculo_Vencimientos(const TCalculo_Vencimientos&) = delete;
  TCalculo_Vencimientos& operator=(const TCalculo_Vencimientos&) = delete;

  static const QString kCaption;  // "Cálculo Vencimientos de Tesorería"
  // A run without a callback (no screen to abort it) commits after this many rows: fewer,
  // larger commits keep the cost of a row flat in the book; a run killed midway loses at most
  // this many rows, written again by the next run. With a callback the time rule commits first.
  static constexpr int kFilas_Por_Confirmacion = 30000;
  static constexpr int kMilisegundos_Por_Confirmacion = 100;
  // The rows of a batch (kFilas_Por_Confirmacion unless a test or benchmark asks otherwise).
  int iFilas_Por_Confirmacion = kFilas_Por_Confirmacion;
  // The run's selection of holdings (both blocks, in the order the run visits them), its values
  // named (":Empresa", ":Cartera", ":Fecha_Cierre", the range and, as asked, the patterns).
  static QString Sentencia_Seleccion(const TParametros_Vencimientos& p);

  // ---- Fields of the screen (its lists are a TListas_Cartera) ----
  // "Instrumentos" ticked: the instrument types of the run ('VCTOS_TES').
  void Selecciona_Instrumentos();
  // The instrument-code search; true with the chosen code.
  bool Busca_Nemotecnico(QString& sNemotecnico);
  // Closing the screen: false while a run is under way; else drops the run's instrument
  // types when "Instrumentos" is ticked.
  bool Puede_Cerrar(bool bInstrumentos);

  // ---- The run ----
  // Checks 1 to 5, in order; the failing one's box, and the field to focus.
  TCampo_Vencimientos Verifica(const TParametros_Vencimientos& p);
  // Selects, prepares and computes; its closing box; the run's own transaction is committed at
  // the first holding boundary after iFilas_Por_Confirmacion rows (or, with a callback, after
  // kMilisegundos_Por_Confirmacion ms), after an abort and at the end.
  TResultado_Vencimientos Ejecuta(const TParametros_Vencimientos& p, const TFuncion_Avance& avance = {});
  bool En_Proceso() const { return en_proceso_; }
  bool bAbortar = false;
  // The server time taken when the run starts: the date of the folios.
  TFecha dfecha_hora_Servidor;
  // Where the coupons of a holding come from (the valuation engine unless replaced).
  TCarga_Cupones Carga_Cupones = Carga_Cupones_Valorizacion;
  int Tenencias_Leidas() const { return tenencias_; }
  int Filas_Escritas() const { return filas_escritas_; }

  // ---- The writer ----
  // Writes one coupon's "VCTO" row. The due date is passed twice; the first is used. Its payment
  // (paid as due in sMoneda, or the earlier row's kept with its currency and writer) is held to the
  // money rule first: a row that does not hold it is not written (bOk false, the reason in sMensaje).
  void Graba_Vencimiento(const QString& sEmpresa, const QString& sCartera, const QString& sTransaccion_Omd,
                         const QString& sFolio_Omd, double fItem_Omd, TFecha dFecha_Vcto, TFecha dFecha_Vcto_2,
                         const QString& sTipo_Movimiento, const QString& sMoneda, const QString& sNemotecnico,
                         double fIntereses, double fAmortizacion, double fSaldo_Insoluto, double fValor_Nominal,
                         double fMonto_UM, double fMonto_MC, double fDif_UM, double fDif_MC, qint32 iNro_Cupon,
                         bool& bOk, QString& sTitulo, QString& sMensaje);

  // ---- The error list ----
  // Adds a row at the top with the holding under way.
  void Registra_Error(const QString& sTitulo, const QString& sMensaje);
  const std::deque<TError_Vencimiento>& Errores() const { return errores_; }
  void Limpia_Errores() { errores_.clear(); }
  // The list as the report's table T_Paradox (seven text fields), top row first.
  void Llena_Errores(TTablaMemoria& T_Paradox) const;

 private:
  struct TFila_Existente {
    int iNro_Cupon = 0;
    QString sFolio;
    TFecha dFecha_Mov, dFecha_Pago;
    double fMonto_UM_Movimiento = 0, fMonto_UM_Pagado = 0, fMonto_MC_Pagado = 0;
    bool bLiquidado = false;
    // The indexed columns that a rewrite in place leaves as they are when they already hold the
    // new values (a null text where the column is NULL).
    QString sCartera, sTipo_Movimiento, sNemotecnico;
    bool bSin_Banco = false;  // bank and account NULL
    // The currency of the paid MC and who wrote the payment, as stored (a null text where NULL).
    QString sMoneda_Pagado, sOrigen_Pago;
  };
  bool Selecciona(const TParametros_Vencimientos& p, QVector<TTenencia>& tenencias);
  void Calcula_Tenencia(const TTenencia& t, const TParametros_Vencimientos& p);
  // The rows of the coupon's key (read for the whole item while a run lasts).
  QVector<TFila_Existente> Filas_Cupon(const QString& sEmpresa, const QString& sTransaccion_Omd,
                                       const QString& sFolio_Omd, double fItem_Omd, qint32 iNro_Cupon);
  // The latest date that a treasury close locks for the company and portfolio (zero: none),
  // read once per company and portfolio while a run lasts.
  TFecha Limite_Cierre(const QString& sEmpresa, const QString& sCartera);
  void Ejecuta_Punto(TSentencia_Lote& q, const QString& sentencia);
  // The statements of every coupon; while a run lasts they may use the engine's own.
  void Sentencias_Directas(bool bDirectas);
  // While a run lasts its folios come from a block taken from the company's counter: the next
  // one, or false when no block can be taken (the counter's own routine then takes it).
  bool Folio_Del_Bloque(const QString& sEmpresa, TFecha dFecha, qint64& iFolio);
  // Gives the unused folios of the blocks back to their counters: before every commit of the
  // run, so that the counter stays where the folios written leave it.
  void Devuelve_Bloques();

  TSentencia_Lote Qry_Filas_Vencimiento;
  TSentencia_Lote Qry_Borra_Vencimiento;
  // The values of a coupon's row, as the insert and the rewrite in place write them.
  struct TFila_Vencimiento {
    enum Campo {
      Empresa,
      Folio,
      Tipo_Movimiento,
      Cartera,
      Moneda,
      Fecha_Mov,
      Intereses,
      Amortizacion,
      Saldo_Insoluto,
      Valor_Nominal,
      Monto_UM,
      Monto_MC,
      Dif_UM,
      Dif_MC,
      Nemotecnico,
      Transaccion_Omd,
      Folio_Omd,
      Item_Omd,
      Nro_Cupon,
      Fecha_Pago,
      Pagado_UM,
      Pagado_MC,
      Moneda_Pagado,
      Origen_Pago,
      kNro_Campos
    };
    QString sEmpresa, sCartera, sTransaccion_Omd;
    double fFolio_Omd = 0, fItem_Omd = 0;
    TFecha D;
    QString sTipo_Movimiento, sMoneda, sNemotecnico;
    double fIntereses = 0, fAmortizacion = 0, fSaldo_Insoluto = 0, fValor_Nominal = 0, fMonto_UM = 0, fMonto_MC = 0,
           fDif_UM = 0, fDif_MC = 0;
    qint32 iNro_Cupon = 0;
    QString sFolio;
    TFecha dFecha_Pago;
    double fPagado_UM = 0, fPagado_MC = 0;
    QString sMoneda_Pagado, sOrigen_Pago;  // a null text is stored as NULL
  };
  // A statement that writes a coupon's row, with the position of each of its values.
  struct TSentencia_Fila {
    TSentencia_Lote q;
    std::array<int, TFila_Vencimiento::kNro_Campos> pos{};
  };
  static void Prepara_Sentencia_Fila(TSentencia_Fila& s, const QString& sql);
  static int Ejecuta_Fila(TSentencia_Fila& s, const TFila_Vencimiento& f);
  TSentencia_Fila Qry_Inserta_Vencimiento;
  // The rewrites in place that write the folio, the columns no index holds and the indexed ones
  // whose values change, by the bits of the changed columns (each prepared when first used).
  std::array<TSentencia_Fila, 256> Qry_Reescribe;
  TSentencia_Lote Qry_Marca_Punto;
  TSentencia_Lote Qry_Libera_Punto;
  TSentencia_Lote Qry_Vuelve_A_Punto;

  std::deque<TError_Vencimiento> errores_;
  const TTenencia* tenencia_ = nullptr;  // the holding under way, for the error list
  bool en_proceso_ = false;
  int tenencias_ = 0;
  int filas_escritas_ = 0;
  // While a run lasts: the rows of the item read last, and the close limits read.
  bool usa_cache_ = false;
  struct TClave_Item {
    QString sEmpresa, sTransaccion, sFolio;
    qint64 iItem = 0;
    bool bLeida = false;
  };
  TClave_Item clave_item_;
  QHash<int, QVector<TFila_Existente>> filas_item_;
  QHash<QString, TFecha> cierres_;
  QString cierre_empresa_, cierre_cartera_;  // the company and portfolio of the close read last
  TFecha cierre_ultimo_;
  bool cierre_leido_ = false;
  // The blocks of folios of the run's open transaction, by company.
  static constexpr int kFolios_Por_Bloque = 256;
  static constexpr int kPaginas_WAL_Por_Copia = 16384;
  static constexpr int kCache_KiB = 262144;  // the page cache of a run, in KiB
  QHash<QString, TBloque_Folios> bloques_;
  // The block of the company last asked for (a run writes company after company); valid until
  // bloques_ changes, so every insert and clear goes through Bloque and Olvida_Bloques.
  TBloque_Folios* bloque_ = nullptr;
  QString bloque_empresa_;
  TBloque_Folios& Bloque(const QString& sEmpresa);
  void Olvida_Bloques();
  // The coupons written in the run's open transaction (and the one under way when it is lost):
  // a rollback undoes them.
  struct TCupon_Escrito {
    const TTenencia* tenencia = nullptr;
    qint32 iCupon = 0;
    QString sFolio;
  };
  std::vector<TCupon_Escrito> escritos_;
  // The database errors of coupons met while a transaction is open: their boxes wait for its end.
  std::vector<EErrorBaseDatos> errores_sql_;
  // The currencies the money rule looks up, read once.
  TMonedas_Pago monedas_;
  void Avisa_Error_SQL(const EErrorBaseDatos& e);
  void Muestra_Errores_SQL();
  // The coupon's new row, and the rewrite in place of its one earlier row (new folio and
  // contents, in one statement that writes only the indexed columns whose values change).
  void Inserta_Vencimiento(const TFila_Vencimiento& f);
  void Reescribe_Vencimiento(const TFila_Vencimiento& f, const TFila_Existente& anterior);
  // Whether the database dropped the run's transaction.
  bool Corrida_Perdida() const;
};
