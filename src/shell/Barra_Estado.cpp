/*
 * Composes the texts of the status bar panels and locates the front-office executable.
 * Textos_Estado joins the global login, company and user variables with the moment passed in, and
 * takes the build panel from constants that the build may define. Lee_Archivo_Front stands apart:
 * it fills two globals from the settings file.
 */
#include "Barra_Estado.h"

#include <QLocale>
#include <QRegularExpression>

#include "Archivo_Ini.h"
#include "DM_Global_Var.h"
#include "Formato.h"
#include "Plataforma.h"

#ifndef TESORERIA_CARPETA_COMPILACION
// This constant and the ones below must be string literals, because QStringLiteral wraps them in
// Texto_Compilacion.
#define TESORERIA_CARPETA_COMPILACION ""
#endif
#ifndef TESORERIA_COMPILADO_POR
#define TESORERIA_COMPILADO_POR ""
#endif
#ifndef TESORERIA_FECHA_COMPILACION
#define TESORERIA_FECHA_COMPILACION ""
#endif
#ifndef TESORERIA_REVISION
#define TESORERIA_REVISION "0"
#endif

TTextos_Estado Textos_Iniciales_Estado() {
  return {{QStringLiteral("ZEV"), QStringLiteral("Usuario"), QStringLiteral("Fecha:"), QStringLiteral("Hora:"),
           QStringLiteral("Fecha Modulo:")}};
}

TTextos_Estado Textos_Estado(const QDateTime& ahora) {
  TTextos_Estado t;
  t.Panel[0] = QStringLiteral("ZEV");
  t.Panel[1] = QStringLiteral("Usuario: ") + sLogin_sistema + QStringLiteral(" - ") + sempresa_usuario +
               QStringLiteral(" - ") + snombre_usuario;
  t.Panel[2] = QStringLiteral("Fecha: ") + Formatea_Fecha(TFecha::Desde(ahora.date()));
  t.Panel[3] = QStringLiteral("Hora: ") + QLocale::system().toString(ahora.time(), Formato_Hora_Regional());
  t.Panel[4] = Texto_Compilacion();
  return t;
}

QString Texto_Compilacion(const QString& sFecha, const QString& sRevision, const QString& sCarpeta,
                          const QString& sUsuario) {
  // Only the first character of the folder counts, in either letter case: revision "120" built in
  // "z:/x" ends in "120 Prod", and in "c:/x" by "ana" in "120 ana".
  QString texto = QStringLiteral("Fecha Compilacion: ") + sFecha + QStringLiteral(" Version SVN= ") + sRevision;
  // The build folder tells production from a developer's build; its path is not shown.
  if (sCarpeta.startsWith(QLatin1Char('Z'), Qt::CaseInsensitive))
    texto += QStringLiteral(" Prod");
  else
    texto += QLatin1Char(' ') + sUsuario;
  return texto;
}

QString Texto_Compilacion() {
  return Texto_Compilacion(QStringLiteral(TESORERIA_FECHA_COMPILACION), QStringLiteral(TESORERIA_REVISION),
                           QStringLiteral(TESORERIA_CARPETA_COMPILACION), QStringLiteral(TESORERIA_COMPILADO_POR));
}

QString Formato_Hora_Regional() {
  QString formato = QLocale::system().timeFormat(QLocale::LongFormat);
  // The long form may name the time zone ("t", "tt"...): the status bar shows the time alone.
  static const QRegularExpression zona(QStringLiteral("\\s*\\bt+\\b\\s*"));
  // The pattern also takes the blanks around the zone, so one blank goes back to keep its
  // neighbours apart; "HH:mm:ss t" leaves a final blank that the trim removes.
  formato.replace(zona, QStringLiteral(" "));
  formato = formato.trimmed();
  return formato.isEmpty() ? QStringLiteral("HH:mm:ss") : formato;
}

void Lee_Archivo_Front() {
  const TArchivoIni ini(sArchivo_Ini);
  const QString sDir = ini.Lee_Texto(QStringLiteral("General"), QStringLiteral("DirApp"));
  sArchivo_Front = sDir + QLatin1Char('/') + kArchivo_Front;
  // The path must be set first, since the stamp is read from it.
  iFecha_Archivo_Front = Plataforma::Sello_Fecha_Archivo(sArchivo_Front);
}
