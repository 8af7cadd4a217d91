#pragma once
// The common data module: general queries and the basic services every subsystem calls.
#include <QString>
#include <QStringList>

#include "Consulta.h"
#include "Error_Base_Datos.h"
#include "Fecha.h"
#include "Reintentos.h"
#include "Tabla_Memoria.h"

class TDataModule_Comun {
 public:
  TDataModule_Comun();
  ~TDataModule_Comun();
  TDataModule_Comun(const TDataModule_Comun&) = delete;
  TDataModule_Comun& operator=(const TDataModule_Comun&) = delete;

  // Each query below belongs to the one routine it is named after (its text is set once).
  TQuery Qry_Feriado{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Feriado")};
  TQuery Qry_Feriados_Rango{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Feriados_Rango")};
  TQuery Qry_Param_Proc{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Param_Proc")};
  TQuery Qry_Fecha_Servidor{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Fecha_Servidor")};
  TQuery Qry_Lee_Comando_Driver{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Lee_Comando_Driver")};
  TQuery Qry_Permisos_Programa{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Permisos_Programa")};
  TQuery Qry_Empresa_Tiene_Implicancia{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Empresa_Tiene_Implicancia")};
  TQuery Qry_Pais_Moneda{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Pais_Moneda")};
  TQuery Qry_Nodo_Direccion{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Nodo_Direccion")};
  TQuery Qry_Item_Nodo_Direccion{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Item_Nodo_Direccion")};
  // Per-line errors that batch processes collect for the error-list report.
  TTablaMemoria Tabla_Log{nullptr, QStringLiteral("Tabla_Log")};

 private:
  void DataModuleCreate();
};

extern TDataModule_Comun* DataModule_Comun;
// The common module the routines run on: the program's instance (fails when it was not created).
TDataModule_Comun& Comun();

// The server's current date and time ("LOCAL": the workstation's). Without a "FECHAHORA"
// command the run is ended and no date is read: the zero date comes back.
TFecha Obtiene_Fecha_Servidor();
// The statement of a driver command; a missing or blank one is fatal: message, then the run ends.
void Lee_Comando_Driver(QString sDriver_Comando, QString sComando, QString& sInstruccion);

// The "Error SQL" box with the server's error list.
void Muestra_Error_SQL(const EErrorBaseDatos& e);
// The box of a commit that failed: sTexto says what was not confirmed; the database's cause
// (TdmBaseDatos::Error_Confirmacion) is its detail.
void Muestra_Confirmacion_Fallida(const QString& sTexto);
// The "Error en Base de Datos" box with the failing statement and an extra text.
void Muestra_Error_Base_Datos(const EErrorBaseDatos& e, const QStringList& sentencia, const QString& sExtra);
// The texts of both boxes (lines ending with a carriage return).
QString Texto_Error_SQL(const EErrorBaseDatos& e);
QString Texto_Error_Base_Datos(const EErrorBaseDatos& e, const QStringList& sentencia, const QString& sExtra);

bool Mensaje_Informacion(const QString& sCaption, const QString& sMensaje);
bool Pregunta_Si_No(const QString& sCaption, const QString& sMensaje);

void Existe_Tabla(const QString& sDriver_Tabla, const QString& sTabla, QString& sTitulo, QString& sMensaje,
                  bool& bExiste, bool& bOk);

void Directorio_Windows(QString& sDirectorio);
void Directorio_Temporal(QString& sDirectorio);
void Info_Regional(int iItem, QString& sValor);

// Installs the connection's data-type mapping rules for sDriver.
void Reglas_Tipos_Datos();
// Reads the spreadsheet settings of the settings file into the run settings.
void Lee_Configuracion_Excel();
