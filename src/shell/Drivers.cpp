/*
 * Builds the text of the driver view line by line: the database's connection report, a blank line,
 * the directory settings when the ini file enables them, and the build facts.
 */
#include "Drivers.h"

#include "Archivo_Ini.h"
#include "DM_Base_Datos.h"
#include "DM_Global_Var.h"

#ifndef TESORERIA_CARPETA_COMPILACION
// An empty literal keeps the concatenations below compiling when the build defines no value.
#define TESORERIA_CARPETA_COMPILACION ""
#endif
#ifndef TESORERIA_COMPILADO_POR
#define TESORERIA_COMPILADO_POR ""
#endif

QString Texto_Vista_Drivers() {
  const TArchivoIni ini(sArchivo_Ini);
  const QString active_directory =
      ini.Lee_Texto(QStringLiteral("General"), QStringLiteral("ActiveDirectory"), QStringLiteral("NO"));
  const QString path_ad = ini.Lee_Texto(QStringLiteral("General"), QStringLiteral("PathLoginAD"));
  QStringList lineas;
  // Without a database module the text starts at the blank line.
  if (dmBaseDatos) lineas << dmBaseDatos->Informe_Conexion();
  lineas << QString();
  if (active_directory == QLatin1String("SI")) {
    const QString raya(39, QLatin1Char('='));
    lineas << raya << QStringLiteral("Conexión Active Directory") << QStringLiteral("PathLoginAD: ") + path_ad << raya;
  }
  lineas << QStringLiteral("Carpeta Compilacion: ") + QStringLiteral(TESORERIA_CARPETA_COMPILACION)
         << QStringLiteral("Compilado por      : ") + QStringLiteral(TESORERIA_COMPILADO_POR);
  return lineas.join(QLatin1Char('\n'));
}
