#pragma once
// The load of a file that XRT returns, without its window. Each line that names a movement sent
// is recorded as an "XRT" row and confirms its current-account movements, the three writes of a
// line in one transaction. A line that cannot be read or matched goes to the error list with its
// line number and the load goes on; boxes and window messages come between lines only.
#include <QString>
#include <array>
#include <functional>

#include "Consulta.h"
#include "Fecha.h"
#include "Interfaz_XRT.h"
#include "Linea_XRT.h"
#include "Tabla_Memoria.h"

inline const QString kCaption_Carga_XRT = QStringLiteral("Carga Archivo XRT.");

struct TParametros_Carga_XRT {
  QString sArchivo;
  TFecha dFecha_Carga;
};

enum class TCampo_Carga_XRT { Ninguno, Fecha, Archivo };

enum class TResultado_Carga_XRT {
  Rechazado,     // a field check refused it (focus on Campo())
  Cargado,       // read to the end ("Proceso Finalizado" shown); the error list may have rows
  Interrumpido,  // a database error stopped it (its box shown); the lines before it stay. A
                 // failure of the database itself (disk full, I/O, connection) names its cause
                 // and the lines recorded.
};

// The file-name field keeps the part before the first ";" or tab, without double quotes.
QString Limpia_Nombre_Archivo_XRT(const QString& sTexto);

// The statement that confirms the current-account movement of an XRT movement by its load
// (:Fecha_Valor, :Monto and the parameters of Clave_CtaCte_XRT).
QString Sentencia_Confirma_CtaCte_XRT();

class TCarga_XRT {
 public:
  TCarga_XRT();

  // "Registros Procesados :  " and the line number.
  std::function<void(const QString&)> Muestra_Registro;
  // Window messages, between lines.
  std::function<void()> Procesa_Eventos;

  TTablaMemoria Errores;  // emptied at the start of every load

  TResultado_Carga_XRT Carga(const TParametros_Carga_XRT& p);
  TCampo_Carga_XRT Campo() const { return campo_; }
  int Lineas_Leidas() const { return leidas_; }
  // The lines recorded (their transaction committed).
  int Lineas_Grabadas() const { return grabadas_; }

 private:
  struct TZEV {
    QString sTransaccion_Tes, sFolio_Tes, sTransaccion_Omd, sFolio_Omd, sComponente;
    int iItem_Omd = 0, iNro_Cupon = 0;
  };
  bool Busca_ZEV(const QString& sNumero, TZEV& z);
  void Graba_Linea(const TLinea_XRT& l, const TZEV& z, TFecha dFecha_Carga);

  TCampo_Carga_XRT campo_ = TCampo_Carga_XRT::Ninguno;
  int leidas_ = 0;
  int grabadas_ = 0;
  TTabla_XRT tabla_;
  TQuery Qry_ZEV;
  TQuery Qry_Confirma;
  std::array<TParametro*, 2> p_zev_{};
  std::array<TParametro*, 8> p_confirma_{};
};
