#pragma once
// The treasury report interface without a window: the last run's parameters, the checks of the
// screen's fields, the staging of the day's movements (and, with the projection, of the held
// positions' maturities and the coming purchases and sales) into KX_REPORTE_TESORERIA, the
// checks and conversion of the staged rows and, when nothing failed, the rows of INGRESOS_ZEV in
// the treasury report database. Every box goes through the dialog seam; status texts through a
// callback that may run the message loop only when no transaction is open.
#include <QString>
#include <functional>

#include "Fecha.h"
#include "Tabla_Memoria.h"

// The screen's fields as the run reads them (a zero date is an empty field).
struct TParametros_Interfaz {
  TFecha dFecha;
  QString sMoneda;
  bool bProyeccion = false;
  int iDias = 0;
};

// The field that a failed check focuses; Cerrar: the screen closes.
enum class TCampo_Interfaz { Ninguno, Fecha, Moneda, Dias, Cerrar };

enum class TResultado_Interfaz { Exitoso, Con_Errores, Error_Base_Datos };

// The status text of a step; bSin_Transaccion tells whether the message loop may run.
using TEstado_Interfaz = std::function<void(const QString& sEstado, bool bSin_Transaccion)>;

class TInterfaz_Reporte_Tesoreria {
 public:
  TInterfaz_Reporte_Tesoreria();
  TInterfaz_Reporte_Tesoreria(const TInterfaz_Reporte_Tesoreria&) = delete;
  TInterfaz_Reporte_Tesoreria& operator=(const TInterfaz_Reporte_Tesoreria&) = delete;

  static const QString kCaption;  // "Interfaz Reporte Tesoreria"
  static const QString kModulo;   // "Interfaz Reporte Tesoreria: "
  static const QString kTitulo_Errores;

  // ---- The screen's lists and parameters ----
  TTablaMemoria T_Monedas{nullptr, QStringLiteral("T_Monedas")};  // COD_MONEDA, DESCRIPCION_MONEDA
  void Abre_Monedas();
  // A typed currency that is not in the list: its box; false (the field is cleared).
  bool Verifica_Moneda(const QString& sMoneda);
  // The "REPTES" parameters of the last run (texts as the fields show them).
  struct TUltimos {
    QString sFecha, sMoneda, sDias;
    bool bProyeccion = false;
  };
  TUltimos Lee_Parametros();

  // ---- The run ----
  // Checks 1 to 4 in order; the failing one's box and the field to focus.
  TCampo_Interfaz Verifica(const TParametros_Interfaz& p);
  // The run after the checks passed (it checks again, without the boxes of the fields).
  TResultado_Interfaz Ejecuta(const TParametros_Interfaz& p, const TEstado_Interfaz& estado = {});
  bool En_Proceso() const { return en_proceso_; }

  // The qualifier of the report database for the driver kind, each name quoted: one to three
  // names of letters, digits and "_", each followed by "." (an empty inner name allowed, as in
  // "DB.."); "LOCAL" and Oracle take one name (a schema). False for anything else; a qualifier
  // that only Oracle refuses gives the box's text in sMotivo.
  static bool Califica_Base(const QString& sValor, const QString& sDriver, QString& sCalificador,
                            QStringList* nombres = nullptr, QString* sMotivo = nullptr);
  // The run key's projected maturities (the projection step of the run).
  void Proyecta_Vencimientos();

  // Where the last projection spent its time (nanoseconds) and what it did.
  struct TTiempos_Proyeccion {
    qint64 iTotal = 0, iPosiciones = 0, iTablas = 0, iValorizacion = 0;
    int iItems = 0, iFilas = 0;
  } Tiempos;

  // The run's dates and transfer time.
  TFecha dFecha_Calculo, dFecha_Inicial, dFecha_Desde_edo, dFecha_Proyeccion;
  TFecha dFecha_Hora_Traspaso;
  QString sMoneda_Presentacion;
  bool bError = false;

  // ---- The error list ----
  TTablaMemoria T_Paradox{nullptr, QStringLiteral("T_Paradox")};
  void Registra_Error(const QString& sModulo, const QString& sMensaje);
  // The same naming the position item (code, issuer, instrument, series) in its columns.
  void Registra_Error(const QString& sModulo, const QString& sMensaje, const QString& sNemotecnico,
                      const QString& sEmisor, const QString& sInstrumento, const QString& sSerie);
  QStringList Errores() const;  // "module : message" per row

 private:
  // Reads and checks ("INTERTESO", "BASE_TESO"); without a usable value, check 4's warning.
  bool Lee_Calificador();
  void Estado(const QString& s, bool bSin_Transaccion) const;
  void Etapa(const QStringList& partes, bool bProyectada) const;
  void Valida();
  void Convierte();
  void Graba_Destino();
  void Borra_Etapa() const;
  void Limpia_Tras_Error();
  void Adjunta_Base_Local(const QStringList& nombres) const;
  QString Bukrs() const;

  TEstado_Interfaz estado_;
  QString sCalificador_;
  QStringList nombres_base_;
  TFecha dReferencia_Proyeccion_;
  bool proyeccion_iniciada_ = false;
  bool en_proceso_ = false;
};
