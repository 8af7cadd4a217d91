#include "Carpeta_XRT.h"

#include <QFile>
#include <QRandomGenerator>

#include "Dialecto_SQL.h"
#include "Escritura_Archivo.h"
#include "Linea_XRT.h"

namespace {

const QString kTabla_Identidad = QStringLiteral("KX_SYS_IDENTIDAD_BASE");
const QString kFin_Pendiente = QStringLiteral(".pendiente");

bool Es_Identificador(const QString& s) {
  if (s.isEmpty() || s.size() > 32) return false;
  for (const QChar c : s)
    if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))))
      return false;
  return true;
}

bool Son_Digitos(const QString& s) {
  for (const QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return !s.isEmpty();
}

}  // namespace

QStringList Sentencias_Identidad_Base(const TDialectoSQL& d) {
  return {QStringLiteral("UPDATE ") + kTabla_Identidad +
              QStringLiteral(" SET IDENTIFICADOR = IDENTIFICADOR WHERE CLAVE = 1"),
          QStringLiteral("SELECT IDENTIFICADOR FROM ") + d.Tabla_Verificada(kTabla_Identidad) +
              QStringLiteral(" WHERE CLAVE = 1")};
}

QString TIdentidad_Base_XRT::Lee() {
  if (Qry_Lee.SQL.Vacio()) {
    const QStringList s = Sentencias_Identidad_Base(Dialecto());
    Qry_Bloquea.SQL.Add(s[0]);
    Qry_Lee.SQL.Add(s[1]);
  }
  Qry_Bloquea.ExecSQL();
  Qry_Lee.Open();
  QString sBase = Qry_Lee.IsEmpty() ? QString() : Qry_Lee.Fields(0).AsString().trimmed();
  Qry_Lee.Close();
  if (!sBase.isEmpty()) return sBase;
  sBase = QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, QLatin1Char('0'));
  if (Qry_Inserta.SQL.Vacio())
    Qry_Inserta.SQL.Add(QStringLiteral("INSERT INTO ") + kTabla_Identidad +
                        QStringLiteral(" (CLAVE, IDENTIFICADOR) VALUES (1, :Identificador)"));
  Qry_Inserta.ParamByName(QStringLiteral("Identificador")).AsString(sBase);
  Qry_Inserta.ExecSQL();
  return sBase;
}

QString Nombre_Pendiente_XRT(const QString& sArchivo, TFecha dFecha, const QString& sBase) {
  return sArchivo + QLatin1Char('.') + dFecha.A_QDate().toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('.') +
         sBase + kFin_Pendiente;
}

bool Lee_Nombre_Pendiente(const QString& sNombre, TPendiente_XRT& p) {
  if (!sNombre.endsWith(kFin_Pendiente)) return false;
  QString sResto = sNombre.chopped(kFin_Pendiente.size());
  // The database's identifier, where the name has one: the part after the date.
  p.sBase.clear();
  const qsizetype iPunto = sResto.lastIndexOf(QLatin1Char('.'));
  if (iPunto < 0) return false;
  const QString sUltima = sResto.mid(iPunto + 1);
  if (!(sUltima.size() == 8 && Son_Digitos(sUltima))) {
    if (!Es_Identificador(sUltima)) return false;
    p.sBase = sUltima;
    sResto.truncate(iPunto);
  }
  if (sResto.size() < 9 + 11 || sResto.at(sResto.size() - 9) != QLatin1Char('.')) return false;
  const QDate d = QDate::fromString(sResto.right(8), QStringLiteral("yyyyMMdd"));
  if (!d.isValid()) return false;
  p.sArchivo = sResto.left(sResto.size() - 9);
  bool bNumero = false;
  p.iVersion = p.sArchivo.mid(7, p.sArchivo.size() - 7 - 4).toInt(&bNumero);
  p.dFecha = TFecha::Desde(d);
  return bNumero && p.iVersion > 0 && Nombre_Archivo_XRT(p.dFecha, p.iVersion) == p.sArchivo;
}

bool Nombre_Tomado_XRT(const QDir& carpeta, const QString& sArchivo) {
  if (QFile::exists(carpeta.filePath(sArchivo))) return true;
  return !carpeta
              .entryList({sArchivo + QStringLiteral(".*") + kFin_Pendiente,
                          QLatin1Char('.') + sArchivo + QStringLiteral(".*") + kFin_Pendiente + QStringLiteral(".*")},
                         QDir::Files | QDir::Hidden | QDir::System)
              .isEmpty();
}

bool Pon_En_Su_Lugar_XRT(const QString& sPendiente, const QString& sRuta, QString& sError) {
  QFile pendiente(sPendiente);
  if (pendiente.rename(sRuta)) return true;
  if (!QFile::exists(sPendiente) && QFile::exists(sRuta)) return true;
  if (QFile::exists(sRuta))
    sError = QStringLiteral("El archivo pendiente ") + QDir::toNativeSeparators(sPendiente) +
             QStringLiteral(" no puede tomar su nombre: ya existe el archivo ") + QDir::toNativeSeparators(sRuta) +
             QStringLiteral(". Mueva o cambie de nombre el archivo existente y vuelva a generar.");
  else
    sError = Mensaje_Escritura_Fallida(sRuta, pendiente.errorString());
  return false;
}
