#pragma once
// The XRT file generation and the annulment of its transfers, without their window. One
// transaction per movement date: a date's file is written whole under a pending name of its
// database (Carpeta_XRT.h) before its commit (removed when the commit fails, the commit itself on
// disk before it returns) and takes its own name after it; the pending file is created empty when
// its version is chosen, under the folder's lock, so that no other database takes the same name.
// A run stopped between the two leaves a pending file that the next generation or annulment on
// the same database, whatever its dates, puts in place when its rows were committed and removes
// otherwise. So a date's lines reach the folder once, with their rows. Another database's pending files are left as
// they are, and named in the closing box. Boxes and window messages only come between dates, with no transaction open.
#include <QString>
#include <QStringList>
#include <functional>

class QDir;

#include "Carpeta_XRT.h"
#include "Consulta.h"
#include "Fecha.h"
#include "Interfaz_XRT.h"
#include "Sentencia_Lote.h"
#include "Tabla_Memoria.h"

inline const QString kCaption_Generacion_XRT = QStringLiteral("Genera Archivo XRT");

struct TParametros_XRT {
  TFecha dDesde, dHasta;
  QString sClasificacion;
  QString sCarpeta;
};

// The field a refused run points at.
enum class TCampo_XRT { Ninguno, Desde, Hasta, Clasificacion, Carpeta };

enum class TResultado_XRT {
  Rechazado,     // a check of the fields or the question stopped it (focus on Campo())
  Terminado,     // ran to the end (its box shown)
  Interrumpido,  // a database or file failure stopped it (its box shown); earlier dates stay
};

// The statements that delete the current-account movement of an XRT movement and that read who
// confirmed it (no row when nobody did); parameters those of Clave_CtaCte_XRT.
QString Sentencia_Borra_CtaCte_XRT();
QString Sentencia_Confirmado_CtaCte_XRT();

class TGeneracion_XRT {
 public:
  TGeneracion_XRT();

  // The end-date field follows the date being written.
  std::function<void(TFecha)> Muestra_Fecha_Hasta;
  // "Registros Procesados : " and the position, the progress bar (no window messages).
  std::function<void(int iPosicion, int iTotal)> Progreso;
  // The label ("Anulando a Fecha: ...", "...").
  std::function<void(const QString&)> Muestra_Etiqueta;
  // Window messages, called between dates only.
  std::function<void()> Procesa_Eventos;
  // Test seams: called with a date's pending file, whole on disk, just before the commit of its
  // rows and just after it (before the file takes its name); a test stops the run there.
  std::function<void(const QString&sPendiente)> Antes_De_Confirmar, Antes_De_Nombrar;

  TTablaMemoria Errores;  // the error list of the last generation

  TResultado_XRT Genera(const TParametros_XRT& p);
  TResultado_XRT Anula(const TParametros_XRT& p);
  TCampo_XRT Campo() const { return campo_; }

  // What the last generation wrote.
  const QStringList& Archivos() const { return archivos_; }
  int Lineas() const { return lineas_; }
  // The date checks common to both commands; the box shown on a failure.
  bool Revisa_Fechas(const TParametros_XRT& p);

 private:
  struct TFila;
  struct TOperacion;
  // Writes the lines and rows of one source row; database errors reach the caller.
  void Procesa_Fila(const TFila& f, TFecha dFecha, int iVersion, QStringList& lineas);
  bool Lee_Operacion(const TFila& f, TOperacion& o);
  // fFolio_Omd: the folio of m.sFolio_Omd as a number. The movement of the same key is deleted
  // first, unless bBorra says none can exist.
  void Graba_CtaCte(const TFila& f, const TOperacion& o, const QString& sBanco, const QString& sCuenta,
                    const TMovimiento_XRT& m, double fFolio_Omd, bool bBorra = true);
  void Borra_CtaCte(const QString& sEmpresa, const QString& sTransaccion_Tes, const QString& sFolio_Tes,
                    const QString& sTransaccion_Omd, double fFolio_Omd, const QString& sComponente);
  void Error(const QString& sError, const QString& sModulo);
  // Inside a write transaction: holds the database's identifier (base_) and then the folder's
  // lock (left held for the caller, who chooses a version under it), then resolves every
  // pending file of the folder that names this database, whatever its date (it is in the name):
  // put in place when its rows were committed, removed otherwise; the temporaries a killed writer
  // left of those names go too. The pending files of other databases are listed (ajenos_). False
  // with the message when one cannot take its name.
  bool Resuelve_Pendientes(const QDir& carpeta, TBloqueo_Carpeta_XRT& bloqueo, QString& sError);
  // The same at the start of a command, in a transaction of its own; false after its box.
  bool Resuelve_Carpeta(const QString& sCarpeta, const QString& sCaption);
  // What the closing box adds about the files put in place and those of other databases; empty
  // when none.
  QString Texto_Carpeta() const;
  // After a transfer of the date is annulled, the number's rows of earlier dates (the operation's
  // transfer that the annulled reversal reversed) are outstanding again: their current-account
  // movements, which the reversal removed, are booked again.
  void Restaura_CtaCte(const QString& sNumero, TFecha dFecha);
  // Whether rows of the date went to the file of that version.
  bool Version_Enviada(TFecha dFecha, int iVersion);
  // The operation numbers the transfer of the date sent, as they stand now; those sent again on
  // or after dFin belong to that later transfer.
  QStringList Lee_Anulables(TFecha dFecha, TFecha dFin);
  // Deletes the "ZEV" rows of the number that the transfer of the date wrote.
  void Borra_Fecha(const QString& sNumero, TFecha dFecha);

  TCampo_XRT campo_ = TCampo_XRT::Ninguno;
  QStringList archivos_;
  QStringList puestos_;  // pending files of earlier runs put in place by the last command
  QStringList ajenos_;   // other databases' pending files, as the folder was last listed
  QStringList propios_;  // those of them whose date and version this database recorded as sent
  QString base_;         // the database's identifier, as the last resolution read it
  int lineas_ = 0;
  QString nemotecnico_, instrumento_;  // of the row being written, for the error rows
  QString parametros_clasificacion_;   // the run's classification type

  TFlujos_XRT flujos_;
  TNumeros_XRT numeros_;
  TTabla_XRT tabla_;
  TIdentidad_Base_XRT identidad_;
  // The statements each row sends use the engine's own statement during a generation only
  // (released at its end, before the connection may close).
  void Directas(bool bDirectas);
  bool directas_ = false;
  TSentencia_Lote Qry_Fuente;
  TSentencia_Lote Qry_Operacion;
  TSentencia_Lote Qry_Borra_CtaCte;
  TSentencia_Lote Qry_Inserta_CtaCte;
  std::array<int, 3> p_operacion_{};
  std::array<int, 6> p_borra_ctacte_{};
  std::array<int, 16> p_inserta_ctacte_{};
  TQuery Qry_Anulables;
  TQuery Qry_Registra_Anulacion;
  TQuery Qry_Confirmado;
  TQuery Qry_Version_Enviada;
  TQuery Qry_Anulables_Fecha;
  TQuery Qry_Borra_Fecha;
  TQuery Qry_Restantes;
};
