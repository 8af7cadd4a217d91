#pragma once
// The remittance load of the screen "Carga de Remesas", without its window: each line of a
// servicer's remittance file is checked, then written in a transaction of its own (the
// instalment's "VCTO" row paid or created, the remittance header at each company change, the
// detail row and the additional concepts). A line that fails is rolled back and listed in the
// error table and the error file and the load goes on; a failure that is not the line's own
// (disk full, I/O, lost connection) ends it with one box. Messages go through the
// dialog seam; the message loop runs only between lines, never inside a line's transaction.
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "Archivo_Remesas.h"
#include "Calculo_Vencimientos.h"
#include "Consulta.h"
#include "Error_Base_Datos.h"
#include "Escritor_Pago.h"
#include "Escritura_Archivo.h"
#include "Fecha.h"
#include "Pago_Flujo.h"
#include "Registros_Valorizacion.h"
#include "Tabla_Memoria.h"

inline const QString kCaption_Carga_Remesas = QStringLiteral("Carga de Remesas");
inline const QString kModulo_Carga_Remesas = QStringLiteral("Carga Archivo Remesas");
inline const QString kTransaccion_Remesa = QStringLiteral("REMESA");

// The current remittance of the run (the last folio a load took): its company and folio. They
// outlive the load screen; the summary of "&Resumen Carga" shows them.
extern QString sEmpresa_Remesa_Actual;
extern QString sFolio_Remesa_Actual;

// The descriptor and development table of the loan's item at the valuation date; false with a
// title and message. The dates argument pair of TCarga_Cupones: the valuation date twice.
bool Carga_Tabla_Remesa_Valorizacion(const TTenencia& t, TFecha dFecha_Valoriza, TFecha, TReg_descriptor& RegDes,
                                     TArray_Mem_Desarr& Array_Mem_Desarr, int& iUltimo, QString& sTitulo,
                                     QString& sMensaje);

enum class TResultado_Carga_Remesas {
  Rechazado,     // a file check refused the load (its box shown): nothing written
  Finalizado,    // "Carga Finalizada"
  Con_Errores,   // "Carga Finalizada con Errores"
  Interrumpido,  // a failure that is not the line's own stopped it (its one box shown)
};

class TCarga_Remesas {
 public:
  TCarga_Remesas();
  ~TCarga_Remesas();
  TCarga_Remesas(const TCarga_Remesas&) = delete;
  TCarga_Remesas& operator=(const TCarga_Remesas&) = delete;

  // Before each line: panel 0's text, the lines processed and the lines counted.
  std::function<void(const QString& sTexto, int iPosicion, int iMaximo)> Avance;
  // The message loop, run between lines only.
  std::function<void()> Procesa_Eventos;
  // At the end: the error list (only when there are errors, before the closing box) and the
  // summary of the current remittance (after it).
  std::function<void()> Muestra_Errores;
  std::function<void()> Muestra_Resumen;
  // Where the loan's development table comes from (the valuation engine unless replaced).
  TCarga_Cupones Carga_Cupones = Carga_Tabla_Remesa_Valorizacion;

  TResultado_Carga_Remesas Carga(const QString& sArchivo);
  bool En_Proceso() const { return en_proceso_; }

  // Errors of the running or last load: Modulo (60), Error (200).
  TTablaMemoria T_Paradox;
  // The control that takes the focus after a refusal (empty when none).
  const QString& Foco() const { return foco_; }
  const QString& Archivo_Errores() const { return archivo_errores_; }
  int Lineas_Contadas() const { return contadas_; }
  int Lineas_Leidas() const { return leidas_; }
  // The lines whose writes were committed.
  int Lineas_Grabadas() const { return grabadas_; }

  // The sum of the nominal of the non-annulled items that point back to the item, in
  // operations dated on or before the date; 0 when there is none.
  double Nominal_Vendido_Operacion(double fFolio, const QString& sTransaccion, TFecha dFecha, const QString& sEmpresa,
                                   double fItem);

 private:
  struct TPrestamo;
  void Registra_Error_Carga(const QString& sModulo, const QString& sError);
  void Graba_Linea(int n);
  // The writes of one line in its transaction; false after recording the line's error.
  bool Escribe_Linea(const TPrestamo& p, const TTenencia& t, const TRegArrayMemDesarr& cupon,
                     const TReg_descriptor& RegDes, int n);
  bool Inserta_Vencimiento(const TPrestamo& p, const TTenencia& t, const TRegArrayMemDesarr& cupon,
                           const TReg_descriptor& RegDes);
  // The line's payment of the instalment as the money rule sees it on a flow of that MC currency,
  // bank and account: the line's peso amount, typed for the payment date.
  TPago_Flujo Pago_Linea(const TPrestamo& p, const TTenencia& t, const QString& sMoneda_Flujo, const QString& sBanco,
                         const QString& sCuenta, TFecha dFecha_Mov) const;
  // The money rule on the line's payment; false after recording why it does not hold.
  bool Revisa_Pago(const TPrestamo& p, const TEscritura_Pago& e);
  void Rechaza_Pago(const TPrestamo& p, const QString& sMotivo);
  void Concepto(const TPrestamo& p, const QString& sFolio, const QString& sConcepto, double fUM, double fMC,
                int iBorra);

  // The descriptors and tables already loaded in this load, by the inputs of the loading (the
  // rows the load writes are none of them).
  struct TTabla_Cargada {
    TReg_descriptor RegDes;
    TArray_Mem_Desarr tabla;
    int iUltimo = 0;
  };
  static constexpr int kMaximo_Tablas = 512;
  QHash<QString, TTabla_Cargada> tablas_;

  TLinea_Remesa linea_;  // the current line record: the error file's rows come from it
  std::unique_ptr<TEscritor_Archivo> errores_;
  QString archivo_, archivo_errores_, foco_;
  QString moneda_nacional_;
  TEscritor_Pago escritor_;  // the instalments' payments; the currencies the money rule asks for, read once
  QString ultima_empresa_;
  QString folio_linea_;  // the remittance folio the line being written uses
  bool en_proceso_ = false;
  int contadas_ = 0, leidas_ = 0, grabadas_ = 0;
  std::optional<EErrorBaseDatos> falla_;  // the failure that stopped the load

  TQuery Qry_Braiz;
  TQuery qry_datos_omd;
  TQuery Qry_Ventas;
  TQuery qry_tes;
  TQuery qry_insert_tes;
  TQuery qry_insert_rem;
  TQuery qry_insert_remdet;
  TQuery qry_insert_adic;
  TQuery qry_delete_adic;
  TQuery qry_delete_adic_pos;
  TQuery qry_delete_adic_neg;
};
